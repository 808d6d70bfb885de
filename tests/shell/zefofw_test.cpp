/*
 * Tests the table access and prompt helpers. APRI_DB opens a table under an alias made of its
 * first three letters and a work-area number, and R_LOCK locks the current record. Both ask a
 * retry-or-cancel question when another workstation holds the table or the record. A second
 * workstation helper holds locks for a set time, and the fixture answers the question box and
 * times the wait from that answer. Search prompts, wait boxes and the error log written by
 * runGuarded are checked too.
 */
#include "shell_fixture.h"

#include "framework/zefofw.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/wait_box.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "shell/errorsys.h"
#include "support/accessible_names.h"
#include "support/other_workstation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace shell;
using namespace framework;

namespace {

// Creates TURNI with a character field and a number field, plus two records whose N is 1 and 2,
// unlocking each so no lock is left for the tests.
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

class TableAccessTest : public ShellTest
{
protected:
    // Closes any work area left open before creating the table, so alias numbers start from 1.
    void SetUp() override
    {
        ShellTest::SetUp();
        table::workAreas().closeAll();
        createShifts();
    }
    void TearDown() override
    {
        table::workAreas().closeAll();
        ShellTest::TearDown();
    }
    // Starts the other workstation holding the table (or its first record) for the given
    // milliseconds (0: until the test ends); returns once it holds it.
    void holdElsewhere(Hold hold, int milliseconds)
    {
        hold.table = QStringLiteral("TURNI");
        hold.forMs = milliseconds;
        ASSERT_TRUE(secondWorkstation.hold(hold));
    }
    // Answers the next question box with the button, noting its caption and text and when it
    // was pressed: the waits the program promises run from the answer, whatever time the
    // question took to come up on a busy machine.
    void answer(const QString &button)
    {
        modals().then([this, button](QWidget &box) {
            m_caption = box.windowTitle();
            m_text = box.findChild<QLabel *>("qt_msgbox_label")->text();
            m_answered.start();
            buttonNamed(&box, button)->click();
        });
    }
    // -1 means no question has been answered yet.
    qint64 sinceAnswered() const { return m_answered.isValid() ? m_answered.elapsed() : -1; }

    // Built on the fixture's folder, so it works on the same table files as the test.
    OtherWorkstation secondWorkstation{folder()};
    QString m_caption;
    QString m_text;
    QElapsedTimer m_answered;
};

TEST_F(TableAccessTest, TwoOpensOfOneTableGetTwoAliases)
{
    OpenTable first = APRI_DB("TURNI");
    OpenTable second = APRI_DB("TURNI");
    ASSERT_TRUE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    // Each open of the one table takes the next free work area and its own alias, and each keeps
    // its own record pointer.
    EXPECT_EQ(first.alias(), "TUR_1");
    EXPECT_EQ(second.alias(), "TUR_2");
    EXPECT_FALSE(first.area().isExclusive());
    first.area().goTop();
    second.area().goBottom();
    EXPECT_EQ(first.area().recordNumber(), 1u);
    EXPECT_EQ(second.area().recordNumber(), 2u);
    first.close();
    EXPECT_EQ(table::workAreas().find("TUR_1"), nullptr);
    // Declines the retry question that the refused exclusive open asks.
    answer("Annulla");
    // The second argument 1 asks for exclusive use; the alias still takes the lowest free number,
    // TUR_1, even though the open fails.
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
    // A missing table throws instead of asking, and leaves the network error flag unset.
    EXPECT_THROW((void)APRI_DB("CLIENTI"), table::TableError);
    EXPECT_FALSE(table::workAreas().networkError());
}

TEST_F(TableAccessTest, HeldTwoSecondsOpensAfterRetry)
{
    // The other workstation keeps exclusive use for two seconds, so one retry opens the table
    // within the five seconds of retrying.
    holdElsewhere({.exclusive = true}, 2000);
    answer("Riprova");
    OpenTable table = APRI_DB("TURNI");
    EXPECT_EQ(m_caption, "Apertura Archivio");
    EXPECT_EQ(m_text, "L'Archivio TURNI è occupato da un altro utente !");
    ASSERT_TRUE(table.isOpen());
    EXPECT_LT(sinceAnswered(), 5000);
    table.area().goTop();
    EXPECT_EQ(table.area().value(u"N").number(), 1.0);
}

TEST_F(TableAccessTest, HeldLongerFailsAfterFiveSeconds)
{
    // Held until the test ends, so retrying gives up between five and eight seconds after the
    // answer. It returns the alias with no table behind it and sets the network error flag.
    holdElsewhere({.exclusive = true}, 0);
    answer("Riprova");
    OpenTable table = APRI_DB("TURNI");
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.alias(), "TUR_1");
    EXPECT_EQ(table::workAreas().find("TUR_1"), nullptr) << "no table under the returned alias";
    EXPECT_TRUE(table::workAreas().networkError());
    EXPECT_GE(sinceAnswered(), 5000);
    EXPECT_LT(sinceAnswered(), 8000);
}

TEST_F(TableAccessTest, CancelFailsAtOnce)
{
    holdElsewhere({.exclusive = true}, 0);
    // Cancel ends the open without waiting for the hold to end.
    answer("Annulla");
    OpenTable table = APRI_DB("TURNI");
    EXPECT_FALSE(table.isOpen());
    EXPECT_LT(sinceAnswered(), 1000);
}

TEST_F(TableAccessTest, RecordLockedTwoSecondsIsTakenAfterRetry)
{
    OpenTable table = APRI_DB("TURNI");
    ASSERT_TRUE(table.isOpen());
    table.area().goTop();
    // The other workstation locks only record 1, the record the table stands on.
    holdElsewhere({.firstRecord = true}, 2000);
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
    holdElsewhere({.firstRecord = true}, 0);
    // The first answer cancels at once; the second retries and gives up after at least five
    // seconds.
    answer("Annulla");
    EXPECT_FALSE(R_LOCK(table.alias()));
    answer("Riprova");
    EXPECT_FALSE(R_LOCK(table.alias()));
    EXPECT_GE(sinceAnswered(), 5000);
    // Record 2 is not held, so its lock is taken.
    table.area().goBottom();
    EXPECT_TRUE(R_LOCK(table.alias())) << "another record is free";
}

TEST_F(TableAccessTest, LockOnMissingAliasIsARunTimeError)
{
    // An alias with no open table behind it throws.
    EXPECT_THROW(R_LOCK("CLI_9"), table::TableError);
}

TEST_F(ShellTest, SearchPromptPutsCaretAfterOneLetter)
{
    // One letter, padded to the field width.
    QString value = "R         ";
    int caret = -1;
    QString caption;
    modals().then([&](QWidget &dialog) {
        caption = dialog.windowTitle();
        QApplication::setActiveWindow(&dialog); // the field takes the focus as the dialog opens
        QApplication::processEvents();
        auto *field = dialog.findChild<gui::EditField *>("searchField");
        EXPECT_TRUE(field->hasFocus());
        // The caret starts right after the "R" already there, so typing continues the name.
        caret = field->cursorPosition();
        QTest::keyClicks(field, "ossi");
        // Typed letters go in upper case, so "R" followed by "ossi" becomes "ROSSI".
        buttonNamed(&dialog, "&CERCA")->click();
    });
    EXPECT_TRUE(MSGCERCA("Ricerca Cliente", "Ragione Sociale", value));
    EXPECT_EQ(caption, "Ricerca Cliente");
    EXPECT_EQ(caret, 1);
    EXPECT_EQ(value.trimmed(), "ROSSI") << "typed letters turn upper case";
}

TEST_F(ShellTest, SearchPromptCancelLeavesTheValue)
{
    QString value = "ROSSI     ";
    modals().then([](QWidget &dialog) {
        QTest::keyClicks(dialog.findChild<gui::EditField *>("searchField"), "XYZ");
        buttonNamed(&dialog, "&ANNULLA")->click();
    });
    // Cancel returns false and leaves the value exactly as passed, padding included, even after
    // typing.
    EXPECT_FALSE(MSGCERCA("Ricerca", "", value));
    EXPECT_EQ(value, "ROSSI     ");
}

TEST_F(ShellTest, SearchPromptFieldIsNamedByItsPrompt)
{
    QString value = "          ";
    QString fieldName;
    // Starts non-empty so the check fails if the dialog never opened.
    std::string unnamed = "not shown";
    modals().then([&](QWidget &dialog) {
        fieldName = dialog.findChild<gui::EditField *>("searchField")->accessibleName();
        unnamed = unnamedControls(dialog);
        buttonNamed(&dialog, "&ANNULLA")->click();
    });
    MSGCERCA("Seleziona Cliente", "Nominativo da ricercare:", value);
    // The accessible name is the prompt without its trailing colon.
    EXPECT_EQ(fieldName, "Nominativo da ricercare");
    EXPECT_EQ(unnamed, "");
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
    // The terminate hook is a no-op and the event loop is marked as running while the error is
    // handled; both are reset afterwards.
    setTerminateHook([](int) {});
    setEventLoopRunning(true);
    modals().then([](QWidget &dialog) { buttonNamed(&dialog, "&CONTINUA")->click(); });
    // runGuarded catches the exception, writes errore.log into the current folder and shows the
    // error dialog, which is answered with CONTINUA.
    runGuarded([] { throw std::runtime_error("guasto"); });
    setTerminateHook({});
    setEventLoopRunning(false);
    QFile log("errore.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const qsizetype section = text.indexOf("DataBases in use\r\n================\r\n");
    ASSERT_GE(section, 0);
    // 36 is the length of the header matched above, so the first table line must start two
    // characters after the header ends.
    EXPECT_EQ(text.indexOf("  1: => TUR_1          " + QString(20, ' ') + "RddName: DBFCDX\r\n"),
              section + 36 + 2);
    // Record 1 of 2, with the table neither at its start nor past its end.
    EXPECT_TRUE(text.contains("     RecNo    RecCount    BOF   EOF\r\n"
                              "          1            2      .F.   .F.\r\n"));
    EXPECT_TRUE(text.contains("\r\n     Indexes in use " + QString(23, ' ') + "TagName\r\n"));
    EXPECT_TRUE(text.contains("\r\n\r\n     Relations in use\r\n"));
}
