/*
 * Turns a report value into the text of its cell: a display picture, when given, formats any
 * value; otherwise the value's type picks the rule, and a nil value gives an empty string.
 */
#include "printing/rptformat.h"

#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"

namespace printing {

QString rptTransform(const xbase::Value &value, const QString &picture)
{
    // A non-empty picture decides the text for every type, so the per-type rules below apply only
    // when the picture is empty.
    if (!picture.isEmpty())
        return xbase::Picture(picture).format(value);
    switch (value.type()) {
    case xbase::ValueType::Number:
        return xbase::numberToText(value.number());
    case xbase::ValueType::Text:
        return value.text();
    case xbase::ValueType::Date:
        return xbase::dtoc(value.date());
    case xbase::ValueType::Logical:
        return value.logical() ? QStringLiteral("T") : QStringLiteral("F");
    case xbase::ValueType::Nil:
        break;
    }
    return QString();
}

} // namespace printing
