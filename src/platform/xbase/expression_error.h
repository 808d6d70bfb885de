#pragma once

#include <QString>

#include <stdexcept>

namespace xbase {

// An expression that cannot be compiled, or an operand of the wrong type met while evaluating.
// The message names the expression text and the position (1-based character) of the fault.
class ExpressionError : public std::runtime_error
{
public:
    ExpressionError(const QString &expression, int position, const QString &what)
        : std::runtime_error(QStringLiteral("Errore nell'espressione \"%1\" alla posizione %2: %3")
                                 .arg(expression)
                                 .arg(position)
                                 .arg(what)
                                 .toStdString()),
          m_expression(expression), m_position(position), m_what(what)
    {}
    const QString &expression() const { return m_expression; }
    // 1-based position in expression() of the token at fault.
    int position() const { return m_position; }
    // The fault alone, without the expression and the position.
    const QString &problem() const { return m_what; }

private:
    QString m_expression;
    int m_position;
    QString m_what;
};

} // namespace xbase
