/*
 * Drives the program's start as a user would. Each test resets the program, runs PRG_INIT,
 * registers entries and builds the main frame, then calls PRG_START. The dialogs that start raises
 * are answered by handlers queued on modals() beforehand, or by an EveryModal poller. Cases cover
 * the first start in an empty data folder (tables created, configuration asked, frame titled with
 * the firm's name), the imminent due-date lists, the configuration entry kept behind the access
 * password, and CONFIG.MEM files damaged in several ways. Handlers must be queued before
 * PRG_START, because its modal dialogs block until they are answered.
 */
#include "accounts/entries.h"
#include "framework/entry_registry.h"
#include "framework/program.h"
#include "framework/startup_steps.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/list_dialog.h"
#include "platform/xbase/dates.h"
#include "setup/access_password.h"
#include "setup/config.h"
#include "setup/entries.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"
#include "shell/main_frame.h"
#include "shell/zefo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

// Fixture for tests that run the whole start-up themselves; each test calls resetProgram and
// PRG_INIT at its beginning, and this fixture only cleans up after it.
class FirstStart : public DataFolderTest
{
protected:
    void TearDown() override
    {
        // Startup steps and program state are cleared before the base class removes the data
        // folder, so nothing registered by one test reaches the next.
        framework::startupSteps() = {};
        framework::resetProgram();
        DataFolderTest::TearDown();
    }
};

TEST_F(FirstStart, CreatesTheTablesAsksTheConfigurationAndTitlesTheFrame)
{
    framework::resetProgram();
    // PRG_INIT and registerEntries must run before the frame is built; the two hasEntry checks
    // confirm the configuration entries exist before anything starts.
    shell::PRG_INIT();
    setup::registerEntries();
    EXPECT_TRUE(framework::hasEntry("IND_DBF"));
    EXPECT_TRUE(framework::hasEntry("CFG_PRG"));
    std::unique_ptr<shell::MainFrame> frame(shell::buildMainFrame());
    // Before PRG_START the title carries the program's name; once a configuration is saved, it
    // carries the firm name typed below instead.
    EXPECT_EQ(frame->windowTitle(), "Mureno - Release 1.62");

    bool asked = false;
    // Handler queued for the configuration dialog: it checks that the tables already exist, types
    // the firm name into the C_RAG1 field, and clicks the button labelled "&SALVA", which ends the
    // dialog.
    modals().then<setup::ConfigDialog>([&](setup::ConfigDialog &dialog) {
        asked = true;
        // The tables are there before the configuration is asked.
        EXPECT_TRUE(QFile::exists("SCADECLI.CDX"));
        auto *name = dialog.findChild<gui::EditField *>("C_RAG1");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, "ACME SRL");
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == "&SALVA")
                button->click();
    });
    // The next modal after the form is a message, answered with its OK button.
    modals().answer("OK");
    shell::PRG_START();
    EXPECT_TRUE(asked);
    EXPECT_EQ(modals().seen.size(), 1u);
    // After the first start, 33 tables exist, each with its own index file.
    EXPECT_EQ(QDir::current().entryList({"*.DBF"}, QDir::Files).size(), 33);
    EXPECT_EQ(QDir::current().entryList({"*.CDX"}, QDir::Files).size(), 33);
    EXPECT_EQ(frame->windowTitle(), "ACME SRL - Release 1.62");

    // The next start finds everything in place and asks nothing.
    std::unique_ptr<shell::MainFrame> again(shell::buildMainFrame());
    // A second frame and start over the same folder. With the tables and configuration in place,
    // no handler is queued, so any dialog that came up would be recorded in unexpected.
    shell::PRG_START();
    EXPECT_TRUE(modals().unexpected.isEmpty());
    EXPECT_EQ(again->windowTitle(), "ACME SRL - Release 1.62");
}

TEST_F(FirstStart, ShowsTheImminentDueDatesLastSuppliersThenCustomers)
{
    framework::resetProgram();
    shell::PRG_INIT();
    setup::registerEntries();
    accounts::registerEntries();
    {
        std::unique_ptr<shell::MainFrame> frame(shell::buildMainFrame());
        modals().then<setup::ConfigDialog>([](setup::ConfigDialog &dialog) {
            auto *name = dialog.findChild<gui::EditField *>("C_RAG1");
            name->setFocus();
            QTest::keyClicks(name, "ACME SRL");
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                if (button->text() == "&SALVA")
                    button->click();
        });
        modals().answer("OK");
        shell::PRG_START();
        // Checked with done(): with empty schedules the start must show no list.
        ASSERT_TRUE(modals().done()) << "empty schedules show nothing";
    }
    addRecord("SCADEFOR", {{"SCADENZA", xbase::ctod(QStringLiteral("12-05-2011"))}, {"DESFOR", "ACME"}});
    addRecord("SCADECLI", {{"SCADENZA", xbase::ctod(QStringLiteral("01-05-2011"))}, {"DESCLI", "ROSSI"}});
    addRecord("SCADECLI", {{"SCADENZA", xbase::ctod(QStringLiteral("30-05-2011"))}, {"DESCLI", "BIANCHI"}});
    // The program date is set to 10-05-2011 after the records are in. The expected lists name
    // ACME, due 12-05, and ROSSI, due 01-05, with the suppliers' list first.
    framework::program().PRG_DATA = xbase::ctod(QStringLiteral("10-05-2011"));

    std::unique_ptr<shell::MainFrame> frame(shell::buildMainFrame());
    QStringList lists;
    for (int i = 0; i < 2; ++i) {
        // One handler for each expected list. Each records the list's title, the grid's cell 2 and
        // the frame's title, so the order of the lists and the title at that moment are both
        // checked.
        modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
            // The frame has its title before the lists come up.
            lists << list.windowTitle() + ": " + list.grid()->cellText(2) + " / " +
                         frame->windowTitle();
            // The close is deferred by a zero-time timer, so the handler returns before the list
            // dialog shuts.
            QTimer::singleShot(0, &list, [&list] { list.close(); });
        });
    }
    shell::PRG_START();
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(lists, (QStringList{"Scadenze Imminenti Fornitori: ACME / ACME SRL - Release 1.62",
                                  "Scadenze Imminenti Clienti: ROSSI / ACME SRL - Release 1.62"}));
}

class ConfigurationFromTheMenu : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // System-scope INI settings are pointed at a temporary folder, so the password stored by
        // setAccessPassword lands there rather than in the machine's settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_settings.path());
        ASSERT_TRUE(setup::setAccessPassword(QStringLiteral("Segreto")));
        setup::registerEntries();
        // Counts and closes every configuration dialog that opens while the test runs.
        modals().always<setup::ConfigDialog>([this](setup::ConfigDialog &config) {
            ++m_configurationsOpened;
            config.reject();
        });
    }
    void TearDown() override
    {
        framework::startupSteps() = {};
        // The password prompt hook and the startup steps are reset, so the next test starts from
        // their defaults.
        setup::accessPasswordPrompt() = {};
        DataFolderTest::TearDown();
    }
    // Answers the password dialog with the text and runs the menu's configuration entry.
    void runConfigurationWithPassword(const QString &typed)
    {
        // Handler for the next QDialog, expected to be the password prompt: it types the text into
        // the prompt's edit field and presses Return.
        modals().then<QDialog>([typed](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "PASSWORD");
            auto *field = dialog.findChild<gui::EditField *>();
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
        });
        framework::runEntry(QStringLiteral("CFG_PRG"));
    }
    QTemporaryDir m_settings;
    int m_configurationsOpened = 0;
};

TEST_F(ConfigurationFromTheMenu, OpensOnlyBehindTheAccessPassword)
{
    runConfigurationWithPassword(QStringLiteral("SBAGLIATA"));
    EXPECT_EQ(m_configurationsOpened, 0);
    // The form must open for a lower-case password with trailing spaces, so the check expects the
    // typed password to match regardless of case and trailing blanks.
    runConfigurationWithPassword(QStringLiteral("segreto  "));
    EXPECT_EQ(m_configurationsOpened, 1);
}

namespace {

// Builds a 32-byte record header: the name from byte 0, the type code at byte 11, and the low and
// high bytes of the value's length at 16 and 17. In the good record below, 5 and 0 cover "ACME"
// plus its terminating zero.
QByteArray configRecord(const char *name, unsigned char type, int low, int high)
{
    QByteArray head(32, '\0');
    std::memcpy(head.data(), name, std::strlen(name));
    head[11] = char(type);
    head[16] = char(low);
    head[17] = char(high);
    return head;
}

// The double's raw bytes in host order, used as a numeric field value.
QByteArray littleEndianDouble(double value)
{
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8); // the test machine is little-endian
    return bytes;
}

// Runs act on each modal window that comes up while it lives (for at most 10 s in all), so a
// start that asks nothing more cannot hang the test.
class EveryModal
{
public:
    explicit EveryModal(std::function<void(QWidget &)> act) : m_act(std::move(act))
    {
        // Polls every 5 ms for the active modal widget. The timer keeps firing inside the nested
        // event loop each modal dialog runs, so dialogs raised from within PRG_START can be
        // answered before it returns.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Once 10 s have passed, the poller stops and closes any modal still open, so a start
            // that keeps asking ends instead of hanging.
            if (m_waited.elapsed() > 10000) {
                m_timer.stop();
                if (modal)
                    modal->close();
                return;
            }
            // The seenByTest property marks a dialog once it has been handled, so a dialog that
            // stays up across several ticks is handed to act only once.
            if (modal && modal->isVisible() && !modal->property("seenByTest").toBool()) {
                modal->setProperty("seenByTest", true);
                m_act(*modal);
            }
        });
        m_waited.start();
        m_timer.start();
    }

private:
    std::function<void(QWidget &)> m_act;
    QTimer m_timer;
    QElapsedTimer m_waited;
};

} // namespace

TEST_F(FirstStart, ADamagedSettingsFileIsNamedAtStartAndTheFirstStartFormOpens)
{
    // The well-formed part of CONFIG.MEM: one C_RAG1 record whose 5 value bytes are "ACME" and a
    // zero.
    const QByteArray good = configRecord("C_RAG1", 0xC3, 5, 0) + QByteArray("ACME") + '\0';
    // Each case damages the file in its own way: cut short, empty, a length running past the
    // file's end (0x7FFF against two bytes), random bytes, a 3 MB tail, an unknown type code, or a
    // number of 1e308.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(20)},
        {"empty", QByteArray()},
        {"a text longer than the file", good + configRecord("C_RAG2", 0xC3, 0xFF, 0x7F) + "AB"},
        {"random bytes", QByteArray::fromHex("8f3a00ff1277c3aa90de01bb7e5544a0c8")},
        {"3 MB", good + QByteArray(3 * 1024 * 1024, 'x') + '\x1A'},
        {"an unknown type", good + configRecord("C_RAG2", 0x99, 1, 0) + "X" + '\x1A'},
        {"a number out of range",
         good + configRecord("C_RITIMP", 0xCE, 10, 0) + littleEndianDouble(1e308) + '\x1A'},
    };
    framework::resetProgram();
    shell::PRG_INIT();
    setup::registerEntries();
    // Each pass rewrites CONFIG.MEM and starts again with a fresh frame. For every case the
    // configuration form must open, and exactly one message must name CONFIG.MEM and call it
    // damaged.
    for (const auto &c : cases) {
        QFile file("CONFIG.MEM");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        std::unique_ptr<shell::MainFrame> frame(shell::buildMainFrame());
        QStringList said;
        bool formOpened = false;
        // Message boxes are recorded and accepted; the configuration form is noted and rejected.
        // Any other modal is left to the 10 s limit.
        EveryModal answers([&](QWidget &modal) {
            if (auto *box = qobject_cast<QMessageBox *>(&modal)) {
                said << box->text();
                box->accept();
            } else if (auto *form = qobject_cast<setup::ConfigDialog *>(&modal)) {
                formOpened = true;
                form->reject();
            }
        });
        shell::PRG_START();
        EXPECT_TRUE(formOpened) << c.what;
        EXPECT_TRUE(said.filter("CONFIG.MEM").filter(QString::fromUtf8("danneggiato")).size() == 1)
            << c.what << ": " << said.join(" / ").toStdString();
    }
}
