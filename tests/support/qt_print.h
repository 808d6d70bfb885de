/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so the one for Value sits
 * in namespace xbase beside its type, and the QString one at global scope.
 */
#pragma once

// Readable GoogleTest messages for Qt strings and xbase values.

#include "platform/xbase/dates.h"
#include "platform/xbase/value.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace xbase {

inline void PrintTo(const Value &value, std::ostream *os)
{
    switch (value.type()) {
    case ValueType::Text:
        ::PrintTo(value.text(), os);
        break;
    case ValueType::Number:
        *os << QString::number(value.number(), 'g', 15).toStdString();
        break;
    case ValueType::Date:
        *os << dtoc(value.date()).toStdString();
        break;
    case ValueType::Logical:
        *os << (value.logical() ? ".T." : ".F.");
        break;
    case ValueType::Nil:
        *os << "NIL";
        break;
    }
}

} // namespace xbase
