#pragma once

#include "platform/xbase/value.h"

#include <QString>

#include <functional>
#include <optional>

namespace xbase {

// A field of the record an expression reads, as the table engine describes it.
struct ExpressionField
{
    int index = 0;    // passed back to ExpressionRecord::fieldValue
    char type = 'C';  // 'C', 'N', 'D', 'L' or 'M'
    int width = 0;    // the field's length; a date field counts as 8
    int decimals = 0; // numeric fields only
};

// Maps names to the fields of the table an expression runs on. Asked once per name when the
// expression is compiled, never while it is evaluated.
class ExpressionFields
{
public:
    virtual ~ExpressionFields() = default;
    // The field called name (given upper-cased), or nullopt when the table has none.
    virtual std::optional<ExpressionField> field(const QString &name) const = 0;
};

// The value of a program variable called name (given upper-cased), or nullopt when there is
// none. Asked once per name when the expression is compiled: the value is bound then, so a
// later change of the variable does not change the compiled expression.
using VariableLookup = std::function<std::optional<Value>(const QString &name)>;

// The current record, as an expression being evaluated sees it.
class ExpressionRecord
{
public:
    virtual ~ExpressionRecord() = default;
    // The value of the field with this index: text for C and M (a C field with exactly its
    // width, trailing blanks included), number for N, date for D, logical for L. Nil counts as
    // the field type's empty value (the end-of-file position).
    virtual Value fieldValue(int index) const = 0;
    // DELETED()
    virtual bool isDeleted() const = 0;
    // RECNO()
    virtual int recordNumber() const = 0;
};

} // namespace xbase
