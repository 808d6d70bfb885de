/*
 * Report building runs as nested begin/add/end sequences on a static stack. RPTBEGIN pushes a new
 * report, RPTADDCOLUMN gives the innermost open report a pending column, and RPTEND pops that
 * entry and hands its columns to the report's AddColumn in the order they were added. Each
 * RPTADDCOLUMN and RPTEND needs an unmatched RPTBEGIN, checked only by assertions.
 */
#include "printing/rptbuild.h"

#include <vector>

namespace printing {

namespace {

// A report under construction, with the columns waiting to be handed to it.
struct Build
{
    std::shared_ptr<TXReport> report;
    std::vector<std::unique_ptr<TRColumn>> columns;
};

std::vector<Build> &builds()
{
    // The back entry is the innermost open report.
    static std::vector<Build> stack;
    return stack;
}

} // namespace

TXReport *RPTBEGIN(const QList<TextBlock> &title, const QList<TextBlock> &header,
                   const QList<TextBlock> &footer, const QList<QFont> &fonts,
                   const QList<QPen> &pens, bool summary, const QString &rptFile,
                   const QString &resName, bool print, bool preview, const QString &file,
                   std::unique_ptr<TPrinter> device, const QString &name, const QString &titleAlign,
                   const QString &headerAlign, const QString &footerAlign)
{
    Build build;
    build.report = std::make_shared<TXReport>(title, header, footer, fonts, pens, summary, rptFile,
                                              resName, print, preview, file, std::move(device),
                                              name, titleAlign, headerAlign, footerAlign);
    builds().push_back(std::move(build));
    // The pointer stays valid when the stack grows, because the report lives in its own shared
    // allocation.
    return builds().back().report.get();
}

TRColumn *RPTADDCOLUMN(const QList<TextBlock> &title, double col, const QList<DataBlock> &data,
                       int size, const QStringList &pictures, const NumberBlock &dataFont,
                       bool total, const Condition &totalExpr, const QString &align, bool shadow,
                       bool grid, int pen)
{
    Q_ASSERT(!builds().empty());
    Build &build = builds().back();
    build.columns.push_back(std::make_unique<TRColumn>(title, col, data, size, pictures, dataFont,
                                                       total, totalExpr, align, shadow, grid, pen,
                                                       build.report.get()));
    return build.columns.back().get();
}

std::shared_ptr<TXReport> RPTEND()
{
    Q_ASSERT(!builds().empty());
    // The entry is moved out before pop_back so that its columns outlive the pop.
    Build build = std::move(builds().back());
    builds().pop_back();
    for (auto &column : build.columns)
        build.report->AddColumn(std::move(column));
    return build.report;
}

} // namespace printing
