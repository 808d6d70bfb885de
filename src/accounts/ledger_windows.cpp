#include "accounts/ledger_windows.h"

#include "accounts/ledger_book.h"
#include "accounts/movcli.h"
#include "accounts/open_items_list.h"
#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/period.h"
#include "framework/window_record.h"

namespace accounts {

namespace {

constexpr int kRegisteredOrder = 1;
constexpr int kNameLength = 35;

QString trimmedField(const table::WorkArea &area, const QString &field)
{
    return area.value(field).text().trimmed();
}

framework::ListColumn amountColumn(const QString &header, const QString &field)
{
    return {header,
            [field](const table::WorkArea &area) {
                return amountText(area.value(field).number()) + QLatin1Char(' ');
            },
            int(framework::BRW_COL(12)), true};
}

// Date, then the party's name (movements) or the row's description (cards), the two amounts
// and the reference; no header sets an order.
std::vector<framework::ListColumn> columns(const LedgerBook &book, bool card)
{
    std::vector<framework::ListColumn> list;
    list.push_back({QStringLiteral("Data Reg."),
                    [](const table::WorkArea &area) {
                        return xbase::dtoc(area.value(u"DATAREG").date());
                    },
                    int(framework::BRW_COL(11))});
    if (card) {
        list.push_back({QStringLiteral("Descrizione"),
                        [](const table::WorkArea &area) {
                            return xbase::trimRight(trimmedField(area, QStringLiteral("DES1")) +
                                                    QLatin1Char(' ') +
                                                    trimmedField(area, QStringLiteral("DES2")));
                        },
                        int(framework::BRW_COL(35))});
    } else {
        list.push_back({QStringLiteral("Nominativo"),
                        [field = book.partyNameField](const table::WorkArea &area) {
                            return trimmedField(area, field);
                        },
                        int(framework::BRW_COL(35))});
    }
    list.push_back(amountColumn(book.creditHeader, QStringLiteral("TOTDOC")));
    list.push_back(amountColumn(book.amountHeader, book.amountField));
    list.push_back({QStringLiteral("Riferimento"),
                    [](const table::WorkArea &area) { return MOV_INF(area); },
                    int(framework::BRW_COL(30))});
    return list;
}

// The list print's columns: "Data Reg." 9, the name or description 35, the two amounts 10
// (numbers read back from the grid's text, totalled) and "Riferimento" 50; only joined lines.
bool printRows(framework::WindowRecord &record, bool preview, const QString &second,
               const QString &credit, const QString &amount, bool referenceGridLine)
{
    if (!record.grid || !record.area())
        return false;
    framework::ListReport report = framework::captionReportFor(record, preview);
    report.grid = false;
    report.separator = false;
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    auto figure = [&record](int column) { return framework::gridFigure(record, column); };
    report.columns.push_back({QStringLiteral("Data Reg."), 9, false, cell(0)});
    report.columns.push_back({second, 35, false, cell(1)});
    for (const auto &[title, column] : {std::pair{credit, 2}, std::pair{amount, 3}}) {
        framework::ListReportColumn money;
        money.title = title;
        money.width = 10;
        money.alignRight = true;
        money.number = figure(column);
        money.picture = QStringLiteral("@E 999,999.99");
        money.total = true;
        report.columns.push_back(money);
    }
    framework::ListReportColumn reference{QStringLiteral("Riferimento"), 50, false, cell(4)};
    reference.gridLine = referenceGridLine;
    report.columns.push_back(reference);
    return framework::printGridRows(record, report);
}

void openCardPartite(const LedgerBook &book, framework::WindowRecord &record)
{
    if (!record.grid)
        return;
    showPartyOpenItems(book, record.grid->property("party").toDouble(),
                       record.grid->property("partyName").toString(), record.window);
}

} // namespace

framework::ListWindow *openMovements(const LedgerBook &book, std::function<void()> partite)
{
    framework::ListWindowSpec spec;
    spec.names = book.names;
    spec.order = kRegisteredOrder;
    spec.columns = columns(book, false);
    spec.standardButtons = 6;
    spec.caption = book.title;
    if (!book.protocolField.isEmpty()) {
        spec.buttons.push_back({QStringLiteral("327"), QStringLiteral("Protocollo"),
                                QStringLiteral("[F8] Ricerca ") + book.names.singular,
                                [](framework::WindowRecord &record) {
                                    framework::callSearch(record, 0);
                                }});
    }
    spec.buttons.push_back({QStringLiteral("PART_BAR"), QStringLiteral("Partite"),
                            book.partiteTooltip,
                            [partite](framework::WindowRecord &) {
                                if (partite)
                                    partite();
                            },
                            bool(partite)});
    return framework::ListWindow::open(spec);
}

framework::ListWindow *openCard(const LedgerBook &book, double party, const QString &partyName,
                                const framework::Period &period)
{
    const QString name = partyName.trimmed().left(kNameLength);
    framework::CardSelection selection(book.cardTitle);
    selection.numberCode(book.partyField, party, name);
    const QString base = selection.title();
    selection.period(period);
    framework::ListWindowSpec spec;
    spec.names = book.cardNames;
    spec.order = kRegisteredOrder;
    spec.columns = columns(book, true);
    spec.standardButtons = 6;
    spec.extra = base;
    spec.prepare = [selection](table::WorkArea &area) { selection.apply(area); };
    spec.buttons.push_back({QStringLiteral("PART_BAR"), QStringLiteral("Partite"),
                            book.cardPartiteTooltip, [&book](framework::WindowRecord &record) {
                                openCardPartite(book, record);
                            }});
    framework::ListWindow *window = framework::ListWindow::open(spec);
    if (!window)
        return nullptr;
    window->grid()->setProperty("party", party);
    window->grid()->setProperty("partyName", partyName.trimmed());
    setBalanceTitle(window->record(), selection.title());
    return window;
}

QString setBalanceTitle(framework::WindowRecord &record, const QString &text)
{
    table::WorkArea *area = record.area();
    if (!area || !record.window)
        return text;
    const bool atEnd = area->eof();
    const std::uint32_t remembered = area->recordNumber();
    const int amount = area->fieldIndex(
        area->fieldIndex(u"INCASSO") >= 0 ? QStringLiteral("INCASSO") : QStringLiteral("PAGATO"));
    const int credit = area->fieldIndex(u"TOTDOC");
    Cents balance = 0;
    for (area->goTop(); !area->eof(); area->skip())
        balance += toCents(area->value(credit).number()) - toCents(area->value(amount).number());
    if (!atEnd)
        area->goTo(remembered);
    const QString title = text + QStringLiteral(" - SALDO € ") +
                          amountText(fromCents(balance)).trimmed();
    record.window->setWindowTitle(title);
    if (record.grid)
        record.grid->refresh();
    return title;
}

bool printMovements(const LedgerBook &book, framework::WindowRecord &record, bool preview)
{
    return printRows(record, preview, QStringLiteral("Nominativo"), book.creditPrintTitle,
                     book.amountPrintTitle, true);
}

bool printCard(const LedgerBook &book, framework::WindowRecord &record, bool preview)
{
    return printRows(record, preview, QStringLiteral("Descrizione"), book.cardCreditPrintTitle,
                     book.cardAmountPrintTitle, book.cardReferenceGridLine);
}

} // namespace accounts
