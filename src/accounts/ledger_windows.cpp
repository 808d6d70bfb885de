/*
 * Opens and prints a ledger's two list windows: the movements window over every row or over one
 * party's rows, and a party's card kept to a period, whose title shows the balance. Both are
 * described by a ListWindowSpec built around the shared columns helper and passed to
 * ListWindow::open. The party a window belongs to travels in the record's extra as a map:
 * partyExtra writes it and windowParty reads it back, so button handlers and later title refreshes
 * can find it. setBalanceTitle adds up credit minus amount over the rows the area shows. The print
 * functions rebuild a report from the grid's cells, by the positions in which columns added them.
 */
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
// The card passes the party's name to numberCode cut to this many characters.
constexpr int kNameLength = 35;

QString trimmedField(const table::WorkArea &area, const QString &field)
{
    return area.value(field).text().trimmed();
}

framework::ListColumn amountColumn(const QString &header, const QString &field, int order)
{
    return {header,
            [field](const table::WorkArea &area) {
                return amountText(area.value(field).number()) + QLatin1Char(' ');
            },
            int(framework::BRW_COL(12)), true, order};
}

// Date, then the party's name (movements) or the row's description (cards), the two amounts,
// the site where rows have one, and the reference; the cards' headers set no order.
std::vector<framework::ListColumn> columns(const LedgerBook &book, bool card)
{
    // In the movements window, every column except the name shares otherHeaderOrder; the name
    // column uses nameHeaderOrder.
    const int order = card ? 0 : book.otherHeaderOrder;
    std::vector<framework::ListColumn> list;
    list.push_back({QStringLiteral("Data Reg."),
                    [](const table::WorkArea &area) {
                        return xbase::dtoc(area.value(u"DATAREG").date());
                    },
                    int(framework::BRW_COL(11)), false, order});
    if (card) {
        list.push_back({QStringLiteral("Descrizione"),
                        [](const table::WorkArea &area) {
                            // DES1 and DES2 are joined by one space and trimmed on the right, so
                            // an empty DES2 leaves no trailing blank.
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
                        int(framework::BRW_COL(35)), false, book.nameHeaderOrder});
    }
    list.push_back(amountColumn(card ? book.cardCreditHeader : book.creditHeader,
                                QStringLiteral("TOTDOC"), order));
    list.push_back(amountColumn(book.amountHeader, book.amountField, order));
    // Only books that name a site field get this column, which moves the reference column from
    // position 4 to 5; printRows reads the grid by the same positions.
    if (!book.siteField.isEmpty()) {
        list.push_back({QStringLiteral("Cantiere"),
                        [field = book.siteField](const table::WorkArea &area) {
                            return trimmedField(area, field);
                        },
                        int(framework::BRW_COL(15)), false, order});
    }
    // Copied so the lambda owns the callback; a book without a reference callback falls back to
    // MOV_INF.
    const auto reference = book.reference;
    list.push_back({QStringLiteral("Riferimento"),
                    [reference](const table::WorkArea &area) {
                        return reference ? reference(area) : MOV_INF(area);
                    },
                    int(framework::BRW_COL(book.referenceWidth)), false, order});
    return list;
}

// The list print's columns: the date, the name or description, the two amounts 10 wide
// (numbers read back from the grid's text, totalled), the site where rows have one and the
// reference, as wide and with the report's flags as the shape says.
bool printRows(framework::WindowRecord &record, bool preview, const QString &second,
               const QString &credit, const QString &amount, bool site, const PrintShape &shape)
{
    // Without a grid or an open area there is nothing to read, so the print returns false.
    if (!record.grid || !record.area())
        return false;
    framework::ListReport report = framework::captionReportFor(record, preview);
    report.grid = shape.grid;
    report.separator = shape.separator;
    report.pageTotal = shape.pageTotal;
    // Cells come from the window's grid, in the positions columns() built: 0 date, 1 name or
    // description, 2 credit, 3 amount, then site and reference, or reference alone at 4.
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    auto figure = [&record](int column) { return framework::gridFigure(record, column); };
    report.columns.push_back({QStringLiteral("Data Reg."), shape.dateWidth, false, cell(0)});
    report.columns.push_back({second, shape.secondWidth, false, cell(1)});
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
    if (site)
        report.columns.push_back({QStringLiteral("Cantiere"), shape.siteWidth, false, cell(4)});
    framework::ListReportColumn reference{QStringLiteral("Riferimento"), shape.referenceWidth,
                                          false, cell(site ? 5 : 4)};
    reference.gridLine = shape.referenceGridLine;
    report.columns.push_back(reference);
    return framework::printGridRows(record, report);
}

void openCardPartite(const LedgerBook &book, framework::WindowRecord &record)
{
    // The party is read from the record's extra instead of being captured, so the button follows
    // whichever card record it is pressed in.
    const WindowParty party = windowParty(record);
    showPartyOpenItems(book, party.code, party.name, record.window);
}

// The rows of one party (nothing when code is 0), titled base.
framework::CardSelection partySelection(const QString &base, const QString &field, double code)
{
    framework::CardSelection selection(base);
    // Code 0 returns the selection with its title only and no condition, so every row passes.
    if (code == 0)
        return selection;
    // The outer lambda resolves the field index once, against the opened area. The predicate it
    // returns then compares each row's number with code exactly, as doubles.
    selection.condition([field, code](const table::WorkArea &area) {
        const int index = area.fieldIndex(field);
        return [index, code](const table::WorkArea &row) { return row.value(index).number() == code; };
    });
    return selection;
}

void addMoreButtons(const LedgerBook &book, framework::ListWindowSpec &spec)
{
    // A book without moreButtons adds nothing; otherwise every button it returns is moved to the
    // end of spec.buttons, after the window's own.
    if (!book.moreButtons)
        return;
    for (framework::ListButton &button : book.moreButtons())
        spec.buttons.push_back(std::move(button));
}

} // namespace

QVariant partyExtra(const WindowParty &party)
{
    // Keys code, name and title: windowParty reads the same three, so the two must change
    // together.
    return QVariantMap{{QStringLiteral("code"), party.code},
                       {QStringLiteral("name"), party.name},
                       {QStringLiteral("title"), party.title}};
}

WindowParty windowParty(const framework::WindowRecord &record)
{
    // A record without this map yields code 0 and empty strings, which are the values of a window
    // over every party.
    const QVariantMap map = record.extra.toMap();
    return {map.value(QStringLiteral("code")).toDouble(), map.value(QStringLiteral("name")).toString(),
            map.value(QStringLiteral("title")).toString()};
}

framework::ListWindow *openMovements(const LedgerBook &book, std::function<void()> partite,
                                     const WindowParty &party)
{
    framework::ListWindowSpec spec;
    spec.names = book.names;
    spec.order = kRegisteredOrder;
    spec.columns = columns(book, false);
    spec.standardButtons = 6;
    // An empty party title falls back to the book's title, which also titles the party's selection
    // below.
    spec.caption = party.title.isEmpty() ? book.title : party.title;
    spec.extra = partyExtra(party);
    // Only a non-zero code installs prepare. The selection is built once here and copied into the
    // lambda that applies it to the opened area.
    if (party.code != 0) {
        const framework::CardSelection selection =
            partySelection(spec.caption, book.partyField, party.code);
        spec.prepare = [selection](table::WorkArea &area) { selection.apply(area); };
    }
    // Only books with a protocol field get this search button; its handler calls callSearch on the
    // record with 0.
    if (!book.protocolField.isEmpty()) {
        spec.buttons.push_back({QStringLiteral("327"), QStringLiteral("Protocollo"),
                                QStringLiteral("[F8] Ricerca ") + book.names.singular,
                                [](framework::WindowRecord &record) {
                                    framework::callSearch(record, 0);
                                }});
    }
    // The Partite button is always present; its last flag is false for an empty partite, and the
    // handler checks it again before calling.
    spec.buttons.push_back({QStringLiteral("PART_BAR"), book.partiteCaption, book.partiteTooltip,
                            [partite](framework::WindowRecord &) {
                                if (partite)
                                    partite();
                            },
                            bool(partite)});
    addMoreButtons(book, spec);
    return framework::ListWindow::open(spec);
}

framework::ListWindow *openCard(const LedgerBook &book, double party, const QString &partyName,
                                const framework::Period &period)
{
    // Trimmed once, so the title and the record's extra carry the same name.
    const QString name = partyName.trimmed();
    framework::CardSelection selection(book.cardTitle);
    // A book's cardBaseTitle gives the title, and partySelection filters by code. Otherwise
    // numberCode gets the field, the code and the name cut to kNameLength characters.
    if (book.cardBaseTitle)
        selection = partySelection(book.cardBaseTitle(party, name), book.partyField, party);
    else
        selection.numberCode(book.partyField, party, name.left(kNameLength));
    // base is the title before the period is added, and selection.title() afterwards includes the
    // period's part. The extra keeps base, and declareCard's INF later retitles from it.
    const QString base = selection.title();
    selection.period(period);
    framework::ListWindowSpec spec;
    spec.names = book.cardNames;
    spec.order = kRegisteredOrder;
    spec.columns = columns(book, true);
    spec.standardButtons = 6;
    spec.extra = partyExtra({party, name, base});
    // Unlike openMovements, prepare is always installed, so the period filter applies even when
    // party is 0.
    spec.prepare = [selection](table::WorkArea &area) { selection.apply(area); };
    spec.buttons.push_back({QStringLiteral("PART_BAR"), book.partiteCaption,
                            book.cardPartiteTooltip, [&book](framework::WindowRecord &record) {
                                openCardPartite(book, record);
                            }});
    addMoreButtons(book, spec);
    framework::ListWindow *window = framework::ListWindow::open(spec);
    if (!window)
        return nullptr;
    // The first title shows the period's part only when the book sets cardBalanceAfterPeriod;
    // refreshes after saves always use base.
    setBalanceTitle(window->record(), book.cardBalanceAfterPeriod ? selection.title() : base);
    return window;
}

QString setBalanceTitle(framework::WindowRecord &record, const QString &text)
{
    // Without an area or a window nothing is added up, and text comes back unchanged as the title.
    table::WorkArea *area = record.area();
    if (!area || !record.window)
        return text;
    // An area already at end of file is left there. Otherwise its record number is restored after
    // the walk, so the grid's current row does not move.
    const bool atEnd = area->eof();
    const std::uint32_t remembered = area->recordNumber();
    // The amount field is INCASSO when the table has one, else PAGATO.
    const int amount = area->fieldIndex(
        area->fieldIndex(u"INCASSO") >= 0 ? QStringLiteral("INCASSO") : QStringLiteral("PAGATO"));
    const int credit = area->fieldIndex(u"TOTDOC");
    Cents balance = 0;
    // Kept in Cents: a credit of 100.10 with 40.05 paid adds 10010 - 4005 = 6005 to the balance,
    // shown as 60.05.
    for (area->goTop(); !area->eof(); area->skip())
        balance += toCents(area->value(credit).number()) - toCents(area->value(amount).number());
    if (!atEnd)
        area->goTo(remembered);
    const QString title = text + QStringLiteral(" - SALDO € ") +
                          amountText(fromCents(balance)).trimmed();
    record.window->setWindowTitle(title);
    // The grid is refreshed because the walk above moved the area under it.
    if (record.grid)
        record.grid->refresh();
    return title;
}

bool printMovements(const LedgerBook &book, framework::WindowRecord &record, bool preview)
{
    return printRows(record, preview, QStringLiteral("Nominativo"), book.creditPrintTitle,
                     book.amountPrintTitle, !book.siteField.isEmpty(), book.movementsPrint);
}

bool printCard(const LedgerBook &book, framework::WindowRecord &record, bool preview)
{
    // Same layout as printMovements, with the card's description column, print titles and shape.
    return printRows(record, preview, QStringLiteral("Descrizione"), book.cardCreditPrintTitle,
                     book.cardAmountPrintTitle, !book.siteField.isEmpty(), book.cardPrint);
}

} // namespace accounts
