#pragma once

#include "platform/xbase/expression_context.h"
#include "platform/xbase/expression_error.h"
#include "platform/xbase/value.h"

#include <QString>

#include <memory>
#include <optional>

namespace xbase {

struct ExpressionProgram;

// An expression of index keys, FOR conditions and filters, compiled once and evaluated per
// record.
//
// Language: field and variable names (case-insensitive; a field of the table first, then a
// variable, whose value is bound at compile time), numbers, "text" or 'text', .T. and .F.,
// parentheses, function calls, and by falling precedence:
//   unary -  |  * /  |  + -  |  == = != <> # < <= > >=  |  ! .NOT.  |  .AND.  |  .OR.
// "+" joins texts; "-" between texts joins them with the left text's trailing blanks moved to
// the end (the result is as long as both). date + number, date - number and date - date count
// days. Division by zero gives 0. "<", "<=", ">", ">=" order texts by the program's collation;
// "==" on texts is exact (same characters, same length); "=" on texts is true when the right
// text is, character for character, a prefix of the left one (xBase with EXACT OFF: "ABC" =
// "AB" and "ABC" = "" are true), and "!=", "<>", "#" are its negation. On numbers, dates and
// logicals "=" and "==" are the same. Numbers compare after removing binary representation
// error (0.1 + 0.2 == 0.3). The empty date is earlier than every date. .AND. and .OR. stop as
// soon as the result is known.
// Functions: DTOS STR VAL CTOD DTOC DATE YEAR MONTH DAY EMPTY UPPER LEFT SUBSTR TRIM RTRIM
// LTRIM ALLTRIM IIF DELETED RECNO. STR(n) takes n's own width() and decimals(), STR(n, w) no
// decimals; SUBSTR's start 0 counts as 1 and a negative start counts from the end; a date plus
// a number drops the fraction of a day.
//
// Every operand's type is known at compile time, so a type mismatch is a compile error; the
// copies of an Expression share one immutable compiled form.
class Expression
{
public:
    Expression() = default; // the null expression: compile() one before evaluating

    // Throws ExpressionError naming the text and the position of the first fault (bad syntax,
    // unknown name or function, wrong argument count or type, nesting deeper than 200). fields and
    // variables may be null/empty: every name is then unknown. fields is not kept after compile
    // returns.
    static Expression compile(const QString &text, const ExpressionFields *fields = nullptr,
                              const VariableLookup &variables = {});

    bool isNull() const { return !m_program; }
    const QString &text() const;

    // The result type: Text, Number, Date or Logical.
    ValueType type() const;
    // Text: the length of every result, or -1 when it varies from record to record (TRIM of a
    // field, IIF with branches of different lengths, a memo). Number: the width STR gives it
    // without a width (a field's own width; 10 integer places for a computed number).
    // Date: 8. Logical: 1.
    int width() const;
    // Number: the decimals STR gives it without a width (a field's own decimals). Else 0.
    int decimals() const;
    // True when the value depends on the record (a field, DELETED(), RECNO()).
    bool usesRecord() const;

    // Throws ExpressionError when the record hands over a field value of the wrong type.
    Value evaluate(const ExpressionRecord &record) const;
    // Requires: !usesRecord().
    Value evaluate() const;

private:
    explicit Expression(std::shared_ptr<const ExpressionProgram> program);
    std::shared_ptr<const ExpressionProgram> m_program;
};

// The type the text would yield (like xBase TYPE()), or nullopt when it is not a valid
// expression. Never throws and never shows anything: "  1.234 " is a number, "1.234,56", "12%"
// and "" are not expressions.
std::optional<ValueType> expressionType(const QString &text,
                                        const ExpressionFields *fields = nullptr,
                                        const VariableLookup &variables = {});

} // namespace xbase
