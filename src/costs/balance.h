#pragma once

#include "costs/totals.h"
#include "platform/xbase/date.h"

#include <QString>

#include <optional>

namespace gui {
class Meter;
}
namespace printing {
class TPrinter;
}

namespace costs {

// The balance's period, as its dialog leaves it.
struct BalancePeriod
{
    enum Kind
    {
        UpTo = 1,    // "Bilancio al" a date, included
        Between = 2, // "Bilancio dal" a date "al" a date, both included
    };
    int NPER = UpTo;
    xbase::Date ADATA;
    xbase::Date AINIZ;
    xbase::Date AFINE;

    // The dialog's defaults: the first choice, all three dates on today.
    static BalancePeriod startingOn(const xbase::Date &today);
    bool accepts(const xbase::Date &registered) const;
    // "BILANCIO CONTABILE AL 31-12-2011", "BILANCIO CONTABILE DAL 01-01-2011 AL 31-12-2011".
    QString title() const;
};

// Both sides' movements of the period by heading code, every code counted (also those of
// deleted headings, under the description their movements carry). The meter follows each
// table's reading. Nothing when a table could not be opened.
struct BalanceTotals
{
    SideTotals costs;
    SideTotals revenues;
};
std::optional<BalanceTotals> balanceTotals(const BalancePeriod &period, gui::Meter *meter = nullptr);
// The same under the progress dialog "Bilancio Contabile" (the title and a meter), as the
// balance reads them.
std::optional<BalanceTotals> balanceTotalsShown(const BalancePeriod &period);

// Draws the balance on the current print job's pages (PAGEBEGIN to PAGEEND) on the 60 x 80
// grid: the company line and the title, the two sides' frames and headings, a row per heading
// whose total is not 0, the totals, the profit on the cost side or the loss on the revenue
// side with the squaring total, the divider; a side passing row 58 goes on at row 1 of a new
// page.
void drawBalance(printing::TPrinter &printer, const QString &company, const QString &title,
                 const BalanceTotals &totals);

// `BILA_BRW`: the period dialog "Bilancio Contabile", then the balance. True.
bool selectBalance();
// `BILA2_BRW`: the totals under a progress dialog, then the page into the print preview. False
// when nothing was shown (no printer, or a table that could not be opened).
bool printBalance(const BalancePeriod &period);

} // namespace costs
