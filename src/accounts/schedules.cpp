/*
 * Builds the supplier and customer schedule descriptions, each once, and runs every schedule
 * operation from whichever one the window record's party type selects. SCAD_BRW opens a list
 * window in due-date order with six columns, paid rows in green, and search and filter buttons.
 * SCAD_SRC seeks by name, filterByName narrows the rows to those whose party name holds a text,
 * and SCAD_STA prints the grid's columns. CHK_SCA shows start-up reminders filtered by
 * imminentDue. The book a window uses is read back from record.extra, which SCAD_BRW sets to the
 * party type.
 */
#include "accounts/schedules.h"

#include "accounts/movcli.h"
#include "accounts/open_items_list.h"
#include "accounts/schedule_dialog.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "platform/gui/colours.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/work_area_source.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

#include <QMainWindow>

namespace accounts {

namespace {

// The window and the reminder both use order 1 for due-date order, and the name search uses order
// 3; in the schemas the first tag keys on due date and the third on name.
constexpr int kDueOrder = 1;
constexpr int kNameOrder = 3;
// The search and filter prompts start from a buffer of 30 spaces; the search trims the typed text
// on the right before seeking.
constexpr int kSearchWidth = 30;
// Rows count as imminent up to this many days after today: a today of 10 March gives a last date
// of 17 March.
constexpr int kImminentDays = 7;

// Derives the per-type names from fragments. For suppliers, party "FOR" gives the fields CODFOR
// and DESFOR, and letters "F" give the icon FSCA_ICO and the bitmap FSCA_GET.
ScheduleBook makeBook(const QString &type, const QString &table, const QString &singular,
                      const QString &plural, const QString &party, const QString &letters)
{
    ScheduleBook book;
    book.partyType = type;
    book.names = framework::RegisterNames::standard(table, QStringLiteral("SCAD_"),
                                                    QStringLiteral("Scadenzario ") + singular,
                                                    QStringLiteral("Scadenzario ") + plural);
    book.names.icon = letters + QStringLiteral("SCA_ICO");
    book.partyField = QStringLiteral("COD") + party;
    book.partyNameField = QStringLiteral("DES") + party;
    book.bitmap = letters + QStringLiteral("SCA_GET");
    book.reminderTitle = QStringLiteral("Scadenze Imminenti ") + plural;
    return book;
}

// A row counts as paid whenever its payment date is not empty, whatever that date is.
bool isPaid(const table::WorkArea &area, int paidField)
{
    return !area.value(paidField).date().isEmpty();
}

// The six columns of the window and of the start-up lists.
std::vector<framework::ListColumn> scheduleColumns(const ScheduleBook &book)
{
    // Makes a cell reader for one date field; an empty date shows as a blank cell instead of being
    // formatted.
    const auto dateCell = [](const char *field) {
        return [name = QString::fromLatin1(field)](const table::WorkArea &area) {
            const xbase::Date date = area.value(name).date();
            return date.isEmpty() ? QString() : xbase::dtoc(date);
        };
    };
    std::vector<framework::ListColumn> columns;
    columns.push_back({QStringLiteral("Scadenza"), dateCell("SCADENZA"), int(framework::BRW_COL(11))});
    columns.push_back({QStringLiteral("Importo"),
                       [](const table::WorkArea &area) {
                           return amountText(area.value(u"IMPORTO").number()) + QLatin1Char(' ');
                       },
                       int(framework::BRW_COL(11)), true});
    columns.push_back({QStringLiteral("Nominativo"),
                       [field = book.partyNameField](const table::WorkArea &area) {
                           return area.value(field).text().trimmed();
                       },
                       int(framework::BRW_COL(34))});
    columns.push_back({QStringLiteral("Descrizione"),
                       [](const table::WorkArea &area) {
                           // The two descriptions are joined by a space and then trimmed on the
                           // right, so "Rata" with an empty DES2 shows as "Rata".
                           return xbase::trimRight(area.value(u"DES1").text().trimmed() +
                                                   QLatin1Char(' ') +
                                                   area.value(u"DES2").text().trimmed());
                       },
                       int(framework::BRW_COL(34))});
    columns.push_back({QStringLiteral("Pagato il"), dateCell("DATAPAG"), int(framework::BRW_COL(11))});
    columns.push_back({QStringLiteral("Riferimento"),
                       [](const table::WorkArea &area) { return SCAD_RIF(area); },
                       int(framework::BRW_COL(40))});
    return columns;
}

// The caption without a filter, for example "SCADENZARIO FORNITORI".
QString plainTitle(const ScheduleBook &book)
{
    return book.names.plural.toUpper();
}

// The reminder of one schedule: its list, when some row passes.
void remindOf(const ScheduleBook &book, const xbase::Date &today)
{
    // Opens its own table. Nothing is shown when the table cannot be opened or when no row passes
    // imminentDue.
    const framework::OpenTable table = framework::APRI_DB(book.names.table);
    if (!table)
        return;
    table::WorkArea &area = table.area();
    area.setOrder(kDueOrder);
    area.setFilter(imminentDue(area, today));
    area.goTop();
    if (area.eof())
        return;
    gui::WorkAreaSource source(area);
    // The columns reach the grid through a lambda that reads this variable by reference, so they
    // see the dialog's grid once it is assigned after the dialog is built.
    gui::Grid *grid = nullptr;
    gui::ListDialog dialog(framework::program().OMAINWIN.data(), book.reminderTitle, QSize(750, 400),
                           source, framework::gridColumns(scheduleColumns(book), area, [&grid] {
                               return grid;
                           }),
                           gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowIcon(gui::ResourceRegistry::icon(book.names.icon));
    grid = dialog.grid();
    grid->setLineStyle(gui::Grid::Lines3);
    dialog.ask();
}

} // namespace

// Built on the first call and returned by reference on every later call.
const ScheduleBook &supplierSchedule()
{
    static const ScheduleBook book = [] {
        ScheduleBook b = makeBook(QStringLiteral("F"), QStringLiteral("SCADEFOR"),
                                  QStringLiteral("Fornitore"), QStringLiteral("Fornitori"),
                                  QStringLiteral("FOR"), QStringLiteral("F"));
        b.parties = &masterdata::suppliers;
        b.partyLabel = QStringLiteral("FORNITORE");
        return b;
    }();
    return book;
}

const ScheduleBook &customerSchedule()
{
    static const ScheduleBook book = [] {
        ScheduleBook b = makeBook(QStringLiteral("C"), QStringLiteral("SCADECLI"),
                                  QStringLiteral("Cliente"), QStringLiteral("Clienti"),
                                  QStringLiteral("CLI"), QStringLiteral("C"));
        b.parties = &masterdata::customers;
        b.partyLabel = QStringLiteral("CLIENTE");
        return b;
    }();
    return book;
}

const ScheduleBook &scheduleOf(const QString &partyType)
{
    // Any type other than "F", including an empty one, gets the customers' book.
    return partyType == QLatin1String("F") ? supplierSchedule() : customerSchedule();
}

const ScheduleBook &scheduleOf(const framework::WindowRecord &record)
{
    // record.extra carries the party type that SCAD_BRW stored in spec.extra.
    return scheduleOf(record.extra.toString());
}

framework::ListWindow *SCAD_BRW(const QString &partyType)
{
    const ScheduleBook &book = scheduleOf(partyType);
    framework::ListWindowSpec spec;
    spec.names = book.names;
    spec.order = kDueOrder;
    spec.columns = scheduleColumns(book);
    spec.extra = book.partyType;
    spec.standardButtons = 6;
    spec.caption = plainTitle(book);
    spec.buttons.push_back({QStringLiteral("327"), QStringLiteral("Ricerca  "),
                            QStringLiteral("[F8] Ricerca Nominativo"),
                            [](framework::WindowRecord &record) { SCAD_SRC(record, 0); }});
    spec.buttons.push_back({QStringLiteral("INFO_BAR"), QStringLiteral("Filtro   "),
                            QStringLiteral("Filtro Nominativo"),
                            [](framework::WindowRecord &record) { SCAD_FIL(record); }});
    // Paid rows are drawn green and all others black; the field index is looked up for each row.
    spec.colours = [](const table::WorkArea &area) {
        gui::RowColours colours;
        colours.foreground = isPaid(area, area.fieldIndex(u"DATAPAG")) ? gui::kGreen : QColor(Qt::black);
        return colours;
    };
    return framework::ListWindow::open(spec);
}

// For DOCTIP "F", DOCNUM 7, DOCLET "A" and a DOCDEL date, this gives "Fattura N. " plus the number
// text, "/A" and " del " plus the date. An unknown type prefixes itself, and a number of 0 is left
// out.
QString SCAD_RIF(const table::WorkArea &area)
{
    const QString type = area.value(u"DOCTIP").text();
    QString text;
    if (type == QLatin1String("F"))
        text = QStringLiteral("Fattura N. ");
    else if (type == QLatin1String("A"))
        text = QStringLiteral("Nota Add. N. ");
    else if (type == QLatin1String("N"))
        text = QStringLiteral("Nota Cred. N. ");
    else
        text = type + QLatin1Char(' ');
    // DOCNUM is read as a number and truncated to an integer.
    const qint64 number = qint64(area.value(u"DOCNUM").number());
    if (number != 0)
        text += referenceNumberText(number);
    const QString letter = area.value(u"DOCLET").text().trimmed();
    if (!letter.isEmpty())
        text += QLatin1Char('/') + letter;
    const xbase::Date date = area.value(u"DOCDEL").date();
    if (!date.isEmpty())
        text += QStringLiteral(" del ") + xbase::dtoc(date);
    // Removes the leading space left by an empty type and the trailing space left by a bare type
    // such as "X ".
    return text.trimmed();
}

// A nonzero key seeds the prompt's first character. The function returns true even when the prompt
// is cancelled or there is no area.
bool SCAD_SRC(framework::WindowRecord &record, int key)
{
    const ScheduleBook &book = scheduleOf(record);
    QString typed(kSearchWidth, QLatin1Char(' '));
    if (key != 0)
        typed[0] = QChar(key);
    if (!framework::MSGCERCA(QStringLiteral("Ricerca Nominativo"),
                             QStringLiteral("Nominativo da ricercare:"), typed, book.bitmap))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    if (record.grid)
        record.grid->goTop();
    // Switches to name order and leaves the table in that order afterwards.
    area->setOrder(kNameOrder);
    // The soft-seek setting is saved and restored, so only this seek lands on the next greater key
    // when the name is missing.
    const bool soft = area->softSeek();
    area->setSoftSeek(true);
    area->seek(xbase::Value(xbase::trimRight(typed.toUpper())));
    area->setSoftSeek(soft);
    // When the text sorts after every key, the seek ends at eof; stepping back one row shows the
    // last name instead.
    if (area->eof())
        area->skip(-1);
    if (record.grid)
        record.grid->refresh();
    return true;
}

// The filter is applied only when the prompt is confirmed; the function returns true either way.
bool SCAD_FIL(framework::WindowRecord &record)
{
    QString typed(kSearchWidth, QLatin1Char(' '));
    if (framework::promptText(QStringLiteral("Filtro Nominativo"),
                              QStringLiteral("FILTRO NOMINATIVO"), typed,
                              QStringLiteral("NUMCOPIE"), record.names.icon,
                              QStringLiteral("&CONFERMA")))
        filterByName(record, typed);
    return true;
}

void filterByName(framework::WindowRecord &record, const QString &text)
{
    const ScheduleBook &book = scheduleOf(record);
    table::WorkArea *area = record.area();
    if (!area)
        return;
    // Text that is blank or only spaces clears the filter.
    const QString wanted = text.trimmed();
    QString title = plainTitle(book);
    if (wanted.isEmpty()) {
        area->clearFilter();
    } else {
        // A plain comparison of characters: the text never becomes part of an expression.
        const int name = area->fieldIndex(book.partyNameField);
        area->setFilter([name, wanted](const table::WorkArea &row) {
            // "ROSS" matches "ROSSI MARIO" but not "Rossi".
            return row.value(name).text().contains(wanted, Qt::CaseSensitive);
        });
        title += QStringLiteral(" - Filtro: ") + wanted;
    }
    // The title stays the filter's also after a save.
    record.caption = title;
    if (record.window)
        record.window->setWindowTitle(title);
    // After the filter changes, the table and the grid both restart from the top so the shown rows
    // follow the new filter.
    area->goTop();
    if (record.grid) {
        record.grid->goTop();
        record.grid->refresh();
    }
}

// Prints cells taken from grid columns 0 to 4, so their order must match scheduleColumns; the
// reference column is not printed. The function needs both a grid and an area.
bool SCAD_STA(framework::WindowRecord &record, bool preview)
{
    if (!record.grid || !record.area())
        return false;
    framework::ListReport report = framework::captionReportFor(record, preview);
    // The amount is totalled only at the end of the report, not on each page.
    report.pageTotal = false;
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    report.columns.push_back({QStringLiteral("Scadenza"), 8, false, cell(0)});
    framework::ListReportColumn amount;
    amount.title = QStringLiteral("Importo €");
    amount.width = 10;
    amount.alignRight = true;
    amount.number = framework::gridFigure(record, 1);
    amount.picture = QStringLiteral("@E 999,999.99");
    amount.total = true;
    report.columns.push_back(amount);
    report.columns.push_back({QStringLiteral("Nominativo"), 43, false, cell(2)});
    report.columns.push_back({QStringLiteral("Descrizione"), 43, false, cell(3)});
    report.columns.push_back({QStringLiteral("Pagato il"), 8, false, cell(4)});
    return framework::printGridRows(record, report);
}

// Field positions are fixed when the filter is built, so it must be used on a table with the same
// structure. With today as 1 March, an unpaid row due 8 March passes and one due 9 March does not;
// a paid row never passes.
std::function<bool(const table::WorkArea &)> imminentDue(const table::WorkArea &area,
                                                         const xbase::Date &today)
{
    const int due = area.fieldIndex(u"SCADENZA");
    const int paid = area.fieldIndex(u"DATAPAG");
    const xbase::Date last = today.addDays(kImminentDays);
    // An empty due date is earlier than any date: it counts as overdue.
    return [due, paid, last](const table::WorkArea &row) {
        return !isPaid(row, paid) && row.value(due).date() <= last;
    };
}

bool CHK_SCA()
{
    // Today is the program's date, not the system clock.
    const xbase::Date today = framework::program().PRG_DATA;
    remindOf(supplierSchedule(), today);
    remindOf(customerSchedule(), today);
    return true;
}

// GET and REPL are wrapped in lambdas, while STA and SRC are passed directly.
void declareSchedules()
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = QStringLiteral("SCAD_");
    declaration.GET = [](int mode, framework::WindowRecord &record) {
        return SCAD_GET(mode, record);
    };
    declaration.REPL = [](const QString &alias, framework::WindowRecord &record) {
        return SCAD_REPL(alias, record);
    };
    declaration.STA = SCAD_STA;
    declaration.SRC = SCAD_SRC;
    framework::RegisterFunctions::instance().declare(declaration);
}

} // namespace accounts
