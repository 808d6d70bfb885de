/*
 * Prints the summary of one side's movements by heading. selectSummary asks for the period;
 * printSummary totals the movements in it through totalByHeading while a progress dialog runs. It
 * then leaves out headings no longer in the register and zero totals, sorts the lines by
 * description, and previews them as a three-column list report with a grand total. Each column
 * reads its current row through the index that walkRows returns.
 */
#include "costs/summary.h"

#include "accounts/ledger_summary.h"
#include "costs/ledger_side.h"
#include "costs/totals.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/xbase/dates.h"
#include "framework/list_report.h"
#include "framework/list_rows.h"
#include "framework/period.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace costs {

QString summaryTitle(const LedgerSide &side, const framework::Period &period)
{
    return side.summaryTitle + accounts::summaryTitleEnd(period);
}

bool selectSummary(const LedgerSide &side)
{
    framework::Period period = framework::Period::startingToday();
    framework::PeriodDialog dialog(side.summaryDialogTitle, side.icon(), period,
                                   side.summaryFirstChoice);
    dialog.addButtons(dialog.ownRow() + 0.3, side.bitmap());
    dialog.exec();
    if (dialog.confirmed())
        printSummary(side, period);
    // True whether or not the dialog was confirmed and whatever the report did.
    return true;
}

bool printSummary(const LedgerSide &side, const framework::Period &period)
{
    const QString title = summaryTitle(side, period);
    DateTest counts;
    // The first choice takes every movement, also those dated after today.
    if (period.restricts())
        counts = [period](const xbase::Date &registered) { return period.accepts(registered); };

    // The progress dialog lives only inside this block, so it is destroyed before any message or
    // the preview appears.
    std::optional<SideTotals> totals;
    {
        gui::MeterDialog progress(QApplication::activeWindow(), side.summaryDialogTitle);
        progress.label()->say(title.toLower());
        progress.show();
        QApplication::processEvents();
        // Headings deleted from the register drop out of the totals through this set.
        const std::set<double> headings = headingCodes(side);
        totals = totalByHeading(side, counts, &headings, progress.meter());
    }
    // Null only when the movements table could not be opened; nothing is shown in that case.
    if (!totals)
        return false;
    if (totals->lines.empty()) {
        gui::msgInfo(side.summaryNone, side.summaryDialogTitle);
        return false;
    }
    auto lines = std::make_shared<std::vector<HeadingTotal>>();
    // The sort is stable, so headings with the same description keep the order in which their
    // codes were first met.
    std::stable_sort(totals->lines.begin(), totals->lines.end(),
                     [](const HeadingTotal &a, const HeadingTotal &b) { return a.name < b.name; });
    // Zero totals are dropped after the empty check, so a period whose headings all sum to 0 still
    // yields a report, one with no rows.
    for (const HeadingTotal &line : totals->lines)
        if (line.total != 0)
            lines->push_back(line);

    framework::ListReport report;
    // Without a configuration the title stands alone on the first line.
    const QString company = companyLine();
    if (company.isEmpty())
        report.titles << title << QString();
    else
        report.titles << company << title;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = title;
    report.preview = true;
    report.fonts = {framework::reportFont(10), framework::reportFont(10, true, true)};
    report.pageTotal = false;

    const auto index = framework::walkRows(report, lines->size());
    // The lambdas capture the shared vector and the index by value, so they stay valid for as long
    // as the report keeps its columns.
    auto line = [lines, index]() -> const HeadingTotal & { return (*lines)[*index]; };
    report.columns.push_back({side.headingHeader, 55, false, [line] { return line().name; }});
    report.columns.push_back({QStringLiteral("Codice"), 6, true, [line] {
                                  // The code is a double; qint64 drops the fraction, so 5.0 prints
                                  // as 5.
                                  return QString::number(qint64(line().code));
                              }});
    framework::ListReportColumn amount;
    amount.title = side.summaryAmount;
    amount.width = 14;
    amount.alignRight = true;
    // The cents are turned back into an amount so that the amount picture can format them.
    amount.number = [line] { return fromCents(line().total); };
    amount.picture = amountPicture();
    amount.total = true;
    report.columns.push_back(amount);

    return framework::listReportRunner()(report);
}

} // namespace costs
