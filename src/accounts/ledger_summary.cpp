/*
 * Builds a ledger's open-items summary report and the end of its title. printSummary gets the
 * items from summaryItems, filtered by date only when the period restricts them, and drops the
 * items whose balance is zero. It then describes a ListReport whose column callbacks read the
 * current item through an index that walkRows gives back, and hands the report to
 * listReportRunner. The kept items sit in a shared_ptr captured by the callbacks, so they stay
 * alive for as long as the report's columns do.
 */
#include "accounts/ledger_summary.h"

#include "accounts/ledger_book.h"
#include "platform/gui/message_box.h"
#include "platform/xbase/dates.h"
#include "framework/list_report.h"
#include "framework/list_rows.h"
#include "framework/period.h"

#include <memory>

namespace accounts {

QString summaryTitleEnd(const framework::Period &period)
{
    // A month period names the month and a four-digit, zero-padded year: 2011 stays 2011 and 987
    // becomes 0987.
    switch (period.NPER) {
    case framework::Period::Month:
        return QStringLiteral(" DEL MESE DI ") + framework::periodMonthName(period.AMESE) +
               QLatin1Char(' ') + QStringLiteral("%1").arg(period.AANNO, 4, 10, QLatin1Char('0'));
    case framework::Period::Range:
        return QStringLiteral(" DAL ") + xbase::dtoc(period.AINIZ) + QStringLiteral(" al ") +
               xbase::dtoc(period.AFINE);
    // Any other kind of period ends the title with today's date instead of a period bound.
    default:
        return QStringLiteral(" AL ") + xbase::dtoc(xbase::Date::today());
    }
}

bool printSummary(const LedgerBook &book, const framework::Period &period)
{
    DateCondition condition;
    // Only a restricting period installs a filter on the registration date; otherwise condition is
    // passed on empty.
    if (period.restricts())
        condition = [period](const xbase::Date &registered) { return period.accepts(registered); };
    std::optional<std::vector<OpenItem>> all = summaryItems(book, condition);
    // No value from summaryItems ends the print here, returning false without a message of its
    // own.
    if (!all)
        return false;
    // Emptiness is tested before zero balances are dropped, so items that all balance to zero
    // still reach a report with no lines.
    if (all->empty()) {
        gui::msgInfo(QStringLiteral("Nessuna Partita Aperta !"),
                     QStringLiteral("Riepilogo Partite Aperte"));
        return false;
    }
    // Only the open documents are printed, and the totals add only them.
    auto items = std::make_shared<std::vector<OpenItem>>();
    for (OpenItem &item : *all)
        if (item.balance() != 0)
            items->push_back(std::move(item));

    const QString title = book.summaryTitle + summaryTitleEnd(period);
    framework::ListReport report;
    report.titles << title;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = title;
    report.preview = true;
    report.fonts = {framework::reportFont(10), framework::reportFont(10, true, true)};
    report.grid = false;
    report.pageTotal = false;

    // The index is dereferenced at print time, so each column callback sees whichever item the
    // report is on as it walks 0 to size-1.
    const auto index = framework::walkRows(report, items->size());
    auto item = [items, index]() -> const OpenItem & { return (*items)[*index]; };
    report.columns.push_back({QStringLiteral("Nominativo"), book.summaryNameWidth, false,
                              [item] { return item().partyName.trimmed(); }});
    // Copied out so the reference column's lambda captures a plain bool instead of the book.
    const bool typeLetter = book.summaryTypeLetter;
    if (book.summary.byDocument) {
        report.columns.push_back(
            {QStringLiteral("Rif.Doc."), 23, false, [items, index, typeLetter] {
                 return typeLetter ? INF_RFO(*items, *index) : INF_RCL(*items, *index);
             }});
    }
    // An empty summary-specific title falls back to the book's print title for the same amount.
    const auto titled = [](const QString &title, const QString &fallback) {
        return title.isEmpty() ? fallback : title;
    };
    // Each amount column is a title plus a function pointer; the captureless lambdas below convert
    // to it. The balance column's title is fixed.
    const struct
    {
        QString title;
        Cents (*amount)(const OpenItem &);
    } amounts[] = {
        {titled(book.summaryCreditTitle, book.creditPrintTitle),
         [](const OpenItem &i) { return i.credit; }},
        {titled(book.summaryAmountTitle, book.amountPrintTitle),
         [](const OpenItem &i) { return i.paid; }},
        {QStringLiteral("SALDO €"), [](const OpenItem &i) { return i.balance(); }},
    };
    for (const auto &amount : amounts) {
        framework::ListReportColumn column;
        column.title = amount.title;
        column.width = book.summaryAmountWidth;
        column.alignRight = true;
        // Amounts are read as Cents and turned back into numbers with fromCents; total = true adds
        // up the printed lines only.
        column.number = [item, cents = amount.amount] { return fromCents(cents(item())); };
        column.picture = book.summaryAmountPicture;
        column.total = true;
        report.columns.push_back(column);
    }
    return framework::listReportRunner()(report);
}

} // namespace accounts
