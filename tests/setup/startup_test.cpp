/*
 * Runs the program's first start in an empty data folder. PRG_START creates every table and index
 * before the configuration dialog opens, the company name saved there becomes the frame's title,
 * and a second start with everything in place shows no window at all. FirstStart's TearDown clears
 * the registered start steps and resets the program before the base TearDown, so later tests do
 * not inherit this start.
 */
#include "platform/gui/edit_field.h"
#include "setup/config.h"
#include "setup/entries.h"
#include "setup_test_support.h"
#include "shell/main_frame.h"
#include "shell/mainmenu.h"
#include "shell/program.h"
#include "shell/zefo.h"

#include <QPushButton>
#include <QTest>

#include <memory>

class FirstStart : public DataFolderTest
{
protected:
    void TearDown() override
    {
        shell::startupSteps() = {};
        shell::resetProgram();
        DataFolderTest::TearDown();
    }
};

TEST_F(FirstStart, CreatesTheTablesAsksTheConfigurationAndTitlesTheFrame)
{
    // The program is reset before PRG_INIT so the title and the registered entries come only from
    // this test.
    shell::resetProgram();
    shell::PRG_INIT();
    setup::registerEntries();
    EXPECT_TRUE(shell::hasEntry("IND_DBF"));
    EXPECT_TRUE(shell::hasEntry("CFG_PRG"));
    std::unique_ptr<shell::MainFrame> frame(shell::buildMainFrame());
    EXPECT_EQ(frame->windowTitle(), "Mureno - Release 1.62");

    bool asked = false;
    // The handler runs once the dialog is up, inside PRG_START, so the file check in it shows the
    // table creation already happened.
    whenModalUp<setup::ConfigDialog>([&](setup::ConfigDialog &dialog) {
        asked = true;
        // The tables are there before the configuration is asked.
        EXPECT_TRUE(QFile::exists("SCADECLI.CDX"));
        auto *name = dialog.findChild<gui::EditField *>("C_RAG1");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, "ACME SRL");
        // The save button is found by its exact text, including the accelerator ampersand.
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == "&SALVA")
                button->click();
    });
    // One OK is scripted for the one message box the first start shows; seen() counts the boxes
    // that came up.
    MessageScript answers({"OK"});
    shell::PRG_START();
    EXPECT_TRUE(asked);
    EXPECT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(QDir::current().entryList({"*.DBF"}, QDir::Files).size(), 33);
    // One index file for each table file.
    EXPECT_EQ(QDir::current().entryList({"*.CDX"}, QDir::Files).size(), 33);
    EXPECT_EQ(frame->windowTitle(), "ACME SRL - Release 1.62");

    // The next start finds everything in place and asks nothing.
    std::unique_ptr<shell::MainFrame> again(shell::buildMainFrame());
    // An empty script: any message box at the second start would be recorded in seen().
    MessageScript none({});
    shell::PRG_START();
    EXPECT_TRUE(none.seen().empty());
    EXPECT_EQ(again->windowTitle(), "ACME SRL - Release 1.62");
}
