/*
 * Builds real tables filled with random records and creates a tag for every key expression the
 * program uses. Each tag's walk order is then checked against the keys evaluated again with tagKey
 * and sorted here. The test then reopens the raw DBF and CDX files and requires the key read from
 * a record's stored bytes to equal the evaluator's key, for every tag and record. Fields and
 * Record adapt the DbfFile to the expression compiler and to TableIndex. CatalogueKeys draws
 * values from a seeded generator, so every run builds the same data.
 */
#include "platform/table/dbf_file.h"
#include "platform/table/table_index.h"
#include "platform/table/work_area.h"
#include "platform/xbase/text.h"

#include "table_test_support.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

// Every key expression of the program's tables builds a tag whose order is the order of the
// keys evaluated again for each record (ties by record number).
namespace {

// Each entry gives a field name, type letter, length and decimals. Every field named by an
// expression in kDocumentKeys appears here.
const std::vector<table::FieldSpec> kDocumentFields = {
    {"DATAREG", 'D', 8, 0}, {"CODART", 'C', 15, 0}, {"DESFOR", 'C', 30, 0},  {"CARDEL", 'D', 8, 0},
    {"CARNUM", 'C', 15, 0}, {"CODFOR", 'N', 6, 0},  {"FATDEL", 'D', 8, 0},   {"FATNUM", 'N', 6, 0},
    {"DESCLI", 'C', 40, 0}, {"DOCDEL", 'D', 8, 0},  {"DOCNUM", 'N', 9, 0},   {"DOCTIP", 'C', 1, 0},
    {"CODCLI", 'N', 6, 0},  {"MURDEL", 'D', 8, 0},  {"MURNUM", 'N', 6, 0},   {"LINK", 'C', 1, 0},
    {"DOCTIPO", 'C', 1, 0}, {"DOCLET", 'C', 1, 0},  {"SCADENZA", 'D', 8, 0}, {"DATAPAG", 'D', 8, 0},
    {"NOTDEL", 'D', 8, 0},  {"NOTNUM", 'N', 6, 0},  {"DDTDEL", 'D', 8, 0},   {"DDTNUM", 'N', 6, 0},
    {"PRVDEL", 'D', 8, 0},  {"PRVNUM", 'N', 6, 0},  {"ORDDEL", 'D', 8, 0},   {"ORDNUM", 'N', 6, 0},
    {"IMPORTO", 'N', 12, 2}};

// Entry k becomes tag k + 1, so the order of this list fixes the order numbers passed to setOrder.
// "Str(CODCLI)" without a width is included next to the widths 6 and 9.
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
    "CODART",
    "DESCLI",
    "CODCLI",
    "IMPORTO",
    "DATAREG",
    "DOCTIP",
};

// The goods-received table keeps its numbers as text: its tag 5 joins them with "-".
const std::vector<table::FieldSpec> kGoodsFields = {{"CODFOR", 'N', 6, 0},
                                                    {"CARDEL", 'D', 8, 0},
                                                    {"CARNUM", 'C', 15, 0},
                                                    {"FATDEL", 'D', 8, 0},
                                                    {"FATNUM", 'C', 15, 0}};
// One key mixes a number, two dates and two text fields.
const char *kGoodsKeys[] = {"Str(CODFOR,6)-DTOS(CARDEL)-CARNUM-DTOS(FATDEL)-FATNUM"};

// The table's fields for the expression compiler, and one record of it for the index.
class Fields final : public xbase::ExpressionFields
{
public:
    // Holds a reference, so the DbfFile must outlive this object.
    explicit Fields(const table::DbfFile &dbf) : m_dbf(dbf) {}
    std::optional<xbase::ExpressionField> field(const QString &name) const override
    {
        // A negative index means the table has no such field, and the compiler then gets no
        // description.
        const int index = m_dbf.fieldIndex(name);
        if (index < 0)
            return std::nullopt;
        const table::DbfField &f = m_dbf.fields()[size_t(index)];
        return xbase::ExpressionField{index, f.type(), f.length(), f.decimals()};
    }

private:
    const table::DbfFile &m_dbf;
};

class Record final : public table::IndexRecord
{
public:
    // The DbfFile is held by reference, while the record bytes are kept in this object's own
    // QByteArray.
    Record(const table::DbfFile &dbf, const QByteArray &bytes) : m_dbf(dbf), m_bytes(bytes) {}
    Value fieldValue(int index) const override
    {
        // Decodes the field at that index straight from the raw bytes, using the field's layout.
        return m_dbf.fields()[size_t(index)].decode(m_bytes.constData());
    }
    bool isDeleted() const override { return false; }
    // Both key paths see the same record number and flag, so the comparison rests on the field
    // bytes alone.
    int recordNumber() const override { return 0; }
    const char *bytes() const override { return m_bytes.constData(); }

private:
    const table::DbfFile &m_dbf;
    QByteArray m_bytes;
};

class CatalogueKeys : public TableFolderTest
{
protected:
    // Dates are empty one time in five; otherwise they fall on days 1–28 of 2019–2021, which are
    // valid in every month. Numbers run from 0 to 1999 for integer fields, or from -10.00 to 9.99
    // for fields with decimals (1500 gives (1500 - 1000) / 100 = 5.00). Text comes from a pool
    // with an empty string, case and accent variants, and digit strings whose order differs as
    // text and as numbers.
    Value randomValue(const table::FieldSpec &field)
    {
        switch (field.type) {
        case 'D':
            return m_random() % 5 == 0
                       ? Value(Date())
                       : Value(Date::fromYmd(2019 + int(m_random() % 3), 1 + int(m_random() % 12),
                                             1 + int(m_random() % 28)));
        case 'N':
            return Value(double(int(m_random() % 2000) - (field.decimals ? 1000 : 0)) /
                         (field.decimals ? 100.0 : 1.0));
        default: {
            static const QString pool[] = {"",     "A",       "B", "ROSSI", "ROSSI MARIO", "rossi",
                                           "Àlfa", "BIANCHI", "1", "10",    "Z Z"};
            // Text is cut to the field length, so a one-character field such as DOCTIP gets "R"
            // from both "ROSSI" and "ROSSI MARIO".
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
        // rows mirrors each record's values by field name, so tagKey can evaluate keys without
        // reading the table back.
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
        // The tags are created only after all 300 records are appended.
        for (size_t k = 0; k < keys.size(); ++k)
            area.createTag(QStringLiteral("K%1").arg(k + 1), keys[k]);
        for (size_t k = 0; k < keys.size(); ++k) {
            const int order = int(k) + 1;
            // Order numbers start at 1: order k + 1 selects tag "K<k+1>".
            ASSERT_TRUE(area.setOrder(order));
            // The keys evaluated again, record by record, in their sort order.
            struct Keyed
            {
                QByteArray bytes;
                double number;
                std::uint32_t record;
            };
            std::vector<Keyed> expected;
            // Records are pushed in ascending order and then sorted stably, so equal keys keep
            // ascending record numbers, which is the tie rule the tag must follow.
            for (std::uint32_t r = 1; r <= rows.size(); ++r) {
                const Value key = area.tagKey(order, rows[r - 1]);
                Keyed keyed{{}, 0, r};
                // Text keys compare by their collation bytes and leave number at 0. Date and
                // number keys leave bytes empty and compare by Julian day or by value, so one
                // comparator serves every tag.
                if (key.isText())
                    keyed.bytes = xbase::collationKey(key.text());
                else if (key.isDate())
                    keyed.number = key.date().julianDay();
                else
                    keyed.number = key.number();
                expected.push_back(keyed);
            }
            std::stable_sort(expected.begin(), expected.end(), [](const Keyed &a, const Keyed &b) {
                if (a.bytes != b.bytes)
                    return a.bytes < b.bytes;
                return a.number < b.number;
            });
            std::vector<std::uint32_t> want;
            for (const Keyed &keyed : expected)
                want.push_back(keyed.record);
            std::vector<std::uint32_t> walked;
            // Walking with goTop and skip gives the tag's order as the work area sees it.
            for (area.goTop(); !area.eof(); area.skip())
                walked.push_back(area.recordNumber());
            EXPECT_EQ(walked, want) << keys[k];
        }
        EXPECT_TRUE(area.indexMatchesTable());
        area.close();

        // Keys read from the stored bytes equal the keys the evaluator computes.
        table::DbfFile dbf;
        // The files are reopened through the low-level classes after close(), so the keys come
        // from what was written to disk.
        ASSERT_TRUE(dbf.open(table + ".DBF"));
        Fields names(dbf);
        table::TableIndex index;
        index.setLayout(&dbf.fields());
        ASSERT_TRUE(index.open(table + ".CDX", names, true));
        ASSERT_EQ(index.tagCount(), int(keys.size()));
        QByteArray bytes(dbf.recordLength(), '\0');
        for (std::uint32_t r = 1; r <= dbf.recordCount(); ++r) {
            dbf.readRecord(r, bytes.data());
            const Record record(dbf, bytes);
            for (int tag = 0; tag < index.tagCount(); ++tag)
                ASSERT_EQ(index.recordKey(tag, record), index.evaluatedKey(tag, record))
                    << keys[size_t(tag)] << " record " << r;
        }
        // Foreign spellings of stored numbers and dates fall back to the evaluator.
        QByteArray odd = bytes;
        const int numberIndex = dbf.fieldIndex(u"CODCLI");
        const int dateIndex = dbf.fieldIndex(u"DATAREG");
        // Only the document table has both fields; for CARICO this part is skipped.
        if (numberIndex >= 0 && dateIndex >= 0) {
            const table::DbfField &number = dbf.fields()[size_t(numberIndex)];
            const table::DbfField &date = dbf.fields()[size_t(dateIndex)];
            // The number gets leading zeros and trailing blanks, and the date string names a day
            // the calendar lacks.
            std::memcpy(odd.data() + number.offset(), "0012  ", 6);
            std::memcpy(odd.data() + date.offset(), "20230230", 8);
            const Record record(dbf, odd);
            for (int tag = 0; tag < index.tagCount(); ++tag)
                ASSERT_EQ(index.recordKey(tag, record), index.evaluatedKey(tag, record))
                    << keys[size_t(tag)];
        }
    }

    std::mt19937 m_random{1234};
};

TEST_F(CatalogueKeys, EveryKeyExpressionOrdersLikeItsKeys)
{
    // Each call creates its own table with its own set of tags.
    checkKeys("DOCUMENT", kDocumentFields,
              std::vector<const char *>(std::begin(kDocumentKeys), std::end(kDocumentKeys)));
    checkKeys("CARICO", kGoodsFields,
              std::vector<const char *>(std::begin(kGoodsKeys), std::end(kGoodsKeys)));
}

} // namespace
