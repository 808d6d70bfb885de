#pragma once

#include "framework/list_report.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// What a list report printed: its titles, column headers and widths, rows (figures with the
// given decimals, a column's further lines after "|") and the sums of its totalled columns.
struct PrintedListReport
{
    QStringList titles;
    QStringList columns;
    std::vector<int> widths;
    std::vector<QStringList> rows;
    std::map<QString, double> totals;
};

// Runs print with a list-report runner that walks the report and records it, figures written
// with decimals places; the runner is reset afterwards.
inline PrintedListReport captureListReport(const std::function<void()> &print, int decimals = 2)
{
    PrintedListReport printed;
    framework::setListReportRunner([&printed, decimals](framework::ListReport &report) {
        printed.titles = report.titles;
        for (const auto &column : report.columns) {
            printed.columns << column.title;
            printed.widths.push_back(column.width);
        }
        for (report.goTop(); report.more(); report.skip()) {
            QStringList row;
            for (const auto &column : report.columns) {
                if (column.number) {
                    const double figure = column.number();
                    row << QString::number(figure, 'f', decimals);
                    if (column.total)
                        printed.totals[column.title] += figure;
                } else {
                    QString text = column.data();
                    for (const auto &more : column.moreLines)
                        text += QLatin1Char('|') + more();
                    row << text;
                }
            }
            printed.rows.push_back(row);
        }
        return true;
    });
    print();
    framework::setListReportRunner({});
    return printed;
}
