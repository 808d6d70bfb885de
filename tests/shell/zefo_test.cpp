/*
 * Exercises the shell's program state and main frame. PRG_INIT fills fonts, pictures, month names
 * and paths in the shared program() state. PRG_DEF, which a frame resize also runs, recomputes the
 * pictures and month lists. buildMainFrame wires the bar, the date label and the message bar, and
 * PRG_START runs the startup steps and sets the caption. Tests call PRG_INIT before building a
 * frame, and the fixture undoes the shared state after each test so frames and startup hooks do
 * not carry over between tests.
 */
#include "shell_fixture.h"

#include "framework/config_file.h"
#include "framework/startup_steps.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/tbar.h"
#include "shell/main_frame.h"
#include "shell/mainmenu.h"
#include "shell/zefo.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStatusBar>

using namespace shell;
using namespace framework;

class ZefoTest : public ShellTest
{
protected:
    // Restores the default startup steps and deletes the main window held in program state before
    // the base teardown, so the next test builds its frame on a clean state.
    void TearDown() override
    {
        startupSteps() = {};
        delete program().OMAINWIN.data();
        ShellTest::TearDown();
    }
};

TEST_F(ZefoTest, StateAfterInit)
{
    ASSERT_TRUE(PRG_INIT());
    const Program &state = program();
    EXPECT_TRUE(state.PRG_DIR.endsWith('/'));
    EXPECT_EQ(state.PRG_ARC, QDir::currentPath());
    EXPECT_GT(state.PRG_WDT, 0);
    EXPECT_GT(state.PRG_HGH, 0);
    EXPECT_EQ(state.PRG_DATA, xbase::Date::today());
    EXPECT_EQ(state.SAY_H, 10);
    EXPECT_EQ(state.GET_H, 12);
    EXPECT_EQ(state.MESE_A.size(), 12);
    EXPECT_EQ(state.MESE_A.first(), "Gennaio");
    EXPECT_EQ(state.MESE_A.last(), "Dicembre");
    EXPECT_EQ(state.PC_COD, "@E 999,999");
    EXPECT_EQ(state.PC_IMP, "@E 999,999,999.99");
    EXPECT_EQ(state.PZ_IMP, "@ZE 999,999,999.99");
    EXPECT_EQ(state.PC_PU, "@E 999,999.99");
    EXPECT_EQ(state.PZ_PU, "@ZE 999,999.99");
    EXPECT_TRUE(state.PC_QTA.isEmpty()) << "quantities are set at the first resize";
    EXPECT_TRUE(state.TRIM_A.isEmpty());
    EXPECT_EQ(state.OBRWFNT.pixelSize(), 21);
    EXPECT_TRUE(state.OSAYFNT.bold());
    EXPECT_EQ(state.OGETFNT, gui::FontRegistry::font("Lucida Console", 18));
    EXPECT_EQ(state.OBARFNT, gui::FontRegistry::font("Arial", 16, true));
    EXPECT_TRUE(state.OMAINBMP.isNull());
    EXPECT_FALSE(state.helpFile);
}

TEST_F(ZefoTest, StateAfterResizeValues)
{
    PRG_INIT();
    ASSERT_TRUE(PRG_DEF());
    const Program &state = program();
    const std::vector<std::pair<QString, QString>> pictures = {
        {state.PC_COD, "@E 999,999"},         {state.PC_COL, "@E 999,999"},
        {state.PZ_COL, "@ZE 999,999"},        {state.PC_QTA, "@E 999,999.99"},
        {state.PZ_QTA, "@ZE 999,999.99"},     {state.PC_PU, "@E 999,999.99"},
        {state.PZ_PU, "@ZE 999,999.99"},      {state.PC_COS, "@E 99999.9999"},
        {state.PZ_COS, "@ZE 99999.9999"},     {state.PC_IMP, "@E 999,999,999.99"},
        {state.PZ_IMP, "@ZE 999,999,999.99"}, {state.PC_IMP9, "@E 999,999,999.99"}};
    for (const auto &[picture, expected] : pictures)
        EXPECT_EQ(picture, expected);
    // After PRG_DEF the month list is upper case, while the quarter names still join the
    // mixed-case names with hyphens, three per quarter.
    EXPECT_EQ(state.MESE_A.value(0), "GENNAIO");
    EXPECT_EQ(state.MESE_A.value(8), "SETTEMBRE");
    EXPECT_EQ(state.TRIM_A, QStringList({"Gennaio-Febbraio-Marzo", "Aprile-Maggio-Giugno",
                                         "Luglio-Agosto-Settembre", "Ottobre-Novembre-Dicembre"}));
}

// One expected main-date label: the date's fields and the exact text it must produce.
struct DateLabelCase
{
    int year, month, day;
    QString text;
};

class DateLabel : public ::testing::TestWithParam<DateLabelCase>
{
};

TEST_P(DateLabel, ReadsWeekdayDayMonthYear)
{
    const auto &c = GetParam();
    const QStringList months = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    // The label reads weekday, day padded to two characters, month and year, with two spaces
    // between the parts; for 5 March 2027 the day becomes " 5", giving "Venerdì,  5  Marzo  2027".
    EXPECT_EQ(mainDateText(xbase::Date::fromYmd(c.year, c.month, c.day), months), c.text);
}

// The cases cover a month end, a single-digit day, a Sunday and a leap day.
INSTANTIATE_TEST_SUITE_P(
    Starts, DateLabel,
    ::testing::Values(DateLabelCase{2026, 12, 14, QStringLiteral("Lunedì, 14  Dicembre  2026")},
                      DateLabelCase{2027, 3, 5, QStringLiteral("Venerdì,  5  Marzo  2027")},
                      DateLabelCase{2027, 1, 31, QStringLiteral("Domenica, 31  Gennaio  2027")},
                      DateLabelCase{2028, 2, 29, QStringLiteral("Martedì, 29  Febbraio  2028")}));

TEST_F(ZefoTest, FrameCarriesBarDateLabelAndMessageBar)
{
    PRG_INIT();
    // Fixes the date so the label text is known: 14 December 2026 is a Monday.
    program().PRG_DATA = xbase::Date::fromYmd(2026, 12, 14);
    MainFrame *frame = buildMainFrame();
    frame->show();
    const Program &state = program();
    EXPECT_EQ(frame->windowTitle(), "Mureno - Release 1.62");
    EXPECT_EQ(state.PRG_TIT, "Mureno - Release 1.62");
    ASSERT_TRUE(state.OMAINBAR);
    ASSERT_TRUE(state.OMAINDATA);
    EXPECT_EQ(state.OMAINDATA->text(), "Lunedì, 14  Dicembre  2026");
    EXPECT_EQ(state.OMAINDATA->parentWidget(), state.OMAINBAR.data());
    // The label sits 512 pixels in from the program width, 5 pixels down inside the bar, and is
    // 500 by 35.
    EXPECT_EQ(state.OMAINDATA->geometry(), QRect(state.PRG_WDT - 512, 5, 500, 35));
    ASSERT_TRUE(state.OMAINMSG);
    auto *folderItem = state.OMAINMSG->findChild<QLabel *>("folderItem");
    ASSERT_NE(folderItem, nullptr);
    EXPECT_EQ(folderItem->text(), "Percorso Archivi: " + QDir::currentPath());
    EXPECT_EQ(state.OMAINMSG->findChild<QLabel *>("creditItem")->width(), 389);
    // The child area lies between the bar and the message bar.
    EXPECT_EQ(frame->mdiArea()->geometry().top(), state.OMAINBAR->geometry().bottom() + 1);
}

TEST_F(ZefoTest, ResizeSetsChildAreaBounds)
{
    PRG_INIT();
    MainFrame *frame = buildMainFrame();
    frame->resize(900, 600);
    frame->show();
    // Lets the resize and show events reach the frame, which stores the child-area bounds in PRG_1
    // to PRG_4.
    QApplication::processEvents();
    const Program &state = program();
    EXPECT_EQ(state.PRG_1, 0);
    EXPECT_EQ(state.PRG_2, 0);
    EXPECT_EQ(state.PRG_4, frame->client()->width());
    // PRG_3 is the client height left below the bar; for a client 560 high whose bar ends on row
    // 49, it is 560 - 1 - 49 - 1 = 509.
    EXPECT_EQ(state.PRG_3, frame->client()->height() - 1 - state.OMAINBAR->geometry().bottom() - 1);
    EXPECT_EQ(state.MESE_A.value(0), "GENNAIO") << "the resize runs PRG_DEF";
}

TEST_F(ZefoTest, ExitQuestionNoKeepsFrameAndChildren)
{
    PRG_INIT();
    MainFrame *frame = buildMainFrame();
    frame->show();
    auto *child = frame->mdiArea()->addSubWindow(new QWidget);
    child->show();
    QString caption, text;
    // The queued handler answers the question box as soon as it opens, noting its caption and text
    // first.
    modals().then([&](QWidget &box) {
        caption = box.windowTitle();
        text = box.findChild<QLabel *>("qt_msgbox_label")->text();
        buttonNamed(&box, "No")->click();
    });
    // Answering No makes close() return false and leaves the frame and its one child window open.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(caption, "Mureno - Release 1.62");
    EXPECT_EQ(text, "Fine Mureno ?");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
}

TEST_F(ZefoTest, ExitQuestionYesClosesEverything)
{
    PRG_INIT();
    MainFrame *frame = buildMainFrame();
    frame->show();
    frame->mdiArea()->addSubWindow(new QWidget)->show();
    frame->mdiArea()->addSubWindow(new QWidget)->show();
    // "Sì" accepts the exit, so close() succeeds and both child windows are gone as well.
    modals().then([](QWidget &box) { buttonNamed(&box, "Sì")->click(); });
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
}

// One start case: whether a config file with the company name is written, the name stored, and the
// caption expected.
struct CaptionCase
{
    bool writeConfig;
    QString company;
    QString caption;
};

class StartCaption : public ZefoTest, public ::testing::WithParamInterface<CaptionCase>
{
};

TEST_P(StartCaption, FollowsCompanyName)
{
    const auto &c = GetParam();
    // Writing C_RAG1 into the test folder stands for an installation that has already been
    // configured.
    if (c.writeConfig) {
        QString error;
        ASSERT_TRUE(
            framework::ConfigFile::write(folder(), {{"C_RAG1", xbase::Value(c.company)}}, &error))
            << error.toStdString();
    }
    // Each startup step is replaced by a recorder, so the test sees which steps ran and in what
    // order without touching real tables.
    std::vector<QString> ran;
    startupSteps().GEN_DBF = [&] { ran.push_back("GEN_DBF"); };
    startupSteps().LOAD_IVA = [&] { ran.push_back("LOAD_IVA"); };
    startupSteps().CFG_PRG_FIRST = [&] { ran.push_back("CFG_PRG"); };
    // The company name is read as C_RAG1 from the config in the current folder.
    startupSteps().companyName = [] {
        return framework::ConfigReader(QDir::currentPath()).text("C_RAG1");
    };
    startupSteps().CHK_SCA = [&] { ran.push_back("CHK_SCA"); };
    PRG_INIT();
    MainFrame *frame = buildMainFrame();
    ASSERT_TRUE(PRG_START());
    EXPECT_EQ(frame->windowTitle(), c.caption);
    EXPECT_EQ(program().PRG_TIT, "Mureno - Release 1.62");
    std::vector<QString> expected = {"GEN_DBF", "LOAD_IVA"};
    // The first-start configuration step runs only when no config file was written.
    if (!c.writeConfig)
        expected.push_back("CFG_PRG");
    expected.push_back("CHK_SCA");
    EXPECT_EQ(ran, expected);
}

// A padded name is trimmed into the caption, while a blank name or a missing config keeps the
// program title. PRG_TIT itself stays the same in every case.
INSTANTIATE_TEST_SUITE_P(Cases, StartCaption,
                         ::testing::Values(CaptionCase{true, "  Rossi Impianti  ",
                                                       "Rossi Impianti - Release 1.62"},
                                           CaptionCase{true, "   ", "Mureno - Release 1.62"},
                                           CaptionCase{false, "Rossi", "Mureno - Release 1.62"}));

TEST_F(ZefoTest, BackgroundPictureStretchedOnlyWhenPresent)
{
    PRG_INIT();
    // SFONDO.BMP is looked up in the test folder, which holds no such file at first.
    program().PRG_DIR = folder() + "/";
    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        // Returns true even when there is no picture to draw.
        EXPECT_TRUE(PRG_SFONDO(painter, canvas.size()));
    }
    EXPECT_EQ(canvas.pixelColor(39, 19), QColor(Qt::white)) << "no SFONDO.BMP: nothing drawn";
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 128));
    // A 2x2 navy picture; after drawing, opposite corners of the 40x20 canvas are both navy, so
    // the picture was scaled over the whole size.
    ASSERT_TRUE(picture.save(folder() + "/SFONDO.BMP", "BMP"));
    {
        QPainter painter(&canvas);
        PRG_SFONDO(painter, canvas.size());
    }
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(0, 0, 128));
    EXPECT_EQ(canvas.pixelColor(39, 19), QColor(0, 0, 128)) << "stretched over the whole size";
}

TEST_F(ZefoTest, CompanyNameSavedInFirstStartDialogGivesTheCaption)
{
    const QString dataFolder = folder();
    bool asked = false;
    // The first-start step plays the part of the dialog the user fills in, saving the company name
    // into the config file.
    startupSteps().CFG_PRG_FIRST = [&] {
        asked = true;
        QString error;
        framework::ConfigFile::write(dataFolder, {{"C_RAG1", xbase::Value("Bianchi Srl")}}, &error);
    };
    startupSteps().companyName = [] {
        return framework::ConfigReader(QDir::currentPath()).text("C_RAG1");
    };
    PRG_INIT();
    MainFrame *frame = buildMainFrame();
    PRG_START();
    EXPECT_TRUE(asked);
    // The caption is set after the first-start step, so the name saved there already shows.
    EXPECT_EQ(frame->windowTitle(), "Bianchi Srl - Release 1.62");
}
