#include "shell_fixture.h"

#include "framework/zefofw.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/wait_box.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "shell/errorsys.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <memory>

using namespace shell;
using namespace framework;

// The other workstation: this test binary started again with a role; it holds the table (or its
// first record) for the given milliseconds, then lets go and ends.
namespace {

const char *kRoleVariable = "MURENO_SHELL_CHILD_ROLE";
const char *kFolderVariable = "MURENO_SHELL_CHILD_FOLDER";
const char *kHoldVariable = "MURENO_SHELL_CHILD_HOLD_MS";

void createShifts()
{
    table::WorkArea::create("TURNI", {{"CHI", 'C', 10, 0}, {"N", 'N', 8, 0}});
    table::WorkArea area;
    ASSERT_EQ(area.open("TURNI", false), table::OpenResult::Opened);
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(area.append());
        area.setValue(u"N", xbase::Value(i));
        area.commit();
        area.unlockAll();
    }
}

} // namespace

TEST(DISABLED_ShellChild, Run)
{
    const QString role = qEnvironmentVariable(kRoleVariable);
    QDir::setCurrent(qEnvironmentVariable(kFolderVariable));
    table::WorkArea area;
    ASSERT_EQ(area.open("TURNI", role == QLatin1String("holdExclusive")),
              table::OpenResult::Opened);
    if (role == QLatin1String("lockFirst")) {
        area.goTop();
        ASSERT_TRUE(area.lockRecord());
    }
    QFile ready("READY");
    ready.open(QIODevice::WriteOnly);
    ready.close();
    QThread::msleep(qEnvironmentVariableIntValue(kHoldVariable));
}

class TableAccessTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        table::workAreas().closeAll();
        createShifts();
    }
    void TearDown() override
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished();
        }
        table::workAreas().closeAll();
        ShellTest::TearDown();
    }
    // Starts the other workstation and waits until it holds the table.
    void holdElsewhere(const QString &role, int milliseconds)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRoleVariable, role);
        environment.insert(kFolderVariable, folder());
        environment.insert(kHoldVariable, QString::number(milliseconds));
        m_child.setProcessEnvironment(environment);
        m_child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=DISABLED_ShellChild.Run", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(m_child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists("READY") && waited.elapsed() < 10000)
            QThread::msleep(5);
        ASSERT_TRUE(QFile::exists("READY"));
    }
    // Answers the next question box with the button, noting its caption and text.
    void answer(const QString &button)
    {
        whenModal([this, button](QWidget *box) {
            m_caption = box->windowTitle();
            m_text = box->findChild<QLabel *>("qt_msgbox_label")->text();
            buttonNamed(box, button)->click();
        });
    }

    QProcess m_child;
    QString m_caption;
    QString m_text;
};

TEST_F(TableAccessTest, TwoOpensOfOneTableGetTwoAliases)
{
    OpenTable first = APRI_DB("TURNI");
    OpenTable second = APRI_DB("TURNI");
    ASSERT_TRUE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    EXPECT_EQ(first.alias(), "TUR_1");
    EXPECT_EQ(second.alias(), "TUR_2");
    EXPECT_FALSE(first.area().isExclusive());
    first.area().goTop();
    second.area().goBottom();
    EXPECT_EQ(first.area().recordNumber(), 1u);
    EXPECT_EQ(second.area().recordNumber(), 2u);
    first.close();
    EXPECT_EQ(table::workAreas().find("TUR_1"), nullptr);
    answer("Annulla");
    OpenTable third = APRI_DB("TURNI", 1);
    EXPECT_EQ(third.alias(), "TUR_1") << "the lowest free work area";
    EXPECT_FALSE(third.isOpen()) << "exclusive is refused while TUR_2 is open";
}

TEST_F(TableAccessTest, AliasClosesWithItsOwner)
{
    {
        OpenTable table = APRI_DB("TURNI");
        ASSERT_NE(table::workAreas().find(table.alias()), nullptr);
    }
    EXPECT_EQ(table::workAreas().find("TUR_1"), nullptr);
}

TEST_F(TableAccessTest, MissingTableIsARunTimeError)
{
    EXPECT_THROW((void)APRI_DB("CLIENTI"), table::TableError);
    EXPECT_FALSE(table::workAreas().networkError());
}

TEST_F(TableAccessTest, HeldTwoSecondsOpensAfterRetry)
{
    holdElsewhere("holdExclusive", 2000);
    answer("Riprova");
    QElapsedTimer took;
    took.start();
    OpenTable table = APRI_DB("TURNI");
    EXPECT_EQ(m_caption, "Apertura Archivio");
    EXPECT_EQ(m_text, "L'Archivio TURNI è occupato da un altro utente !");
    ASSERT_TRUE(table.isOpen());
    EXPECT_LT(took.elapsed(), 5000);
    table.area().goTop();
    EXPECT_EQ(table.area().value(u"N").number(), 1.0);
}

TEST_F(TableAccessTest, HeldLongerFailsAfterFiveSeconds)
{
    holdElsewhere("holdExclusive", 15000);
    answer("Riprova");
    QElapsedTimer took;
    took.start();
    OpenTable table = APRI_DB("TURNI");
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.alias(), "TUR_1");
    EXPECT_EQ(table::workAreas().find("TUR_1"), nullptr) << "no table under the returned alias";
    EXPECT_TRUE(table::workAreas().networkError());
    EXPECT_GE(took.elapsed(), 5000);
    EXPECT_LT(took.elapsed(), 8000);
}

TEST_F(TableAccessTest, CancelFailsAtOnce)
{
    holdElsewhere("holdExclusive", 15000);
    answer("Annulla");
    QElapsedTimer took;
    took.start();
    OpenTable table = APRI_DB("TURNI");
    EXPECT_FALSE(table.isOpen());
    EXPECT_LT(took.elapsed(), 1000);
}

TEST_F(TableAccessTest, RecordLockedTwoSecondsIsTakenAfterRetry)
{
    OpenTable table = APRI_DB("TURNI");
    ASSERT_TRUE(table.isOpen());
    table.area().goTop();
    holdElsewhere("lockFirst", 2000);
    answer("Riprova");
    EXPECT_TRUE(R_LOCK(table.alias()));
    EXPECT_EQ(m_caption, "Modifica Record");
    EXPECT_EQ(m_text, "Il Record è occupato da un altro utente !");
    EXPECT_TRUE(table.area().isLocked(1));
}

TEST_F(TableAccessTest, RecordLockedLongerOrCancelledIsNotTaken)
{
    OpenTable table = APRI_DB("TURNI");
    table.area().goTop();
    holdElsewhere("lockFirst", 15000);
    answer("Annulla");
    EXPECT_FALSE(R_LOCK(table.alias()));
    answer("Riprova");
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(R_LOCK(table.alias()));
    EXPECT_GE(took.elapsed(), 5000);
    table.area().goBottom();
    EXPECT_TRUE(R_LOCK(table.alias())) << "another record is free";
}

TEST_F(TableAccessTest, LockOnMissingAliasIsARunTimeError)
{
    EXPECT_THROW(R_LOCK("CLI_9"), table::TableError);
}

TEST_F(ShellTest, SearchPromptPutsCaretAfterOneLetter)
{
    QString value = "R         ";
    int caret = -1;
    QString caption;
    whenModal([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        QApplication::setActiveWindow(dialog); // the field takes the focus as the dialog opens
        QApplication::processEvents();
        auto *field = dialog->findChild<gui::EditField *>("searchField");
        EXPECT_TRUE(field->hasFocus());
        caret = field->cursorPosition();
        QTest::keyClicks(field, "ossi");
        buttonNamed(dialog, "&CERCA")->click();
    });
    EXPECT_TRUE(MSGCERCA("Ricerca Cliente", "Ragione Sociale", value));
    EXPECT_EQ(caption, "Ricerca Cliente");
    EXPECT_EQ(caret, 1);
    EXPECT_EQ(value.trimmed(), "ROSSI") << "typed letters turn upper case";
}

TEST_F(ShellTest, SearchPromptCancelLeavesTheValue)
{
    QString value = "ROSSI     ";
    whenModal([](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<gui::EditField *>("searchField"), "XYZ");
        buttonNamed(dialog, "&ANNULLA")->click();
    });
    EXPECT_FALSE(MSGCERCA("Ricerca", "", value));
    EXPECT_EQ(value, "ROSSI     ");
}

TEST_F(ShellTest, WaitBoxShowsItsLines)
{
    std::unique_ptr<gui::WaitBox> box(
        BOXMSG("Mureno", "Generazione Archivio Clienti in corso ...", "", "riga tre"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "Mureno");
    EXPECT_EQ(box->lines(), QStringList({"Generazione Archivio Clienti in corso ...", "riga tre"}));
}

TEST_F(TableAccessTest, ErrorLogListsOpenTables)
{
    OpenTable table = APRI_DB("TURNI");
    ASSERT_TRUE(table.isOpen());
    table.area().goTop();
    setTerminateHook([](int) {});
    setEventLoopRunning(true);
    whenModal([](QWidget *dialog) { buttonNamed(dialog, "&CONTINUA")->click(); });
    runGuarded([] { throw std::runtime_error("guasto"); });
    setTerminateHook({});
    setEventLoopRunning(false);
    QFile log("errore.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const qsizetype section = text.indexOf("DataBases in use\r\n================\r\n");
    ASSERT_GE(section, 0);
    EXPECT_EQ(text.indexOf("  1: => TUR_1          " + QString(20, ' ') + "RddName: DBFCDX\r\n"),
              section + 36 + 2);
    EXPECT_TRUE(text.contains("     RecNo    RecCount    BOF   EOF\r\n"
                              "          1            2      .F.   .F.\r\n"));
    EXPECT_TRUE(text.contains("\r\n     Indexes in use " + QString(23, ' ') + "TagName\r\n"));
    EXPECT_TRUE(text.contains("\r\n\r\n     Relations in use\r\n"));
}
