#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace framework {

// A report font of the Arial family: the list prints and summaries name theirs this way.
QFont reportFont(int points, bool bold = false, bool italic = false);

// A list print as the framework describes it to the report builder: the shape every list
// print of the program shares (two centred title lines, "Data: " and today's date on the left
// of the page header, "Pag. " and the page number on the right of the footer, row separators
// and joined grid lines), its columns, and how to walk its rows.
struct ListReportColumn
{
    QString title;
    int width = 10; // characters
    bool alignRight = false;
    std::function<QString()> data; // the text of the row being printed
    // More text lines of the same row under data (a name with its street, town, telephone).
    std::vector<std::function<QString()>> moreLines;
    // A figure column instead: the row's number, printed with picture. With total set the
    // report's total line sums the numbers themselves, also those too wide for the picture,
    // and prints the sum with totalPicture (picture when empty).
    std::function<double()> number;
    QString picture;
    bool total = false;
    QString totalPicture;
    // The column's vertical grid line (a reference text may stand without one).
    bool gridLine = true;
    // A title of several lines instead of title (blank lines give the cells air).
    QStringList titleLines;
    // Blank data lines above the row's text or number.
    int blankLinesAbove = 0;
    // The report font of the data and the total (1-based); 0: the report's first.
    int dataFont = 0;
};

struct ListReport
{
    QStringList titles;  // two lines; the second may be empty
    QString header;      // "Data: " + today's date
    QString name;        // the report's name: the window's caption
    bool preview = true; // false: straight to the printer
    std::vector<ListReportColumn> columns;
    // The report's flags: joined grid lines, grid lines, a rule between rows, the running
    // totals closing every page. Every list print has them all; a print whose totals belong
    // only at the end clears pageTotal, one that wants only joined lines clears the others.
    bool join = true;
    bool grid = true;
    bool separator = true;
    bool pageTotal = true;
    // Shown as cells: joined lines, rules between rows, grid lines on every column and a box
    // round the totals (the flags above are then all set).
    bool cellView = false;
    // The report's fonts (font 1 first); none: the report's default.
    QList<QFont> fonts;
    // The rows: goTop() to the first, print the current one, then skip(); go on while more().
    // skip() moves one row forward and gives the rows moved (1, or 0 at the last row). They are
    // the report's own records: its worksheet replay walks them again from goTop().
    std::function<void()> goTop;
    std::function<int()> skip;
    std::function<bool()> more;
    // The window the rows come from (not owned): once it is gone the report reads no more of it.
    QPointer<QObject> owner;
};

// Runs a list print; false when no report could be started (no printer).
using ListReportRunner = std::function<bool(ListReport &report)>;

// The runner the list prints use: the report builder's, unless a test puts its own (an empty
// runner puts the report builder's back).
void setListReportRunner(ListReportRunner runner);
const ListReportRunner &listReportRunner();

// The report builder's runner: the list print through RPTBEGIN, RPTADDCOLUMN and RPTEND, into
// the print preview (which the call waits for) or to the printer.
bool runWithReportBuilder(ListReport &report);

} // namespace framework
