/*
 * Sets up one accounts::LedgerBook over CONTAMUR for job accounting and routes every
 * job-accounting entry point through the generic accounts ledger code. The book is built on first
 * use and shared by the movements window, the customer card, the summary and the declarations. Its
 * function pointers (MUR_INF, CNT_INF, cardBaseTitle, customersWithJobs, totalsAndFilter) add the
 * job-specific text, choices and buttons to those generic windows. Only the totals message and the
 * site filter are worked out here, from the window's work area and party.
 */
#include "jobs/job_accounting.h"

#include "accounts/ledger_book.h"
#include "accounts/ledger_selection.h"
#include "accounts/ledger_summary.h"
#include "accounts/ledger_windows.h"
#include "accounts/ledgers.h"
#include "accounts/movcli.h"
#include "accounts/open_items_list.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/window_record.h"
#include "jobs/job_customers.h"
#include "jobs/site_filter.h"
#include "masterdata/clienti.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"

#include <QMainWindow>

namespace jobs {

namespace {

const QString kTitle = QStringLiteral("CONTABILITA' MURENO");
const QString kCardTitle = QStringLiteral("SCHEDA CONTABILE MURENO");

// Used both as the card's base title and as the book's cardBaseTitle, so the card and its filtered
// titles begin the same way.
QString cardBaseTitle(double code, const QString &name)
{
    return kCardTitle + QStringLiteral(": ") + customerTitlePart(code, name);
}

// The card offers only customers with a job header; a MURENO that cannot be read gives no choices.
std::vector<accounts::PartyChoice> customersWithJobs()
{
    std::vector<accounts::PartyChoice> choices;
    for (const JobCustomer &customer : jobCustomers().value_or(std::vector<JobCustomer>{}))
        choices.push_back({customer.code, customer.name});
    return choices;
}

// "Totali" and "Filtro", after "Partite", in both windows.
std::vector<framework::ListButton> totalsAndFilter()
{
    return {{QStringLiteral("TOT_BAR"), QStringLiteral("Totali   "),
             QStringLiteral("Totale Contabilita' Mureno"),
             [](framework::WindowRecord &record) { MMUR_TGN(record); }},
            {QStringLiteral("INFO_BAR"), QStringLiteral("Filtro   "), QStringLiteral("Filtro Cantiere"),
             [](framework::WindowRecord &record) { MMUR_FIL(record); }}};
}

// The amount text is trimmed so its padding does not appear inside the message lines.
QString amountFigure(accounts::Cents cents)
{
    return accounts::amountText(accounts::fromCents(cents)).trimmed();
}

} // namespace

const accounts::LedgerBook &jobAccounting()
{
    // A function-local static, built once on the first call (thread-safe since C++11); every later
    // caller gets the same book.
    static const accounts::LedgerBook book = [] {
        accounts::LedgerBook b;
        b.names = framework::RegisterNames::standard(
            QStringLiteral("CONTAMUR"), QStringLiteral("MMUR_"),
            QStringLiteral("Movimento Mureno"), QStringLiteral("Movimenti Mureno"));
        b.title = kTitle;
        b.parties = &masterdata::customers;
        b.partyField = QStringLiteral("CODCLI");
        b.partyNameField = QStringLiteral("DESCLI");
        b.amountField = QStringLiteral("INCASSO");
        b.partyLabel = QStringLiteral("CLIENTE");
        b.creditLabel = QString();
        b.amountLabel = QStringLiteral("INCASSO");
        b.creditInDialog = false;
        // An empty credit label and type picture, with creditInDialog off, leave those parts out
        // of the generic dialog.
        b.typePicture = QString();
        b.siteField = QStringLiteral("MURDES");
        b.reference = &MUR_INF;
        b.referenceWidth = 15;
        b.nameHeaderOrder = 5;
        b.otherHeaderOrder = 1;
        b.creditHeader = QStringLiteral("Credito Mureno");
        b.amountHeader = QStringLiteral("Incasso");
        b.creditPrintTitle = QStringLiteral("Credito €");
        b.amountPrintTitle = QStringLiteral("Incasso €");
        b.movementsPrint = {9, 35, 20, 30, true, true, false, true};
        b.generatedReadOnly = false;
        b.marksCredits = false;
        b.openItems = {true, false, false};
        b.openItemsText = &CNT_INF;
        b.openItemsWidths = {330, 120, 120, 120};
        b.openItemsCreditHeader = QStringLiteral("Credito");
        b.partiteCaption = QStringLiteral("Partite  ");
        b.partiteTooltip = QStringLiteral("Partite Aperte Mureno");
        b.cardNames = framework::RegisterNames::standard(
            QStringLiteral("CONTAMUR"), QStringLiteral("SMUR_"),
            QStringLiteral("Scheda Contabile Mureno Cliente"),
            QStringLiteral("Scheda Contabile Mureno Cliente"));
        b.cardTitle = kCardTitle;
        b.cardBaseTitle = &cardBaseTitle;
        b.cardCreditHeader = QStringLiteral("Credito");
        b.cardPartiteTooltip = QStringLiteral("Partite Aperte Contabilita' Mureno");
        b.cardCreditPrintTitle = QStringLiteral("Credito €");
        b.cardAmountPrintTitle = QStringLiteral("Incasso €");
        b.cardPrint = {8, 32, 20, 30, true, false, true, true};
        b.cardBalanceFollowsSaves = false;
        b.cardBalanceAfterPeriod = false;
        // The two extra buttons come from totalsAndFilter and are shared by the movements window
        // and the card.
        b.moreButtons = &totalsAndFilter;
        b.cardDialogTitle = QStringLiteral("Scheda Contabile Mureno Cliente");
        b.cardDialogPrefix = QStringLiteral("SMUR_");
        b.cardChoices = &customersWithJobs;
        b.cardPartyGroup = QStringLiteral("Seleziona Cliente");
        b.cardNoParty = QStringLiteral("ATTENZIONE: SELEZIONARE IL CLIENTE !");
        b.summary = {true, true, false, false};
        b.summaryTitle = QStringLiteral("RIEPILOGO CONTABILITA' MURENO");
        b.summaryDialogTitle = QStringLiteral("Riepilogo Contabilita' Mureno");
        b.summaryPrefix = QStringLiteral("RMUR_");
        b.summaryNameWidth = 40;
        b.summaryAmountWidth = 12;
        b.summaryAmountPicture = QStringLiteral("@E 9,999,999.99");
        b.summaryCreditTitle = QStringLiteral("Totale Mureno €");
        b.summaryAmountTitle = QStringLiteral("Riscossioni €");
        return b;
    }();
    return book;
}

QString MUR_INF(const table::WorkArea &area)
{
    return accounts::MOV_INF(area, QStringLiteral("L"), QStringLiteral("Mur."));
}

QString CNT_INF(const std::vector<accounts::OpenItem> &items, std::size_t index)
{
    // An index past the end gives an empty text rather than reading outside the vector.
    if (index >= items.size())
        return {};
    const accounts::OpenItem &item = items[index];
    // Only type "L" is shown as "Mur."; any other type is shown as stored, followed by the
    // document number text and the date from dtoc.
    const QString type = item.type == QLatin1String("L") ? QStringLiteral("Mur.") : item.type;
    return type + QLatin1Char(' ') + accounts::documentNumberText(item.number, item.letter) +
           QStringLiteral(" del ") + xbase::dtoc(item.date);
}

bool MMUR_BRW()
{
    const std::optional<JobCustomer> chosen = preselectCustomer(
        {kTitle, QStringLiteral("MMUR_ICO"), {}, QStringLiteral("TUTTE LE CONTABILITA' MURENO")},
        framework::program().OMAINWIN.data());
    if (chosen)
        MMUR2_BRW(chosen->code, chosen->name);
    return true;
}

framework::ListWindow *MMUR2_BRW(double code, const QString &name)
{
    accounts::WindowParty party;
    // A code of 0 or -1 (the "all" entry) leaves the party empty, so the window shows every row
    // under the plain title.
    if (code > 0)
        party = {code, name.trimmed(), kTitle + QStringLiteral(": ") + customerTitlePart(code, name)};
    // RMUR_PA is passed as a callback, so the movements window can open the summary's period
    // dialog.
    return accounts::openMovements(jobAccounting(), [] { RMUR_PA(); }, party);
}

bool MMUR_TGN(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    // Without a work area there is nothing to add up, and no message is shown.
    if (!area)
        return true;
    const int credit = area->fieldIndex(u"TOTDOC");
    const int received = area->fieldIndex(u"INCASSO");
    accounts::Cents charged = 0;
    accounts::Cents paid = 0;
    // The loop walks the rows the work area currently shows, so an active site or customer filter
    // limits the totals; it moves the record pointer, so the grid is sent back to the top
    // afterwards.
    for (area->goTop(); !area->eof(); area->skip()) {
        // Each value is turned into whole cents before it is added, so no floating error builds
        // up. Example: 100.10 and 0.20 become 10010 and 20, giving 10030, shown as 100.30.
        charged += accounts::toCents(area->value(credit).number());
        paid += accounts::toCents(area->value(received).number());
    }
    if (record.grid)
        record.grid->goTop();
    const accounts::WindowParty party = accounts::windowParty(record);
    // The customer header appears only when the window has a party with a code above 0; the code
    // is printed as a whole number.
    QString text = party.code > 0 ? QStringLiteral("CLIENTE: ") + QString::number(qint64(party.code)) +
                                        QLatin1Char('\r') + party.name + QStringLiteral("\r\r")
                                  : QStringLiteral("RIEPILOGO CONTABILITA' DEI MURENO:\r\r");
    text += QStringLiteral("TOTALE CREDITO:  € ") + amountFigure(charged) +
            QStringLiteral("\r\rTOTALE RISCOSSO: € ") + amountFigure(paid) +
            QStringLiteral("\r\rSALDO: € ") + amountFigure(charged - paid);
    gui::msgInfo(text, framework::program().PRG_TIT, record.window);
    return true;
}

QString SALDO(framework::WindowRecord &record)
{
    const accounts::WindowParty party = accounts::windowParty(record);
    // The balance title is built on the same base text as the card title, so the two agree.
    return accounts::setBalanceTitle(record, cardBaseTitle(party.code, party.name));
}

bool MMUR_FIL(framework::WindowRecord &record)
{
    const std::optional<QString> site = askSiteFilter();
    table::WorkArea *area = record.area();
    // A cancelled dialog gives no value and changes nothing; an empty string is a real answer and
    // removes the site filter.
    if (!site || !area || !record.window)
        return true;
    const accounts::WindowParty party = accounts::windowParty(record);
    const bool customer = party.code > 0;
    // Windows without a customer filter with code 0, so the site filter applies to every
    // customer's rows.
    JobFilter{customer ? party.code : 0, *site}.apply(*area);
    QString title;
    // A customer window with no site typed gets the balance title back; every other case gets the
    // filter title on the card base or on "CONTABILITA' MURENO".
    if (customer && site->isEmpty())
        title = SALDO(record);
    else
        title = siteFilterTitle(customer ? cardBaseTitle(party.code, party.name) : kTitle, *site);
    record.window->setWindowTitle(title);
    // A save sets the window's own caption again: it is the filtered one from now on.
    if (!record.caption.isEmpty())
        record.caption = title;
    // The grid goes back to the top and is redrawn so that it shows the newly filtered rows.
    if (record.grid) {
        record.grid->goTop();
        record.grid->refresh();
    }
    return true;
}

bool SMUR_BRW()
{
    return accounts::selectCard(jobAccounting());
}

framework::ListWindow *SMUR2_BRW(double code, const QString &name, const framework::Period &period)
{
    return accounts::openCard(jobAccounting(), code, name, period);
}

bool RMUR_PA()
{
    return accounts::selectSummary(jobAccounting());
}

bool RMUR2_PA(const framework::Period &period)
{
    return accounts::printSummary(jobAccounting(), period);
}

// Every MMUR_ and SMUR_ register function comes from the same shared book.
void declareJobAccounting()
{
    accounts::declareLedger(jobAccounting());
}

} // namespace jobs
