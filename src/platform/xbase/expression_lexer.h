#pragma once

#include <QString>

namespace xbase {

struct ExpressionToken
{
    enum class Kind {
        End,
        Number,
        Text,
        Name,
        True,
        False,
        And,
        Or,
        Not, // ! and .NOT.
        LeftParen,
        RightParen,
        Comma,
        Plus,
        Minus,
        Star,
        Slash,
        ExactEqual, // ==
        Equal,      // =
        NotEqual,   // != <> #
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
    };
    Kind kind = Kind::End;
    int position = 1;  // 1-based
    QString text;      // Name: upper-cased; Text: the contents without quotes
    double number = 0; // Number
    int decimals = 0;  // Number: the digits written after the point
};

// Splits an expression text into tokens. Throws ExpressionError on a character that starts no
// token, an unclosed text or an unknown .WORD.
class ExpressionLexer
{
public:
    explicit ExpressionLexer(const QString &text) : m_text(text) {} // text: not owned
    ExpressionToken next();

private:
    [[noreturn]] void fail(qsizetype at, const QString &what) const;
    const QString &m_text;
    qsizetype m_at = 0;
};

} // namespace xbase
