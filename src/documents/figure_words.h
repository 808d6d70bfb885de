#pragma once

#include <QString>

namespace table {
class WorkArea;
}
namespace xbase {
class Value;
}

namespace documents {

// What a user calls a figure that a document stores ("Il totale imponibile"), for every kind
// of document; the field's name when it is not one the user knows.
QString figureWords(const QString &field);

// Why a save is refused when value does not fit field of area, in the user's words: the figure,
// its value and the bound its field sets ("Il totale imponibile (1.234.567.890.000,00) supera il
// massimo ammesso di 99.999.999.999,99."). A line's figure (lineNumber from 1) names its row.
QString misfitText(const table::WorkArea &area, const QString &field, const xbase::Value &value,
                   int lineNumber = 0);

} // namespace documents
