#pragma once

#include "platform/xbase/date.h"

#include <QString>

#include <variant>

namespace xbase {

enum class ValueType { Nil, Text, Number, Date, Logical };

// One xBase value: what a field holds, a variable holds or an expression yields.
// Numbers are doubles; they are rounded with xbase::round where money is concerned.
class Value
{
public:
    Value() = default;
    Value(const QString &text) : m_data(text) {}
    Value(const char *text) : m_data(QString::fromUtf8(text)) {}
    Value(double number) : m_data(number) {}
    Value(int number) : m_data(double(number)) {}
    Value(long long number) : m_data(double(number)) {}
    Value(const Date &date) : m_data(date) {}
    Value(bool logical) : m_data(logical) {}

    // The empty value of a type: "", 0, the empty date, .F., nil.
    static Value emptyOf(ValueType type);

    ValueType type() const { return static_cast<ValueType>(m_data.index()); }
    bool isNil() const { return type() == ValueType::Nil; }
    bool isText() const { return type() == ValueType::Text; }
    bool isNumber() const { return type() == ValueType::Number; }
    bool isDate() const { return type() == ValueType::Date; }
    bool isLogical() const { return type() == ValueType::Logical; }

    // Each accessor gives the type's empty value when the value holds another type.
    QString text() const;
    double number() const;
    Date date() const;
    bool logical() const;

    // xBase EMPTY(): blank text, 0, empty date, .F., nil.
    bool isEmpty() const;

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, QString, double, Date, bool> m_data;
};

// The xBase type letter of a value: "C", "N", "D", "L", or "U" for nil.
QString typeLetter(const Value &value);

} // namespace xbase
