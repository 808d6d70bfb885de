/*
 * Tests the two summary reports over invoices and credit notes: the VAT summary for a month,
 * quarter or year, and the yearly turnover by month. The fixture adds FATTURE and NOTACRE records
 * through invoice and creditNote, then calls the summary function. It swaps in a report runner
 * that walks the finished report and copies its title, column titles and formatted cells into
 * seen. The tests compare those against the expected text and sum the figure columns in cents. The
 * dialog tests drive the year, month and quarter choices through modals(), which answers each
 * message box and runs a callback on the open dialog.
 */
#include "documents/archivi.h"
#include "documents/riepiloghi.h"
#include "framework/list_report.h"
#include "framework/program.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/meter.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Turns "dd-mm-yyyy" text, the form every test date uses, into an xbase date.
xbase::Date on(const char *text)
{
    return xbase::ctod(QString::fromLatin1(text));
}

// What a summary handed to the report runner: its title, column titles and every row's cells.
struct SeenReport
{
    // Set by the runner, so a test can tell that no report was opened at all.
    bool ran = false;
    QString title;
    QStringList columns;
    QList<QStringList> rows;
    QList<QList<double>> numbers; // per row, the figure columns
    // Copied from the report, so the turnover test can check the report is laid out as cells.
    bool cellView = false;
};

} // namespace

class SummariesTest : public DataFolderTest
{
protected:
    // The base fixture runs first, then the two document tables and their indexes are prepared,
    // and only then is the runner installed. A throwaway label and meter are passed because the
    // index calls require them.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        documents::FAT_DB();
        documents::NOT_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        documents::FAT_IDX(label, meter);
        documents::NOT_IDX(label, meter);
        framework::setListReportRunner([this](framework::ListReport &report) {
            seen.ran = true;
            // Only the first title line is kept; the tests compare that line alone.
            seen.title = report.titles.value(0);
            seen.cellView = report.cellView;
            // A column with several title lines is recorded as its lines joined by "|", as in
            // "|IMPONIBILE".
            for (const auto &column : report.columns)
                seen.columns << (column.titleLines.isEmpty() ? column.title
                                                             : column.titleLines.join('|'));
            // The runner walks the report from its first row. The loop ends when more() is false,
            // and also when skip() moves by zero rows, so a cursor stuck on its last row cannot
            // spin forever.
            report.goTop();
            while (report.more()) {
                QStringList cells;
                QList<double> figures;
                for (const auto &column : report.columns) {
                    if (column.number) {
                        figures << column.number();
                        // The cell text goes through the column's own picture and is trimmed, so a
                        // test sees "-5,50" just as the report would print it. The raw double goes
                        // into figures for columnCents.
                        cells << xbase::Picture(column.picture)
                                     .format(xbase::Value(column.number()))
                                     .trimmed();
                    } else {
                        cells << column.data();
                    }
                }
                seen.rows << cells;
                seen.numbers << figures;
                if (report.skip() == 0)
                    break;
            }
            // Returning true reports the run as finished, so the summary function goes on as if
            // the report had been shown.
            return true;
        });
    }
    void TearDown() override
    {
        // The scripted answers are stopped before anything else is torn down, so no leftover
        // answer can fire while the windows close.
        modals().stop();
        framework::setListReportRunner({});
        // Closed now: a window left open until its deletion would own the next test's boxes.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            widget->hide();
            widget->deleteLater();
        }
        // processEvents runs the deleteLater calls queued above. The work areas are then closed
        // before the base fixture removes the data folder.
        QApplication::processEvents();
        table::workAreas().closeAll();
        DataFolderTest::TearDown();
    }

    // Adds one invoice of type "F". The taxable, VAT and total amounts are written as given, so a
    // test can store a total that is not taxable plus VAT.
    static void invoice(int number, const char *letter, const char *date, const char *name,
                        double taxable, double vat, double total)
    {
        addRecord("FATTURE", {{"TIPO", xbase::Value(QStringLiteral("F"))},
                              {"FATNUM", xbase::Value(number)},
                              {"FATLET", xbase::Value(QString::fromLatin1(letter))},
                              {"FATDEL", xbase::Value(on(date))},
                              {"DESCLI", xbase::Value(QString::fromUtf8(name))},
                              {"TOTIMP", xbase::Value(taxable)},
                              {"TOTIVA", xbase::Value(vat)},
                              {"TOTFAT", xbase::Value(total)}});
    }
    static void creditNote(int number, const char *letter, const char *date, const char *name,
                           double taxable, double vat, double total)
    {
        addRecord("NOTACRE", {{"NOTNUM", xbase::Value(number)},
                              {"NOTLET", xbase::Value(QString::fromLatin1(letter))},
                              {"NOTDEL", xbase::Value(on(date))},
                              {"DESCLI", xbase::Value(QString::fromUtf8(name))},
                              {"TOTIMP", xbase::Value(taxable)},
                              {"TOTIVA", xbase::Value(vat)},
                              {"TOTNOT", xbase::Value(total)}});
    }

    // Kind 1 asks for a month, 2 for a quarter and 3 for a year, as the report titles in the tests
    // show. The month and quarter not in use stay zero.
    static documents::VatSummaryChoice choice(int kind, int year, int month = 0, int quarter = 0)
    {
        documents::VatSummaryChoice c;
        c.NPER = kind;
        c.AANNO = year;
        c.NMESE = month;
        c.NTRIM = quarter;
        return c;
    }

    // The sum of a figure column over the rows, in cents.
    qint64 columnCents(int figure) const
    {
        // Each figure is rounded to whole cents before it is added, so 22 + 11 - 5.5 comes out as
        // exactly 2750 and no float drift builds up.
        qint64 sum = 0;
        for (const auto &row : seen.numbers)
            sum += std::llround(row.at(figure) * 100);
        return sum;
    }

    SeenReport seen;
};

TEST_F(SummariesTest, QuarterListsEveryDocumentByNameWithTheVatDue)
{
    // Only three documents fall in the first quarter of 2011. Invoice 13 is dated in April and
    // invoice 1 in 2010, so neither is listed.
    invoice(5, "A", "10-02-2011", "ROSSI MARIO", 100, 22, 122);
    invoice(12, "", "31-03-2011", "ROSSI MARIO", 50, 11, 61);
    creditNote(3, "", "15-01-2011", "BIANCHI SRL", 25, 5.5, 30.5);
    invoice(13, "", "01-04-2011", "AAA PRIMO", 100, 22, 122); // second quarter
    invoice(1, "", "20-02-2010", "BIANCHI SRL", 100, 22, 122); // another year

    EXPECT_TRUE(documents::RIE2_IVA(choice(2, 2011, 0, 1)));
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.title, "Riepilogo I.V.A. del 1^ Trimestre 2011");
    EXPECT_EQ(seen.columns, QStringList({"Nominativo", "Rif.Doc.", "IMPOSTA €"}));
    // Rows are ordered by name, then by date. The credit note's VAT is shown negative, so the
    // total is 22 + 11 - 5.50 = 27.50, or 2750 cents.
    const QList<QStringList> expected = {
        {"BIANCHI SRL", "N.C. N. 03 del 15-01-2011", "-5,50"},
        {"ROSSI MARIO", "Fatt. N. 05/A del 10-02-2011", "22,00"},
        {"ROSSI MARIO", "Fatt. N. 12 del 31-03-2011", "11,00"},
    };
    EXPECT_EQ(seen.rows, expected);
    EXPECT_EQ(columnCents(0), 2750);
}

TEST_F(SummariesTest, OneCustomersDocumentsStandInDateOrderInvoicesAndCreditNotesTogether)
{
    // Invoices and the credit note are added out of date order. The report must still list them by
    // date within the same name.
    invoice(8, "", "20-03-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    invoice(2, "", "05-01-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    creditNote(1, "", "10-02-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    invoice(4, "", "06-01-2011", "rossi anna", 10, 2.2, 12.2);
    EXPECT_TRUE(documents::RIE2_IVA(choice(3, 2011)));
    QStringList references;
    for (const QStringList &row : seen.rows)
        references << row.at(1);
    // "ROSSI MARIO" sorts before "rossi anna", so the names are compared byte by byte, upper case
    // first. VAT: 3 × 2.20 - 2.20 = 4.40, or 440 cents.
    EXPECT_EQ(references, QStringList({"Fatt. N. 02 del 05-01-2011", "N.C. N. 01 del 10-02-2011",
                                       "Fatt. N. 08 del 20-03-2011", "Fatt. N. 04 del 06-01-2011"}));
    EXPECT_EQ(seen.title, "Riepilogo I.V.A. Annuale 2011");
    EXPECT_EQ(columnCents(0), 440);
}

struct PeriodCase
{
    int kind;
    int month;
    int quarter;
    const char *title;
    QStringList references;
};

class VatPeriods : public SummariesTest, public testing::WithParamInterface<PeriodCase>
{
};

TEST_P(VatPeriods, TheLastAndFirstDayOfAMonthFallInTheirOwnPeriod)
{
    // These dates sit on both sides of the first quarter's end and of the year's end. Invoice 4,
    // dated 2012, must never appear.
    invoice(1, "", "31-03-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    invoice(2, "", "01-04-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    invoice(3, "", "31-12-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    invoice(4, "", "01-01-2012", "ROSSI MARIO", 10, 2.2, 12.2);
    const PeriodCase c = GetParam();
    EXPECT_TRUE(documents::RIE2_IVA(choice(c.kind, 2011, c.month, c.quarter)));
    EXPECT_EQ(seen.title, c.title);
    QStringList references;
    for (const QStringList &row : seen.rows)
        references << row.at(1);
    EXPECT_EQ(references, c.references);
}

INSTANTIATE_TEST_SUITE_P(
    Days, VatPeriods,
    testing::Values(
        PeriodCase{1, 3, 0, "Riepilogo I.V.A. del Mese di MARZO 2011", {"Fatt. N. 01 del 31-03-2011"}},
        PeriodCase{1, 4, 0, "Riepilogo I.V.A. del Mese di APRILE 2011", {"Fatt. N. 02 del 01-04-2011"}},
        PeriodCase{2, 0, 1, "Riepilogo I.V.A. del 1^ Trimestre 2011", {"Fatt. N. 01 del 31-03-2011"}},
        PeriodCase{2, 0, 2, "Riepilogo I.V.A. del 2^ Trimestre 2011", {"Fatt. N. 02 del 01-04-2011"}},
        PeriodCase{2, 0, 4, "Riepilogo I.V.A. del 4^ Trimestre 2011", {"Fatt. N. 03 del 31-12-2011"}},
        PeriodCase{3, 0, 0, "Riepilogo I.V.A. Annuale 2011",
                   {"Fatt. N. 01 del 31-03-2011", "Fatt. N. 02 del 01-04-2011",
                    "Fatt. N. 03 del 31-12-2011"}}));

TEST_F(SummariesTest, AnEmptyMonthIsToldAndOpensNoReport)
{
    // Only April has a document, so March is empty. The summary shows a message box, opens no
    // report and returns false.
    invoice(1, "", "01-04-2011", "ROSSI MARIO", 10, 2.2, 12.2);
    SeenBox box;
    // The box is answered with "OK", and its caption and text are kept in box.
    modals().answer("OK", &box);
    EXPECT_FALSE(documents::RIE2_IVA(choice(1, 2011, 3)));
    EXPECT_FALSE(seen.ran);
    EXPECT_EQ(box.caption, "Riepilogo I.V.A.");
    EXPECT_EQ(box.text, "Nessun Riepilogo I.V.A. del Mese di MARZO 2011 disponibile !");
}

TEST_F(SummariesTest, ReferenceTexts)
{
    // The first field "F" gives "Fatt." and "N" gives "N.C.". A number below 10 is padded to two
    // digits, and larger numbers get dot thousands separators. A trailing blank is trimmed from
    // the letter; a letter that is blank or empty adds no "/" part.
    const std::vector<documents::VatSummaryRow> rows = {
        {"F", "A", 5, "A ", on("14-03-2011"), 1},
        {"F", "A", 1234, "  ", on("14-03-2011"), 1},
        {"N", "A", 10, "B", on("02-01-2012"), -1},
        {"F", "A", 1234567, "", on("02-01-2012"), 1},
    };
    EXPECT_EQ(documents::INF_RIVA(rows, 0), "Fatt. N. 05/A del 14-03-2011");
    EXPECT_EQ(documents::INF_RIVA(rows, 1), "Fatt. N. 1.234 del 14-03-2011");
    EXPECT_EQ(documents::INF_RIVA(rows, 2), "N.C. N. 10/B del 02-01-2012");
    EXPECT_EQ(documents::INF_RIVA(rows, 3), "Fatt. N. 1.234.567 del 02-01-2012");
}

TEST_F(SummariesTest, TurnoverHasTwelveMonthsLessCreditNotesAndTheTotalNetOfWithholding)
{
    // March: an invoice with a withholding of 200,00 and a credit note.
    invoice(1, "", "15-03-2011", "ROSSI MARIO", 1000, 220, 1020);
    // March nets to 1000 - 100.10 = 899.90 taxable, 220 - 22.02 = 197.98 VAT and 1020 - 122.12 =
    // 897.88 total.
    creditNote(1, "", "31-03-2011", "ROSSI MARIO", 100.10, 22.02, 122.12);
    invoice(2, "", "01-11-2011", "BIANCHI SRL", 0.1, 0.02, 0.12);
    // Invoice 3 belongs to 2012 and must not leak into the 2011 figures.
    invoice(3, "", "01-11-2012", "BIANCHI SRL", 999, 99, 999); // another year
    EXPECT_TRUE(documents::RIE2_FAT(2011));
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.title, "RIEPILOGO FATTURATO 2011");
    EXPECT_TRUE(seen.cellView);
    EXPECT_EQ(seen.columns, QStringList({"|MESE|", "|IMPONIBILE", "|IMPOSTA", "|TOTALE"}));
    ASSERT_EQ(seen.rows.size(), 12);
    EXPECT_EQ(seen.rows[0], QStringList({"GENNAIO", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(seen.rows[2], QStringList({"MARZO", "899,90", "197,98", "897,88"}));
    EXPECT_EQ(seen.rows[10], QStringList({"NOVEMBRE", "0,10", "0,02", "0,12"}));
    EXPECT_EQ(seen.rows[11].at(0), "DICEMBRE");
    // 899.90 + 0.10 = 900.00, 197.98 + 0.02 = 198.00 and 897.88 + 0.12 = 898.00. The total column
    // is summed from the stored totals, so it is not 900 + 198.
    EXPECT_EQ(columnCents(0), 90000);
    EXPECT_EQ(columnCents(1), 19800);
    EXPECT_EQ(columnCents(2), 89800);
    EXPECT_NE(columnCents(2), columnCents(0) + columnCents(1));
}

TEST_F(SummariesTest, AYearWithoutDocumentsStillGivesTwelveZeroMonths)
{
    // With no documents at all the report still opens and has one row per month, each with zero in
    // every figure column.
    EXPECT_TRUE(documents::RIE2_FAT(2011));
    ASSERT_EQ(seen.rows.size(), 12);
    for (const QStringList &row : seen.rows)
        EXPECT_EQ(row.mid(1), QStringList({"0,00", "0,00", "0,00"})) << row.at(0).toStdString();
}

// The dialogs: the year 2000 is refused, 2001 accepted; the VAT dialog starts on today's month
// and quarter, each list enabled only for its own kind.
class SummaryDialogs : public SummariesTest
{
protected:
    // Returns nullptr when no button has that caption. The tests click the result directly, so a
    // renamed button makes them crash rather than fail.
    static QPushButton *button(QWidget &dialog, const QString &caption)
    {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    static void typeYear(QWidget &dialog, const char *year)
    {
        auto *field = dialog.findChild<gui::EditField *>(QStringLiteral("AANNO"));
        ASSERT_TRUE(field);
        field->setFocus();
        // Ctrl+A selects the year, the digits replace it (also in a field that kept the focus).
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(year));
        // Checks that the typed digits really replaced the earlier year before the dialog is
        // confirmed.
        EXPECT_EQ(field->value().number(), QByteArray(year).toInt());
    }
};

TEST_F(SummaryDialogs, VatDialogRefusesTheYear2000AndStartsOnTodaysMonthAndQuarter)
{
    // The program date fixes "today" as 14 May 2026, so the dialog should start on month 5 and
    // quarter 2. It is cleared at the end of the test so later tests do not inherit it.
    framework::program().PRG_DATA = on("14-05-2026");
    bool refused = false;
    int month = 0, quarter = 0;
    bool monthOnly = false, quarterOnly = false;
    SeenBox box;
    modals().then([&](QWidget &dialog) {
        auto *months = dialog.findChild<gui::ComboBox *>(QStringLiteral("NMESE"));
        auto *quarters = dialog.findChild<gui::ComboBox *>(QStringLiteral("NTRIM"));
        month = months ? months->position() : 0;
        quarter = quarters ? quarters->position() : 0;
        monthOnly = months && months->isEnabled() && quarters && !quarters->isEnabled();
        for (QRadioButton *kind : dialog.findChildren<QRadioButton *>())
            if (kind->text() == "Trimestrale")
                kind->click();
        // Lets the radio button's change reach the two combo boxes before their enabled state is
        // read.
        QApplication::processEvents();
        quarterOnly = months && !months->isEnabled() && quarters && quarters->isEnabled();
        typeYear(dialog, "2000");
        button(dialog, "&CONFERMA")->click();
        QApplication::processEvents();
        // After the refusal box has been answered the dialog must still be open. The year 2001 is
        // then accepted.
        refused = dialog.isVisible();
        typeYear(dialog, "2001");
        button(dialog, "&CONFERMA")->click();
    });
    SeenBox refusal;
    // The answers are used in order: the first goes to the refusal of 2000, the second to the
    // "nothing available" box for the second quarter of 2001.
    modals().answer("OK", &refusal).answer("OK", &box);
    documents::RIE_IVA();
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(refusal.text, QString::fromUtf8("Il valore del campo \"Anno\" non è ammesso."));
    EXPECT_EQ(month, 5);
    EXPECT_EQ(quarter, 2);
    EXPECT_TRUE(monthOnly);
    EXPECT_TRUE(quarterOnly);
    EXPECT_TRUE(refused);
    EXPECT_EQ(box.text, "Nessun Riepilogo I.V.A. del 2^ Trimestre 2001 disponibile !");
    framework::program().PRG_DATA = xbase::Date();
}

TEST_F(SummaryDialogs, TurnoverDialogRefusesTheYear2000)
{
    bool refused = false;
    modals().then([&](QWidget &dialog) {
        typeYear(dialog, "2000");
        button(dialog, "&CONFERMA")->click();
        QApplication::processEvents();
        // A refused year must neither close the dialog nor start the report.
        refused = dialog.isVisible() && !seen.ran;
        typeYear(dialog, "2001");
        button(dialog, "&CONFERMA")->click();
    });
    SeenBox refusal;
    modals().answer("OK", &refusal);
    documents::RIE_FAT();
    EXPECT_TRUE(modals().done());
    EXPECT_TRUE(refused);
    EXPECT_EQ(refusal.text, QString::fromUtf8("Il valore del campo \"Anno\" non è ammesso."));
    EXPECT_EQ(seen.title, "RIEPILOGO FATTURATO 2001");
}
