/*
 * Turns an expression text into tokens one call at a time. ExpressionLexer::next skips blanks and
 * tabs from the offset m_at, then reads one number, name, quoted text, dotted word or operator. It
 * moves m_at past what it read and returns the token with its 1-based position. Once the text is
 * used up, every further call returns an End token. A character that starts no token throws
 * ExpressionError through fail.
 */
#include "platform/xbase/expression_lexer.h"

#include "platform/xbase/expression_error.h"

namespace xbase {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || isDigit(c);
}

} // namespace

// Turns the 0-based offset into the 1-based column that tokens and ExpressionError use.
void ExpressionLexer::fail(qsizetype at, const QString &what) const
{
    throw ExpressionError(m_text, int(at) + 1, what);
}

ExpressionToken ExpressionLexer::next()
{
    using Kind = ExpressionToken::Kind;
    const qsizetype size = m_text.size();
    while (m_at < size && (m_text[m_at] == QLatin1Char(' ') || m_text[m_at] == QLatin1Char('\t')))
        ++m_at;

    ExpressionToken token;
    // This is set before the end check, so an End token carries the column just past the text: for
    // "AB " it is 4.
    token.position = int(m_at) + 1;
    if (m_at >= size)
        return token;

    const qsizetype start = m_at;
    const QChar c = m_text[m_at];
    // Past the end, peek gives a null QChar, which none of the tests below match, so lookahead
    // never reads out of range.
    const auto peek = [&](qsizetype ahead) {
        return m_at + ahead < size ? m_text[m_at + ahead] : QChar();
    };
    const auto single = [&](Kind kind, int length) {
        token.kind = kind;
        m_at += length;
        return token;
    };

    // A leading point starts a number only when a digit follows it. So ".5" is 0.5, while ".T."
    // goes on to the dotted words below.
    if (isDigit(c) || (c == QLatin1Char('.') && isDigit(peek(1)))) {
        while (m_at < size && isDigit(m_text[m_at]))
            ++m_at;
        // The point belongs to the number only when a digit comes after it. In "1.AND.X" the
        // number stops at 1 and ".AND." is read next. decimals counts the digits written, so
        // "3.50" gives 2.
        if (m_at + 1 < size && m_text[m_at] == QLatin1Char('.') && isDigit(m_text[m_at + 1])) {
            const qsizetype point = m_at++;
            while (m_at < size && isDigit(m_text[m_at]))
                ++m_at;
            token.decimals = int(m_at - point - 1);
        }
        token.kind = Kind::Number;
        token.number = QStringView(m_text).mid(start, m_at - start).toDouble();
        return token;
    }
    if (isNameStart(c)) {
        while (m_at < size && isNamePart(m_text[m_at]))
            ++m_at;
        token.kind = Kind::Name;
        // Names are upper-cased, so later lookups treat "qty" and "QTY" alike.
        token.text = m_text.mid(start, m_at - start).toUpper();
        return token;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        // There are no escapes: the text ends at the next quote of the same kind, so 'say "hi"'
        // keeps its double quotes.
        const qsizetype close = m_text.indexOf(c, start + 1);
        if (close < 0)
            fail(start, QStringLiteral("testo senza chiusura"));
        token.kind = Kind::Text;
        token.text = m_text.mid(start + 1, close - start - 1);
        m_at = close + 1;
        return token;
    }
    if (c == QLatin1Char('.')) {
        qsizetype end = start + 1;
        while (end < size && isNameStart(m_text[end]))
            ++end;
        const QString word = m_text.mid(start + 1, end - start - 1).toUpper();
        // Only letters between two points form a word, in any case, so ".and." matches. ".X.",
        // ".." or a point with no closing one is an error that quotes what was read.
        if (end < size && m_text[end] == QLatin1Char('.')) {
            const int length = int(end - start + 1);
            if (word == QLatin1String("T"))
                return single(Kind::True, length);
            if (word == QLatin1String("F"))
                return single(Kind::False, length);
            if (word == QLatin1String("AND"))
                return single(Kind::And, length);
            if (word == QLatin1String("OR"))
                return single(Kind::Or, length);
            if (word == QLatin1String("NOT"))
                return single(Kind::Not, length);
        }
        const bool closed = end < size && m_text[end] == QLatin1Char('.');
        fail(start, QStringLiteral("operatore sconosciuto \"%1\"")
                        .arg(m_text.mid(start, end - start + (closed ? 1 : 0))));
    }

    switch (c.unicode()) {
    case '(':
        return single(Kind::LeftParen, 1);
    case ')':
        return single(Kind::RightParen, 1);
    case ',':
        return single(Kind::Comma, 1);
    case '+':
        return single(Kind::Plus, 1);
    case '-':
        return single(Kind::Minus, 1);
    case '*':
        return single(Kind::Star, 1);
    case '/':
        return single(Kind::Slash, 1);
    case '#':
        return single(Kind::NotEqual, 1);
    case '=':
        // Each two-character operator is tried before its one-character prefix. "==" is exact
        // equality and "=" the looser one. "<>", "!=" and "#" all give NotEqual.
        return peek(1) == QLatin1Char('=') ? single(Kind::ExactEqual, 2) : single(Kind::Equal, 1);
    case '!':
        return peek(1) == QLatin1Char('=') ? single(Kind::NotEqual, 2) : single(Kind::Not, 1);
    case '<':
        if (peek(1) == QLatin1Char('='))
            return single(Kind::LessEqual, 2);
        return peek(1) == QLatin1Char('>') ? single(Kind::NotEqual, 2) : single(Kind::Less, 1);
    case '>':
        return peek(1) == QLatin1Char('=') ? single(Kind::GreaterEqual, 2)
                                           : single(Kind::Greater, 1);
    default:
        break;
    }
    fail(start, QStringLiteral("carattere non valido \"%1\"").arg(c));
}

} // namespace xbase
