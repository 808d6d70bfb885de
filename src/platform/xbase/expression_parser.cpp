/*
 * Recursive-descent parser that turns the lexer's tokens into the flat node vector of an
 * ExpressionProgram. Each parse level returns the index of the node it added. Operands are always
 * added before the node that refers to them, so each index points backwards. Precedence rises from
 * .OR. through .AND., negation, comparisons, + and -, * and /, and unary minus, down to operands.
 * Each node is stored through add, usually by way of binary or finish, which check operand types,
 * set width and decimals, bound depth and fold record-free subtrees into constants.
 */
#include "platform/xbase/expression_parser.h"

#include "platform/xbase/expression_error.h"
#include "platform/xbase/expression_functions.h"

#include <algorithm>
#include <cmath>

namespace xbase {

namespace {

// Decimals of a quotient, as xBase's default SET DECIMALS.
constexpr int kQuotientDecimals = 2;
// This caps both the decimals read from a variable's value and the decimals of a product.
constexpr int kMaxDecimals = 9;
// Deeper texts are refused rather than risk the stack: no real key or filter comes near it.
constexpr int kMaxDepth = 200;

// The decimals a bound number shows: its shortest decimal writing, at most kMaxDecimals.
int decimalsOf(double number)
{
    // Writes nine fixed decimals and strips the trailing zeros. 2.5 becomes "2.500000000", then
    // "2.5", giving 1. 10.0 ends as "10." and gives 0.
    QString text = QString::number(number, 'f', kMaxDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// Type names for error messages. Nil marks an argument of any type and reads as "qualsiasi".
QString typeName(ValueType type)
{
    switch (type) {
    case ValueType::Text:
        return QStringLiteral("testo");
    case ValueType::Number:
        return QStringLiteral("numero");
    case ValueType::Date:
        return QStringLiteral("data");
    case ValueType::Logical:
        return QStringLiteral("logico");
    case ValueType::Nil:
        break;
    }
    return QStringLiteral("qualsiasi");
}

} // namespace

// Counts the parse functions active, refusing texts nested deeper than kMaxDepth.
class ExpressionParser::Nesting
{
public:
    // Only parseOr, parseNot and parseUnary take a guard, and parseOr is reached again by each
    // parenthesis and function argument. So "((((...", "!!!!..." or "----..." deeper than
    // kMaxDepth fails here instead of exhausting the stack.
    explicit Nesting(ExpressionParser &parser) : m_parser(parser)
    {
        if (++m_parser.m_nesting > kMaxDepth)
            m_parser.fail(m_parser.m_token.position, QStringLiteral("espressione troppo annidata"));
    }
    // Leaving a level, by return or by an exception after construction, undoes its count.
    ~Nesting() { --m_parser.m_nesting; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

private:
    ExpressionParser &m_parser;
};

// m_program is declared before m_lexer, so the program exists when its text is assigned here. The
// lexer then refers to the program's own copy of the text rather than to the caller's string.
ExpressionParser::ExpressionParser(const QString &text, const ExpressionFields *fields,
                                   const VariableLookup &variables)
    : m_program(std::make_shared<ExpressionProgram>()), m_fields(fields), m_variables(variables),
      m_lexer((m_program->text = text))
{}

std::shared_ptr<ExpressionProgram> ExpressionParser::parse()
{
    // Loads the first token. An empty or all-blank text yields End at once.
    advance();
    if (m_token.kind == Kind::End)
        fail(m_token.position, QStringLiteral("espressione vuota"));
    m_program->root = parseOr();
    // Anything left after a complete expression, as in "A B", is an error at that token.
    if (m_token.kind != Kind::End)
        fail(m_token.position, QStringLiteral("operatore atteso"));
    return m_program;
}

void ExpressionParser::advance()
{
    m_token = m_lexer.next();
}

void ExpressionParser::expect(Kind kind, const QString &what)
{
    if (m_token.kind != kind)
        fail(m_token.position, QStringLiteral("atteso %1").arg(what));
    advance();
}

void ExpressionParser::fail(int position, const QString &what) const
{
    throw ExpressionError(m_program->text, position, what);
}

int ExpressionParser::parseOr()
{
    const Nesting nesting(*this);
    int left = parseAnd();
    // Each round folds the new operand into left, so operators on one level group from the left: A
    // .OR. B .OR. C is (A .OR. B) .OR. C.
    while (m_token.kind == Kind::Or) {
        const int position = m_token.position;
        advance();
        left = binary(ExpressionOp::Or, position, left, parseAnd());
    }
    return left;
}

int ExpressionParser::parseAnd()
{
    int left = parseNot();
    while (m_token.kind == Kind::And) {
        const int position = m_token.position;
        advance();
        left = binary(ExpressionOp::And, position, left, parseNot());
    }
    return left;
}

int ExpressionParser::parseNot()
{
    // Repeated negations nest through recursion: "!!X" is Not(Not(X)), and each level is checked
    // to be logical.
    if (m_token.kind != Kind::Not)
        return parseRelational();
    const Nesting nesting(*this);
    const int position = m_token.position;
    advance();
    const int operand = parseNot();
    if (node(operand).type != ValueType::Logical)
        fail(position, QStringLiteral("la negazione vuole un valore logico"));
    ExpressionNode result;
    result.op = ExpressionOp::Not;
    result.position = position;
    result.type = ValueType::Logical;
    result.width = 1;
    result.args[0] = operand;
    result.argCount = 1;
    return finish(result);
}

int ExpressionParser::parseRelational()
{
    int left = parseAdditive();
    // Comparisons chain from the left. "A < B < C" compares the logical result of A < B with C,
    // which binary accepts only when C is logical too.
    for (;;) {
        ExpressionOp op;
        switch (m_token.kind) {
        case Kind::ExactEqual:
            op = ExpressionOp::ExactEqual;
            break;
        case Kind::Equal:
            op = ExpressionOp::Equal;
            break;
        case Kind::NotEqual:
            op = ExpressionOp::NotEqual;
            break;
        case Kind::Less:
            op = ExpressionOp::Less;
            break;
        case Kind::LessEqual:
            op = ExpressionOp::LessEqual;
            break;
        case Kind::Greater:
            op = ExpressionOp::Greater;
            break;
        case Kind::GreaterEqual:
            op = ExpressionOp::GreaterEqual;
            break;
        default:
            return left;
        }
        const int position = m_token.position;
        advance();
        left = binary(op, position, left, parseAdditive());
    }
}

int ExpressionParser::parseAdditive()
{
    int left = parseMultiplicative();
    while (m_token.kind == Kind::Plus || m_token.kind == Kind::Minus) {
        const ExpressionOp op =
            m_token.kind == Kind::Plus ? ExpressionOp::Add : ExpressionOp::Subtract;
        const int position = m_token.position;
        advance();
        left = binary(op, position, left, parseMultiplicative());
    }
    return left;
}

int ExpressionParser::parseMultiplicative()
{
    int left = parseUnary();
    while (m_token.kind == Kind::Star || m_token.kind == Kind::Slash) {
        const ExpressionOp op =
            m_token.kind == Kind::Star ? ExpressionOp::Multiply : ExpressionOp::Divide;
        const int position = m_token.position;
        advance();
        left = binary(op, position, left, parseUnary());
    }
    return left;
}

int ExpressionParser::parseUnary()
{
    // Minus is the only prefix sign. A leading "+" reaches parsePrimary and fails as a missing
    // operand.
    if (m_token.kind != Kind::Minus)
        return parsePrimary();
    const Nesting nesting(*this);
    const int position = m_token.position;
    advance();
    const int operand = parseUnary();
    if (node(operand).type != ValueType::Number)
        fail(position, QStringLiteral("il meno vuole un numero"));
    ExpressionNode result;
    result.op = ExpressionOp::Negate;
    result.position = position;
    result.type = ValueType::Number;
    // A negated number keeps its operand's width and decimals.
    result.width = node(operand).width;
    result.decimals = node(operand).decimals;
    result.args[0] = operand;
    result.argCount = 1;
    return finish(result);
}

int ExpressionParser::parsePrimary()
{
    // The token is copied because advance replaces m_token.
    const ExpressionToken token = m_token;
    ExpressionNode result;
    result.position = token.position;
    switch (token.kind) {
    case Kind::Number:
        advance();
        result.type = ValueType::Number;
        result.constant = Value(token.number);
        result.decimals = token.decimals;
        result.width = computedNumberWidth(token.decimals);
        return add(result);
    case Kind::Text:
        advance();
        result.type = ValueType::Text;
        result.constant = Value(token.text);
        result.width = int(token.text.size());
        return add(result);
    case Kind::True:
    case Kind::False:
        advance();
        result.type = ValueType::Logical;
        result.constant = Value(token.kind == Kind::True);
        result.width = 1;
        return add(result);
    case Kind::LeftParen: {
        advance();
        // Parentheses add no node of their own: the inner index is returned, and parseOr's guard
        // counts the level.
        const int inner = parseOr();
        expect(Kind::RightParen, QStringLiteral("\")\""));
        return inner;
    }
    case Kind::Name:
        advance();
        // A name followed by "(" is a function call; otherwise it is a field or a variable.
        if (m_token.kind == Kind::LeftParen)
            return parseFunction(token);
        return parseName(token);
    // fail never returns, so neither case falls through.
    case Kind::End:
        fail(token.position, QStringLiteral("l'espressione finisce dove serve un operando"));
    default:
        fail(token.position, QStringLiteral("atteso un operando"));
    }
}

int ExpressionParser::parseName(const ExpressionToken &name)
{
    ExpressionNode result;
    result.position = name.position;
    result.name = name.text;
    // A field wins over a variable of the same name. Using a field makes the program need a
    // record, which usesRecord records.
    if (m_fields) {
        if (const std::optional<ExpressionField> field = m_fields->field(name.text)) {
            result.op = ExpressionOp::Field;
            result.field = field->index;
            result.fieldType = field->type;
            // The field's type letter decides the node's type. A letter not listed is handled as
            // character, and fieldType is rewritten to 'C' so evaluation pads the value to the
            // field width.
            switch (field->type) {
            case 'N':
                result.type = ValueType::Number;
                result.width = field->width;
                result.decimals = field->decimals;
                break;
            case 'D':
                result.type = ValueType::Date;
                result.width = 8;
                break;
            case 'L':
                result.type = ValueType::Logical;
                result.width = 1;
                break;
            case 'M':
                result.type = ValueType::Text;
                // Memo width is unknown, so it is marked -1, and any text sum that includes it
                // stays -1.
                result.width = -1;
                break;
            default:
                result.fieldType = 'C';
                result.type = ValueType::Text;
                result.width = field->width;
                break;
            }
            m_program->usesRecord = true;
            return add(result);
        }
    }
    std::optional<Value> value;
    if (m_variables)
        value = m_variables(name.text);
    // A name that is neither a field nor known to the lookup, or a lookup that is empty, is
    // "unknown". A Nil value is refused, so each node gets a definite type.
    if (!value)
        fail(name.position, QStringLiteral("nome sconosciuto %1").arg(name.text));
    if (value->isNil())
        fail(name.position, QStringLiteral("la variabile %1 non ha un valore").arg(name.text));
    result.type = value->type();
    result.constant = *value;
    switch (result.type) {
    case ValueType::Text:
        result.width = int(value->text().size());
        break;
    case ValueType::Number:
        // A numeric variable takes its decimals from its value: 2.25 gives 2.
        result.decimals = decimalsOf(value->number());
        result.width = computedNumberWidth(result.decimals);
        break;
    default:
        result.width = widthOfType(result.type);
        break;
    }
    return add(result);
}

int ExpressionParser::parseFunction(const ExpressionToken &name)
{
    const ExpressionFunction *function = findExpressionFunction(name.text);
    if (!function)
        fail(name.position, QStringLiteral("funzione sconosciuta %1").arg(name.text));
    // Consumes the "(" that parsePrimary left as the current token.
    advance(); // the "("

    ExpressionNode result;
    result.op = function->op;
    result.position = name.position;
    if (m_token.kind != Kind::RightParen) {
        for (;;) {
            const int position = m_token.position;
            // This is checked before each argument is parsed, so the error points at the first
            // extra argument.
            if (result.argCount == function->maxArgs)
                fail(position, QStringLiteral("troppi argomenti per %1").arg(name.text));
            const int argument = parseOr();
            const ValueType wanted = function->argTypes[result.argCount];
            // A Nil entry in argTypes accepts any type. The error reports where the wrong argument
            // starts.
            if (wanted != ValueType::Nil && node(argument).type != wanted)
                fail(position, QStringLiteral("l'argomento %1 di %2 deve essere %3")
                                   .arg(result.argCount + 1)
                                   .arg(name.text, typeName(wanted)));
            result.args[std::size_t(result.argCount++)] = argument;
            if (m_token.kind != Kind::Comma)
                break;
            advance();
        }
    }
    if (m_token.kind != Kind::RightParen)
        fail(m_token.position, QStringLiteral("atteso \",\" o \")\""));
    // Missing arguments are reported at the closing parenthesis, after the given ones have been
    // type-checked.
    if (result.argCount < function->minArgs)
        fail(m_token.position, QStringLiteral("mancano argomenti a %1").arg(name.text));
    advance();

    // Both IIF results must share a type, so the node has one type known before evaluation.
    if (function->op == ExpressionOp::Iif && node(result.args[1]).type != node(result.args[2]).type)
        fail(node(result.args[2]).position,
             QStringLiteral("i due valori di IIF devono avere lo stesso tipo"));
    shapeFunctionResult(result, m_program->nodes);
    // DELETED() and RECNO() read the record even without field operands.
    if (function->op == ExpressionOp::Deleted || function->op == ExpressionOp::Recno)
        m_program->usesRecord = true;
    return finish(result);
}

int ExpressionParser::binary(ExpressionOp op, int position, int left, int right)
{
    const ValueType a = node(left).type;
    const ValueType b = node(right).type;
    ExpressionNode result;
    result.op = op;
    result.position = position;
    result.args = {left, right, -1};
    result.argCount = 2;

    bool valid = false;
    switch (op) {
    case ExpressionOp::Add:
    case ExpressionOp::Subtract:
        // Text + text and text - text both join their operands, so the width is the sum: 10 and 5
        // give 15. A -1 width on either side keeps the result at -1.
        if (a == ValueType::Text && b == ValueType::Text) {
            valid = true;
            result.type = ValueType::Text;
            const int l = node(left).width;
            const int r = node(right).width;
            result.width = l >= 0 && r >= 0 ? l + r : -1;
        } else if (a == ValueType::Number && b == ValueType::Number) {
            valid = true;
            result.type = ValueType::Number;
            result.decimals = std::max(node(left).decimals, node(right).decimals);
            result.width = computedNumberWidth(result.decimals);
        } else if (a == ValueType::Date && b == ValueType::Number) {
            valid = true;
            result.type = ValueType::Date;
        } else if (op == ExpressionOp::Add && a == ValueType::Number && b == ValueType::Date) {
            valid = true;
            result.type = ValueType::Date;
        } else if (op == ExpressionOp::Subtract && a == ValueType::Date && b == ValueType::Date) {
            valid = true;
            result.type = ValueType::Number;
            result.width = computedNumberWidth(0);
        }
        if (result.type == ValueType::Date)
            result.width = 8;
        break;
    case ExpressionOp::Multiply:
    case ExpressionOp::Divide:
        valid = a == ValueType::Number && b == ValueType::Number;
        result.type = ValueType::Number;
        // A product adds the decimals, capped at kMaxDecimals: 1.25 * 0.5 has 3. A quotient takes
        // the largest of 2 and both operands' decimals: 10 / 4 has 2, and 1.125 / 3 has 3.
        result.decimals =
            op == ExpressionOp::Multiply
                ? std::min(kMaxDecimals, node(left).decimals + node(right).decimals)
                : std::max({kQuotientDecimals, node(left).decimals, node(right).decimals});
        result.width = computedNumberWidth(result.decimals);
        break;
    case ExpressionOp::And:
    case ExpressionOp::Or:
        valid = a == ValueType::Logical && b == ValueType::Logical;
        result.type = ValueType::Logical;
        result.width = 1;
        break;
    default: // comparisons
        // A comparison needs both sides of the same type and gives a logical.
        valid = a == b;
        result.type = ValueType::Logical;
        result.width = 1;
        break;
    }
    if (!valid)
        fail(position, QStringLiteral("tipi incompatibili: %1 e %2").arg(typeName(a), typeName(b)));
    return finish(result);
}

int ExpressionParser::add(ExpressionNode node)
{
    // Evaluation recurses once per level, so long chains ("A+A+A+...") are bounded too.
    for (int i = 0; i < node.argCount; ++i)
        node.depth = std::max(node.depth, this->node(node.args[std::size_t(i)]).depth + 1);
    // A left-leaning chain like A+A+A+... needs no nested parse call but gains one depth level per
    // operator, so this bound also limits evaluation's recursion.
    if (node.depth > kMaxDepth)
        fail(node.position, QStringLiteral("espressione troppo annidata"));
    m_program->nodes.push_back(std::move(node));
    return int(m_program->nodes.size()) - 1;
}

int ExpressionParser::finish(ExpressionNode result)
{
    // TODAY(), DELETED() and RECNO() can change between evaluations, so they are never folded. Any
    // other node is folded when all its operands are constants, including a function with no
    // arguments.
    bool constant = result.op != ExpressionOp::Today && result.op != ExpressionOp::Deleted &&
                    result.op != ExpressionOp::Recno;
    for (int i = 0; i < result.argCount; ++i)
        constant = constant && node(result.args[std::size_t(i)]).op == ExpressionOp::Constant;
    const int index = add(std::move(result));
    if (!constant)
        return index;

    // Operands that read no record give the same value every time: work it out once. The
    // operand nodes stay behind, unused.
    ExpressionNode &folded = m_program->nodes[std::size_t(index)];
    // No record is needed: a constant operand is never a field read or one of the functions
    // excluded above. Text width is then reset to the real length, so UPPER("ab") folds to "AB"
    // with width 2.
    folded.constant = evaluateNode(*m_program, index, nullptr);
    folded.op = ExpressionOp::Constant;
    folded.argCount = 0;
    folded.depth = 1;
    if (folded.type == ValueType::Text)
        folded.width = int(folded.constant.text().size());
    return index;
}

} // namespace xbase
