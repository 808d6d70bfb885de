/*
 * Turns a ListReport into a report-builder report and runs it. The runner the list prints use sits
 * in a function-local static that starts as runWithReportBuilder. setListReportRunner swaps it,
 * and an empty runner restores the default. runWithReportBuilder declares the titles, header,
 * footer and columns with RPTBEGIN and RPTADDCOLUMN, builds the report with RPTEND, binds the
 * list's goTop, skip and more as its row source and skip block, and activates it.
 */
#include "framework/list_report.h"

#include "printing/report.h"
#include "printing/rptbuild.h"

namespace framework {

QFont reportFont(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

namespace {

ListReportRunner &runner()
{
    // As a function-local static, the default runner is in place on first use, before any caller
    // can read it.
    static ListReportRunner current = runWithReportBuilder;
    return current;
}

} // namespace

void setListReportRunner(ListReportRunner newRunner)
{
    runner() = newRunner ? std::move(newRunner) : ListReportRunner(runWithReportBuilder);
}

const ListReportRunner &listReportRunner()
{
    return runner();
}

bool runWithReportBuilder(ListReport &list)
{
    using namespace printing;
    const bool preview = list.preview;
    RPTBEGIN(fixedLines(list.titles), {fixedText(list.header)}, {pageNumberFooter()}, list.fonts,
             {}, false, {}, {}, !preview, preview, {}, {}, list.name, {}, QStringLiteral("LEFT"),
             QStringLiteral("RIGHT"));
    for (const ListReportColumn &column : list.columns) {
        QList<DataBlock> data;
        QStringList pictures;
        // Each column's data lines come in order: blankLinesAbove empty lines, then the number or
        // text line, then moreLines. Every line gets a picture entry so the two lists keep the
        // same length.
        for (int blank = 0; blank < column.blankLinesAbove; ++blank) {
            data << [](const TReport &) { return xbase::Value(QString()); };
            pictures << QString();
        }
        // A number callback takes precedence over data. Only figure columns can be totalled, and
        // their total uses totalPicture, or picture when that is empty.
        if (column.number) {
            data << [number = column.number](const TReport &) { return xbase::Value(number()); };
            pictures << column.picture;
        } else {
            data << [text = column.data](const TReport &) {
                return xbase::Value(text ? text() : QString());
            };
            pictures << QString();
        }
        for (const auto &more : column.moreLines) {
            data << [more](const TReport &) { return xbase::Value(more ? more() : QString()); };
            pictures << QString();
        }
        NumberBlock font;
        if (column.dataFont > 0)
            font = [number = column.dataFont] { return number; };
        const QList<TextBlock> title = column.titleLines.isEmpty()
                                           ? QList<TextBlock>{fixedText(column.title)}
                                           : fixedLines(column.titleLines);
        TRColumn *added = RPTADDCOLUMN(title, 0, data, column.width, pictures, font,
                                       column.number && column.total, {},
                                       column.alignRight ? QStringLiteral("RIGHT") : QString(),
                                       false, column.gridLine);
        if (added && column.number)
            added->cTotalPict =
                column.totalPicture.isEmpty() ? column.picture : column.totalPicture;
    }
    std::shared_ptr<TXReport> report = RPTEND();
    // With no device or device context the runner gives false before any source is set or any row
    // is read.
    if (!report->device() || !report->device()->hDC())
        return false;
    report->setOwner(list.owner);
    // The report walks the list's rows, never "whatever table is current": its worksheet replay
    // and its preview read the same rows as its pages.
    ReportSource rows;
    rows.goTop = list.goTop;
    // Skipping n rows calls the list's skip up to n times, stops at the first call that does not
    // move one row, and returns the count moved.
    rows.skip = [skip = list.skip](int n) {
        int moved = 0;
        for (int i = 0; i < n && skip && skip() == 1; ++i)
            ++moved;
        return moved;
    };
    rows.eof = [more = list.more] { return !more || !more(); };
    // A list with no owner is always open; a list with an owner is open only while that QObject
    // lives.
    rows.isOpen = [owner = list.owner, hasOwner = !list.owner.isNull()] {
        return !hasOwner || !owner.isNull();
    };
    report->setSource(std::move(rows));
    const auto skip = list.skip;
    // bSkip also stores the rows moved in Cargo, which is set to 1 before activation.
    report->bSkip = [skip](TReport &r, int) {
        const int moved = skip ? skip() : 0;
        r.Cargo = xbase::Value(moved);
        return moved;
    };
    report->Cargo = xbase::Value(1);
    report->lJoin = list.join;
    report->lGrid = list.grid;
    report->lSeparator = list.separator;
    report->lPageTotal = list.pageTotal;
    if (list.cellView)
        report->CellView();
    const auto more = list.more;
    // The while block ends the walk as soon as more is empty or returns false.
    report->Activate({}, [more](TReport &) { return more && more(); });
    return true;
}

} // namespace framework
