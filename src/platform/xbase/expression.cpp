/*
 * Wraps a shared, immutable compiled program. compile gives the text to ExpressionParser and keeps
 * the program it returns. The accessors read type, width and decimals from the program's root
 * node, and evaluate walks the program from that root with evaluateNode. The assertions require a
 * compiled expression, and the record-less evaluate also requires one that never reads the record,
 * because it passes null in place of a record.
 */
#include "platform/xbase/expression.h"

#include "platform/xbase/expression_parser.h"
#include "platform/xbase/expression_program.h"

#include <cassert>

namespace xbase {

Expression::Expression(std::shared_ptr<const ExpressionProgram> program)
    : m_program(std::move(program))
{}

Expression Expression::compile(const QString &text, const ExpressionFields *fields,
                               const VariableLookup &variables)
{
    ExpressionParser parser(text, fields, variables);
    return Expression(parser.parse());
}

const QString &Expression::text() const
{
    assert(m_program);
    return m_program->text;
}

ValueType Expression::type() const
{
    assert(m_program);
    // root is an index into the program's nodes vector, and the root node holds the shape of the
    // whole result.
    return m_program->nodes[std::size_t(m_program->root)].type;
}

int Expression::width() const
{
    assert(m_program);
    return m_program->nodes[std::size_t(m_program->root)].width;
}

int Expression::decimals() const
{
    assert(m_program);
    return m_program->nodes[std::size_t(m_program->root)].decimals;
}

bool Expression::usesRecord() const
{
    assert(m_program);
    return m_program->usesRecord;
}

Value Expression::evaluate(const ExpressionRecord &record) const
{
    assert(m_program);
    return evaluateNode(*m_program, m_program->root, &record);
}

Value Expression::evaluate() const
{
    assert(m_program && !m_program->usesRecord);
    return evaluateNode(*m_program, m_program->root, nullptr);
}

std::optional<ValueType> expressionType(const QString &text, const ExpressionFields *fields,
                                        const VariableLookup &variables)
{
    // Only ExpressionError becomes nullopt; any other exception thrown while compiling still
    // propagates.
    try {
        return Expression::compile(text, fields, variables).type();
    } catch (const ExpressionError &) {
        return std::nullopt;
    }
}

} // namespace xbase
