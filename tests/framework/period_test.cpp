/*
 * Tests for Period values, for CardSelection filtering over a scratch table, and for the
 * PeriodDialog's controls. The monthOf and range helpers start from a fixed day and then override
 * the kind and the fields that kind uses. PeriodTable creates a MOVIM table of ten rows inside a
 * data folder. Its shown helper applies a selection to the open area and lists the record numbers
 * that stay visible, in record order. The dialog tests work the radio buttons, the month combo,
 * the year field and the date pickers, and check that the bound Period follows each change at
 * once.
 */
#include "framework/period.h"
#include "framework/program.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/group_box.h"
#include "platform/gui/radio_menu.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "support/accessible_names.h"
#include "support/data_folder.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using framework::CardSelection;
using framework::Period;

namespace {

// Converts "yyyymmdd" text with xbase::stod.
xbase::Date day(const char *yyyymmdd)
{
    return xbase::stod(QString::fromLatin1(yyyymmdd));
}

// Only the kind, month and year are set. The remaining fields keep the values from the fixed
// starting day.
Period monthOf(int month, int year)
{
    Period period = Period::startingOn(day("20260615"));
    period.NPER = Period::Month;
    period.AMESE = month;
    period.AANNO = year;
    return period;
}

// Range kind with both bounds set. The tests also cover equal bounds and a start after the end.
Period range(const char *from, const char *to)
{
    Period period = Period::startingOn(day("20260615"));
    period.NPER = Period::Range;
    period.AINIZ = day(from);
    period.AFINE = day(to);
    return period;
}

// A movement table in its own folder: DATAREG, CODART, CODFOR.
class PeriodTable : public DataFolderTest
{
protected:
    // One test row: date text, article code and supplier number.
    struct Row
    {
        const char *date;
        const char *code;
        int supplier;
    };

    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Creates MOVIM with DATAREG (date, 8), CODART (character, 15) and CODFOR (numeric, 6) in
        // the test's data folder, then opens it.
        table::WorkArea::create(QStringLiteral("MOVIM"), {{QStringLiteral("DATAREG"), 'D', 8, 0},
                                                          {QStringLiteral("CODART"), 'C', 15, 0},
                                                          {QStringLiteral("CODFOR"), 'N', 6, 0}});
        ASSERT_EQ(m_area.open(QStringLiteral("MOVIM"), true), table::OpenResult::Opened);
        // A row dated 400 days after today becomes record 10. The to-date case still expects it,
        // which shows that the default period does not cut off at today.
        const xbase::Date future = xbase::Date::today().addDays(400);
        // Rows 1 to 9 become records 1 to 9 in append order. Row 6 is undated. Rows 7 and 8 hold
        // quotes and ".OR." text, and row 9 holds a code with a leading blank.
        const std::vector<Row> rows = {
            {"20110131", "A1", 3},        {"20110201", "A1", 3},   {"20110228", "B2", 4},
            {"20110301", "A1", 3},        {"20120215", "A1", 3},   {"", "A1", 0},
            {"20110210", "A\"1'.OR.", 4}, {"20110210", "A\"1", 4}, {"20110210", " A1", 5},
        };
        for (const Row &row : rows)
            appendRow(day(row.date), row.code, row.supplier);
        appendRow(future, "A1", 3);
    }

    void TearDown() override
    {
        m_area.close();
        DataFolderTest::TearDown();
    }

    void appendRow(const xbase::Date &date, const char *code, int supplier)
    {
        // append is asserted, and each row is committed before the next one is added.
        ASSERT_TRUE(m_area.append());
        m_area.setValue(u"DATAREG", xbase::Value(date));
        m_area.setValue(u"CODART", xbase::Value(QString::fromLatin1(code)));
        m_area.setValue(u"CODFOR", xbase::Value(supplier));
        m_area.commit();
    }

    // The record numbers the selection shows, in record order.
    std::vector<int> shown(const CardSelection &selection)
    {
        // Applies the selection first, then walks from goTop to eof, so only the records that pass
        // it are counted.
        selection.apply(m_area);
        std::vector<int> records;
        for (m_area.goTop(); !m_area.eof(); m_area.skip())
            records.push_back(int(m_area.recordNumber()));
        return records;
    }

    table::WorkArea m_area;
};

} // namespace

TEST(PeriodValue, DefaultsAreTodaysMonthYearAndDates)
{
    // A period started on a day takes the to-date kind, that day's month and year, and that day as
    // both bounds. It restricts nothing.
    const Period period = Period::startingOn(day("20110315"));
    EXPECT_EQ(period.NPER, Period::ToDate);
    EXPECT_EQ(period.AMESE, 3);
    EXPECT_EQ(period.AANNO, 2011);
    EXPECT_EQ(period.AINIZ, day("20110315"));
    EXPECT_EQ(period.AFINE, day("20110315"));
    EXPECT_FALSE(period.restricts());
}

TEST(PeriodValue, TitleParts)
{
    framework::program().MESE_A.clear(); // the names of the dates module, upper-cased
    const struct
    {
        Period period;
        const char *title;
    } cases[] = {
        {Period::startingOn(day("20110315")), ""},
        {monthOf(3, 2011), " - MESE DI MARZO 2011"},
        {monthOf(12, 812), " - MESE DI DICEMBRE 0812"},
        {range("20110201", "20110228"), " - DAL 01-02-2011 AL 28-02-2011"},
    };
    // The to-date kind gives an empty title part. Month gives " - MESE DI <month> <year>" with the
    // year padded to four digits, so year 812 prints as 0812. A range gives both bounds as
    // dd-mm-yyyy.
    for (const auto &c : cases)
        EXPECT_EQ(c.period.titlePart(), QString::fromLatin1(c.title)) << c.title;
    // Month 0 has no name and yields an empty string.
    EXPECT_EQ(framework::periodMonthName(0), QString());
}

TEST_F(PeriodTable, PeriodsSelectTheirRows)
{
    const struct
    {
        const char *what;
        Period period;
        std::vector<int> records;
    } cases[] = {
        {"to date, future and undated rows too", Period::startingOn(day("20110315")),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"February 2011 only", monthOf(2, 2011), {2, 3, 7, 8, 9}},
        {"equal dates", range("20110210", "20110210"), {7, 8, 9}},
        {"both ends included", range("20110131", "20110201"), {1, 2}},
        {"start after end", range("20110301", "20110201"), {}},
    };
    // February 2011 keeps records 2 (the 1st), 3 (the 28th) and 7 to 9 (the 10th), and drops
    // record 1 (31 January) and record 4 (1 March). The 31 January to 1 February range keeps both
    // end days, records 1 and 2. A start after the end keeps nothing.
    for (const auto &c : cases) {
        // A fresh selection for each case keeps the conditions of one case out of the next.
        CardSelection selection(QStringLiteral("SCHEDA"));
        selection.period(c.period);
        EXPECT_EQ(shown(selection), c.records) << c.what;
    }
}

TEST_F(PeriodTable, TextCodesAreValuesWhateverTheyHold)
{
    const struct
    {
        const char *code;
        std::vector<int> records;
    } cases[] = {
        {"A\"1'.OR.", {7}},
        {"A\"1", {8}},
        {"A1 ", {1, 2, 4, 5, 6, 9, 10}}, // trimmed on both sides, also the row's " A1"
        {"A", {}},
    };
    // The quoted code and the ".OR." code each match only their own row, so these characters count
    // as plain text. "A" matches nothing, so a code is not matched as a prefix. The trimmed "A1"
    // finds the blank-led row 9 and every other A1 row.
    for (const auto &c : cases) {
        CardSelection selection(QStringLiteral("SCHEDA CARICO"));
        selection.textCode(QStringLiteral("CODART"), QString::fromLatin1(c.code),
                           QStringLiteral("ARTICOLO"));
        EXPECT_EQ(shown(selection), c.records) << c.code;
    }
}

TEST_F(PeriodTable, ConditionsTogetherWithTheirTitlesInOrder)
{
    framework::program().MESE_A.clear();
    CardSelection selection(QStringLiteral("SCHEDA CARICO"));
    // Conditions and their titles come out in call order. The descriptions are trimmed, each code
    // is shown in brackets before its description, and the month part comes last. Only record 2
    // has supplier 3, code A1 and a February 2011 date. Record 3 is B2 from supplier 4, and
    // records 7 to 9 hold other codes.
    selection.numberCode(QStringLiteral("CODFOR"), 3, QStringLiteral("  ROSSI SPA "))
        .textCode(QStringLiteral("CODART"), QStringLiteral(" A1 "), QStringLiteral("VITI "))
        .period(monthOf(2, 2011));
    EXPECT_EQ(selection.title(),
              QStringLiteral("SCHEDA CARICO - (3) ROSSI SPA - (A1) VITI - MESE DI FEBBRAIO 2011"));
    EXPECT_EQ(shown(selection), std::vector<int>({2}));
}

TEST_F(PeriodTable, NoConditionShowsTheWholeTableWithoutFilter)
{
    // A filter that rejects every row is installed first. Since all ten rows are shown afterwards
    // and hasFilter is false, applying the empty selection removes it.
    m_area.setFilter([](const table::WorkArea &) { return false; });
    CardSelection selection(QStringLiteral("SCHEDA CARICO"));
    // A blank code, a zero number and a to-date period each add no condition. The selection
    // therefore stays empty and its title is the bare name.
    selection.textCode(QStringLiteral("CODART"), QStringLiteral("   "), QStringLiteral("X"))
        .numberCode(QStringLiteral("CODFOR"), 0, QStringLiteral("Y"))
        .period(Period::startingOn(day("20110315")));
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(selection.title(), QStringLiteral("SCHEDA CARICO"));
    EXPECT_EQ(shown(selection).size(), 10u);
    EXPECT_FALSE(m_area.hasFilter());
}

TEST_F(PeriodTable, AMissingFieldSelectsNothing)
{
    // A condition on a field the table lacks shows no rows at all.
    CardSelection selection;
    selection.textCode(QStringLiteral("NOCAMPO"), QStringLiteral("A1"), QString());
    EXPECT_TRUE(shown(selection).empty());
}

TEST(PeriodDialogTest, ControlsFollowTheKindAndConfirmLeavesTheValues)
{
    Period period = Period::startingOn(day("20110315"));
    framework::PeriodDialog dialog(QStringLiteral("Scheda Carico"), QStringLiteral("CAR_ICO"),
                                   period);
    // The buttons go on the row after the dialog's own controls.
    dialog.addButtons(dialog.ownRow() + 1, QStringLiteral("CAR_GET"));
    framework::PeriodGroup &group = dialog.periodGroup();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scheda Carico"));
    // The support helper finds no control without an accessible name. Each date picker's
    // accessible interface reports the same name the picker carries.
    EXPECT_EQ(unnamedControls(dialog), "");
    for (gui::DatePicker *picker : {group.start(), group.end()})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name),
                  picker->accessibleName());
    EXPECT_EQ(group.start()->accessibleName(), QStringLiteral("Dal"));
    EXPECT_EQ(group.end()->accessibleName(), QStringLiteral("Al"));
    EXPECT_EQ(group.box()->title(), QStringLiteral("Periodo"));
    EXPECT_EQ(group.kinds()->button(1)->text(), QStringLiteral("Fino ad oggi"));
    // Choice 1 is the to-date kind. The month combo already shows the period's month, March, and
    // the month, year and date controls are disabled under this kind.
    EXPECT_EQ(group.kinds()->choice(), 1);
    EXPECT_EQ(group.month()->currentText(), framework::periodMonthName(3));
    for (QWidget *control : std::initializer_list<QWidget *>{group.month(), group.year(),
                                                              group.start(), group.end()}) {
        EXPECT_FALSE(control->isEnabled()) << control->accessibleName().toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty());
    }

    // The click lands 6 pixels in from the left edge at half the button's height. Choosing kind 2
    // writes Month into the bound period right away, enables month and year, and leaves the dates
    // disabled.
    QTest::mouseClick(group.kinds()->button(2), Qt::LeftButton, {},
                      QPoint(6, group.kinds()->button(2)->height() / 2));
    EXPECT_EQ(period.NPER, Period::Month);
    EXPECT_TRUE(group.month()->isEnabled());
    EXPECT_TRUE(group.year()->isEnabled());
    EXPECT_FALSE(group.start()->isEnabled());
    // Combo index 1 stores month 2, since the index counts from zero.
    group.month()->setCurrentIndex(1);
    EXPECT_EQ(period.AMESE, 2);
    group.year()->setFocus();
    // selectAll makes the typed "2010" replace the year instead of adding to it.
    group.year()->selectAll();
    QTest::keyClicks(group.year(), QStringLiteral("2010"));
    EXPECT_EQ(period.AANNO, 2010);

    QTest::mouseClick(group.kinds()->button(3), Qt::LeftButton, {},
                      QPoint(6, group.kinds()->button(3)->height() / 2));
    // The range kind enables the date pickers and disables the month. Setting the start date
    // writes AINIZ.
    EXPECT_EQ(period.NPER, Period::Range);
    EXPECT_TRUE(group.start()->isEnabled());
    EXPECT_FALSE(group.month()->isEnabled());
    group.start()->setDate(QDate(2011, 2, 1));
    EXPECT_EQ(period.AINIZ, day("20110201"));

    // findChild returns the first push button, which is expected to be the confirm button.
    // Clicking it records the confirmation and hides the dialog.
    auto *confirm = dialog.findChild<QPushButton *>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("&CONFERMA"));
    confirm->click();
    EXPECT_TRUE(dialog.confirmed());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PeriodDialogTest, ARefusedConfirmationKeepsTheDialogAndEsciLeaves)
{
    Period period = Period::startingOn(day("20110315"));
    framework::PeriodDialog dialog(QStringLiteral("Scheda Cliente"), QString(), period,
                                   QStringLiteral("Costi Attuali"));
    int asked = 0;
    // The callback is asked at each confirm. Returning false refuses: the dialog stays visible and
    // unconfirmed. The second button then closes it without confirming.
    dialog.addButtons(dialog.ownRow() + 1, QString(), [&asked] {
        ++asked;
        return false;
    });
    EXPECT_EQ(dialog.periodGroup().kinds()->button(1)->text(), QStringLiteral("Costi Attuali"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto buttons = dialog.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[0]->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.confirmed());
    buttons[1]->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.confirmed());
}
