#pragma once

#include "framework/list_report.h"

#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// What a list report printed: its titles, column headers, rows (numbers with two decimals, a
// column's further lines after "|") and the sums of its totalled columns.
struct PrintedSummary
{
    QStringList titles;
    QStringList columns;
    std::vector<QStringList> rows;
    std::map<QString, double> totals;
};

// Runs print with a list-report runner that walks the report and records it; the runner is
// reset afterwards.
inline PrintedSummary captureSummary(const std::function<void()> &print)
{
    PrintedSummary printed;
    framework::setListReportRunner([&printed](framework::ListReport &report) {
        printed.titles = report.titles;
        for (const auto &column : report.columns)
            printed.columns << column.title;
        for (report.goTop(); report.more(); report.skip()) {
            QStringList row;
            for (const auto &column : report.columns) {
                if (column.number) {
                    row << QString::number(column.number(), 'f', 2);
                    if (column.total)
                        printed.totals[column.title] += column.number();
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
