/*
 * Drives the supplier and customer payment schedules end to end. Rows go into SCADEFOR or
 * SCADECLI, and then the tests exercise the reference text, the start-up reminder CHK_SCA, and the
 * list window opened by SCAD_BRW with its filter, search, edit dialogs and print. Each dialog is
 * answered by a callback queued on modals() before the action that opens it, and message boxes are
 * counted through modals().seen. Saved rows are checked by reopening the table in a fresh
 * WorkArea.
 */
#include "ledger_window_fixture.h"

#include "accounts/schedules.h"
#include "framework/startup_steps.h"
#include "framework/zefofw.h"
#include "masterdata/recorded_prints.h"
#include "platform/gui/colours.h"
#include "support/date_entry.h"

#include <QAbstractItemModel>

// The schedules over a data folder with both schedule tables, the customers and suppliers of
// the ledger windows' fixture, and the schedule's functions declared.
class Schedules : public LedgerWindowTest
{
protected:
    // The base setup runs first; the two tables and the declared schedule functions come after it.
    void SetUp() override
    {
        LedgerWindowTest::SetUp();
        makeTable(accounts::SCADEFOR);
        makeTable(accounts::SCADECLI);
        accounts::declareSchedules();
    }
    void TearDown() override
    {
        // Functions registered under the SCAD_ prefix are forgotten before the base teardown, so
        // each test declares them afresh in SetUp.
        framework::RegisterFunctions::instance().forget("SCAD_");
        LedgerWindowTest::TearDown();
    }

    static void addDue(const QString &table, const QString &due, double amount,
                       const QString &name, const QString &paid = {},
                       const QString &description = {})
    {
        // Field names follow the table: SCADEFOR gets CODFOR and DESFOR, any other table CODCLI
        // and DESCLI. The party code is always 4.
        const QString party = table == "SCADEFOR" ? "FOR" : "CLI";
        addRecord(table, {{"SCADENZA", xbase::ctod(due)},
                          {"IMPORTO", amount},
                          {"DATAPAG", xbase::ctod(paid)},
                          {"COD" + party, 4},
                          {"DES" + party, name},
                          {"DES1", description}});
    }

    // The texts of one column of every row of a grid, from its first row.
    static QStringList columnTexts(gui::Grid &grid, int column)
    {
        QStringList texts;
        grid.goTop();
        // An empty source returns at once. Otherwise the do-while reads the current row before
        // moving, because skip(1) returns 1 only when it actually moved.
        if (grid.source().isEmpty())
            return texts;
        do
            texts << grid.cellText(column).trimmed();
        while (grid.skip(1) == 1);
        // Goes back to the top so later reads of the grid start from its first row again.
        grid.goTop();
        return texts;
    }

    framework::ListWindow *openSchedule(const QString &type)
    {
        // The type is F for suppliers and C for customers in these tests.
        return activate(accounts::SCAD_BRW(type));
    }
};

// ---- the reference text

TEST_F(Schedules, TheReferenceTextOfEveryKindOfReference)
{
    // Each case is one row. The number gets a leading zero to two digits (7 gives 07) but no dots,
    // the letter follows a slash, " del" and the date appear only when a date is set, a zero
    // number is left out, and an unknown type prints as itself.
    const struct
    {
        const char *type;
        double number;
        const char *letter;
        const char *date;
        const char *text;
    } cases[] = {
        {"F", 7, "A", "03-03-2011", "Fattura N. 07/A del 03-03-2011"},
        {"A", 12, "", "", "Nota Add. N. 12"},
        {"N", 123456, "B", "", "Nota Cred. N. 123456/B"},
        {"X", 5, "", "01-02-2011", "X 05 del 01-02-2011"},
        {"F", 0, "A", "", "Fattura N. /A"},
        {"", 0, "", "", ""},
        {"", 9, "", "", "09"},
    };
    for (const auto &c : cases)
        addRecord("SCADECLI", {{"DOCTIP", QString(c.type)},
                               {"DOCNUM", c.number},
                               {"DOCLET", QString(c.letter)},
                               {"DOCDEL", day(c.date)}});
    table::WorkArea area;
    ASSERT_EQ(area.open("SCADECLI", false), table::OpenResult::Opened);
    // The loop below relies on the rows coming back in the order the cases were added.
    area.setOrder(0);
    area.goTop();
    for (const auto &c : cases) {
        EXPECT_EQ(accounts::SCAD_RIF(area), c.text) << c.type << c.number;
        area.skip();
    }
}

// ---- the start-up reminder

TEST_F(Schedules, TheReminderListsUnpaidRowsDueWithinSevenDaysInDueOrder)
{
    // With the program date 10-05-2011, seven days ahead is 17-05-2011.
    framework::program().PRG_DATA = day("10-05-2011");
    // Exactly seven days ahead, so it is listed.
    addDue("SCADEFOR", "17-05-2011", 100.00, "ACME");
    // Overdue and unpaid, so it is listed, and first.
    addDue("SCADEFOR", "02-04-2011", 200.00, "DELTA");
    // Eight days ahead, so it is left out.
    addDue("SCADEFOR", "18-05-2011", 300.00, "ACME");
    // Paid, so it is left out although due in two days.
    addDue("SCADEFOR", "12-05-2011", 400.00, "ACME", "11-05-2011");
    addDue("SCADEFOR", "", 5.00, "SENZA DATA");
    QStringList titles, dates, names;
    // Queued before CHK_SCA so it answers the list CHK_SCA opens. It reads the due dates from
    // column 0 and the names from column 2, then closes the list.
    modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
        titles << list.windowTitle();
        EXPECT_EQ(list.size(), QSize(750, 400));
        EXPECT_EQ(list.grid()->lineStyle(), 3);
        dates = columnTexts(*list.grid(), 0);
        names = columnTexts(*list.grid(), 2);
        EXPECT_EQ(list.grid()->header(5), "Riferimento");
        list.close();
    });
    EXPECT_TRUE(accounts::CHK_SCA());
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(titles, QStringList{"Scadenze Imminenti Fornitori"}) << "no customer list";
    // The undated row is listed (as overdue); its key starts with the name, so it comes last.
    EXPECT_EQ(dates, (QStringList{"02-04-2011", "17-05-2011", ""}));
    EXPECT_EQ(names, (QStringList{"DELTA", "ACME", "SENZA DATA"}));
}

TEST_F(Schedules, OnlyTheCustomersListWhenNoSupplierRowPasses)
{
    framework::program().PRG_DATA = day("10-05-2011");
    // Twenty days ahead, so no supplier row passes and no supplier list opens.
    addDue("SCADEFOR", "30-05-2011", 100.00, "ACME");
    addDue("SCADECLI", "11-05-2011", 10.00, "ROSSI");
    // One day overdue, so BIANCHI comes before ROSSI in due order.
    addDue("SCADECLI", "09-05-2011", 20.00, "BIANCHI");
    QStringList titles, names;
    modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
        titles << list.windowTitle();
        names = columnTexts(*list.grid(), 2);
        list.close();
    });
    accounts::CHK_SCA();
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(titles, QStringList{"Scadenze Imminenti Clienti"});
    EXPECT_EQ(names, (QStringList{"BIANCHI", "ROSSI"}));
}

// ---- the window

TEST_F(Schedules, PaidRowsAreGreenUnpaidBlackAndTheSelectionGrey)
{
    // Paid row: shown first, in green, with its payment date in column 4.
    addDue("SCADEFOR", "01-05-2011", 100.00, "ACME", "03-05-2011");
    addDue("SCADEFOR", "02-05-2011", 200.00, "DELTA");
    framework::ListWindow *window = openSchedule("F");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "SCADENZARIO FORNITORI");
    // The window's record keeps the type the window was opened with.
    EXPECT_EQ(window->record().extra.toString(), "F");
    const QAbstractItemModel *model = window->grid()->view()->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), gui::kGreen);
    EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(model->index(0, 4).data().toString(), "03-05-2011");
    EXPECT_EQ(model->index(1, 4).data().toString(), "");
    // Amounts are shown with comma decimals.
    EXPECT_EQ(model->index(1, 1).data().toString().trimmed(), "200,00");
    // The viewport is grabbed to read the painted colour. The current row is the first, so a pixel
    // near the right edge of its column 3 shows the selection grey rather than the text colour.
    const QImage shot = window->grid()->view()->viewport()->grab().toImage();
    const QRect row = window->grid()->view()->visualRect(model->index(0, 3));
    EXPECT_EQ(shot.pixelColor(row.right() - 3, row.center().y()), gui::kLightGrey);
}

TEST_F(Schedules, TheNameFilterIsAPlainCaseSensitiveSubstring)
{
    addDue("SCADECLI", "01-05-2011", 1, "FERRAMENTA SUD");
    addDue("SCADECLI", "02-05-2011", 2, "Ferramenta Sud");
    // Quotes and parentheses in a name, used below to show that filter text is matched literally.
    addDue("SCADECLI", "03-05-2011", 3, "BAR \"DA (PINO)\"");
    addDue("SCADECLI", "04-05-2011", 4, "ROSSI");
    framework::ListWindow *window = openSchedule("C");
    ASSERT_TRUE(window);
    framework::WindowRecord &record = window->record();

    // Answers the dialog SCAD_FIL opens by typing FERR and confirming.
    modals().then([](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Filtro Nominativo");
        auto *text = dialog.findChild<gui::EditField *>("searchField");
        QTest::keyClicks(text, "FERR");
        button(dialog, "&CONFERMA")->click();
    });
    accounts::SCAD_FIL(record);
    // Only the upper-case name matches; Ferramenta Sud differs in case.
    EXPECT_EQ(columnTexts(*window->grid(), 2), QStringList{"FERRAMENTA SUD"});
    EXPECT_EQ(window->windowTitle(), "SCADENZARIO CLIENTI - Filtro: FERR");

    accounts::filterByName(record, "\"DA (PINO)");
    EXPECT_EQ(columnTexts(*window->grid(), 2), QStringList{"BAR \"DA (PINO)\""});
    // Text shaped like an expression is taken as plain characters, and no name contains it.
    accounts::filterByName(record, ") .OR. .T. .OR. (");
    EXPECT_TRUE(columnTexts(*window->grid(), 2).isEmpty());

    // A blank filter clears the filtering: all four rows return and the title loses its suffix.
    accounts::filterByName(record, "   ");
    EXPECT_EQ(columnTexts(*window->grid(), 2).size(), 4);
    EXPECT_EQ(window->windowTitle(), "SCADENZARIO CLIENTI");
}

TEST_F(Schedules, TheNameSearchMovesToTheNameOrderAndSpaceThenShowsPaymentOrder)
{
    addDue("SCADEFOR", "01-05-2011", 1, "ZETA", "20-05-2011");
    addDue("SCADEFOR", "02-05-2011", 2, "ACME");
    addDue("SCADEFOR", "03-05-2011", 3, "DELTA", "10-05-2011");
    addDue("SCADEFOR", "04-05-2011", 4, "BETA");
    framework::ListWindow *window = openSchedule("F");
    ASSERT_TRUE(window);
    // ELTA is typed after End, so it is appended to what the field already holds; the window is
    // then expected on DELTA.
    modals().then([](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ricerca Nominativo");
        auto *text = dialog.findChild<gui::EditField *>("searchField");
        QTest::keyClick(text, Qt::Key_End);
        QTest::keyClicks(text, "ELTA");
        button(dialog, "&CERCA")->click();
    });
    press(window, Qt::Key_D);
    table::WorkArea *area = window->record().area();
    // The search switches the area to order 3.
    EXPECT_EQ(area->order(), 3);
    EXPECT_EQ(window->grid()->cellText(2), "DELTA");
    EXPECT_EQ(window->windowTitle(), "SCADENZARIO FORNITORI") << "the search keeps the title";

    // Space switches to order 2: DELTA and ZETA, paid on 10-05 and 20-05, come first by payment
    // date, then the unpaid ACME and BETA.
    press(window, Qt::Key_Space);
    EXPECT_EQ(area->order(), 2);
    EXPECT_EQ(columnTexts(*window->grid(), 2), (QStringList{"DELTA", "ZETA", "ACME", "BETA"}));
}

TEST_F(Schedules, ANewDueDateIsSavedWithItsReferenceAndTurnsGreenWhenPaid)
{
    framework::ListWindow *window = openSchedule("F");
    ASSERT_TRUE(window);
    // Every message box, the saved message included, is answered OK.
    modals().answerEveryBox("OK");
    QString title, name;
    modals().then([&](QWidget &modal) {
        title = modal.windowTitle();
        // Typing supplier code 4 fills ADESFOR, which is read back below as ACME.
        type(field(modal, "ASRCFOR"), "4");
        name = field(modal, "ADESFOR")->text().trimmed();
        // The amount uses comma decimals and the dates go in as eight digits, day first. The
        // lower-case f type still gives a Fattura reference.
        type(field(modal, "AIMPORTO"), "1234,56");
        type(field(modal, "ASCADENZA"), "17052011");
        type(field(modal, "ADES1"), "Rata");
        type(field(modal, "ADOCTIP"), "f");
        type(field(modal, "ADOCNUM"), "7");
        type(field(modal, "ADOCLET"), "A");
        type(field(modal, "ADOCDEL"), "03032011");
        button(modal, "&SALVA")->click();
    });
    press(window, Qt::Key_F1);
    EXPECT_EQ(title, "Nuovo Scadenzario Fornitore");
    EXPECT_EQ(name, "ACME");
    window->grid()->goTop();
    // Column 5 holds the reference text built from the type, number, letter and date.
    EXPECT_EQ(window->grid()->cellText(5), "Fattura N. 07/A del 03-03-2011");
    EXPECT_EQ(window->grid()->cellText(1).trimmed(), "1.234,56");
    {
        // A fresh WorkArea reads what was stored: 1234,56 is 123456 cents, with due date
        // 17-05-2011.
        table::WorkArea area;
        ASSERT_EQ(area.open("SCADEFOR", false), table::OpenResult::Opened);
        area.goTop();
        EXPECT_EQ(area.value(u"CODFOR").number(), 4);
        EXPECT_EQ(area.value(u"DESFOR").text().trimmed(), "ACME");
        EXPECT_EQ(accounts::toCents(area.value(u"IMPORTO").number()), 123456);
        EXPECT_EQ(area.value(u"SCADENZA").date(), day("17-05-2011"));
    }
    const QAbstractItemModel *model = window->grid()->view()->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Answers the dialog F2 opens for the current row; setting the payment date turns the row
    // green.
    modals().then([&](QWidget &modal) {
        type(field(modal, "ADATAPAG"), "12052011");
        button(modal, "&AGGIORNA")->click();
    });
    press(window, Qt::Key_F2);
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), gui::kGreen);
    EXPECT_EQ(window->grid()->cellText(4), "12-05-2011");
}

TEST_F(Schedules, AnEmptyDueDateKeepsTheFocusAndTheNumberTakesSixDigits)
{
    framework::ListWindow *window = openSchedule("C");
    ASSERT_TRUE(window);
    // With an empty table, modes 2, 3 and 4 open no dialog and return false.
    for (int mode : {2, 3, 4})
        EXPECT_FALSE(framework::callEdit(window->record(), mode)) << "no row: no dialog " << mode;
    bool keptFocus = false;
    double sixDigits = -1;
    double sevenDigits = -1;
    modals().answerEveryBox("OK");
    modals().then([&](QWidget &modal) {
        gui::EditField *due = field(modal, "ASCADENZA");
        due->setFocus();
        // Tabbing out of the empty due date must leave the focus on it; qWaitFor gives the focus
        // change time to settle.
        QTest::keyClick(due, Qt::Key_Tab);
        keptFocus = QTest::qWaitFor([due] { return QApplication::focusWidget() == due; });
        // Seven digits are rejected as a whole, leaving 0, while six digits are accepted.
        type(field(modal, "ADOCNUM"), "1234567");
        sevenDigits = field(modal, "ADOCNUM")->value().number();
        type(field(modal, "ADOCNUM"), "123456");
        sixDigits = field(modal, "ADOCNUM")->value().number();
        modal.close();
    });
    press(window, Qt::Key_F1);
    EXPECT_TRUE(keptFocus);
    EXPECT_EQ(sixDigits, 123456);
    EXPECT_EQ(sevenDigits, 0)
        << "seven digits are refused as a whole: the field keeps what it held";
}

// However the row is saved, a due date whose date was passed by is not stored: the save asks
// the field what leaving it asks, and the focus goes there for the date.
enum class SaveWay { ClickOnSave, Shortcut, ClickOnAnotherFieldThenSave, EnterOnSalva };

// The names are indexed by the enum value, so they must stay in the enum's order.
void PrintTo(SaveWay way, std::ostream *out)
{
    static const char *const names[] = {"click on SALVA", "Alt+S", "click elsewhere, then SALVA",
                                        "Enter from the last field to SALVA, then on it"};
    *out << names[int(way)];
}

TEST_F(Schedules, ARowPassingByItsEmptyDueDateIsSavedByNoWay)
{
    // Both party types run the same four save ways, each against its own table.
    for (const QString &partyType : {QStringLiteral("C"), QStringLiteral("F")}) {
        framework::ListWindow *window = openSchedule(partyType);
        ASSERT_TRUE(window);
        modals().answerEveryBox("OK");
        const QString party = partyType == "F" ? "ASRCFOR" : "ASRCCLI";
        // The count of boxes seen so far is taken so that only this party type's messages are
        // checked.
        const std::size_t before = modals().seen.size();
        for (SaveWay way : {SaveWay::ClickOnSave, SaveWay::Shortcut,
                            SaveWay::ClickOnAnotherFieldThenSave, SaveWay::EnterOnSalva}) {
            bool refused = false;
            modals().then([&](QWidget &modal) {
                type(field(modal, party), partyType == "F" ? "4" : "7");
                gui::EditField *amount = field(modal, "AIMPORTO");
                amount->setFocus();
                QTest::keyClicks(amount, "100");
                QPushButton *save = button(modal, "&SALVA");
                switch (way) {
                case SaveWay::ClickOnSave:
                    QTest::mouseClick(save, Qt::LeftButton);
                    break;
                case SaveWay::Shortcut:
                    QTest::keyClick(amount, Qt::Key_S, Qt::AltModifier);
                    break;
                case SaveWay::ClickOnAnotherFieldThenSave:
                    QTest::mouseClick(field(modal, "ADES1"), Qt::LeftButton);
                    QTest::keyClicks(field(modal, "ADES1"), "Rata");
                    QTest::mouseClick(save, Qt::LeftButton);
                    break;
                case SaveWay::EnterOnSalva:
                    // Enter in the last field only moves on to SALVA; Enter there presses it.
                    field(modal, "ADATAPAG")->setFocus();
                    QTest::keyClick(field(modal, "ADATAPAG"), Qt::Key_Return);
                    EXPECT_EQ(QApplication::focusWidget(), save);
                    QTest::keyClick(save, Qt::Key_Return);
                    break;
                }
                gui::EditField *due = field(modal, "ASCADENZA");
                // A refusal shows as the focus on the due date while the dialog stays open, waited
                // for up to 2000 ms.
                refused = QTest::qWaitFor(
                    [&] { return QApplication::focusWidget() == due && modal.isVisible(); }, 2000);
                // The date typed, the same save goes through.
                type(due, "17052026");
                save->click();
            });
            press(window, Qt::Key_F1);
            EXPECT_TRUE(refused) << partyType.toStdString() << ", " << testing::PrintToString(way);
        }
        const std::vector<SeenBox> told = boxesSince(before);
        ASSERT_EQ(told.size(), 8u) << "each refusal told, then one saved message per row";
        for (std::size_t row = 0; row < 4; ++row) {
            // The boxes alternate row by row: first the refusal, then the saved message.
            EXPECT_EQ(told[2 * row].text, "Il campo \"SCADENZA\" va compilato.");
            EXPECT_TRUE(told[2 * row + 1].text.endsWith(" Salvato !"))
                << told[2 * row + 1].text.toStdString();
        }
        table::WorkArea area;
        ASSERT_EQ(area.open(partyType == "F" ? "SCADEFOR" : "SCADECLI", false),
                  table::OpenResult::Opened);
        int rows = 0;
        // Four rows, one per save way, each with the date typed after the refusal and 100 stored
        // as 10000 cents.
        for (area.goTop(); !area.eof(); area.skip(1)) {
            ++rows;
            EXPECT_EQ(area.value(u"SCADENZA").date(), day("17-05-2026"));
            EXPECT_EQ(accounts::toCents(area.value(u"IMPORTO").number()), 10000);
        }
        EXPECT_EQ(rows, 4);
    }
}

TEST_F(Schedules, NoDateThatDoesNotExistIsSaved)
{
    framework::ListWindow *window = openSchedule("C");
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    const std::size_t before = modals().seen.size();
    std::size_t tries = 0;
    // Each date field is tried with every way of pressing. When the bad date goes elsewhere, a
    // valid due date is typed first, so the bad date is the only fault.
    for (const char *buffer : {"ASCADENZA", "ADATAPAG", "ADOCDEL"}) {
        for (DatePress way : everyPress()) {
            // The same impossible date is used for every try.
            const TypedDate &date = impossibleDates()[6];
            QString shown;
            modals().then([&](QWidget &modal) {
                type(field(modal, "ASRCCLI"), "7");
                type(field(modal, "AIMPORTO"), "100");
                if (QString(buffer) != "ASCADENZA")
                    type(field(modal, "ASCADENZA"), "17052026");
                typeDateThenPress(field(modal, buffer), date.typed, way, button(modal, "&SALVA"));
                // The field's text is read only while the dialog is still open; otherwise a null
                // QString is compared.
                shown = modal.isVisible() ? field(modal, buffer)->text() : QString();
                modal.close();
            });
            press(window, Qt::Key_F1);
            ++tries;
            EXPECT_EQ(shown, date.shown) << buffer << ' ' << testing::PrintToString(way);
        }
    }
    const std::vector<SeenBox> told = boxesSince(before);
    // One message per try, each checked to name the impossible date.
    EXPECT_EQ(told.size(), tries);
    for (const SeenBox &box : told)
        EXPECT_TRUE(toldImpossibleDate(box, impossibleDates()[6])) << box.text.toStdString();
    table::WorkArea area;
    ASSERT_EQ(area.open("SCADECLI", false), table::OpenResult::Opened);
    area.goTop();
    // No row reached the table.
    EXPECT_TRUE(area.eof()) << "nothing stored";
}

TEST_F(Schedules, ThePrintIsTitledWithTheFilterAndTotalsOnceAtTheEnd)
{
    addDue("SCADECLI", "01-05-2011", 100.10, "FERRAMENTA SUD");
    addDue("SCADECLI", "02-05-2011", 200.25, "FERRAMENTA NORD");
    addDue("SCADECLI", "03-05-2011", 999.00, "ROSSI");
    RecordedPrints prints;
    // pageTotal starts true, so the check below proves the report set it to false.
    bool join = false, separator = false, pageTotal = true;
    QStringList titles;
    // Records the report's settings and then still runs it through the report builder, so
    // RecordedPrints receives the printed texts.
    framework::setListReportRunner([&](framework::ListReport &report) {
        titles = report.titles;
        join = report.join;
        separator = report.separator;
        pageTotal = report.pageTotal;
        return framework::runWithReportBuilder(report);
    });
    framework::ListWindow *window = openSchedule("C");
    ASSERT_TRUE(window);
    // Keeps only the two FERRAMENTA rows, which must carry into the print's title and total.
    accounts::filterByName(window->record(), "FERR");
    EXPECT_TRUE(framework::callListPrint(window->record(), false));
    EXPECT_EQ(titles, QStringList{"SCADENZARIO CLIENTI - Filtro: FERR"});
    EXPECT_TRUE(join);
    EXPECT_TRUE(separator);
    EXPECT_FALSE(pageTotal);
    const QStringList texts = prints.texts();
    EXPECT_TRUE(texts.contains("SCADENZARIO CLIENTI - Filtro: FERR"));
    // The total 100,10 + 200,25 = 300,35 is printed once, at the end, and not per page.
    EXPECT_EQ(texts.count("300,35"), 1) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("ROSSI"));
    EXPECT_TRUE(texts.contains("Importo €"));
}
