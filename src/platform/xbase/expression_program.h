#pragma once

#include "platform/xbase/expression_context.h"
#include "platform/xbase/value.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace xbase {

// The compiled form of an Expression, shared by the parser (which builds and folds it) and the
// evaluator. Internal to the expression files.

enum class ExpressionOp {
    Constant,
    Field,
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide,
    ExactEqual, // ==
    Equal,      // =
    NotEqual,   // != <> #
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Not,
    And,
    Or,
    Dtos,
    Str,
    Val,
    Ctod,
    Dtoc,
    Today, // DATE()
    Year,
    Month,
    Day,
    Empty,
    Upper,
    Left,
    Substr,
    Trim, // TRIM and RTRIM
    Ltrim,
    Alltrim,
    Iif,
    Deleted,
    Recno,
};

struct ExpressionNode
{
    ExpressionOp op = ExpressionOp::Constant;
    int position = 1; // 1-based, of the token that made the node
    ValueType type = ValueType::Nil;
    int width = 0; // as Expression::width()
    int decimals = 0;
    Value constant; // Constant
    int field = -1; // Field: the index handed to ExpressionRecord::fieldValue
    char fieldType = 'C';
    QString name;                        // Field: its name, for error messages
    std::array<int, 3> args{-1, -1, -1}; // indexes of the operand nodes
    int argCount = 0;
    int depth = 1; // levels of nodes down to the deepest leaf
};

struct ExpressionProgram
{
    QString text;
    std::vector<ExpressionNode> nodes;
    int root = -1;
    bool usesRecord = false;
};

// The width STR gives a number that is not a field's when no width is asked: 10 integer
// places, then the point and the decimals.
inline int computedNumberWidth(int decimals)
{
    return decimals > 0 ? 10 + 1 + decimals : 10;
}

// The width of a date (8) or a logical (1); 0 for other types.
inline int widthOfType(ValueType type)
{
    return type == ValueType::Date ? 8 : (type == ValueType::Logical ? 1 : 0);
}

// The whole part of a number used as a count, a position or a width, kept within low..high
// (0 for a value that is not a number), so no text argument can ask for an absurd length.
int wholeNumber(double value, int low, int high);

// The most STR shows: a larger width or count of decimals is taken as these.
constexpr int kMaxStrWidth = 255;
constexpr int kMaxStrDecimals = 20;

// The slice SUBSTR(text, start[, length]) takes of a text of size characters: its first
// character (0-based) and its length. LEFT(text, n) is SUBSTR(text, 1, n).
std::pair<qsizetype, qsizetype> substrRange(qsizetype size, double start, bool hasLength,
                                            double length);

// The value of one node. record may be null only when the node reads no field, DELETED() or
// RECNO(). Throws ExpressionError when the record hands over a value of the wrong type.
Value evaluateNode(const ExpressionProgram &program, int node, const ExpressionRecord *record);

} // namespace xbase
