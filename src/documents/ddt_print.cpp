/*
 * Prints a delivery note into the print preview over the "DDT.EMF" form. DDT_PRINT hands the
 * shared document printer the note's kind, a print description and DDT_RIE as the loader of the
 * header's current record. The description is built once and gives the printer its fonts, 33 lines
 * a page, row step, continuation place, number text, DDT_INT as page head, printLine for every row
 * and printTransport as the closing box. DDT_INT draws the form, the addressee, destination, tax
 * codes and header figures, and gives back the row where the body starts.
 */
#include "documents/ddt.h"

#include "platform/xbase/dates.h"
#include "printing/form_page.h"
#include "framework/window_record.h"

#include <cmath>

namespace documents {

namespace {

// True when the value has a fraction, so quantities print with two decimals only when needed: 3
// prints without decimals, 2.5 with them.
bool fractional(double value)
{
    return value != std::trunc(value);
}

// Name, second name line when there is one, street, postcode with town and province, and the
// telephone when there is one, a row apart.
void printAddressee(PrintRun &run)
{
    printing::FormPage &page = run.page();
    // Each printed line moves one row down from 10.9, and a skipped second name line leaves no
    // gap, so street, town and telephone then move up one row.
    double row = 10.9;
    auto line = [&](const QString &text) {
        page.say(row, 5, text, run.font(1));
        row += 1;
    };
    line(run.text(QStringLiteral("ADESCLI")));
    if (!run.text(QStringLiteral("ADESAGG")).isEmpty())
        line(run.text(QStringLiteral("ADESAGG")));
    line(run.text(QStringLiteral("AVIA")));
    line(run.text(QStringLiteral("ACAP")) + QStringLiteral("  ") + run.text(QStringLiteral("ACITTA")) +
         QStringLiteral("  ") + run.text(QStringLiteral("APROV")));
    if (!run.text(QStringLiteral("ATELEFONO")).isEmpty())
        line(QStringLiteral("Tel. ") + run.text(QStringLiteral("ATELEFONO")));
}

// Three blank destination lines: the goods go to the addressee.
void printDestination(PrintRun &run)
{
    printing::FormPage &page = run.page();
    QStringList lines;
    for (int line = 1; line <= 3; ++line)
        lines << run.text(QStringLiteral("ADES%1").arg(line));
    // With all three lines empty, "LO STESSO" prints once at row 12; otherwise all three print at
    // rows 10.9 to 12.9, empty ones included.
    if (lines.join(QString()).isEmpty()) {
        page.say(12, 42.2, QStringLiteral("LO STESSO"), run.font(1));
        return;
    }
    for (int line = 0; line < 3; ++line)
        page.say(10.9 + line, 42.2, lines[line], run.font(1));
}

void printTaxCodes(PrintRun &run)
{
    const QString vatNumber = run.text(QStringLiteral("APIVA"));
    const QString fiscalCode = run.text(QStringLiteral("ACODFISC"));
    printing::FormPage &page = run.page();
    // With both codes the VAT number goes at 18.1 and the fiscal code at 18.8; with one, it alone
    // sits at 18.5 between them; with neither, nothing prints.
    if (!vatNumber.isEmpty() && !fiscalCode.isEmpty()) {
        page.say(18.1, 6, vatNumber, run.font(2));
        page.say(18.8, 6, fiscalCode, run.font(2));
    } else if (!vatNumber.isEmpty() || !fiscalCode.isEmpty()) {
        page.say(18.5, 6, vatNumber.isEmpty() ? fiscalCode : vatNumber, run.font(2));
    }
}

void printLine(PrintRun &run, const LineRow &line, double row)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    page.say(row, 4.5, line.code.trimmed(), font);
    page.say(row, 15.9, line.description.trimmed(), font);
    page.say(row, 67.2, line.unit.trimmed(), font);
    // The "@Z" picture leaves a zero quantity blank, so a text-only row shows no figure.
    page.sayRight(row, 75.6,
                  pictured(fractional(line.quantity) ? u"@ZE 999,999.99" : u"@ZE 99,999,999",
                           line.quantity),
                  font);
}

// The transport box of the last page.
void printTransport(PrintRun &run)
{
    printing::FormPage &page = run.page();
    const QFont &font = run.font(2);
    page.say(49.7, 5.5, run.text(QStringLiteral("AASPBENI")), font);
    page.say(49.7, 51, run.text(QStringLiteral("APORTO")), font);
    const QString by = run.text(QStringLiteral("AMEZZO"));
    // "M", "D" and "V" each tick their own box with an X; any other value ticks none, and only "V"
    // also prints the two ADESVET lines.
    const double column = by == QLatin1String("M")   ? 4.2
                          : by == QLatin1String("D") ? 20.3
                          : by == QLatin1String("V") ? 36.8
                                                     : 0;
    if (column > 0)
        page.say(52, column, QStringLiteral("X"), font);
    if (by == QLatin1String("V")) {
        page.say(53.9, 5.5, run.text(QStringLiteral("ADESVET1")), font);
        page.say(54.7, 5.5, run.text(QStringLiteral("ADESVET2")), font);
    }
    // The note keeps no count of packages: the form's box shows 0.
    page.sayRight(51.8, 59, pictured(u"@E 999,999", 0), font);
    // Sums every row of the state; empty rows hold 0 and add nothing. For example 2 plus 1.5 gives
    // 3.5, which prints with decimals.
    double quantity = 0;
    for (const LineRow &line : run.state().rows)
        quantity += line.quantity;
    page.sayRight(51.8, 73,
                  pictured(fractional(quantity) ? u"@E 999,999.99" : u"@E 99,999,999", quantity),
                  font);
    page.say(54.2, 39, xbase::dtoc(run.value(QStringLiteral("ARITDEL")).date()), font);
    page.say(56.1, 5.5, run.text(QStringLiteral("ANOTE1")), font);
    page.say(56.9, 5.5, run.text(QStringLiteral("ANOTE2")), font);
}

const DocumentPrint &deliveryNotePrint()
{
    // Built on the first call and shared by every later print.
    static const DocumentPrint print = [] {
        DocumentPrint p;
        p.name = QStringLiteral("Documento di Trasporto");
        p.fonts = {PrintFont{QStringLiteral("Arial"), 10, false},
                   PrintFont{QStringLiteral("Arial"), 9, false},
                   PrintFont{QStringLiteral("Arial"), 10, true}};
        p.linesPerPage = [](const DocumentState &) { return 33; };
        p.rowStep = 0.8;
        p.continueRow = 56.4;
        p.continueColumn = 63;
        p.freeTextColumn = 15.9;
        // Any comma in the printed number and series becomes a dot.
        p.numberText = [](const DocumentState &state) {
            return printedNumber(int(state.buffers.value(QStringLiteral("ADDTNUM")).number()),
                                 state.buffers.value(QStringLiteral("ADDTLET")).text())
                .replace(QLatin1Char(','), QLatin1Char('.'));
        };
        p.head = DDT_INT;
        // No row is filtered out: every row of the state is handed to printLine.
        p.printsLine = [](const LineRow &) { return true; };
        p.line = printLine;
        p.totals = printTransport;
        return p;
    }();
    return print;
}

} // namespace

double DDT_INT(PrintRun &run)
{
    printing::FormPage &page = run.page();
    // The form is drawn first so that every text of the head lands over it.
    page.form(QStringLiteral("DDT.EMF"), 200, 200, 250, 250);
    printAddressee(run);
    printDestination(run);
    printTaxCodes(run);
    page.say(18.5, 24, run.text(QStringLiteral("ACAUTRA")), run.font(2));
    page.say(18.5, 53, xbase::dtoc(run.value(QStringLiteral("ADDTDEL")).date()), run.font(3));
    page.sayRight(18.5, 70, run.numberText(), run.font(3));
    page.say(18.5, 74, pictured(u"999", run.pageNumber()), run.font(2));
    return 21.7;
}

bool DDT_PRINT(const table::WorkArea &header)
{
    return printDocument(deliveryNoteKind(), deliveryNotePrint(), header, DDT_RIE);
}

bool DDT_GUI(framework::WindowRecord &record)
{
    // A record with no work area prints nothing; either way the list gets true, and DDT_PRINT's
    // result is not passed on.
    if (const table::WorkArea *area = record.area())
        DDT_PRINT(*area);
    return true;
}

} // namespace documents
