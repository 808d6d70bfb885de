/*
 * Holds the table in which the parser looks up function names, and the rule that gives each
 * function node its result type, width and decimals. A function's argument nodes sit in the same
 * nodes vector and are reached through the indices in the node's args. A text width is -1 wherever
 * the result length can change from record to record. STR, LEFT and SUBSTR get a fixed width only
 * when every argument that sets their length is a constant node. In argTypes, ValueType Nil stands
 * for any type.
 */
#include "platform/xbase/expression_functions.h"

#include <algorithm>
#include <optional>

namespace xbase {

namespace {

// Short aliases keep each table row on one line; Any reuses Nil as the "any type" marker.
constexpr ValueType C = ValueType::Text;
constexpr ValueType N = ValueType::Number;
constexpr ValueType D = ValueType::Date;
constexpr ValueType L = ValueType::Logical;
constexpr ValueType Any = ValueType::Nil;

// Each row gives the name, the op, the minimum and maximum argument counts, and up to three
// argument types. TRIM and RTRIM share one op, so they compile to the same node.
constexpr ExpressionFunction kFunctions[] = {
    {"DTOS", ExpressionOp::Dtos, 1, 1, {D}},
    {"STR", ExpressionOp::Str, 1, 3, {N, N, N}},
    {"VAL", ExpressionOp::Val, 1, 1, {C}},
    {"CTOD", ExpressionOp::Ctod, 1, 1, {C}},
    {"DTOC", ExpressionOp::Dtoc, 1, 1, {D}},
    {"DATE", ExpressionOp::Today, 0, 0, {}},
    {"YEAR", ExpressionOp::Year, 1, 1, {D}},
    {"MONTH", ExpressionOp::Month, 1, 1, {D}},
    {"DAY", ExpressionOp::Day, 1, 1, {D}},
    {"EMPTY", ExpressionOp::Empty, 1, 1, {Any}},
    {"UPPER", ExpressionOp::Upper, 1, 1, {C}},
    {"LEFT", ExpressionOp::Left, 2, 2, {C, N}},
    {"SUBSTR", ExpressionOp::Substr, 2, 3, {C, N, N}},
    {"TRIM", ExpressionOp::Trim, 1, 1, {C}},
    {"RTRIM", ExpressionOp::Trim, 1, 1, {C}},
    {"LTRIM", ExpressionOp::Ltrim, 1, 1, {C}},
    {"ALLTRIM", ExpressionOp::Alltrim, 1, 1, {C}},
    {"IIF", ExpressionOp::Iif, 3, 3, {L, Any, Any}},
    {"DELETED", ExpressionOp::Deleted, 0, 0, {}},
    {"RECNO", ExpressionOp::Recno, 0, 0, {}},
};

} // namespace

const ExpressionFunction *findExpressionFunction(const QString &name)
{
    for (const ExpressionFunction &function : kFunctions) {
        // The comparison is case-sensitive, so a name must arrive upper-cased to match.
        if (name == QLatin1String(function.name))
            return &function;
    }
    return nullptr;
}

void shapeFunctionResult(ExpressionNode &result, const std::vector<ExpressionNode> &nodes)
{
    const auto arg = [&](int i) -> const ExpressionNode & {
        return nodes[std::size_t(result.args[std::size_t(i)])];
    };
    // A length that the compiled form knows, or nullopt when it varies per record.
    const auto constantNumber = [&](int i) -> std::optional<double> {
        // An argument that was not given yields nullopt, as for the third argument of a
        // two-argument SUBSTR.
        if (i >= result.argCount)
            return std::nullopt;
        // Only a Constant node counts; an argument that is any other node yields nullopt, as a
        // field does.
        return arg(i).op == ExpressionOp::Constant ? std::optional(arg(i).constant.number())
                                                   : std::nullopt;
    };

    switch (result.op) {
    case ExpressionOp::Dtos:
        result.type = ValueType::Text;
        result.width = 8;
        break;
    case ExpressionOp::Dtoc:
        result.type = ValueType::Text;
        result.width = 10;
        break;
    case ExpressionOp::Str:
        result.type = ValueType::Text;
        // STR(n) takes n's own width. STR(n, 6) takes 6 passed through wholeNumber with the bounds
        // 0 and kMaxStrWidth. STR(n, w) with a non-constant w gets -1.
        if (result.argCount == 1) {
            result.width = arg(0).width;
        } else if (const auto width = constantNumber(1)) {
            result.width = wholeNumber(*width, 0, kMaxStrWidth);
        } else {
            result.width = -1;
        }
        break;
    case ExpressionOp::Upper:
        result.type = ValueType::Text;
        result.width = arg(0).width;
        break;
    case ExpressionOp::Left:
    case ExpressionOp::Substr: {
        result.type = ValueType::Text;
        result.width = -1;
        const bool isLeft = result.op == ExpressionOp::Left;
        // LEFT always starts at 1 and reads its length from argument 1; SUBSTR reads its start
        // from argument 1 and its length from argument 2.
        const auto start = isLeft ? std::optional(1.0) : constantNumber(1);
        const auto length = constantNumber(isLeft ? 1 : 2);
        // A two-argument SUBSTR has no length and runs to the end of its text.
        const bool hasLength = isLeft || result.argCount == 3;
        // The width is fixed only when the source text has a fixed width, the start is constant,
        // and the length is constant or absent. LEFT(x, 5) on a fixed-width x is sized by
        // substrRange from start 1 and length 5; otherwise the width stays -1.
        if (arg(0).width >= 0 && start && (length || !hasLength))
            result.width =
                int(substrRange(arg(0).width, *start, hasLength, length.value_or(0)).second);
        break;
    }
    case ExpressionOp::Trim:
    case ExpressionOp::Ltrim:
    case ExpressionOp::Alltrim:
        result.type = ValueType::Text;
        result.width = -1;
        break;
    case ExpressionOp::Val:
    case ExpressionOp::Year:
    case ExpressionOp::Month:
    case ExpressionOp::Day:
    case ExpressionOp::Recno:
        result.type = ValueType::Number;
        result.width = computedNumberWidth(0);
        break;
    case ExpressionOp::Ctod:
    case ExpressionOp::Today:
        result.type = ValueType::Date;
        result.width = 8;
        break;
    case ExpressionOp::Empty:
    case ExpressionOp::Deleted:
        result.type = ValueType::Logical;
        result.width = 1;
        break;
    case ExpressionOp::Iif: {
        const ExpressionNode &yes = arg(1);
        const ExpressionNode &no = arg(2);
        result.type = yes.type;
        if (yes.type == ValueType::Text) {
            // Branches of equal length keep that length; "A" against "BC" gives -1.
            result.width = yes.width == no.width ? yes.width : -1;
        } else if (yes.type == ValueType::Number) {
            // Numeric branches take the larger width and the larger decimals of the two, so widths
            // 5 and 8 give 8.
            result.decimals = std::max(yes.decimals, no.decimals);
            result.width = std::max(yes.width, no.width);
        } else {
            // Dates and logicals take their type's fixed width from widthOfType.
            result.width = widthOfType(yes.type);
        }
        break;
    }
    // Each function op in the table has a case above, so only ops that are not function calls
    // reach here, and their node is left unchanged.
    default:
        break;
    }
}

} // namespace xbase
