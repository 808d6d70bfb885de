/*
 * Builds ListReport descriptions of a window's list and hands them to the current list report
 * runner. listReportFor and captionReportFor fill in the titles, the date header, the name and the
 * owner from the window. gridCell, gridFigure and fieldFigure make column callbacks that read a
 * grid or a work area at print time and give empty text or 0 once it is gone. printGridColumns
 * turns grid column numbers into report columns. printGridRows wires goTop, skip and more to the
 * grid's record source, runs the print, then puts the grid back on its record.
 */
#include "framework/list_framework.h"

#include "framework/config_file.h"
#include "framework/list_report.h"
#include "framework/window_record.h"
#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace framework {

bool isNumberLiteral(const QString &text)
{
    // Accepts an optional sign followed by digits with an optional fraction, or a fraction with a
    // leading point. After trimming, "-12.5", "3." and ".5" match, while "1,5" and "1e3" do not.
    static const QRegularExpression literal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return literal.match(text.trimmed()).hasMatch();
}

ListReport listReportFor(const WindowRecord &record, bool preview)
{
    const QString caption = record.window ? record.window->windowTitle() : QString();
    ListReport report;
    const QString config = framework::ConfigFile::existingPath(QDir::currentPath());
    // With a config file, the first title joins C_RAG1 and C_RAG2 and the caption goes second.
    // Without one, the caption is first and the second line is blank.
    if (!config.isEmpty()) {
        const framework::ConfigReader settings(QDir::currentPath());
        report.titles << (settings.text(QStringLiteral("C_RAG1")).trimmed() + QLatin1Char(' ') +
                          settings.text(QStringLiteral("C_RAG2")).trimmed())
                      << caption;
    } else {
        report.titles << caption << QString();
    }
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = caption;
    report.preview = preview;
    report.owner = record.window.data();
    return report;
}

ListReport captionReportFor(const WindowRecord &record, bool preview)
{
    const QString caption = record.window ? record.window->windowTitle() : QString();
    ListReport report;
    report.titles << caption;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = caption;
    report.preview = preview;
    report.owner = record.window.data();
    return report;
}

std::function<QString()> gridCell(const WindowRecord &record, int column)
{
    // The grid is held by QPointer, so a callback run after the grid is destroyed returns empty
    // text instead of touching it.
    return [grid = QPointer<gui::Grid>(record.grid), column] {
        return grid ? grid->sourceCellText(column) : QString();
    };
}

std::function<double()> gridFigure(const WindowRecord &record, int column)
{
    return [grid = QPointer<gui::Grid>(record.grid), column] {
        return grid ? xbase::eur(grid->sourceCellText(column)) : 0.0;
    };
}

std::function<double()> fieldFigure(const WindowRecord &record, const QString &field)
{
    return [alias = record.alias, field] {
        const table::WorkArea *area = aliasArea(alias);
        // The area is looked up by alias on every call, so a closed alias or end of file gives 0.
        return area && !area->eof() ? area->value(field).number() : 0.0;
    };
}

bool printGridRows(WindowRecord &record, ListReport &report)
{
    QPointer<gui::Grid> grid = record.grid;
    const ListReportRunner runner = listReportRunner();
    if (!grid || !runner)
        return false;
    table::WorkArea *area = record.area();
    const QString alias = record.alias;
    // The rows are read straight from the window's cursor, in its order and with its filter,
    // each once: the grid stays where it is and is brought back to its record afterwards.
    gui::RecordSource &rows = grid->source();
    const gui::RecordSource::RecordNumber remembered = rows.recordNumber();
    // alive also checks that the alias still names the same work area, so a table closed and
    // reopened under that alias stops the walk.
    auto alive = [grid, area, alias] { return grid && area && aliasArea(alias) == area; };
    // moved is shared by the three callbacks. goTop sets it to 1 for a non-empty source, skip sets
    // it to the rows moved, and more reports whether it is still 1. At the last row, skip(1) gives
    // 0 and more turns false.
    auto moved = std::make_shared<int>(0);
    report.goTop = [alive, &rows, moved] {
        if (!alive())
            return;
        rows.goTop();
        *moved = rows.isEmpty() ? 0 : 1;
    };
    // The source is placed on the first row before the runner reads anything.
    report.goTop();
    report.skip = [alive, &rows, moved] {
        *moved = alive() ? int(rows.skip(1)) : 0;
        return *moved;
    };
    report.more = [alive, moved] { return alive() && *moved == 1; };
    const bool started = runner(report);

    // The window may have closed while a preview was up: touch it only when it is still there.
    if (alive()) {
        // A remembered record number of 0 leaves the source wherever the print left it.
        if (remembered)
            rows.goTo(remembered);
        grid->refresh();
    }
    return started;
}

namespace {

// The columns of the grid (1-based numbers) added to report, then the rows printed.
bool printGridColumns(WindowRecord &record, ListReport &report, const std::vector<int> &columns)
{
    QPointer<gui::Grid> grid = record.grid;
    if (!grid)
        return false;
    // The alignment is read from the row the grid is on before the print.
    std::vector<QString> currentCells;
    for (int c = 0; c < grid->columnCount(); ++c)
        currentCells.push_back(grid->cellText(c));
    // letterWidth is floored at 1 so the pixel-to-character division cannot divide by zero. For
    // example, 120 pixels at 8 per letter gives a width of 15 characters.
    const int letter = std::max(1, grid->letterWidth());

    for (int number : columns) {
        const int c = number - 1;
        ListReportColumn column;
        // A column number outside the grid prints as a column with a blank title, zero width and
        // empty cells.
        const bool exists = c >= 0 && c < grid->columnCount();
        column.title = exists ? grid->header(c) : QStringLiteral("  ");
        column.width = exists ? grid->columnWidth(c) / letter : 0;
        // A column is right-aligned when the current row's cell reads as a plain number literal.
        column.alignRight = exists && isNumberLiteral(currentCells[std::size_t(c)]);
        column.data = [grid, c, exists] {
            return grid && exists ? grid->sourceCellText(c) : QString();
        };
        report.columns.push_back(std::move(column));
    }
    return printGridRows(record, report);
}

} // namespace

bool BRW_REPORT(WindowRecord &record, bool preview, const std::vector<int> &columns)
{
    ListReport report = listReportFor(record, preview);
    return printGridColumns(record, report, columns);
}

bool gridListPrint(WindowRecord &record, bool preview)
{
    ListReport report = listReportFor(record, preview);
    // Titled with the caption alone, company name or not.
    report.titles = QStringList{report.name, QString()};
    std::vector<int> columns;
    // With no grid the column list stays empty, and printGridColumns then returns false.
    for (int c = 1; record.grid && c <= record.grid->columnCount(); ++c)
        columns.push_back(c);
    return printGridColumns(record, report, columns);
}

} // namespace framework
