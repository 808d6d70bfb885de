/*
 * Turns a ListReport into a report-builder report: one title block per title, the header, a
 * page-number footer and one column per report column. The built report is then given a row source
 * made from the report's skip and more callbacks and activated.
 */
#include "masterdata/list_print.h"

#include "printing/rptbuild.h"
#include "shell/list_report.h"

namespace masterdata {

bool printListReport(shell::ListReport &report)
{
    using printing::fixedText;
    QList<printing::TextBlock> titles;
    for (const QString &title : report.titles)
        titles << fixedText(title);
    const printing::TextBlock footer = [](const printing::TReport &r) {
        // The page number is right-justified in three characters, so page 7 prints as "Pag.   7".
        return QStringLiteral("Pag. ") + QString::number(r.nPage).rightJustified(3);
    };
    printing::RPTBEGIN(titles, {fixedText(report.header)}, {footer}, {}, {}, false, {}, {},
                       !report.preview, report.preview, {}, {}, report.name, {},
                       QStringLiteral("LEFT"), QStringLiteral("RIGHT"));
    for (const shell::ListReportColumn &column : report.columns) {
        const auto data = column.data;
        printing::RPTADDCOLUMN(
            {fixedText(column.title)}, 0,
            {[data](const printing::TReport &) { return xbase::Value(data ? data() : QString()); }},
            column.width, {}, {}, false, {},
            column.alignRight ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"), false, true);
    }
    std::shared_ptr<printing::TXReport> built = printing::RPTEND();
    // No report object, or one not created: false, and nothing is activated.
    if (!built || !built->lCreated)
        return false;
    built->lJoin = true;
    built->lSeparator = true;
    auto more = report.more;
    auto skip = report.skip;
    // Moving n rows calls skip up to n times and adds up the rows each call says it moved; with no
    // skip callback nothing moves and 0 is returned.
    built->setSource({[skip](int n) {
                          int moved = 0;
                          for (int i = 0; i < n && skip; ++i)
                              moved += skip();
                          return moved;
                      },
                      [more] { return !more || !more(); },
                      {}});
    built->Activate();
    return true;
}

} // namespace masterdata
