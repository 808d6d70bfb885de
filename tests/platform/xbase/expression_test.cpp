/*
 * Checks the xBase expression language end to end. Text is compiled with Expression::compile
 * against a TestRecord, which acts both as field resolver and as current record, sometimes with a
 * variable lookup, and the compiled form is then evaluated. Table-driven suites cover three
 * things: evaluated values, the static type, width and decimals that each result must match, and
 * compile errors with their 1-based position and message. Separate tests cover DATE(), RECNO() and
 * DELETED(), refusal of very deep nesting, errors raised only at evaluation, name lookup order and
 * binding time, copies, and expressionType, which gives a type or nullopt. Each case builds its
 * own sample record, so edits to one record do not carry into another case.
 */
#include "expression_test_record.h"

#include "platform/xbase/dates.h"
#include "platform/xbase/expression.h"

#include <gtest/gtest.h>

using xbase::Date;
using xbase::Expression;
using xbase::ExpressionError;
using xbase::Value;
using xbase::ValueType;

namespace {

// Lets the case tables write expected dates as year, month, day; Date() in the tables is the empty
// date that EMPTY() reports as empty.
Date ymd(int year, int month, int day)
{
    return Date::fromYmd(year, month, day);
}

// A record with one field of each type.
TestRecord sampleRecord()
{
    // Text fields go through the record's padding, so DESFOR holds "Ferramenta Sud" plus 16 blanks
    // to fill its width of 30. DATAPAG holds the empty date. NOTEFAT is type 'M', which is not
    // padded, and the shape cases expect its static width to be -1.
    return TestRecord({
        {"DESCLI", 'C', 50, 0, "Rossi Mario"},
        {"DESFOR", 'C', 30, 0, "Ferramenta Sud"},
        {"CODCLI", 'N', 6, 0, 12},
        {"IMPORTO", 'N', 14, 2, -1234.5},
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"DATAPAG", 'D', 8, 0, Date()},
        {"FATTO", 'L', 1, 0, true},
        {"NOTEFAT", 'M', 10, 0, "Consegna al piano"},
    });
}

// Compiles against a fresh sample record and evaluates on that same record, which is all the value
// cases need.
Value evaluateText(const QString &text)
{
    const TestRecord record = sampleRecord();
    return Expression::compile(text, &record).evaluate(record);
}

// One row of the value table: the expression text and the Value it must give. Ints, doubles,
// strings, bools and Dates in the rows become Values implicitly.
struct ValueCase
{
    const char *text;
    Value expected;
};

// Lets gtest name a failing parameter by its expression text instead of printing the struct's
// bytes.
void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.text;
}

// Operators, precedence and functions, on literals and on the sample record.
std::vector<ValueCase> valueCases()
{
    // Worked examples. "DESFOR-'!'" takes the 14 letters of DESFOR, appends "!" and moves the 16
    // padding blanks to the end. "DATAREG-CTOD('01-01-2011')" counts 31 days of January, 28 of
    // February and 14 of March to reach 15 March, giving 73.
    return {
        // Precedence: unary minus, then * /, then + -, then comparisons, then !, .AND., .OR.
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-4-3", 3},
        {"12/4/3", 1},
        {"-2*3", -6},
        {"2*-3", -6},
        {"-2+5", 3},
        {"--4", 4},
        {"1+1==2", true},
        {"!1==2", true},
        {".NOT. 2>1", false},
        {".T. .OR. .F. .AND. .F.", true},
        {"(.T. .OR. .F.) .AND. .F.", false},
        {".NOT. .F. .AND. .F.", false},
        {"!.F. .AND. !.F.", true},
        {"!FATTO .OR. CODCLI==12", true},
        {"2+3>4 .AND. 1<2", true},
        // Division by zero gives 0.
        {"1/0", 0},
        {"5/0+1", 1},
        {"IMPORTO/(CODCLI-12)", 0},
        // Numbers.
        {"IMPORTO*2", -2469.0},
        {"CODCLI+0.5", 12.5},
        {"0.1+0.2==0.3", true},
        {"0.1+0.2-0.3==0", true},
        {"1.5<1.51", true},
        {".5*4", 2},
        // Texts: "+" joins, "-" moves the left text's trailing blanks to the end.
        {"\"AB  \"+\"CD\"", "AB  CD"},
        {"\"AB  \"-\"CD\"", "ABCD  "},
        {"\"AB  \"-\"CD \"-\"E\"", "ABCDE   "},
        {"'  '-'X'", "X  "},
        {"'AB'-''", "AB"},
        {"DESFOR-'!'", "Ferramenta Sud!" + QString(16, ' ')},
        // Text comparison: collation, "==" exact, "=" with the right side as a prefix.
        {"'ABC'<'ABD'", true},
        {"'È'<'F'", true},
        {"'e'>'D'", true},
        {"'ABC'='AB'", true},
        {"'AB'='ABC'", false},
        {"'ABC'=''", true},
        {"'ABC'=='AB'", false},
        {"'AB'=='AB'", true},
        {"'AB '=='AB'", false},
        {"'ABC'!='AB'", false},
        {"'ABC'<>'X'", true},
        {"'ABC'#'AB'", false},
        {"DESCLI='Rossi'", true},
        {"DESCLI=='Rossi Mario'", false},
        {"TRIM(DESCLI)=='Rossi Mario'", true},
        // Dates: day arithmetic; the empty date is earlier than every date.
        {"CTOD('28-02-2011')+1", ymd(2011, 3, 1)},
        {"1+CTOD('28-02-2011')", ymd(2011, 3, 1)},
        {"DATAREG-15", ymd(2011, 2, 28)},
        {"DATAREG-CTOD('01-01-2011')", 73},
        {"DATAPAG<CTOD('01-01-1900')", true},
        {"DATAPAG<DATAREG", true},
        {"DATAPAG+5", Date()},
        {"DATAREG>=CTOD('15-03-11') .AND. DATAREG<=CTOD('15/03/2011')", true},
        {"DATAREG==CTOD('16-03-2011')", false},
        // Logicals.
        {".T.==.T.", true},
        {".F.<.T.", true},
        {"FATTO", true},
        // Functions.
        {"DTOS(DATAREG)", "20110315"},
        {"DTOS(DATAPAG)", "        "},
        {"Str(CODCLI)", "    12"},
        {"STR(IMPORTO)", "      -1234.50"},
        {"STR(IMPORTO,8)", "   -1235"},
        {"STR(IMPORTO,10,1)", "   -1234.5"},
        {"STR(5)", "         5"},
        {"STR(123456,3)", "***"},
        // Out-of-range counts are brought within bounds, never taken as they are.
        {"STR(5,0)", ""},
        {"STR(5,-3)", ""},
        {"STR(5,1000000000000)", QString(254, ' ') + "5"},
        {"STR(1.5,6,99)", "******"},
        {"LEFT('ABC',100000000000)", "ABC"},
        {"SUBSTR('ABC',100000000000)", ""},
        {"SUBSTR('ABC',-100000000000)", "ABC"},
        {"SUBSTR('ABC',2,-100000000000)", ""},
        {"YEAR(DATAREG+100000000000)", 12031},
        {"VAL('  12.5kg')", 12.5},
        {"VAL('abc')", 0},
        {"DTOC(DATAREG)", "15-03-2011"},
        {"DTOC(DATAPAG)", "  -  -    "},
        {"YEAR(DATAREG)", 2011},
        {"MONTH(DATAREG)", 3},
        {"DAY(DATAREG)", 15},
        {"YEAR(DATAPAG)", 0},
        {"EMPTY(DATAPAG)", true},
        {"EMPTY(DATAREG)", false},
        {"EMPTY('   ')", true},
        {"EMPTY(0)", true},
        {"EMPTY(.F.)", true},
        {"EMPTY(NOTEFAT)", false},
        {"UPPER('città è')", QString::fromUtf8("CITTÀ È")},
        {"LEFT(DESCLI,5)", "Rossi"},
        {"LEFT('AB',5)", "AB"},
        {"LEFT('AB',-1)", ""},
        {"SUBSTR(DESCLI,7,5)", "Mario"},
        {"SUBSTR('ABCDEF',4)", "DEF"},
        {"SUBSTR('ABCDEF',0,2)", "AB"},
        {"SUBSTR('ABCDEF',-2)", "EF"},
        {"SUBSTR('ABCDEF',9,2)", ""},
        {"TRIM(DESCLI)", "Rossi Mario"},
        {"RTRIM('  A  ')", "  A"},
        {"LTRIM('  A  ')", "A  "},
        {"ALLTRIM('  A  ')", "A"},
        {"IIF(FATTO,'SI','NO')", "SI"},
        {"IIF(CODCLI>100,1,2)", 2},
        {"IIF(.F.,DATAREG,DATAPAG)", Date()},
        // Names and functions in any case.
        {"dtos(datareg)-Str(codcli,6)", "20110315    12"},
        {"Empty(DataPag) .and. fatto", true},
    };
}

// Empty fixture; each test reads its row from valueCases() through GetParam().
class ValueTest : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ValueTest, EvaluatesToTheExpectedValue)
{
    // On mismatch, EXPECT_VALUE shows both sides through xbase::PrintTo.
    EXPECT_VALUE(evaluateText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Language, ValueTest, testing::ValuesIn(valueCases()));

// DATE() compiles without a record and reports usesRecord() false, so evaluate() can be called
// with no argument; its static type is already Date.
TEST(Expression, DateIsTodayAtEveryEvaluation)
{
    const Expression today = Expression::compile("DATE()");
    EXPECT_FALSE(today.usesRecord());
    EXPECT_EQ(today.type(), ValueType::Date);
    EXPECT_VALUE(today.evaluate(), Value(Date::today()));
    // A date plus 7 days minus a date is a day count, so the result is the number 7.
    EXPECT_VALUE(Expression::compile("DATE()+7-DATE()").evaluate(), Value(7));
}

// Record number 41 is set before compiling so that RECNO()+1 gives 42. DELETED() reads the flag at
// evaluation, so setDeleted after compiling is seen.
TEST(Expression, DeletedAndRecnoReadTheRecord)
{
    TestRecord record = sampleRecord();
    record.setRecordNumber(41);
    const Expression recno = Expression::compile("RECNO()+1", &record);
    const Expression deleted = Expression::compile("DELETED()", &record);
    EXPECT_TRUE(recno.usesRecord());
    EXPECT_TRUE(deleted.usesRecord());
    EXPECT_VALUE(recno.evaluate(record), Value(42));
    EXPECT_VALUE(deleted.evaluate(record), Value(false));
    record.setDeleted(true);
    EXPECT_VALUE(deleted.evaluate(record), Value(true));
}

// Expected static shape of one expression. Width -1 means a length that cannot be known before
// evaluation, as for memos, TRIM results and counts taken from fields.
struct ShapeCase
{
    const char *text;
    ValueType type;
    int width;
    int decimals;
};

void PrintTo(const ShapeCase &c, std::ostream *out)
{
    *out << c.text;
}

// The static type, width and decimals: what an index tag needs before it reads any record.
std::vector<ShapeCase> shapeCases()
{
    // One-letter aliases match the field type letters C, N, D and L used in sampleRecord().
    const ValueType C = ValueType::Text;
    const ValueType N = ValueType::Number;
    const ValueType D = ValueType::Date;
    const ValueType L = ValueType::Logical;
    // Widths add up under + and -, so DESFOR-DTOS(DATAREG)-Str(CODCLI) is 30+8+6 = 44.
    // SUBSTR(DESCLI,45,10) can only reach characters 45 to 50, giving 6. LEFT(DESFOR,40) is capped
    // at the field's 30. A Str width above the limit gives 255, and a negative width gives 0.
    return {
        {"DESCLI", C, 50, 0},
        {"CODCLI", N, 6, 0},
        {"IMPORTO", N, 14, 2},
        {"DATAREG", D, 8, 0},
        {"FATTO", L, 1, 0},
        {"NOTEFAT", C, -1, 0},
        {"DESCLI-DESFOR", C, 80, 0},
        {"DESCLI+DESFOR", C, 80, 0},
        {"DESFOR-DTOS(DATAREG)-Str(CODCLI)", C, 44, 0},
        {"DTOS(DATAREG)", C, 8, 0},
        {"DTOC(DATAREG)", C, 10, 0},
        {"Str(CODCLI)", C, 6, 0},
        {"Str(IMPORTO)", C, 14, 0},
        {"Str(CODCLI,9)", C, 9, 0},
        {"Str(IMPORTO,12,3)", C, 12, 0},
        {"Str(CODCLI*2)", C, 10, 0},
        {"Str(CODCLI,CODCLI)", C, -1, 0},
        {"Str(CODCLI,100000)", C, 255, 0},
        {"Str(CODCLI,-1)", C, 0, 0},
        {"UPPER(DESFOR)", C, 30, 0},
        {"LEFT(DESCLI,10)", C, 10, 0},
        {"LEFT(DESFOR,40)", C, 30, 0},
        {"SUBSTR(DESCLI,45,10)", C, 6, 0},
        {"SUBSTR(DESCLI,11)", C, 40, 0},
        {"SUBSTR(DESCLI,CODCLI,2)", C, -1, 0},
        {"LEFT(DESCLI,CODCLI)", C, -1, 0},
        {"TRIM(DESCLI)", C, -1, 0},
        {"ALLTRIM(DESCLI)-DTOS(DATAREG)", C, -1, 0},
        {"TRIM('AB  ')", C, 2, 0},
        {"IIF(FATTO,DESCLI,DESFOR)", C, -1, 0},
        {"IIF(FATTO,LEFT(DESCLI,30),DESFOR)", C, 30, 0},
        {"IIF(FATTO,CODCLI,IMPORTO)", N, 14, 2},
        {"'abc'", C, 3, 0},
        {"7", N, 10, 0},
        {"1.234", N, 14, 3},
        {"CODCLI+1", N, 10, 0},
        {"IMPORTO*1.5", N, 14, 3},
        {"IMPORTO/2", N, 13, 2},
        {"-IMPORTO", N, 14, 2},
        {"YEAR(DATAREG)", N, 10, 0},
        {"DATAREG-DATAPAG", N, 10, 0},
        {"DATAREG+7", D, 8, 0},
        {"CTOD('01-01-2011')", D, 8, 0},
        {"DATAREG>DATAPAG .OR. FATTO", L, 1, 0},
        {"EMPTY(NOTEFAT)", L, 1, 0},
    };
}

class ShapeTest : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(ShapeTest, HasTheExpectedTypeWidthAndDecimals)
{
    const ShapeCase &c = GetParam();
    const TestRecord record = sampleRecord();
    const Expression expression = Expression::compile(c.text, &record);
    EXPECT_EQ(expression.type(), c.type);
    EXPECT_EQ(expression.width(), c.width);
    EXPECT_EQ(expression.decimals(), c.decimals);
    // A fixed text width is the length of every result.
    const Value value = expression.evaluate(record);
    EXPECT_EQ(value.type(), c.type);
    // Variable widths (-1) are skipped, since the result length then depends on the record.
    if (c.type == ValueType::Text && c.width >= 0) {
        EXPECT_EQ(value.text().size(), c.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Language, ShapeTest, testing::ValuesIn(shapeCases()));

// The 44-character key keeps its length whatever DESFOR holds: an empty name, one letter, or a
// 31-character name longer than the 30-wide field.
TEST(Expression, FixedWidthHoldsForEveryRecord)
{
    TestRecord record = sampleRecord();
    const Expression key = Expression::compile("DESFOR-DTOS(DATAPAG)-Str(CODCLI)", &record);
    ASSERT_EQ(key.width(), 44);
    for (const char *name : {"", "A", "Ferramenta Sud e Figli di Rossi"}) {
        // set() pads through the record, as a real write would, unlike setRaw.
        record.set("DESFOR", name);
        EXPECT_EQ(key.evaluate(record).text().size(), 44) << name;
    }
}

// One row of the error table: the text, the 1-based position the error must report, and a fragment
// the problem text must contain.
struct ErrorCase
{
    const char *text;
    int position;
    const char *problem; // a part of the message
};

void PrintTo(const ErrorCase &c, std::ostream *out)
{
    *out << c.text;
}

// Positions are 1-based. When the text ends early, as for "   " or "DESCLI-", the position is one
// past the last character (4 and 8).
std::vector<ErrorCase> errorCases()
{
    return {
        {"", 1, "vuota"},
        {"   ", 4, "vuota"},
        {"CODXX==1", 1, "nome sconosciuto CODXX"},
        {"CODCLI==1 .AND. xyz", 17, "nome sconosciuto XYZ"},
        {"FOO(1)", 1, "funzione sconosciuta FOO"},
        {"DTOS(DESCLI)", 6, "l'argomento 1 di DTOS deve essere data"},
        {"LEFT(DESCLI,'3')", 13, "l'argomento 2 di LEFT deve essere numero"},
        {"1+'a'", 2, "tipi incompatibili: numero e testo"},
        {"DATAREG+DATAREG", 8, "tipi incompatibili"},
        {"'a'*2", 4, "tipi incompatibili"},
        {"CODCLI .AND. FATTO", 8, "tipi incompatibili"},
        {"DESCLI==1", 7, "tipi incompatibili"},
        {"-DESCLI", 1, "il meno vuole un numero"},
        {"!CODCLI", 1, "la negazione vuole un valore logico"},
        {"'abc", 1, "testo senza chiusura"},
        {"(1+2", 5, "atteso \")\""},
        {"1 2", 3, "operatore atteso"},
        {"DESCLI-", 8, "finisce"},
        {"STR()", 5, "mancano argomenti a STR"},
        {"STR(1,2,3,4)", 11, "troppi argomenti per STR"},
        {"DATE(1)", 6, "troppi argomenti per DATE"},
        {"IIF(FATTO,1,'a')", 13, "stesso tipo"},
        {"LEFT(DESCLI 3)", 13, "atteso \",\" o \")\""},
        {"12%", 3, "carattere non valido \"%\""},
        {"1.234,56", 6, "operatore atteso"},
        {".AND.", 1, "atteso un operando"},
        {"FATTO .XOR. FATTO", 7, "operatore sconosciuto \".XOR.\""},
        {"a . b", 3, "operatore sconosciuto \".\""},
    };
}

class ErrorTest : public testing::TestWithParam<ErrorCase>
{
};

// Each case must throw ExpressionError carrying the text, the position and the problem. The what()
// text must also quote the expression and name the position.
TEST_P(ErrorTest, NamesTheTextAndThePosition)
{
    const ErrorCase &c = GetParam();
    const TestRecord record = sampleRecord();
    try {
        Expression::compile(c.text, &record);
        // Reached only if compile() returns normally, which no error case should do.
        FAIL() << "compiled";
    } catch (const ExpressionError &error) {
        EXPECT_EQ(error.expression(), QString::fromUtf8(c.text));
        EXPECT_EQ(error.position(), c.position);
        EXPECT_TRUE(error.problem().contains(QString::fromUtf8(c.problem))) << error.what();
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(c.text))) << error.what();
        EXPECT_TRUE(message.contains(QStringLiteral("posizione %1").arg(c.position)))
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Language, ErrorTest, testing::ValuesIn(errorCases()));

// Pins the exact what() layout: the quoted expression, the position and the problem in one
// sentence.
TEST(ExpressionError, MessageReadsAsOneSentence)
{
    try {
        Expression::compile("CODXX==1");
        FAIL() << "compiled";
    } catch (const ExpressionError &error) {
        EXPECT_STREQ(
            error.what(),
            "Errore nell'espressione \"CODXX==1\" alla posizione 1: nome sconosciuto CODXX");
    }
}

// Parentheses, prefix negations and operator chains 100000 deep must be refused by both compile()
// and expressionType() instead of recursing until the stack is exhausted.
TEST(ExpressionError, DeeplyNestedTextsAreRefusedNotOverflowingTheStack)
{
    const TestRecord record = sampleRecord();
    const auto repeated = [](const char *part, int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += QString::fromUtf8(part);
        return text;
    };
    const QString deepParentheses = repeated("(", 100000) + "1" + repeated(")", 100000);
    const QString longNegation = repeated("!", 100000) + "FATTO";
    const QString longChain = "CODCLI" + repeated("+CODCLI", 100000);
    for (const QString &text : {deepParentheses, longNegation, longChain}) {
        EXPECT_THROW(Expression::compile(text, &record), ExpressionError);
        // expressionType reports these as nullopt rather than throwing.
        EXPECT_EQ(xbase::expressionType(text, &record), std::nullopt);
    }
    // Moderate nesting, and long chains of constants (worked out while compiling), are fine.
    EXPECT_VALUE(evaluateText(repeated("(", 50) + "CODCLI" + repeated(")", 50)), Value(12));
    // A chain of 100 CODCLI terms stays within limits: 100 × 12 = 1200.
    EXPECT_VALUE(evaluateText("CODCLI" + repeated("+CODCLI", 99)), Value(1200));
    // A constant chain as long as the refused CODCLI chain is accepted, because it is reduced to
    // 100000 while compiling.
    EXPECT_VALUE(evaluateText("0" + repeated("+1", 100000)), Value(100000));
}

// A stored value that does not match its field's declared type is caught only at evaluation. The
// error points at the field reference (position 1) and names the field.
TEST(Evaluate, WrongTypedFieldValueIsAnExpressionError)
{
    TestRecord record = sampleRecord();
    const Expression filter = Expression::compile("CODCLI==12", &record);
    // setRaw bypasses the padding of set(), putting text into a numeric field.
    record.setRaw("CODCLI", Value("12"));
    try {
        filter.evaluate(record);
        FAIL() << "evaluated";
    } catch (const ExpressionError &error) {
        EXPECT_EQ(error.position(), 1);
        EXPECT_TRUE(error.problem().contains("CODCLI")) << error.what();
    }
    // .AND. stops at a false left side, so the right side is never read.
    const Expression guarded = Expression::compile(".F. .AND. CODCLI==12", &record);
    EXPECT_VALUE(guarded.evaluate(record), Value(false));
}

// A nil field value evaluates as its type's empty value. In the key, DESFOR gives 30 blanks, DTOS
// of the empty date gives 8 blanks and Str(0) gives "     0". The two minus operators then move
// the 38 blanks behind "     0".
TEST(Evaluate, NilFieldValueIsTheTypesEmptyValue)
{
    TestRecord record = sampleRecord();
    for (const char *name : {"DESFOR", "CODCLI", "DATAREG", "FATTO"})
        record.setRaw(name, Value());
    const Expression key = Expression::compile("DESFOR-DTOS(DATAREG)-Str(CODCLI)", &record);
    EXPECT_VALUE(key.evaluate(record), Value("     0" + QString(38, ' ')));
    EXPECT_VALUE(Expression::compile("FATTO", &record).evaluate(record), Value(false));
}

// Text shorter than the field width is padded at evaluation: "Sud" gets 27 blanks to reach
// DESFOR's 30 before "|" is joined.
TEST(Evaluate, ShortFieldTextIsPaddedToTheFieldWidth)
{
    TestRecord record = sampleRecord();
    record.setRaw("DESFOR", Value("Sud"));
    const Expression key = Expression::compile("DESFOR+'|'", &record);
    EXPECT_EQ(key.evaluate(record).text(), "Sud" + QString(27, ' ') + "|");
}

// A name that is both a field and a variable resolves to the field, so CODCLI is 12, not 99. The
// variable is used only when no record is given. Names match in any case, so codcli and NSOGLIA
// both resolve, and 12 > 10 is true.
TEST(Names, FieldComesBeforeVariable)
{
    const TestRecord record = sampleRecord();
    const auto variables = variablesFrom({{"CODCLI", 99}, {"nSoglia", 10}});
    const Expression filter = Expression::compile("codcli>NSOGLIA", &record, variables);
    EXPECT_VALUE(filter.evaluate(record), Value(true));
    const Expression both = Expression::compile("CODCLI", &record, variables);
    EXPECT_VALUE(both.evaluate(record), Value(12));
    // Without a table the variable is found.
    EXPECT_VALUE(Expression::compile("CODCLI", nullptr, variables).evaluate(), Value(99));
}

// Variables are looked up once per name at compile time, and the compiled form keeps their values.
// The lookup runs twice. Changing aANNO to 2012 afterwards triggers no further lookup, and the
// filter still compares YEAR(DATAREG) with 2011.
TEST(Names, VariablesAreBoundWhenCompiled)
{
    const TestRecord record = sampleRecord();
    QHash<QString, Value> values = {{"aANNO", 2011}, {"aDES", "Rossi"}};
    int lookups = 0;
    // The compiler passes names upper-cased, so keys are compared after toUpper().
    const xbase::VariableLookup lookup = [&](const QString &name) -> std::optional<Value> {
        ++lookups;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key().toUpper() == name)
                return it.value();
        }
        return std::nullopt;
    };
    const Expression filter =
        Expression::compile("YEAR(DATAREG)==aANNO .AND. DESCLI=aDES", &record, lookup);
    EXPECT_EQ(lookups, 2);
    EXPECT_TRUE(filter.usesRecord());
    values["aANNO"] = 2012;
    EXPECT_VALUE(filter.evaluate(record), Value(true));
    EXPECT_EQ(lookups, 2);
}

// A variable's shape comes from its value: "Rossi" plus "!" gives width 6, and dates and logicals
// get 8 and 1. A nil variable has no type, so using it in arithmetic fails at compile time at its
// own position, 3 in "1+xNulla".
TEST(Names, VariableShapes)
{
    const auto variables = variablesFrom({{"cNome", "Rossi"},
                                          {"nPrezzo", 12.35},
                                          {"dGiorno", ymd(2011, 1, 2)},
                                          {"lFlag", true},
                                          {"xNulla", Value()}});
    struct Case
    {
        const char *text;
        ValueType type;
        int width;
        int decimals;
        Value value;
    };
    const Case cases[] = {
        {"cNome-'!'", ValueType::Text, 6, 0, "Rossi!"},
        {"Str(nPrezzo)", ValueType::Text, 13, 0, "        12.35"},
        {"dGiorno", ValueType::Date, 8, 0, ymd(2011, 1, 2)},
        {"lFlag", ValueType::Logical, 1, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Expression expression = Expression::compile(c.text, nullptr, variables);
        EXPECT_FALSE(expression.usesRecord());
        EXPECT_EQ(expression.type(), c.type);
        EXPECT_EQ(expression.width(), c.width);
        EXPECT_EQ(expression.decimals(), c.decimals);
        EXPECT_VALUE(expression.evaluate(), c.value);
    }
    try {
        Expression::compile("1+xNulla", nullptr, variables);
        FAIL() << "compiled";
    } catch (const ExpressionError &error) {
        EXPECT_EQ(error.position(), 3);
        EXPECT_TRUE(error.problem().contains("XNULLA")) << error.what();
    }
}

// A default-constructed Expression is null. An assigned copy stays usable after the source
// Expression and its text go out of scope.
TEST(Expression, CopiesShareTheCompiledForm)
{
    const TestRecord record = sampleRecord();
    Expression copy;
    EXPECT_TRUE(copy.isNull());
    {
        const QString text = QStringLiteral("DTOS(DATAREG)-DESCLI");
        const Expression original = Expression::compile(text, &record);
        copy = original;
    }
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(copy.text(), "DTOS(DATAREG)-DESCLI");
    // The first 19 characters are the 8 digits of DTOS and the 11 letters of "Rossi Mario"; the
    // rest is DESCLI padding.
    EXPECT_EQ(copy.evaluate(record).text().left(19), "20110315Rossi Mario");
}

// Expected result of expressionType: a type, or nullopt when the text does not compile.
struct TypeCase
{
    const char *text;
    std::optional<ValueType> type;
};

void PrintTo(const TypeCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

// The "is this cell text a number" question of the list prints, and TYPE() in general.
std::vector<TypeCase> typeCases()
{
    // Only the number type is aliased; the other types are spelled out in their rows.
    const auto N = std::optional(ValueType::Number);
    return {
        {"  1.234 ", N},
        {"42", N},
        {"  7", N},
        {"-5", N},
        {"0.50", N},
        // A date as the list shows it reads as a subtraction of numbers, as xBase reads it.
        {"01-03-2011", N},
        {"1.234,56", std::nullopt},
        {"12%", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"3 kg", std::nullopt},
        {"Rossi Mario", std::nullopt},
        {"kg", std::nullopt},
        {"1.2.3", std::nullopt},
        {"(1", std::nullopt},
        {"\"abc", std::nullopt},
        {"€ 10", std::nullopt},
        {"'abc'", ValueType::Text},
        {".T.", ValueType::Logical},
        {"CTOD('01-01-2011')", ValueType::Date},
        {"UPPER(5)", std::nullopt},
        {"1+'a'", std::nullopt},
    };
}

class TypeTest : public testing::TestWithParam<TypeCase>
{
};

// These calls pass no record and no variables, so any name fails to resolve and must give nullopt,
// not an exception.
TEST_P(TypeTest, TellsTheTypeOrUndefinedWithoutThrowing)
{
    EXPECT_EQ(xbase::expressionType(QString::fromUtf8(GetParam().text)), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Cells, TypeTest, testing::ValuesIn(typeCases()));

// expressionType resolves names as compile() does. Without the variable lookup nMESE is unknown,
// and without a record DESCLI is unknown; both give nullopt.
TEST(ExpressionType, ResolvesNamesAsCompileDoes)
{
    const TestRecord record = sampleRecord();
    const auto variables = variablesFrom({{"nMESE", 3}});
    EXPECT_EQ(xbase::expressionType("DESCLI-DTOS(DATAREG)", &record), ValueType::Text);
    EXPECT_EQ(xbase::expressionType("MONTH(DATAREG)==nMESE", &record, variables),
              ValueType::Logical);
    EXPECT_EQ(xbase::expressionType("MONTH(DATAREG)==nMESE", &record), std::nullopt);
    EXPECT_EQ(xbase::expressionType("DESCLI"), std::nullopt);
}

} // namespace
