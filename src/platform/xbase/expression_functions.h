#pragma once

#include "platform/xbase/expression_program.h"

#include <QString>

#include <vector>

namespace xbase {

// The functions of the expression language: names, arguments and the shape of their results.
// Internal to the expression files.
struct ExpressionFunction
{
    const char *name;
    ExpressionOp op;
    int minArgs;
    int maxArgs;
    ValueType argTypes[3]; // Nil: any type
};

// The function called name (upper-cased), or null.
const ExpressionFunction *findExpressionFunction(const QString &name);

// Sets the type, width and decimals of a function node from its operands among nodes.
// Requires: the arguments counted and typed as the function wants; IIF's branches of one type.
void shapeFunctionResult(ExpressionNode &result, const std::vector<ExpressionNode> &nodes);

} // namespace xbase
