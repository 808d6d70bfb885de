/*
 * Builds two period summaries from the invoice and credit-note header tables: a list of each
 * document's VAT for a month, quarter or year, and a table of a year's taxable, VAT and totals
 * month by month. RIE_IVA and RIE_FAT run a dialog that fills a year (and, for VAT, a period kind
 * with its month or quarter); their confirm button calls RIE2_IVA or RIE2_FAT with it. Both read
 * FATTURE then NOTACRE through eachHeader, multiplying every figure by the table's sign, and pass
 * a ListReport to the list report runner. Each report column reads the collected rows through a
 * shared pointer and the row index that walkRows hands out. A table that cannot be opened ends the
 * read with an empty optional and no report.
 */
#include "documents/riepiloghi.h"

#include "framework/list_report.h"
#include "framework/list_rows.h"
#include "framework/open_table.h"
#include "framework/period.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/radio_menu.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"

#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace documents {

namespace {

const QString kVatCaption = QStringLiteral("Riepilogo I.V.A.");
const QString kTurnoverCaption = QStringLiteral("Riepilogo Fatturato");
// Years up to this one are refused by both dialogs.
constexpr int kLastRefusedYear = 2000;

// The header tables the summaries read, with the names of their own fields.
struct HeaderTable
{
    const char *table;
    const char *type;
    const char *number;
    const char *letter;
    const char *date;
    const char *total;
    // Multiplies every figure the table gives: +1 for invoices, -1 for credit notes, so a credit
    // note with 22.00 of VAT adds -22.00 to the summaries.
    int sign;
};
constexpr HeaderTable kInvoices{"FATTURE", "F", "FATNUM", "FATLET", "FATDEL", "TOTFAT", 1};
constexpr HeaderTable kCreditNotes{"NOTACRE", "N", "NOTNUM", "NOTLET", "NOTDEL", "TOTNOT", -1};

qint64 cents(double amount)
{
    // Sums are kept in whole cents so that many additions gather no binary fraction error; 12.34
    // becomes 1234 and is divided back by 100 only once all documents are summed.
    return std::llround(amount * 100);
}

QString yearText(int year)
{
    // Right-aligned in a width of four, padded with spaces: 2011 gives "2011", 999 gives " 999".
    return QStringLiteral("%1").arg(year, 4);
}

// Walks the visible records of a header table that pass a date test, in the order of its first
// tag, calling visit for each. False when the table could not be opened (the user was told).
bool eachHeader(const HeaderTable &header, const std::function<bool(const xbase::Date &)> &inPeriod,
                const std::function<void(const table::WorkArea &)> &visit)
{
    const QString name = QString::fromLatin1(header.table);
    const framework::OpenTable opened = framework::APRI_DB(name);
    // An opening that already informed the user (told) gets no second message; any other failure
    // is reported here as the table being in use.
    if (!opened) {
        if (!opened.told())
            gui::msgStop(QStringLiteral("L'archivio ") + name +
                             QStringLiteral(" è occupato da un altro utente !"),
                         framework::program().PRG_TIT);
        return false;
    }
    table::WorkArea &area = opened.area();
    // Visits follow the order of the table's first tag, which is also the order the stable sort
    // keeps for equal keys.
    area.setOrder(1);
    const int dateField = area.fieldIndex(QString::fromLatin1(header.date));
    // The period is a test of the date field's value: nothing typed becomes expression text.
    area.setFilter([dateField, inPeriod](const table::WorkArea &row) {
        return inPeriod(row.value(dateField).date());
    });
    // Only records passing the filter are visited, so visit never sees a date outside the period.
    for (area.goTop(); !area.eof(); area.skip())
        visit(area);
    return true;
}

QStringList quarterNames()
{
    const QStringList &names = framework::program().TRIM_A;
    // The program's quarter names are used only when there are exactly four of them; any other
    // count falls back to the fixed names.
    if (names.size() == 4)
        return names;
    return {QStringLiteral("GENNAIO-FEBBRAIO-MARZO"), QStringLiteral("APRILE-MAGGIO-GIUGNO"),
            QStringLiteral("LUGLIO-AGOSTO-SETTEMBRE"), QStringLiteral("OTTOBRE-NOVEMBRE-DICEMBRE")};
}

// The group "Anno" with its label and year field (picture "@E 9999", above 2000 only), at row.
gui::EditField *addYearGroup(gui::Dialog &dialog, int &year, double row)
{
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    // The group is laid out first so the label and field can be placed inside it; its size is
    // fitted to them afterwards.
    auto *box = dialog.add(new gui::GroupBox(QStringLiteral("Anno")), row, 1, 100, 26);
    box->setFont(labelFont);
    box->setAccessibleName(QStringLiteral("Anno"));
    auto *label = new gui::Say(QStringLiteral("ANNO"));
    label->setFont(labelFont);
    dialog.add(label, gui::SAY_R(1), 1, 30, gui::SAY_H, box);
    auto *field = new gui::EditField(
        gui::ValueRef{[&year] { return xbase::Value(year); },
                      [&year](const xbase::Value &value) { year = int(value.number()); }},
        QStringLiteral("@E 9999"));
    field->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    field->setAccessibleName(QStringLiteral("Anno"));
    field->setObjectName(QStringLiteral("AANNO"));
    // Editing refuses any year up to kLastRefusedYear; the confirm button checks the same bound
    // again.
    field->setValid(
        [](gui::EditField &edit) { return int(edit.value().number()) > kLastRefusedYear; });
    dialog.add(field, gui::GET_R(1), 7, 34, 12, box);
    label->setBuddy(field);
    const QRect content = box->childrenRect();
    const int margin = content.left();
    // The children's left inset is used as the margin on the right, and half of it below, so the
    // group fits its content evenly.
    box->resize(std::max(box->width(), content.right() + margin), content.bottom() + margin / 2);
    // Returned so the caller can place rows below its group (its parent widget) and the confirm
    // button can give it focus back.
    return field;
}

// "&CONFERMA" and "&ESCI" at row, the picture at the bottom right, the dialog sized round them.
// confirm runs first; the dialog closes after it unless the year is refused.
void addSummaryButtons(gui::Dialog &dialog, double row, const QString &picture, int &year,
                       gui::EditField *yearField, const std::function<void()> &confirm)
{
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    QPushButton *ok = dialog.addButton(
        QStringLiteral("&CONFERMA"), row, 1, 60, 18,
        [&dialog, &year, yearField, confirm] {
            // A refused year beeps, sends focus to the year field and leaves the dialog open, with
            // confirm not run.
            if (year <= kLastRefusedYear) {
                gui::beep();
                yearField->setFocus();
                return;
            }
            confirm();
            dialog.closeAccepted();
        },
        true);
    ok->setFont(buttonFont);
    QPushButton *exit = dialog.addButton(QStringLiteral("&ESCI"), row, 10, 60, 18,
                                         [&dialog] { dialog.closeAccepted(); }, false, true);
    exit->setFont(buttonFont);
    const gui::DialogUnits units = dialog.units();
    auto *bitmap = new gui::Bitmap(picture, units.size(28, 28));
    bitmap->setAccessibleName(dialog.windowTitle());
    dialog.add(bitmap, row - 0.3, 20, 28, 28);
    const QRect content = dialog.childrenRect();
    const int margin = content.left();
    // Fixed to the children's rectangle plus the left inset on the right and bottom, so the dialog
    // cannot be resized past its content.
    dialog.setFixedSize(content.right() + margin, content.bottom() + margin);
    dialog.centreOnScreen();
}

} // namespace

// ---- VAT summary

VatSummaryChoice VatSummaryChoice::startingOn(const xbase::Date &date)
{
    VatSummaryChoice choice;
    choice.AANNO = date.year();
    choice.NMESE = date.month();
    // Month to quarter: March gives (3+2)/3 = 1, April (4+2)/3 = 2, December (12+2)/3 = 4.
    choice.NTRIM = (date.month() + 2) / 3;
    return choice;
}

QString VatSummaryChoice::title() const
{
    switch (NPER) {
    case Monthly:
        // The month's name is trimmed of padding before the year is added.
        return QStringLiteral("Riepilogo I.V.A. del Mese di ") +
               framework::periodMonthName(NMESE).trimmed() + QLatin1Char(' ') + yearText(AANNO);
    case Quarterly:
        return QStringLiteral("Riepilogo I.V.A. del %1^ Trimestre ").arg(NTRIM) + yearText(AANNO);
    default:
        return QStringLiteral("Riepilogo I.V.A. Annuale ") + yearText(AANNO);
    }
}

bool VatSummaryChoice::accepts(const xbase::Date &date) const
{
    // A blank date never belongs to any period, whatever the kind.
    if (date.isEmpty() || date.year() != AANNO)
        return false;
    switch (NPER) {
    case Monthly:
        return date.month() == NMESE;
    case Quarterly:
        // Same month-to-quarter arithmetic as startingOn, so a choice started on a date accepts
        // that date.
        return (date.month() + 2) / 3 == NTRIM;
    default:
        return true;
    }
}

std::optional<std::vector<VatSummaryRow>> vatSummaryRows(const VatSummaryChoice &choice)
{
    std::vector<VatSummaryRow> rows;
    const auto inPeriod = [&choice](const xbase::Date &date) { return choice.accepts(date); };
    // Invoices are read before credit notes; the first table that fails stops both reads.
    for (const HeaderTable &header : {kInvoices, kCreditNotes}) {
        const bool read = eachHeader(header, inPeriod, [&](const table::WorkArea &area) {
            VatSummaryRow row;
            row.type = QString::fromLatin1(header.type);
            row.name = area.value(u"DESCLI").text();
            row.number = int(area.value(QString::fromLatin1(header.number)).number());
            row.letter = area.value(QString::fromLatin1(header.letter)).text();
            row.date = area.value(QString::fromLatin1(header.date)).date();
            row.vat = header.sign * area.value(u"TOTIVA").number();
            rows.push_back(std::move(row));
        });
        if (!read)
            return std::nullopt;
    }
    // Stable, so documents with the same name and date keep invoices before credit notes and each
    // table's tag order.
    std::stable_sort(rows.begin(), rows.end(), [](const VatSummaryRow &a, const VatSummaryRow &b) {
        // xbase::compare gives the program's collation rather than plain Unicode order.
        const int byName = xbase::compare(a.name, b.name);
        if (byName != 0)
            return byName < 0;
        return a.date < b.date;
    });
    return rows;
}

QString INF_RIVA(const std::vector<VatSummaryRow> &rows, std::size_t row)
{
    // at() throws for an index outside rows rather than reading past the vector.
    const VatSummaryRow &document = rows.at(row);
    // Numbers below 10 take a different picture from the others; the formatted text is trimmed of
    // the picture's padding.
    const QString picture =
        document.number < 10 ? QStringLiteral("@E 9,999,909") : QStringLiteral("@E 9,999,999");
    QString text = (document.type == QStringLiteral("N") ? QStringLiteral("N.C. N. ")
                                                          : QStringLiteral("Fatt. N. ")) +
                   xbase::Picture(picture).format(xbase::Value(document.number)).trimmed();
    const QString letter = document.letter.trimmed();
    // The letter is joined with "/" only when it is not blank after trimming.
    if (!letter.isEmpty())
        text += QLatin1Char('/') + letter;
    return text + QStringLiteral(" del ") + xbase::dtoc(document.date);
}

bool RIE2_IVA(const VatSummaryChoice &choice)
{
    const QString title = choice.title();
    std::optional<std::vector<VatSummaryRow>> read = vatSummaryRows(choice);
    if (!read)
        return false;
    // An empty period is told to the user and counts as nothing listed, so false is returned
    // without a report.
    if (read->empty()) {
        gui::msgInfo(QStringLiteral("Nessun ") + title + QStringLiteral(" disponibile !"),
                     kVatCaption);
        return false;
    }
    // Owned jointly by every column callback, so the rows stay valid as long as the report keeps
    // any copy of them.
    auto rows = std::make_shared<std::vector<VatSummaryRow>>(std::move(*read));

    framework::ListReport report;
    // index is the shared position the report advances; each column callback dereferences it to
    // read the current row.
    const auto index = framework::walkRows(report, rows->size());
    report.titles << title;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = title;
    report.fonts = {framework::reportFont(10), framework::reportFont(10, true, true)};
    report.columns.push_back({QStringLiteral("Nominativo"), 35, false,
                              [rows, index] { return (*rows)[*index].name.trimmed(); }});
    report.columns.push_back(
        {QStringLiteral("Rif.Doc."), 30, false, [rows, index] { return INF_RIVA(*rows, *index); }});
    framework::ListReportColumn vat;
    vat.title = QStringLiteral("IMPOSTA €");
    vat.width = 11;
    vat.alignRight = true;
    vat.number = [rows, index] { return (*rows)[*index].vat; };
    vat.picture = QStringLiteral("@E 999,999.99");
    // The VAT column is totalled by the report, so credit notes, already negative, reduce the
    // total.
    vat.total = true;
    report.columns.push_back(vat);
    framework::listReportRunner()(report);
    return true;
}

bool RIE_IVA()
{
    // The program's working date, when set, picks the starting year, month and quarter; otherwise
    // today does.
    VatSummaryChoice choice = VatSummaryChoice::startingOn(framework::program().PRG_DATA.isEmpty()
                                                               ? xbase::Date::today()
                                                               : framework::program().PRG_DATA);
    gui::Dialog dialog(framework::program().OMAINWIN.data());
    dialog.setWindowTitle(kVatCaption);
    dialog.setAccessibleName(kVatCaption);
    dialog.setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("IVA_ICO")));
    gui::EditField *year = addYearGroup(dialog, choice.AANNO, 0.5);

    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    // Below the year's group, with the same air as between the other rows.
    const double periodRow = year->parentWidget()->geometry().bottom() / dialog.units().rowPixels() + 0.8;
    auto *period = dialog.add(new gui::GroupBox(QStringLiteral("Periodo")), periodRow, 1, 100, 40);
    period->setFont(labelFont);
    period->setAccessibleName(QStringLiteral("Periodo"));
    // The radio menu writes the chosen kind straight into choice.NPER.
    auto *kinds = new gui::RadioMenu(
        gui::ValueRef{[&choice] { return xbase::Value(choice.NPER); },
                      [&choice](const xbase::Value &value) { choice.NPER = int(value.number()); }},
        period);
    const QString kindTexts[] = {QStringLiteral("Mensile"), QStringLiteral("Trimestrale"),
                                 QStringLiteral("Annuale")};
    // Buttons are added in the order of the Kind values: monthly, quarterly, annual.
    for (int kind = 0; kind < 3; ++kind) {
        QRadioButton *button = kinds->addItem(kindTexts[kind], period);
        button->setFont(labelFont);
        button->setAccessibleName(kindTexts[kind]);
        dialog.add(button, gui::SAY_R(1 + kind), 1, 62, 10, period);
    }
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << framework::periodMonthName(month);
    auto *month = new gui::ComboBox(
        months, gui::ValueRef{[&choice] { return xbase::Value(choice.NMESE); },
                              [&choice](const xbase::Value &value) {
                                  const int chosen = int(value.number());
                                  // A value outside 1 to 12 is ignored, leaving the month chosen
                                  // before.
                                  if (chosen >= 1 && chosen <= 12)
                                      choice.NMESE = chosen;
                              }});
    month->setFont(fieldFont);
    month->setAccessibleName(QStringLiteral("Mese"));
    month->setObjectName(QStringLiteral("NMESE"));
    dialog.add(month, gui::GET_R(1), 7.5, 70, 12, period);
    auto *quarter = new gui::ComboBox(
        quarterNames(), gui::ValueRef{[&choice] { return xbase::Value(choice.NTRIM); },
                                      [&choice](const xbase::Value &value) {
                                          const int chosen = int(value.number());
                                          // A value outside 1 to 4 is ignored, leaving the quarter
                                          // chosen before.
                                          if (chosen >= 1 && chosen <= 4)
                                              choice.NTRIM = chosen;
                                      }});
    quarter->setFont(fieldFont);
    quarter->setAccessibleName(QStringLiteral("Trimestre"));
    quarter->setObjectName(QStringLiteral("NTRIM"));
    dialog.add(quarter, gui::GET_R(2), 7.5, 130, 12, period);
    const QRect content = period->childrenRect();
    const int margin = content.left();
    period->resize(content.right() + margin, content.bottom() + margin / 2);
    // The month list is enabled only for a monthly summary and the quarter list only for a
    // quarterly one.
    dialog.setWhen(month, [&choice] { return choice.NPER == VatSummaryChoice::Monthly; });
    dialog.setWhen(quarter, [&choice] { return choice.NPER == VatSummaryChoice::Quarterly; });
    // Each change of kind re-evaluates both conditions; the call below sets them once for the
    // starting choice.
    QObject::connect(kinds, &gui::RadioMenu::changed, &dialog, &gui::Dialog::refreshWhens);
    dialog.refreshWhens();

    const double buttonRow = (period->geometry().bottom() / dialog.units().rowPixels()) + 0.8;
    addSummaryButtons(dialog, buttonRow, QStringLiteral("IVA_GET"), choice.AANNO, year,
                      [&choice] { RIE2_IVA(choice); });
    dialog.exec();
    // Always true, whether the user confirmed or left.
    return true;
}

// ---- turnover summary

std::optional<std::array<TurnoverMonth, 12>> turnoverMonths(int year)
{
    // Month sums in cents, zero-initialised so months without documents report 0.
    struct Cents
    {
        qint64 taxable = 0, vat = 0, total = 0;
    };
    std::array<Cents, 12> sums{};
    const auto inYear = [year](const xbase::Date &date) {
        // Blank dates are excluded here, so the month below is taken only from real dates of the
        // year.
        return !date.isEmpty() && date.year() == year;
    };
    for (const HeaderTable &header : {kInvoices, kCreditNotes}) {
        const bool read = eachHeader(header, inYear, [&](const table::WorkArea &area) {
            const xbase::Date date = area.value(QString::fromLatin1(header.date)).date();
            // January is index 0: a date in March adds to sums[2].
            Cents &month = sums[std::size_t(date.month() - 1)];
            // An invoice of 100.00 taxable and a credit note of 30.00 in March leave
            // sums[2].taxable at 10000 - 3000 = 7000, reported as 70.00.
            month.taxable += header.sign * cents(area.value(u"TOTIMP").number());
            month.vat += header.sign * cents(area.value(u"TOTIVA").number());
            // The total field differs by table (TOTFAT, TOTNOT), so it is taken from the header
            // description.
            month.total += header.sign * cents(area.value(QString::fromLatin1(header.total)).number());
        });
        if (!read)
            return std::nullopt;
    }
    std::array<TurnoverMonth, 12> months{};
    for (std::size_t i = 0; i < months.size(); ++i)
        months[i] = {double(sums[i].taxable) / 100, double(sums[i].vat) / 100,
                     double(sums[i].total) / 100};
    return months;
}

QString turnoverTitle(int year)
{
    return QStringLiteral("RIEPILOGO FATTURATO ") + yearText(year);
}

bool RIE2_FAT(int year)
{
    std::optional<std::array<TurnoverMonth, 12>> read = turnoverMonths(year);
    if (!read)
        return false;
    // Copied into shared ownership so the column callbacks can outlive this function's local.
    auto months = std::make_shared<std::array<TurnoverMonth, 12>>(*read);
    const QString title = turnoverTitle(year);

    framework::ListReport report;
    const auto index = framework::walkRows(report, months->size());
    report.titles << title;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = title;
    report.fonts = {framework::reportFont(12), framework::reportFont(14, true)};
    // Months are listed all twelve, including those with no documents.
    report.cellView = true;
    framework::ListReportColumn month;
    // Three title lines with MESE in the middle; the figure columns below give their word on the
    // second line to match.
    month.titleLines = {QString(), QStringLiteral("MESE"), QString()};
    month.width = 25;
    month.blankLinesAbove = 1;
    month.dataFont = 2;
    // The row index is 0-based, so row 0 names month 1.
    month.data = [index] { return framework::periodMonthName(int(*index) + 1); };
    report.columns.push_back(month);
    // Each entry pairs a title word with a member pointer, so one loop builds the three figure
    // columns.
    const struct
    {
        const char *word;
        double TurnoverMonth::*figure;
    } figures[] = {{"IMPONIBILE", &TurnoverMonth::taxable},
                   {"IMPOSTA", &TurnoverMonth::vat},
                   {"TOTALE", &TurnoverMonth::total}};
    for (const auto &figure : figures) {
        framework::ListReportColumn column;
        column.titleLines = {QString(), QString::fromLatin1(figure.word)};
        column.width = 10;
        column.alignRight = true;
        column.blankLinesAbove = 1;
        column.dataFont = 2;
        // The member pointer is captured by value per column; the shared months and index are read
        // when the report asks.
        column.number = [months, index, member = figure.figure] {
            return (*months)[*index].*member;
        };
        column.picture = QStringLiteral("@E 9,999,999,999.99");
        column.total = true;
        report.columns.push_back(column);
    }
    framework::listReportRunner()(report);
    return true;
}

bool RIE_FAT()
{
    // The starting year comes from the program's working date when set, otherwise from today.
    const xbase::Date today = framework::program().PRG_DATA.isEmpty() ? xbase::Date::today()
                                                                     : framework::program().PRG_DATA;
    int year = today.year();
    gui::Dialog dialog(framework::program().OMAINWIN.data());
    dialog.setWindowTitle(kTurnoverCaption);
    dialog.setAccessibleName(kTurnoverCaption);
    dialog.setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("RIE_ICO")));
    gui::EditField *yearField = addYearGroup(dialog, year, 0.5);
    // The buttons sit 0.8 rows below the year's group, as in the VAT dialog.
    const double buttonRow =
        yearField->parentWidget()->geometry().bottom() / dialog.units().rowPixels() + 0.8;
    addSummaryButtons(dialog, buttonRow, QStringLiteral("RIE_GET"), year, yearField,
                      [&year] { RIE2_FAT(year); });
    dialog.exec();
    return true;
}

} // namespace documents
