#include "framework/entry_registry.h"
#include "framework/program.h"
#include "framework/startup_steps.h"
#include "platform/gui/edit_field.h"
#include "setup/access_password.h"
#include "setup/config.h"
#include "setup/entries.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"
#include "shell/main_frame.h"
#include "shell/zefo.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

class FirstStart : public DataFolderTest
{
protected:
    void TearDown() override
    {
        framework::startupSteps() = {};
        framework::resetProgram();
        DataFolderTest::TearDown();
    }
};

TEST_F(FirstStart, CreatesTheTablesAsksTheConfigurationAndTitlesTheFrame)
{
    framework::resetProgram();
    shell::PRG_INIT();
    setup::registerEntries();
    EXPECT_TRUE(framework::hasEntry("IND_DBF"));
    EXPECT_TRUE(framework::hasEntry("CFG_PRG"));
    std::unique_ptr<shell::MainFrame> frame(shell::buildMainFrame());
    EXPECT_EQ(frame->windowTitle(), "Mureno - Release 1.62");

    bool asked = false;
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
    modals().answer("OK");
    shell::PRG_START();
    EXPECT_TRUE(asked);
    EXPECT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(QDir::current().entryList({"*.DBF"}, QDir::Files).size(), 33);
    EXPECT_EQ(QDir::current().entryList({"*.CDX"}, QDir::Files).size(), 33);
    EXPECT_EQ(frame->windowTitle(), "ACME SRL - Release 1.62");

    // The next start finds everything in place and asks nothing.
    std::unique_ptr<shell::MainFrame> again(shell::buildMainFrame());
    shell::PRG_START();
    EXPECT_TRUE(modals().unexpected.isEmpty());
    EXPECT_EQ(again->windowTitle(), "ACME SRL - Release 1.62");
}

class ConfigurationFromTheMenu : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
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
        setup::accessPasswordPrompt() = {};
        DataFolderTest::TearDown();
    }
    // Answers the password dialog with the text and runs the menu's configuration entry.
    void runConfigurationWithPassword(const QString &typed)
    {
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
    runConfigurationWithPassword(QStringLiteral("segreto  "));
    EXPECT_EQ(m_configurationsOpened, 1);
}
