/*
 * Runs a python3 script with xlrd over a written worksheet and returns its cells, fonts, format
 * strings and BIFF version as JSON, so tests can check files with an independent reader. cellValue
 * digs one cell's value out of that result.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// Reads a worksheet with python3-xlrd (Debian's, under /usr/bin/python3): the sheet's cells as
// rows of {"t": type, "v": value}, plus the fonts and format strings xlrd found.
inline QJsonObject readWithXlrd(const QString &file)
{
    static const char *script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
rows = []
for r in range(sheet.nrows):
    rows.append([{"t": c.ctype, "v": c.value, "xf": c.xf_index} for c in sheet.row(r)])
fonts = [f.name for f in book.font_list]
formats = [book.format_map[k].format_str for k in sorted(book.format_map)]
print(json.dumps({"rows": rows, "fonts": fonts, "formats": formats, "biff": book.biff_version}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // Waits up to 20 seconds. On failure, timeout or unparsable output the object is empty, and
    // the script's stderr is returned under "error" instead.
    python.waitForFinished(20000);
    QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (result.isEmpty())
        result[QStringLiteral("error")] = QString::fromUtf8(python.readAllStandardError());
    return result;
}

inline QJsonValue cellValue(const QJsonObject &book, int row, int col)
{
    // An out-of-range row or column yields an undefined value, which reads as 0 or an empty
    // string.
    return book[QStringLiteral("rows")]
        .toArray()
        .at(row)
        .toArray()
        .at(col)
        .toObject()[QStringLiteral("v")];
}
