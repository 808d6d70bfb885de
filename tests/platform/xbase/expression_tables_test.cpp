// Every index key, the FOR condition and every filter text the tables use, compiled and
// evaluated on small hand-made records.

#include "expression_test_record.h"

#include "platform/xbase/expression.h"
#include "platform/xbase/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using xbase::Date;
using xbase::Expression;
using xbase::Value;
using xbase::ValueType;

namespace {

// Shorthand for Date::fromYmd, used throughout the records.
Date ymd(int year, int month, int day)
{
    return Date::fromYmd(year, month, day);
}

// The records the keys are evaluated on, one per table layout, with the tables' own field
// types and widths. Fields a table's keys do not read are left out.
std::map<QString, TestRecord> makeTables()
{
    // Keyed by table name. Each field gives a name, type letter, width, decimals and value, and
    // the keys and filters below read their types and widths from these records.
    std::map<QString, TestRecord> tables;
    tables["CARICO"] = TestRecord({
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"CODART", 'C', 15, 0, "A10"},
        {"DESART", 'C', 50, 0, "Vite 4x40"},
        {"CARNUM", 'C', 15, 0, "B/12"},
        {"CARDEL", 'D', 8, 0, ymd(2011, 3, 10)},
        {"FATNUM", 'C', 15, 0, "F 7"},
        {"FATDEL", 'D', 8, 0, Date()},
        {"CODFOR", 'N', 6, 0, 42},
        {"DESFOR", 'C', 50, 0, "Ferramenta Sud"},
    });
    tables["SCARICO"] = TestRecord({
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"CODART", 'C', 15, 0, "A10"},
        {"DESART", 'C', 50, 0, "Vite 4x40"},
        {"MANODOP", 'L', 1, 0, false},
        {"CONSUMO", 'L', 1, 0, true},
        {"DOCTIP", 'C', 1, 0, "F"},
        {"DOCNUM", 'N', 9, 0, 123},
        {"DOCDEL", 'D', 8, 0, ymd(2011, 2, 28)},
        {"CODCLI", 'N', 6, 0, 7},
        {"DESCLI", 'C', 50, 0, "Rossi Mario"},
        {"MURNUM", 'N', 6, 0, 15},
        {"MURDEL", 'D', 8, 0, ymd(2011, 3, 1)},
    });
    // CONTACLI and CONTAMUR share these fields; CONTAMUR's tag 3 ends in the customer code.
    const std::vector<TestField> ledger = {
        {"LINK", 'C', 1, 0, "X"},
        {"PROTNUM", 'N', 8, 0, 0},
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"DES1", 'C', 50, 0, "Fattura"},
        {"INCASSO", 'N', 12, 2, 0.0},
        {"CODCLI", 'N', 6, 0, 12},
        {"DESCLI", 'C', 50, 0, "Rossi Mario"},
        {"DOCTIPO", 'C', 1, 0, "F"},
        {"DOCNUM", 'N', 9, 0, 123},
        {"DOCLET", 'C', 2, 0, "A"},
        {"DOCDEL", 'D', 8, 0, ymd(2011, 2, 28)},
        {"TOTDOC", 'N', 14, 2, 1220.5},
    };
    // The two ledgers get identical records, so their keys differ only in the expressions.
    tables["CONTACLI"] = TestRecord(ledger);
    tables["CONTAMUR"] = TestRecord(ledger);
    // LINK is one blank and DOCLET is empty, so the key built from both shows their blanks
    // gathering at the end.
    tables["CONTAFOR"] = TestRecord({
        {"LINK", 'C', 1, 0, " "},
        {"PROTNUM", 'N', 8, 0, 31},
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"CODFOR", 'N', 6, 0, 42},
        {"DESFOR", 'C', 50, 0, "Ferramenta Sud"},
        {"DOCTIPO", 'C', 1, 0, "F"},
        {"DOCNUM", 'N', 9, 0, 88},
        {"DOCLET", 'C', 2, 0, ""},
        {"DOCDEL", 'D', 8, 0, ymd(2011, 3, 2)},
    });
    // An empty DATAPAG marks this due date as unpaid, which the unpaid-date key and the f1 filter
    // depend on.
    tables["SCADEFOR"] = TestRecord({
        {"SCADENZA", 'D', 8, 0, ymd(2011, 4, 30)},
        {"IMPORTO", 'N', 14, 2, 610.25},
        {"DATAPAG", 'D', 8, 0, Date()},
        {"CODFOR", 'N', 6, 0, 42},
        {"DESFOR", 'C', 50, 0, "Ferramenta Sud"},
        {"DOCTIP", 'C', 1, 0, "F"},
        {"DOCNUM", 'N', 6, 0, 88},
        {"DOCDEL", 'D', 8, 0, ymd(2011, 3, 2)},
    });
    // Unlike the supplier record, this due date has a payment date, so f1 must reject it.
    tables["SCADECLI"] = TestRecord({
        {"SCADENZA", 'D', 8, 0, ymd(2011, 4, 30)},
        {"IMPORTO", 'N', 14, 2, 610.25},
        {"DATAPAG", 'D', 8, 0, ymd(2011, 5, 2)},
        {"CODCLI", 'N', 6, 0, 12},
        {"DESCLI", 'C', 50, 0, "Rossi Mario"},
        {"DOCTIP", 'C', 1, 0, "F"},
        {"DOCNUM", 'N', 6, 0, 5},
        {"DOCDEL", 'D', 8, 0, ymd(2011, 3, 31)},
    });
    // The document headers: number, date and total under their own names.
    const auto document = [](const char *number, const char *date, const char *total,
                             const char *code, const char *name, const char *party) {
        // Every header has a six-digit number, a date, a total with two decimals and a party code
        // and name, each under the names the table passes.
        return TestRecord({
            {number, 'N', 6, 0, 17},
            {date, 'D', 8, 0, ymd(2011, 3, 9)},
            {total, 'N', 14, 2, -45.5},
            {code, 'N', 6, 0, 12},
            {name, 'C', 50, 0, party},
        });
    };
    tables["FATTURE"] = document("FATNUM", "FATDEL", "TOTFAT", "CODCLI", "DESCLI", "Rossi Mario");
    tables["NOTACRE"] = document("NOTNUM", "NOTDEL", "TOTNOT", "CODCLI", "DESCLI", "Rossi Mario");
    // DDT, PREVENT and ORDFOR reuse TOTFAT as the name of their total.
    tables["DDT"] = document("DDTNUM", "DDTDEL", "TOTFAT", "CODCLI", "DESCLI", "Rossi Mario");
    tables["PREVENT"] = document("PRVNUM", "PRVDEL", "TOTFAT", "CODCLI", "DESCLI", "Rossi Mario");
    tables["ORDFOR"] = document("ORDNUM", "ORDDEL", "TOTFAT", "CODFOR", "DESFOR", "Ferramenta Sud");
    // MURDES contains double quotes, so a filter comparing it must match quotes held in values.
    tables["MURENO"] = TestRecord({
        {"FATTO", 'L', 1, 0, false},
        {"MURNUM", 'N', 6, 0, 17},
        {"MURDES", 'C', 30, 0, "Via \"Roma\" 5"},
        {"MURDEL", 'D', 8, 0, ymd(2011, 3, 9)},
        {"TOTFAT", 'N', 14, 2, -45.5},
        {"CODCLI", 'N', 6, 0, 12},
        {"DESCLI", 'C', 50, 0, "Rossi Mario"},
    });
    tables["MOVCOS"] = TestRecord({
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"DES1", 'C', 50, 0, "Affitto"},
        {"IMPORTO", 'N', 14, 2, -800.0},
        {"CODCOS", 'N', 6, 0, 5},
        {"DESCOS", 'C', 50, 0, "Locazioni"},
    });
    tables["MOVRIC"] = TestRecord({
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"CODRIC", 'N', 6, 0, 9},
        {"DESRIC", 'C', 50, 0, "Vendite"},
    });
    tables["ARTICOLI"] = TestRecord({
        {"CONSUMO", 'L', 1, 0, false},
        {"MANODOP", 'L', 1, 0, false},
        {"ATTREZZO", 'L', 1, 0, false},
        {"CODART", 'C', 15, 0, "A10"},
        {"DESART", 'C', 50, 0, "Vite 4x40"},
    });
    return tables;
}

// Right-pads with blanks to a key's full width, so expected keys compare including their trailing
// blanks.
QString padded(const QString &text, int width)
{
    return xbase::padRight(text, width);
}

// One index key: the table whose record it reads, the expression, the width the compiled key must
// report, and its value on that record.
struct KeyCase
{
    const char *table;
    const char *key;
    int width;
    QString expected; // the key of the table's record
};

std::vector<KeyCase> compositeKeys()
{
    // A dash joins parts as plus does, but moves each part's trailing blanks to the end of the
    // result, so the width is the sum of the parts. DTOS gives 8, Str(x,n) gives n and a text
    // field its own width. For example, DTOS(DATAREG)-CODART is 8 + 15 = 23 characters: 20110315,
    // then A10, then twelve blanks.
    return {
        // 1: the date has no blanks, the code keeps its own at the end.
        {"CARICO", "DTOS(DATAREG)-CODART", 23, padded("20110315A10", 23)},
        {"SCARICO", "DTOS(DATAREG)-CODART", 23, padded("20110315A10", 23)},
        // 2: the supplier's blanks and the load number's move to the end.
        {"CARICO", "DESFOR-DTOS(CARDEL)-CARNUM", 73, padded("Ferramenta Sud20110310B/12", 73)},
        {"CARICO", "DTOS(CARDEL)-CODART", 23, padded("20110310A10", 23)},
        // 4: an empty date gives eight blanks, which move to the end too.
        {"CARICO", "Str(CODFOR,6)-DTOS(CARDEL)-CARNUM-DTOS(FATDEL)-FATNUM", 52,
         padded("    4220110310B/12F 7", 52)},
        {"SCARICO", "DESCLI-DTOS(DOCDEL)-Str(DOCNUM,9)", 67,
         padded("Rossi Mario20110228      123", 67)},
        {"SCARICO", "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,9)-Str(CODCLI,6)", 24,
         "F20110228      123     7"},
        {"SCARICO", "DTOS(MURDEL)-Str(MURNUM,6)-Str(CODCLI,6)", 20, "20110301    15     7"},
        {"MURENO", "DTOS(MURDEL)-Str(MURNUM,6)-Str(CODCLI,6)", 20, "20110309    17    12"},
        // 8, 9: Str without a width takes the field's six characters.
        {"CONTACLI", "DTOS(DATAREG)-Str(CODCLI)", 14, "20110315    12"},
        {"CONTAMUR", "DTOS(DATAREG)-Str(CODCLI)", 14, "20110315    12"},
        {"CONTAFOR", "DTOS(DATAREG)-Str(CODFOR)", 14, "20110315    42"},
        // 10: only the letter ends in a blank, so no blank moves.
        {"CONTACLI", "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-DOCLET", 21, "XF20110228      123A "},
        // A blank link and an empty letter: their blanks collect at the end.
        {"CONTAFOR", "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-DOCLET", 21, "F20110302       88   "},
        {"CONTAMUR", "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-Str(CODCLI,6)", 25,
         "XF20110228      123    12"},
        {"CONTAMUR", "DESCLI-DTOS(DATAREG)", 58, padded("Rossi Mario20110315", 58)},
        {"SCADEFOR", "DTOS(SCADENZA)-DESFOR", 58, padded("20110430Ferramenta Sud", 58)},
        {"SCADECLI", "DTOS(SCADENZA)-DESCLI", 58, padded("20110430Rossi Mario", 58)},
        // 14: an unpaid row's empty date goes behind the name.
        {"SCADEFOR", "DTOS(DATAPAG)-DESFOR", 58, padded("Ferramenta Sud", 58)},
        {"SCADECLI", "DTOS(DATAPAG)-DESCLI", 58, padded("20110502Rossi Mario", 58)},
        {"SCADEFOR", "DESFOR-DTOS(SCADENZA)", 58, padded("Ferramenta Sud20110430", 58)},
        {"SCADECLI", "DESCLI-DTOS(SCADENZA)", 58, padded("Rossi Mario20110430", 58)},
        {"SCADEFOR", "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,6)-Str(CODFOR,6)", 21,
         "F20110302    88    42"},
        {"SCADECLI", "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,6)-Str(CODCLI,6)", 21,
         "F20110331     5    12"},
        {"FATTURE", "DTOS(FATDEL)-Str(FATNUM,6)-DESCLI", 64,
         padded("20110309    17Rossi Mario", 64)},
        {"FATTURE", "DESCLI-DTOS(FATDEL)-Str(FATNUM,6)", 64,
         padded("Rossi Mario20110309    17", 64)},
        {"FATTURE", "DTOS(FATDEL)-Str(FATNUM,6)-Str(CODCLI,6)", 20, "20110309    17    12"},
        {"NOTACRE", "DTOS(NOTDEL)-Str(NOTNUM,6)-DESCLI", 64,
         padded("20110309    17Rossi Mario", 64)},
        {"NOTACRE", "DESCLI-DTOS(NOTDEL)-Str(NOTNUM,6)", 64,
         padded("Rossi Mario20110309    17", 64)},
        {"NOTACRE", "DTOS(NOTDEL)-Str(NOTNUM,6)-Str(CODCLI,6)", 20, "20110309    17    12"},
        {"DDT", "DTOS(DDTDEL)-Str(DDTNUM,6)-DESCLI", 64, padded("20110309    17Rossi Mario", 64)},
        {"DDT", "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)", 64, padded("Rossi Mario20110309    17", 64)},
        {"DDT", "DTOS(DDTDEL)-Str(DDTNUM,6)-Str(CODCLI,6)", 20, "20110309    17    12"},
        // 20-22: the number before the date keeps its leading blanks inside the key.
        {"PREVENT", "DESCLI-Str(PRVNUM,6)-DTOS(PRVDEL)", 64,
         padded("Rossi Mario    1720110309", 64)},
        {"PREVENT", "DESCLI-DTOS(PRVDEL)-Str(PRVNUM,6)", 64,
         padded("Rossi Mario20110309    17", 64)},
        {"PREVENT", "DTOS(PRVDEL)-Str(PRVNUM,6)-Str(CODCLI,6)", 20, "20110309    17    12"},
        {"ORDFOR", "DESFOR-Str(ORDNUM,6)-DTOS(ORDDEL)", 64,
         padded("Ferramenta Sud    1720110309", 64)},
        {"ORDFOR", "DESFOR-DTOS(ORDDEL)-Str(ORDNUM,6)", 64,
         padded("Ferramenta Sud20110309    17", 64)},
        {"ORDFOR", "DTOS(ORDDEL)-Str(ORDNUM,6)-Str(CODFOR,6)", 20, "20110309    17    12"},
        {"MURENO", "DESCLI-Str(MURNUM,6)-DTOS(MURDEL)", 64,
         padded("Rossi Mario    1720110309", 64)},
        {"MURENO", "DESCLI-DTOS(MURDEL)-Str(MURNUM,6)", 64,
         padded("Rossi Mario20110309    17", 64)},
    };
}

// Lets gtest print a case as its key expression in failure messages.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.key;
}

class CompositeKeyTest : public testing::TestWithParam<KeyCase>
{
};

TEST_P(CompositeKeyTest, IsTextOfFixedWidthWithBlanksMovedToTheEnd)
{
    const KeyCase &c = GetParam();
    const std::map<QString, TestRecord> tables = makeTables();
    const TestRecord &record = tables.at(c.table);
    // Compiling against the record resolves each field name to its type and width before any
    // evaluation.
    const Expression key = Expression::compile(c.key, &record);
    EXPECT_EQ(key.type(), ValueType::Text);
    EXPECT_EQ(key.width(), c.width);
    // Each of these keys reads fields, so the compiled expression must report that it uses the
    // record.
    EXPECT_TRUE(key.usesRecord());
    const Value value = key.evaluate(record);
    ASSERT_TRUE(value.isText());
    EXPECT_EQ(value.text(), c.expected);
    // The length must equal the compiled width, so the blanks moved to the end are counted, not
    // dropped.
    EXPECT_EQ(value.text().size(), c.width);
}

// Test names pair the table with the case's index, since key expressions are not usable as names
// and the same key appears for several tables.
INSTANTIATE_TEST_SUITE_P(EveryTag, CompositeKeyTest, testing::ValuesIn(compositeKeys()),
                         [](const testing::TestParamInfo<KeyCase> &info) {
                             return std::string(info.param.table) + "_" +
                                    std::to_string(info.index);
                         });

TEST(PlainFieldKey, TakesTheFieldsTypeWidthAndValue)
{
    // Every single-field key, each with its field as a table defines it.
    const TestRecord record({
        {"CODICE", 'C', 4, 0, "0012"},
        {"COMUNE", 'C', 30, 0, "Forlì"},
        {"PROV", 'C', 2, 0, "FC"},
        {"CAP", 'C', 5, 0, "47121"},
        {"CODREG", 'C', 2, 0, "08"},
        {"CODPRV", 'C', 3, 0, "040"},
        {"CODCOM", 'C', 3, 0, "012"},
        {"CODCLI", 'N', 6, 0, 12},
        {"DESCLI", 'C', 50, 0, "Rossi"},
        {"VIA", 'C', 50, 0, "Via Roma 1"},
        {"CITTA", 'C', 30, 0, "Forlì"},
        {"PIVA", 'C', 11, 0, "01234567890"},
        {"CODFISC", 'C', 16, 0, "RSSMRA"},
        {"TELEFONO", 'C', 50, 0, "0543 1"},
        {"FAX", 'C', 50, 0, ""},
        {"CELL", 'C', 50, 0, "333"},
        {"EMAIL", 'C', 50, 0, "a@b.it"},
        {"WEB", 'C', 50, 0, "www"},
        {"CODFOR", 'N', 6, 0, 42},
        {"DESFOR", 'C', 50, 0, "Sud"},
        {"CODART", 'C', 15, 0, "A10"},
        {"DESART", 'C', 50, 0, "Vite"},
        {"CODIVA", 'N', 3, 0, 22},
        {"DESIVA", 'C', 50, 0, "Iva 22%"},
        {"ALIQUOTA", 'N', 2, 0, 22},
        {"INDEDU", 'N', 3, 0, 0},
        {"CODPAG", 'N', 3, 0, 1},
        {"DESPAG", 'C', 50, 0, "Rimessa"},
        {"CODDOC", 'N', 2, 0, 1},
        {"DESDOC", 'C', 50, 0, "Fatture"},
        {"DATAREG", 'D', 8, 0, ymd(2011, 3, 15)},
        {"PROTNUM", 'N', 8, 0, 31},
        {"FATNUM", 'N', 6, 0, 17},
        {"TOTFAT", 'N', 14, 2, -45.5},
        {"NOTNUM", 'N', 6, 0, 3},
        {"TOTNOT", 'N', 14, 2, 99.99},
        {"DDTNUM", 'N', 6, 0, 4},
        {"PRVNUM", 'N', 6, 0, 5},
        {"ORDNUM", 'N', 6, 0, 6},
        {"MURNUM", 'N', 6, 0, 7},
        {"CODCOS", 'N', 6, 0, 8},
        {"DESCOS", 'C', 50, 0, "Affitto"},
        {"CODRIC", 'N', 6, 0, 9},
        {"DESRIC", 'C', 50, 0, "Vendite"},
        {"DES1", 'C', 50, 0, "Nota"},
        {"IMPORTO", 'N', 14, 2, -800.0},
    });
    // Pins the field count, so a dropped entry cannot quietly shrink the loop below.
    ASSERT_EQ(record.fields().size(), 46u);
    for (const TestField &field : record.fields()) {
        SCOPED_TRACE(field.name.toStdString());
        const Expression key = Expression::compile(field.name, &record);
        // The record holds only C, N and D fields, so anything other than N or D is expected to
        // compile as text.
        const ValueType type = field.type == 'N'   ? ValueType::Number
                               : field.type == 'D' ? ValueType::Date
                                                   : ValueType::Text;
        EXPECT_EQ(key.type(), type);
        // A bare field key keeps the field's own width and decimals; TOTFAT, for example, gives 14
        // and 2.
        EXPECT_EQ(key.width(), field.width);
        EXPECT_EQ(key.decimals(), field.decimals);
        EXPECT_VALUE(key.evaluate(record), field.value);
    }
}

TEST(DeliveryNoteKey, SortsByTheNameWithoutItsBlanksThenDateThenNumber)
{
    // The example key of the delivery notes: a shorter name followed by its date sorts before
    // a longer name that begins with it only when the dates say so, never because of blanks.
    TestRecord record({
        {"DDTNUM", 'N', 6, 0, 0},
        {"DDTDEL", 'D', 8, 0, Date()},
        {"DESCLI", 'C', 50, 0, ""},
    });
    // The width is the name's 50, plus 8 for the date and 6 for the number, making 64.
    const Expression key = Expression::compile("DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)", &record);
    ASSERT_EQ(key.width(), 64);

    struct Row
    {
        const char *name;
        Date date;
        int number;
    };
    // One longer name with the earliest date, then three rows of the shorter name. Two of them
    // share a date and are numbered out of order.
    const std::vector<Row> rows = {
        {"BIANCHINI", ymd(2009, 1, 1), 1},
        {"BIANCHI", ymd(2011, 5, 2), 12},
        {"BIANCHI", ymd(2010, 12, 31), 40},
        {"BIANCHI", ymd(2011, 5, 2), 3},
    };
    std::vector<std::pair<QString, int>> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        record.set("DESCLI", rows[i].name);
        record.set("DDTDEL", rows[i].date);
        record.set("DDTNUM", rows[i].number);
        // Each key is kept with its row index, so the order after sorting can be read back.
        keys.emplace_back(key.evaluate(record).text(), int(i));
    }
    // The 43 trailing blanks of BIANCHI go after the number, so the date follows the name
    // directly.
    EXPECT_EQ(keys[3].first, padded("BIANCHI20110502     3", 64));
    std::sort(keys.begin(), keys.end(),
              [](const auto &a, const auto &b) { return xbase::compare(a.first, b.first) < 0; });
    std::vector<int> order;
    for (const auto &entry : keys)
        order.push_back(entry.second);
    // After BIANCHI the next character is a date digit, which sorts before the N of BIANCHINI, so
    // the longer name comes last despite its earlier date. On the shared date, the blank before 3
    // sorts before the 1 of 12, putting row 3 ahead of row 1.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 0}));

    // Plain joining would put the blanks first and the longer name after the shorter ones.
    const Expression joined = Expression::compile("DESCLI+DTOS(DDTDEL)+Str(DDTNUM,6)", &record);
    EXPECT_EQ(joined.width(), 64);
    EXPECT_EQ(joined.evaluate(record).text(), padded("BIANCHI", 50) + "20110502     3");
}

TEST(ForCondition, SelectsArticlesOfNoneOfTheThreeKinds)
{
    TestRecord article = makeTables().at("ARTICOLI");
    const Expression condition =
        Expression::compile("!MANODOP .AND. !CONSUMO .AND. !ATTREZZO", &article);
    EXPECT_EQ(condition.type(), ValueType::Logical);
    EXPECT_VALUE(condition.evaluate(article), Value(true));
    // Setting any one flag alone, on a copy, must make the condition false.
    for (const char *flag : {"MANODOP", "CONSUMO", "ATTREZZO"}) {
        SCOPED_TRACE(flag);
        TestRecord flagged = article;
        flagged.set(flag, true);
        EXPECT_VALUE(condition.evaluate(flagged), Value(false));
    }
}

struct FilterCase
{
    const char *table;
    const char *filter;
    std::vector<std::pair<const char *, Value>> changes; // made to the table's record first
    bool expected;
};

// Bound at compile time through variablesFrom. cSITO holds a double quote, to show that a quote in
// a bound value needs no escaping in the filter text. The static map is built once and shared by
// every case.
const QHash<QString, Value> &programVariables()
{
    static const QHash<QString, Value> values = {
        {"nMESE", 3},
        {"aANNO", 2011},
        {"aMESE", 3},
        {"aINIZ", ymd(2011, 3, 1)},
        {"aFINE", ymd(2011, 3, 31)},
        {"aDATA", ymd(2011, 3, 15)},
        // Values typed by the user are bound as variables, never pasted into the text.
        {"cCODART", "A10"},
        {"cSITO", "Via \"Ro"},
        {"nLEN", 7},
        {"nCLI", 12},
    };
    return values;
}

std::vector<FilterCase> filterCases()
{
    // The f1 cases are built around today(), which date_test.cpp notes is fixed to the run's day,
    // so DATE() in the filter sees the same day when it is evaluated.
    const Date today = Date::today();
    // DATE()+7 is one week ahead, so a due date 7 days out passes and one 8 days out does not.
    const char *f1 = "SCADENZA <= DATE()+7 .AND. Empty(DATAPAG)";
    const char *f2 = "MONTH(FATDEL)==nMESE .AND. YEAR(FATDEL)==aANNO";
    const char *f5 = "MONTH(DATAREG)==aMESE .AND. YEAR(DATAREG)==aANNO";
    const char *f6 = "DATAREG>=aINIZ .AND. DATAREG<=aFINE";
    // month and range select the same March 2011 rows, once through MONTH and YEAR and once
    // through CTOD bounds.
    const char *month = "CODCLI==12 .AND. MONTH(DATAREG)==3 .AND. YEAR(DATAREG)==2011";
    const char *range =
        "CODCLI==12 .AND. DATAREG>=CTOD(\"01-03-2011\") .AND. DATAREG<=CTOD(\"31-03-2011\")";
    // An empty due date passes SCADENZA <= DATE()+7 because the empty date sorts before every
    // date. An empty FATDEL fails YEAR(FATDEL)==aANNO because its year is 0. LEFT(MURDES,nLEN)
    // takes 7 characters, exactly the length of cSITO.
    return {
        // Due within a week and unpaid; an empty due date counts as earliest of all.
        {"SCADEFOR", f1, {{"SCADENZA", today.addDays(7)}}, true},
        {"SCADEFOR", f1, {{"SCADENZA", today.addDays(-30)}}, true},
        {"SCADEFOR", f1, {{"SCADENZA", today.addDays(8)}}, false},
        {"SCADEFOR", f1, {{"SCADENZA", Date()}}, true},
        {"SCADECLI", f1, {{"SCADENZA", today}}, false}, // paid
        {"FATTURE", f2, {{"FATDEL", ymd(2011, 3, 31)}}, true},
        {"FATTURE", f2, {{"FATDEL", ymd(2011, 4, 1)}}, false},
        {"FATTURE", f2, {{"FATDEL", ymd(2010, 3, 9)}}, false},
        {"FATTURE", "YEAR(FATDEL)==aANNO", {}, true},
        {"FATTURE", "YEAR(FATDEL)==aANNO", {{"FATDEL", Date()}}, false},
        {"NOTACRE", "YEAR(NOTDEL)==aANNO", {}, true},
        {"NOTACRE", "YEAR(NOTDEL)==aANNO", {{"NOTDEL", ymd(2012, 1, 1)}}, false},
        {"MOVCOS", f5, {}, true},
        {"MOVRIC", f5, {{"DATAREG", ymd(2011, 2, 15)}}, false},
        {"MOVCOS", f6, {{"DATAREG", ymd(2011, 3, 1)}}, true},
        {"MOVCOS", f6, {{"DATAREG", ymd(2011, 3, 31)}}, true},
        {"MOVCOS", f6, {{"DATAREG", ymd(2011, 2, 28)}}, false},
        {"MOVRIC", f6, {{"DATAREG", ymd(2011, 4, 1)}}, false},
        {"MOVCOS", "DATAREG<=aDATA", {}, true},
        {"MOVCOS", "DATAREG<=aDATA", {{"DATAREG", ymd(2011, 3, 16)}}, false},
        {"MOVCOS", "DATAREG<=aDATA", {{"DATAREG", Date()}}, true},
        // Filters the ledger, cost and revenue cards build from the chosen code and period.
        {"CONTACLI", month, {}, true},
        {"CONTACLI", month, {{"CODCLI", 13}}, false},
        {"CONTACLI", month, {{"DATAREG", ymd(2011, 4, 15)}}, false},
        {"CONTACLI", range, {{"DATAREG", ymd(2011, 3, 31)}}, true},
        {"CONTACLI", range, {{"DATAREG", ymd(2011, 4, 1)}}, false},
        {"CONTACLI", "CODCLI==12", {}, true},
        {"CONTAFOR", "CODFOR==42 .AND. MONTH(DATAREG)==3 .AND. YEAR(DATAREG)==2011", {}, true},
        {"CONTAFOR",
         "CODFOR==42 .AND. DATAREG>=CTOD(\"01-03-2011\") .AND. DATAREG<=CTOD(\"14-03-2011\")",
         {},
         false},
        {"MOVCOS", "CODCOS==5 .AND. MONTH(DATAREG)==3 .AND. YEAR(DATAREG)==2011", {}, true},
        {"MOVRIC",
         "CODRIC==9 .AND. DATAREG>=CTOD(\"01-03-2011\") .AND. DATAREG<=CTOD(\"31-03-2011\")",
         {},
         true},
        {"MOVRIC", "CODRIC==19", {}, false},
        // Conditions the windows build from the user's choices.
        {"SCARICO", "ALLTRIM(CODART)==cCODART", {}, true},
        {"SCARICO", "ALLTRIM(CODART)==cCODART", {{"CODART", "A10.1"}}, false},
        {"SCARICO", "ALLTRIM(CODART)==cCODART", {{"CODART", " A10"}}, true},
        {"CARICO", "CODFOR==42", {}, true},
        {"MURENO", "CODCLI==nCLI .AND. LEFT(MURDES,nLEN)==cSITO", {}, true},
        {"MURENO", "CODCLI==nCLI .AND. LEFT(MURDES,nLEN)==cSITO", {{"MURDES", "Via Roma"}}, false},
        {"MURENO", "!EMPTY(MURDEL) .AND. !FATTO", {}, true},
        {"MURENO", "!EMPTY(MURDEL) .AND. !FATTO", {{"MURDEL", Date()}}, false},
        {"MURENO", "FATTO .AND. MURDEL>=aINIZ .AND. MURDEL<=aFINE", {{"FATTO", true}}, true},
        {"ARTICOLI", "CONSUMO", {{"CONSUMO", true}}, true},
        {"ARTICOLI", "MANODOP", {}, false},
    };
}

void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << c.filter;
}

class FilterTest : public testing::TestWithParam<FilterCase>
{
};

// Each case copies its table's record and applies the changes to it before compiling, so cases
// never affect one another.
TEST_P(FilterTest, IsLogicalAndSelectsTheRightRecords)
{
    const FilterCase &c = GetParam();
    TestRecord record = makeTables().at(c.table);
    for (const auto &[name, value] : c.changes)
        record.set(name, value);
    const Expression filter =
        Expression::compile(c.filter, &record, variablesFrom(programVariables()));
    EXPECT_EQ(filter.type(), ValueType::Logical);
    // A logical filter reports a width of 1.
    EXPECT_EQ(filter.width(), 1);
    EXPECT_VALUE(filter.evaluate(record), Value(c.expected));
}

// As with the keys, names pair the table with the case's index, because filter texts repeat and
// are not usable as names.
INSTANTIATE_TEST_SUITE_P(EveryFilter, FilterTest, testing::ValuesIn(filterCases()),
                         [](const testing::TestParamInfo<FilterCase> &info) {
                             return std::string(info.param.table) + "_" +
                                    std::to_string(info.index);
                         });

} // namespace
