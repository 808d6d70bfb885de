/*
 * Gives a Value its per-type defaults. emptyOf builds the empty value of a type, and each accessor
 * falls back to its type's empty value when the variant holds another alternative. isEmpty applies
 * the xBase EMPTY() rule for each type, and typeLetter maps the type to its xBase letter. All
 * three switches rely on type() being the variant's index, so the ValueType order must match the
 * order of the variant's alternatives.
 */
#include "platform/xbase/value.h"

namespace xbase {

Value Value::emptyOf(ValueType type)
{
    switch (type) {
    case ValueType::Text:
        return Value(QString());
    case ValueType::Number:
        return Value(0.0);
    case ValueType::Date:
        return Value(Date());
    case ValueType::Logical:
        return Value(false);
    case ValueType::Nil:
        break;
    }
    return Value();
}

QString Value::text() const
{
    const auto *text = std::get_if<QString>(&m_data);
    return text ? *text : QString();
}

double Value::number() const
{
    const auto *number = std::get_if<double>(&m_data);
    return number ? *number : 0.0;
}

Date Value::date() const
{
    const auto *date = std::get_if<Date>(&m_data);
    return date ? *date : Date();
}

bool Value::logical() const
{
    const auto *logical = std::get_if<bool>(&m_data);
    return logical ? *logical : false;
}

bool Value::isEmpty() const
{
    switch (type()) {
    case ValueType::Text:
        // Only trailing or leading whitespace is ignored, so "   " is empty but " a " is not.
        return text().trimmed().isEmpty();
    case ValueType::Number:
        return number() == 0.0;
    case ValueType::Date:
        return date().isEmpty();
    case ValueType::Logical:
        return !logical();
    case ValueType::Nil:
        break;
    }
    // Nil falls through to here and counts as empty.
    return true;
}

QString typeLetter(const Value &value)
{
    switch (value.type()) {
    case ValueType::Text:
        return QStringLiteral("C");
    case ValueType::Number:
        return QStringLiteral("N");
    case ValueType::Date:
        return QStringLiteral("D");
    case ValueType::Logical:
        return QStringLiteral("L");
    case ValueType::Nil:
        break;
    }
    return QStringLiteral("U");
}

} // namespace xbase
