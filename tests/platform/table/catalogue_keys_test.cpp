#include "platform/table/work_area.h"
#include "platform/xbase/text.h"

#include "table_test_support.h"

#include <algorithm>
#include <map>
#include <random>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

// Every key expression of the program's tables builds a tag whose order is the order of the
// keys evaluated again for each record (ties by record number).
namespace {

const std::vector<table::FieldSpec> kDocumentFields = {
    {"DATAREG", 'D', 8, 0},  {"CODART", 'C', 15, 0}, {"DESFOR", 'C', 30, 0},
    {"CARDEL", 'D', 8, 0},   {"CARNUM", 'C', 15, 0}, {"CODFOR", 'N', 6, 0},
    {"FATDEL", 'D', 8, 0},   {"FATNUM", 'N', 6, 0},  {"DESCLI", 'C', 40, 0},
    {"DOCDEL", 'D', 8, 0},   {"DOCNUM", 'N', 9, 0},  {"DOCTIP", 'C', 1, 0},
    {"CODCLI", 'N', 6, 0},   {"MURDEL", 'D', 8, 0},  {"MURNUM", 'N', 6, 0},
    {"LINK", 'C', 1, 0},     {"DOCTIPO", 'C', 1, 0}, {"DOCLET", 'C', 1, 0},
    {"SCADENZA", 'D', 8, 0}, {"DATAPAG", 'D', 8, 0}, {"NOTDEL", 'D', 8, 0},
    {"NOTNUM", 'N', 6, 0},   {"DDTDEL", 'D', 8, 0},  {"DDTNUM", 'N', 6, 0},
    {"PRVDEL", 'D', 8, 0},   {"PRVNUM", 'N', 6, 0},  {"ORDDEL", 'D', 8, 0},
    {"ORDNUM", 'N', 6, 0},   {"IMPORTO", 'N', 12, 2}};

const char *kDocumentKeys[] = {
    "DTOS(DATAREG)-CODART",
    "DESFOR-DTOS(CARDEL)-CARNUM",
    "DTOS(CARDEL)-CODART",
    "DESCLI-DTOS(DOCDEL)-Str(DOCNUM,9)",
    "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,9)-Str(CODCLI,6)",
    "DTOS(MURDEL)-Str(MURNUM,6)-Str(CODCLI,6)",
    "DTOS(DATAREG)-Str(CODCLI)",
    "DTOS(DATAREG)-Str(CODFOR)",
    "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-DOCLET",
    "LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-Str(CODCLI,6)",
    "DESCLI-DTOS(DATAREG)",
    "DTOS(SCADENZA)-DESFOR",
    "DTOS(SCADENZA)-DESCLI",
    "DTOS(DATAPAG)-DESFOR",
    "DTOS(DATAPAG)-DESCLI",
    "DESFOR-DTOS(SCADENZA)",
    "DESCLI-DTOS(SCADENZA)",
    "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,6)-Str(CODFOR,6)",
    "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,6)-Str(CODCLI,6)",
    "DTOS(FATDEL)-Str(FATNUM,6)-DESCLI",
    "DESCLI-DTOS(FATDEL)-Str(FATNUM,6)",
    "DTOS(FATDEL)-Str(FATNUM,6)-Str(CODCLI,6)",
    "DTOS(NOTDEL)-Str(NOTNUM,6)-DESCLI",
    "DESCLI-DTOS(NOTDEL)-Str(NOTNUM,6)",
    "DTOS(NOTDEL)-Str(NOTNUM,6)-Str(CODCLI,6)",
    "DTOS(DDTDEL)-Str(DDTNUM,6)-DESCLI",
    "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)",
    "DTOS(DDTDEL)-Str(DDTNUM,6)-Str(CODCLI,6)",
    "DESCLI-Str(PRVNUM,6)-DTOS(PRVDEL)",
    "DESCLI-DTOS(PRVDEL)-Str(PRVNUM,6)",
    "DTOS(PRVDEL)-Str(PRVNUM,6)-Str(CODCLI,6)",
    "DESFOR-Str(ORDNUM,6)-DTOS(ORDDEL)",
    "DESFOR-DTOS(ORDDEL)-Str(ORDNUM,6)",
    "DTOS(ORDDEL)-Str(ORDNUM,6)-Str(CODFOR,6)",
    "DESCLI-Str(MURNUM,6)-DTOS(MURDEL)",
    "DESCLI-DTOS(MURDEL)-Str(MURNUM,6)",
    // plain keys of each type
    "CODART", "DESCLI", "CODCLI", "IMPORTO", "DATAREG", "DOCTIP",
};

// The goods-received table keeps its numbers as text: its tag 5 joins them with "-".
const std::vector<table::FieldSpec> kGoodsFields = {
    {"CODFOR", 'N', 6, 0}, {"CARDEL", 'D', 8, 0}, {"CARNUM", 'C', 15, 0},
    {"FATDEL", 'D', 8, 0}, {"FATNUM", 'C', 15, 0}};
const char *kGoodsKeys[] = {"Str(CODFOR,6)-DTOS(CARDEL)-CARNUM-DTOS(FATDEL)-FATNUM"};

class CatalogueKeys : public TableFolderTest
{
protected:
    Value randomValue(const table::FieldSpec &field)
    {
        switch (field.type) {
        case 'D':
            return m_random() % 5 == 0 ? Value(Date())
                                       : Value(Date::fromYmd(2019 + int(m_random() % 3),
                                                             1 + int(m_random() % 12),
                                                             1 + int(m_random() % 28)));
        case 'N':
            return Value(double(int(m_random() % 2000) - (field.decimals ? 1000 : 0))
                         / (field.decimals ? 100.0 : 1.0));
        default: {
            static const QString pool[] = {"", "A", "B", "ROSSI", "ROSSI MARIO", "rossi",
                                           "Àlfa", "BIANCHI", "1", "10", "Z Z"};
            const QString text = pool[m_random() % std::size(pool)];
            return Value(text.left(field.length));
        }
        }
    }

    void checkKeys(const QString &table, const std::vector<table::FieldSpec> &fields,
                   const std::vector<const char *> &keys)
    {
        WorkArea::create(table, fields);
        WorkArea area;
        ASSERT_EQ(area.open(table, true), OpenResult::Opened);
        std::vector<std::map<QString, Value>> rows;
        for (int r = 0; r < 300; ++r) {
            ASSERT_TRUE(area.append());
            std::map<QString, Value> row;
            for (const auto &field : fields) {
                const Value value = randomValue(field);
                ASSERT_TRUE(area.setValue(field.name, value));
                row[field.name] = value;
            }
            rows.push_back(row);
        }
        for (size_t k = 0; k < keys.size(); ++k)
            area.createTag(QStringLiteral("K%1").arg(k + 1), keys[k]);
        for (size_t k = 0; k < keys.size(); ++k) {
            const int order = int(k) + 1;
            ASSERT_TRUE(area.setOrder(order));
            // The keys evaluated again, record by record, in their sort order.
            struct Keyed
            {
                QByteArray bytes;
                double number;
                std::uint32_t record;
            };
            std::vector<Keyed> expected;
            for (std::uint32_t r = 1; r <= rows.size(); ++r) {
                const Value key = area.tagKey(order, rows[r - 1]);
                Keyed keyed{{}, 0, r};
                if (key.isText())
                    keyed.bytes = xbase::collationKey(key.text());
                else if (key.isDate())
                    keyed.number = key.date().julianDay();
                else
                    keyed.number = key.number();
                expected.push_back(keyed);
            }
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Keyed &a, const Keyed &b) {
                                 if (a.bytes != b.bytes)
                                     return a.bytes < b.bytes;
                                 return a.number < b.number;
                             });
            std::vector<std::uint32_t> want;
            for (const Keyed &keyed : expected)
                want.push_back(keyed.record);
            std::vector<std::uint32_t> walked;
            for (area.goTop(); !area.eof(); area.skip())
                walked.push_back(area.recordNumber());
            EXPECT_EQ(walked, want) << keys[k];
        }
        EXPECT_TRUE(area.indexMatchesTable());
    }

    std::mt19937 m_random{1234};
};

TEST_F(CatalogueKeys, EveryKeyExpressionOrdersLikeItsKeys)
{
    checkKeys("DOCUMENT", kDocumentFields,
              std::vector<const char *>(std::begin(kDocumentKeys), std::end(kDocumentKeys)));
    checkKeys("CARICO", kGoodsFields,
              std::vector<const char *>(std::begin(kGoodsKeys), std::end(kGoodsKeys)));
}

} // namespace
