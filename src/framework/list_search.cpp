/*
 * Turns text typed into a search prompt into a seek on a list window's table. askSearchText asks
 * for the text, and seekTyped picks order 1 or 2 by whether the text reads as a number.
 * searchValue then shapes the text to the type of that order's key. BRW_SRC ties these together:
 * it moves the grid to the top before the seek and refreshes it after, and it returns true whether
 * the prompt was cancelled, the record had no table, or the search ran.
 */
#include "framework/list_framework.h"

#include "framework/window_record.h"
#include "framework/zefofw.h"
#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

namespace framework {

namespace {

constexpr int kSearchWidth = 30;

} // namespace

// The order's key, evaluated with no field values, decides the shape of the search value: its
// type, and for text also its width. An order outside 1..orderCount gets the text unchanged, not
// even upper-cased.
xbase::Value searchValue(const table::WorkArea &area, int order, const QString &typed)
{
    if (order < 1 || order > area.orderCount())
        return xbase::Value(typed);
    xbase::Value emptyKey;
    try {
        emptyKey = area.tagKey(order, {});
    } catch (...) {
        // A key the engine cannot evaluate on blank fields: the text as typed.
        return xbase::Value(xbase::upper(typed));
    }
    switch (emptyKey.type()) {
    case xbase::ValueType::Number:
        return xbase::Value(xbase::val(typed));
    case xbase::ValueType::Date:
        return xbase::Value(xbase::ctod(typed.trimmed()));
    case xbase::ValueType::Logical: {
        const QString first = typed.trimmed().left(1).toUpper();
        // Only a first non-blank letter of T, S or Y seeks true; anything else, blank included,
        // seeks false.
        return xbase::Value(first == "T" || first == "S" || first == "Y");
    }
    case xbase::ValueType::Text: {
        const QString text = xbase::upper(typed);
        const int keyWidth = int(emptyKey.text().size());
        // Text is cut to the key's width, so the 30-character padded entry still seeks on a key's
        // prefix: with a 10-character key only the first 10 characters are used. A zero width
        // leaves the text whole.
        return xbase::Value(keyWidth > 0 ? text.left(keyWidth) : text);
    }
    case xbase::ValueType::Nil:
        break;
    }
    return xbase::Value(xbase::upper(typed));
}

int seekTyped(table::WorkArea &area, const QString &typed)
{
    // Text reading as a nonzero number searches order 1 and anything else searches order 2, so
    // typing "0" seeks on order 2. Returns 0 when the order cannot be set, otherwise the order
    // used.
    const int order = xbase::val(typed) != 0 ? 1 : 2;
    if (!area.setOrder(order))
        return 0;
    area.seek(searchValue(area, order, typed));
    // A seek past every key leaves the table on its last row rather than at end of file.
    if (area.eof())
        area.goBottom();
    return order;
}

bool askSearchText(const WindowRecord &record, int key, QString &typed)
{
    // The entry starts as 30 blanks. A nonzero key that opened the prompt becomes its first
    // character, so typing on the list starts the entry.
    typed = QString(kSearchWidth, QLatin1Char(' '));
    if (key != 0)
        typed[0] = QChar(key);
    return MSGCERCA(QStringLiteral("Ricerca ") + record.names.singular,
                    record.names.singular + QStringLiteral(" da ricercare:"), typed,
                    record.names.prefix + QStringLiteral("GET"));
}

bool BRW_SRC(WindowRecord &record, int key)
{
    QString buffer;
    if (!askSearchText(record, key, buffer))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    // Going to the top first and refreshing after seekTyped makes the grid show the row the seek
    // reached.
    if (record.grid)
        record.grid->goTop();
    seekTyped(*area, buffer);
    if (record.grid)
        record.grid->refresh();
    return true;
}

} // namespace framework
