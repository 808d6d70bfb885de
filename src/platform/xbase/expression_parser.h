#pragma once

#include "platform/xbase/expression_context.h"
#include "platform/xbase/expression_lexer.h"
#include "platform/xbase/expression_program.h"

#include <memory>

namespace xbase {

// Builds the compiled form of one expression text: parses by precedence, resolves names (field
// first, then variable), checks every operand's type, works out the result's type, width and
// decimals, and folds the parts that read no record into constants.
class ExpressionParser
{
public:
    // fields may be null; neither is kept after parse() returns.
    ExpressionParser(const QString &text, const ExpressionFields *fields,
                     const VariableLookup &variables);
    ExpressionParser(const ExpressionParser &) = delete;
    ExpressionParser &operator=(const ExpressionParser &) = delete;

    // Throws ExpressionError.
    std::shared_ptr<ExpressionProgram> parse();

private:
    using Kind = ExpressionToken::Kind;

    class Nesting;

    void advance();
    void expect(Kind kind, const QString &what);
    [[noreturn]] void fail(int position, const QString &what) const;

    int parseOr();
    int parseAnd();
    int parseNot();
    int parseRelational();
    int parseAdditive();
    int parseMultiplicative();
    int parseUnary();
    int parsePrimary();
    int parseName(const ExpressionToken &name);
    int parseFunction(const ExpressionToken &name);

    int binary(ExpressionOp op, int position, int left, int right);
    int add(ExpressionNode node);
    int finish(ExpressionNode node); // adds the node, folded when its operands are constants
    const ExpressionNode &node(int index) const { return m_program->nodes[std::size_t(index)]; }

    std::shared_ptr<ExpressionProgram> m_program;
    const ExpressionFields *m_fields;
    const VariableLookup &m_variables;
    ExpressionLexer m_lexer;
    ExpressionToken m_token;
    int m_nesting = 0; // parse functions active: bounds the recursion on texts like "((((..."
};

} // namespace xbase
