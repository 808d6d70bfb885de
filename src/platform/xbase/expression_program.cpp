/*
 * Evaluates a parsed ExpressionProgram, optionally against a record. evaluateNode starts at a node
 * index, recurses through its operands' indices and dispatches on the node's op. It relies on the
 * parser's type checks to read each operand as the right kind of value. Field reads go through
 * fieldValue, which turns an empty field into its type's empty value and pads character fields to
 * their declared width. wholeNumber and substrRange supply the clamped integer and substring
 * arithmetic.
 */
#include "platform/xbase/expression_program.h"

#include "platform/xbase/dates.h"
#include "platform/xbase/expression_error.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace xbase {

namespace {

ValueType valueTypeOfField(char fieldType)
{
    switch (fieldType) {
    case 'N':
        return ValueType::Number;
    case 'D':
        return ValueType::Date;
    case 'L':
        return ValueType::Logical;
    default:
        return ValueType::Text;
    }
}

// Numbers compare equal when they differ only by binary representation error: the program's
// values carry a few decimals, and 0.1 + 0.2 must equal 0.3.
int compareNumbers(double a, double b)
{
    // The tolerance is the larger of 1e-9 and 1e-13 of the bigger magnitude. 0.1 + 0.2 differs
    // from 0.3 by about 5.6e-17, so they match. At 1e6, differences up to 1e-7 count as equal.
    const double tolerance = std::max(1e-9, 1e-13 * std::max(std::fabs(a), std::fabs(b)));
    if (std::fabs(a - b) <= tolerance)
        return 0;
    return a < b ? -1 : 1;
}

// Negative, zero or positive; both values have the same type (the parser checked it).
int compareValues(const Value &a, const Value &b)
{
    switch (a.type()) {
    case ValueType::Text:
        return compare(a.text(), b.text());
    case ValueType::Number:
        return compareNumbers(a.number(), b.number());
    case ValueType::Date:
        // Dates are ordered by Julian day number.
        return a.date().julianDay() < b.date().julianDay()
                   ? -1
                   : (a.date().julianDay() > b.date().julianDay() ? 1 : 0);
    case ValueType::Logical:
        // false sorts before true.
        return int(a.logical()) - int(b.logical());
    case ValueType::Nil:
        break;
    }
    return 0;
}

// With "=", "ABC" = "AB" is true but "AB" = "ABC" is false, and any text equals "". NotEqual also
// uses this looser test, so "ABC" # "AB" is false.
bool valuesEqual(const Value &a, const Value &b, bool exact)
{
    if (a.isText()) {
        const QString left = a.text();
        const QString right = b.text();
        // "==" wants the same characters and length; "=" only the right text as a prefix.
        return exact ? left == right : QStringView(left).startsWith(right);
    }
    return compareValues(a, b) == 0;
}

// Days added to a date: the fraction of a day is dropped; beyond ten thousand years the count
// stops growing.
int wholeDays(double number)
{
    // Truncation drops the fraction toward zero, so 2.9 adds 2 days and -2.9 takes 2 away.
    return wholeNumber(number, -3660000, 3660000);
}

QString joinMovingBlanks(const QString &left, const QString &right)
{
    // Trailing blanks of the left text move to the end: "AB  " - "CD" gives "ABCD  ", keeping the
    // combined length.
    const QString kept = trimRight(left);
    QString result = kept;
    result.reserve(left.size() + right.size());
    result.append(right);
    result.append(QString(left.size() - kept.size(), QLatin1Char(' ')));
    return result;
}

QString substr(const QString &text, double start, bool hasLength, double length)
{
    const auto [from, count] = substrRange(text.size(), start, hasLength, length);
    return text.mid(from, count);
}

[[noreturn]] void wrongType(const ExpressionProgram &program, const ExpressionNode &node)
{
    throw ExpressionError(
        program.text, node.position,
        QStringLiteral("il campo %1 contiene un valore di tipo errato").arg(node.name));
}

Value fieldValue(const ExpressionProgram &program, const ExpressionNode &node,
                 const ExpressionRecord *record)
{
    assert(record);
    // An empty field gives blanks of the field width for character fields, or the type's empty
    // value otherwise. A value of the wrong type is an error naming the field.
    Value value = record->fieldValue(node.field);
    if (value.isNil())
        return node.fieldType == 'C' ? Value(QString(node.width, QLatin1Char(' ')))
                                     : Value::emptyOf(node.type);
    if (value.type() != valueTypeOfField(node.fieldType))
        wrongType(program, node);
    if (node.fieldType == 'C' && value.text().size() != node.width)
        return Value(padRight(value.text(), node.width));
    return value;
}

} // namespace

int wholeNumber(double value, int low, int high)
{
    // NaN gives 0; infinities clamp to the bounds.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(low), double(high)));
}

std::pair<qsizetype, qsizetype> substrRange(qsizetype size, double start, bool hasLength,
                                            double length)
{
    // A start of 0 counts as 1; a negative start counts from the end.
    qsizetype from = 0;
    // The lower bound is INT_MIN + 1 so that size + first cannot go below -INT_MAX. With size 5,
    // start 2 gives from 1, and start -2 gives from 3, which is the last two characters. Start 9
    // gives from 5 with nothing left.
    const qsizetype first = wholeNumber(start, INT_MIN + 1, INT_MAX);
    if (first > 0)
        from = std::min(first - 1, size);
    else if (first < 0)
        from = std::max<qsizetype>(0, size + first);
    qsizetype count = size - from;
    if (hasLength)
        count = std::min<qsizetype>(wholeNumber(length, 0, INT_MAX), count);
    return {from, count};
}

Value evaluateNode(const ExpressionProgram &program, int index, const ExpressionRecord *record)
{
    const ExpressionNode &node = program.nodes[std::size_t(index)];
    // arg evaluates one operand when it is called, so each case evaluates only the operands it
    // reads.
    const auto arg = [&](int i) {
        return evaluateNode(program, node.args[std::size_t(i)], record);
    };

    switch (node.op) {
    case ExpressionOp::Constant:
        return node.constant;
    case ExpressionOp::Field:
        return fieldValue(program, node, record);
    case ExpressionOp::Negate:
        return Value(-arg(0).number());
    case ExpressionOp::Add: {
        const Value a = arg(0);
        const Value b = arg(1);
        // The parser lets only certain type pairs through, so checking the left value's type, then
        // the right's, picks the case.
        if (a.isText())
            return Value(a.text() + b.text());
        if (a.isDate())
            return Value(a.date().addDays(wholeDays(b.number())));
        if (b.isDate())
            return Value(b.date().addDays(wholeDays(a.number())));
        return Value(a.number() + b.number());
    }
    case ExpressionOp::Subtract: {
        const Value a = arg(0);
        const Value b = arg(1);
        if (a.isText())
            return Value(joinMovingBlanks(a.text(), b.text()));
        if (a.isDate() && b.isDate())
            return Value(double(a.date().daysSince(b.date())));
        if (a.isDate())
            return Value(a.date().addDays(-wholeDays(b.number())));
        return Value(a.number() - b.number());
    }
    case ExpressionOp::Multiply:
        return Value(arg(0).number() * arg(1).number());
    case ExpressionOp::Divide:
        return Value(divide(arg(0).number(), arg(1).number()));
    case ExpressionOp::ExactEqual:
        return Value(valuesEqual(arg(0), arg(1), true));
    case ExpressionOp::Equal:
        return Value(valuesEqual(arg(0), arg(1), false));
    case ExpressionOp::NotEqual:
        return Value(!valuesEqual(arg(0), arg(1), false));
    case ExpressionOp::Less:
        return Value(compareValues(arg(0), arg(1)) < 0);
    case ExpressionOp::LessEqual:
        return Value(compareValues(arg(0), arg(1)) <= 0);
    case ExpressionOp::Greater:
        return Value(compareValues(arg(0), arg(1)) > 0);
    case ExpressionOp::GreaterEqual:
        return Value(compareValues(arg(0), arg(1)) >= 0);
    case ExpressionOp::Not:
        return Value(!arg(0).logical());
    case ExpressionOp::And:
        // Built-in && and || skip the right operand when the left one decides, so its subtree is
        // not evaluated.
        return Value(arg(0).logical() && arg(1).logical());
    case ExpressionOp::Or:
        return Value(arg(0).logical() || arg(1).logical());
    case ExpressionOp::Dtos:
        return Value(dtos(arg(0).date()));
    case ExpressionOp::Str: {
        const Value number = arg(0);
        if (node.argCount == 1) {
            const ExpressionNode &operand = program.nodes[std::size_t(node.args[0])];
            // One-argument STR takes width and decimals from the operand's parsed shape, so an N
            // field of width 8 with 2 decimals prints 8 wide with 2 decimals. A width of 0 or -1
            // gives an empty text.
            return Value(operand.width > 0 ? str(number.number(), operand.width,
                                                 std::min(operand.decimals, kMaxStrDecimals))
                                           : QString());
        }
        const int width = wholeNumber(arg(1).number(), 0, kMaxStrWidth);
        const int decimals =
            node.argCount == 3 ? wholeNumber(arg(2).number(), 0, kMaxStrDecimals) : 0;
        return Value(width > 0 ? str(number.number(), width, decimals) : QString());
    }
    case ExpressionOp::Val:
        return Value(val(arg(0).text()));
    case ExpressionOp::Ctod:
        return Value(ctod(arg(0).text()));
    case ExpressionOp::Dtoc:
        return Value(dtoc(arg(0).date()));
    case ExpressionOp::Today:
        return Value(Date::today());
    case ExpressionOp::Year:
        return Value(arg(0).date().year());
    case ExpressionOp::Month:
        return Value(arg(0).date().month());
    case ExpressionOp::Day:
        return Value(arg(0).date().day());
    case ExpressionOp::Empty:
        return Value(arg(0).isEmpty());
    case ExpressionOp::Upper:
        return Value(upper(arg(0).text()));
    case ExpressionOp::Left:
        // LEFT is SUBSTR from the first character with the given length.
        return Value(substr(arg(0).text(), 1, true, arg(1).number()));
    case ExpressionOp::Substr:
        return Value(substr(arg(0).text(), arg(1).number(), node.argCount == 3,
                            node.argCount == 3 ? arg(2).number() : 0));
    case ExpressionOp::Trim:
        return Value(trimRight(arg(0).text()));
    case ExpressionOp::Ltrim:
        return Value(trimLeft(arg(0).text()));
    case ExpressionOp::Alltrim:
        return Value(trimLeft(trimRight(arg(0).text())));
    case ExpressionOp::Iif:
        // Only the chosen IIF branch is evaluated.
        return arg(0).logical() ? arg(1) : arg(2);
    case ExpressionOp::Deleted:
        assert(record);
        return Value(record->isDeleted());
    case ExpressionOp::Recno:
        assert(record);
        return Value(record->recordNumber());
    }
    return Value();
}

} // namespace xbase
