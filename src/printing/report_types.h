#pragma once

#include "platform/xbase/value.h"

#include <QList>
#include <QString>

#include <functional>

namespace printing {

class TReport;

// A text line of a block or a column title, evaluated when it is printed.
using TextBlock = std::function<QString(const TReport &)>;
// A column's data line for the current record.
using DataBlock = std::function<xbase::Value(const TReport &)>;
// A number callback (font numbers).
using NumberBlock = std::function<int()>;
using Hook = std::function<void(TReport &)>;
using Condition = std::function<bool(TReport &)>;
// Moves by n records and gives how many were moved.
using SkipBlock = std::function<int(TReport &, int)>;

// A fixed text as a line callback.
inline TextBlock fixedText(const QString &text)
{
    return [text](const TReport &) { return text; };
}

inline QList<TextBlock> fixedLines(const QStringList &texts)
{
    QList<TextBlock> lines;
    for (const QString &text : texts)
        lines << fixedText(text);
    return lines;
}

// Alignment words: "LEFT" 1, "RIGHT" 2, "CENTER"/"CENTERED" 3; other words give fallback.
inline int alignmentCode(const QString &word, int fallback)
{
    const QString w = word.trimmed().toUpper();
    if (w == QStringLiteral("LEFT"))
        return 1;
    if (w == QStringLiteral("RIGHT"))
        return 2;
    if (w == QStringLiteral("CENTER") || w == QStringLiteral("CENTERED"))
        return 3;
    return fallback;
}

} // namespace printing
