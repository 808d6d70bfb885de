/*
 * Runs seeded random sequences of appends, replacements, deletions, packs, seeks and skips on a
 * work area and checks every result against m_rows, an in-memory vector of ModelRow indexed by
 * record number minus one. modelKey turns a row into a string that sorts like each tag's key, and
 * inTag applies each tag's FOR condition. modelOrder combines the two into the expected visible
 * order, which checkOrders and checkSeek compare with the work area. Each branch of the test must
 * update m_rows in step with its write, and a pack must erase the deleted rows so that indices and
 * record numbers stay aligned.
 */
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"

#include "table_test_support.h"

#include <algorithm>
#include <random>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

// Random operation sequences (append, replace, delete, pack, seek, skip) checked against a
// plain in-memory model of the table, on character, numeric (negative too) and date keys, with
// and without a FOR condition.
namespace {

// One record of the model; deleted mirrors the deletion mark, so the row keeps its place in m_rows
// until a pack removes it.
struct ModelRow
{
    QString code;  // C 5, upper-case letters and digits (byte order is the collation here)
    double amount; // N 8.2
    Date date;     // D, empty sometimes
    bool flag;
    bool deleted = false;
};

struct TagCase
{
    const char *key;
    const char *condition;
};

// The tags are created in this order as T1..T6. An entry's index plus one is the order number
// passed to setOrder, and modelKey, inTag and seekValue switch on the same index, so any change
// here needs matching cases there.
const TagCase kTags[] = {
    {"CODICE", ""},     {"IMPORTO", ""},           {"DATA", ""},
    {"CODICE", "FLAG"}, {"DTOS(DATA)-CODICE", ""}, {"IMPORTO", "IMPORTO < 0 .AND. !FLAG"},
};

class ModelTest : public TableFolderTest, public ::testing::WithParamInterface<int>
{
protected:
    // The key as the model sees it: a string that sorts like the tag's keys.
    static std::string modelKey(int tag, const ModelRow &row)
    {
        char number[32];
        const auto numeric = [&](double value) {
            // Offset so that the decimal text sorts like the number.
            std::snprintf(number, sizeof number, "%020.2f", value + 1e9);
            return std::string(number);
        };
        // Padding to the field width makes keys compare like the fixed C 5 field, e.g. "AB"
        // becomes "AB   ".
        const std::string code = row.code.leftJustified(5, QLatin1Char(' ')).toStdString();
        switch (tag) {
        case 0:
        case 3:
            return code;
        case 1:
        case 5:
            return numeric(row.amount);
        case 2:
            return numeric(row.date.julianDay());
        case 4: {
            const std::string day = xbase::dtos(row.date).toStdString();
            // For an empty date the model's key leads with the code rather than the day text.
            if (row.date.isEmpty())
                return code + day; // the blanks move to the end
            return day + code;
        }
        }
        return {};
    }
    // Mirrors the FOR conditions of the fourth and sixth kTags entries; every other tag holds all
    // records.
    static bool inTag(int tag, const ModelRow &row)
    {
        if (tag == 3)
            return row.flag;
        if (tag == 5)
            return row.amount < 0 && !row.flag;
        return true;
    }
    // Visible records of the model in the order of tag (record numbers).
    std::vector<std::uint32_t> modelOrder(int tag) const
    {
        // Collects the undeleted rows that pass the tag's condition in record-number order before
        // sorting.
        std::vector<std::uint32_t> records;
        for (std::uint32_t r = 1; r <= m_rows.size(); ++r) {
            if (!m_rows[r - 1].deleted && inTag(tag, m_rows[r - 1]))
                records.push_back(r);
        }
        // stable_sort keeps ascending record numbers among equal keys, which the comparison with
        // the index's walk relies on for duplicate keys.
        std::stable_sort(records.begin(), records.end(), [&](std::uint32_t a, std::uint32_t b) {
            return modelKey(tag, m_rows[a - 1]) < modelKey(tag, m_rows[b - 1]);
        });
        return records;
    }
    ModelRow randomRow()
    {
        static const char *letters = "ABC0129";
        ModelRow row;
        // Codes are 1 to 4 characters drawn from 7 symbols, so duplicates and prefixes of other
        // codes are frequent and exercise equal keys and partial seeks.
        const int length = 1 + int(m_random() % 4);
        for (int i = 0; i < length; ++i)
            row.code += QLatin1Char(letters[m_random() % 7]);
        // Amounts range from -1000.00 to 1000.00 in steps of 0.01.
        row.amount = xbase::round((int(m_random() % 200001) - 100000) / 100.0, 2);
        // About one row in six gets an empty date; days stop at 28 so every month gives a valid
        // date.
        row.date = m_random() % 6 == 0
                       ? Date()
                       : Date::fromYmd(2020 + int(m_random() % 5), 1 + int(m_random() % 12),
                                       1 + int(m_random() % 28));
        row.flag = m_random() % 2 == 0;
        return row;
    }
    // A failing ASSERT_TRUE returns only from this helper, not from the test that called it.
    static void store(WorkArea &area, const ModelRow &row)
    {
        ASSERT_TRUE(area.setValue(u"CODICE", Value(row.code)));
        ASSERT_TRUE(area.setValue(u"IMPORTO", Value(row.amount)));
        ASSERT_TRUE(area.setValue(u"DATA", Value(row.date)));
        ASSERT_TRUE(area.setValue(u"FLAG", Value(row.flag)));
    }
    // Numbers and dates are sought as typed values, tag 4 by the model's own composite string, and
    // the character tags by the unpadded code.
    static Value seekValue(int tag, const ModelRow &row)
    {
        switch (tag) {
        case 1:
        case 5:
            return Value(row.amount);
        case 2:
            return Value(row.date);
        case 4:
            return Value(QString::fromStdString(modelKey(4, row)));
        default:
            return Value(row.code);
        }
    }
    // For every tag, the forward walk from goTop must equal modelOrder, and the backward walk from
    // goBottom, once reversed, must equal the forward one.
    void checkOrders(WorkArea &area)
    {
        for (int tag = 0; tag < int(std::size(kTags)); ++tag) {
            ASSERT_TRUE(area.setOrder(tag + 1));
            std::vector<std::uint32_t> forward;
            for (area.goTop(); !area.eof(); area.skip())
                forward.push_back(area.recordNumber());
            ASSERT_EQ(forward, modelOrder(tag)) << "tag " << tag << " step " << m_step;
            std::vector<std::uint32_t> backward;
            // The loop stops on bof as well as eof, because skip(-1) from the first record sets
            // bof while staying on it.
            for (area.goBottom(); !area.eof() && !area.bof(); area.skip(-1))
                backward.push_back(area.recordNumber());
            std::reverse(backward.begin(), backward.end());
            ASSERT_EQ(backward, forward) << "tag " << tag << " step " << m_step;
        }
    }
    void checkSeek(WorkArea &area, int tag, const ModelRow &probe, bool soft)
    {
        ASSERT_TRUE(area.setOrder(tag + 1));
        area.setSoftSeek(soft);
        const bool found = area.seek(seekValue(tag, probe));
        // Expected: the first visible entry whose key is >= the sought one.
        std::string sought = modelKey(tag, probe);
        // Character tags are sought by the bare code, so "AB" matches both "AB   " and "ABC  ".
        if (tag == 0 || tag == 3)
            sought = probe.code.toStdString(); // a prefix
        const auto order = modelOrder(tag);
        std::uint32_t expected = 0;
        bool expectedFound = false;
        for (std::uint32_t r : order) {
            const std::string key = modelKey(tag, m_rows[r - 1]);
            // Takes the first entry in tag order whose leading characters are not below the sought
            // key. Example: sought "AB" meets "AC   " and stops there without a match; a key
            // starting "AB" would match.
            if (key.compare(0, sought.size(), sought) >= 0 || key > sought) {
                expected = r;
                expectedFound = key.compare(0, sought.size(), sought) == 0;
                break;
            }
        }
        ASSERT_EQ(found, expectedFound) << "tag " << tag << " step " << m_step;
        // With no entry at or above the key, or a miss while soft seek is off, the area must be at
        // end of file; otherwise it sits on the expected record, which after a soft miss is the
        // next higher key.
        if (!expected || (!expectedFound && !soft))
            ASSERT_TRUE(area.eof()) << "tag " << tag << " step " << m_step;
        else
            ASSERT_EQ(area.recordNumber(), expected) << "tag " << tag << " step " << m_step;
        // Leaves soft seek on after every probe, whatever setting that probe used.
        area.setSoftSeek(true);
    }

    // Reseeded from the test parameter, so each seed replays the same sequence of operations and
    // rows.
    std::mt19937 m_random;
    std::vector<ModelRow> m_rows;
    // Reported in every failure message, to locate the step that diverged.
    int m_step = 0;
};

TEST_P(ModelTest, RandomOperationsMatchTheModel)
{
    m_random.seed(unsigned(GetParam()));
    // Even seeds run exclusive and odd seeds shared; the pack branch is reached only in exclusive
    // runs.
    const bool exclusive = GetParam() % 2 == 0; // both write paths
    WorkArea::create(
        "MODEL",
        {{"CODICE", 'C', 5, 0}, {"IMPORTO", 'N', 8, 2}, {"DATA", 'D', 8, 0}, {"FLAG", 'L', 1, 0}});
    {
        // The tags are built in an exclusive area that closes at the end of this scope, before the
        // area under test opens.
        WorkArea area;
        ASSERT_EQ(area.open("MODEL", true), OpenResult::Opened);
        for (int tag = 0; tag < int(std::size(kTags)); ++tag)
            area.createTag(QStringLiteral("T%1").arg(tag + 1), kTags[tag].key,
                           kTags[tag].condition);
    }
    WorkArea area;
    ASSERT_EQ(area.open("MODEL", exclusive), OpenResult::Opened);
    for (m_step = 0; m_step < 300; ++m_step) {
        // Roughly 40% appends, 20% replacements, 12% deletions, 3% packs (only when exclusive),
        // then seeks and skips. In shared runs the pack share falls through to the seek branch.
        const int operation = int(m_random() % 100);
        // Tag 0 has no condition, so live lists every undeleted record; an empty table always
        // appends, so replace and delete always have a record to pick.
        const auto live = modelOrder(0);
        if (operation < 40 || live.empty()) {
            const ModelRow row = randomRow();
            ASSERT_TRUE(area.append());
            store(area, row);
            // commit writes the record, and unlockAll releases the lock that append took on it.
            area.commit();
            area.unlockAll();
            m_rows.push_back(row);
        } else if (operation < 60) {
            const std::uint32_t r = live[m_random() % live.size()];
            area.goTo(r);
            ASSERT_TRUE(area.lockRecord());
            const ModelRow row = randomRow();
            store(area, row);
            area.unlockRecord(r); // commits
            m_rows[r - 1] = row;
        } else if (operation < 72) {
            const std::uint32_t r = live[m_random() % live.size()];
            area.goTo(r);
            ASSERT_TRUE(area.lockRecord());
            area.markDeleted();
            area.commit();
            area.unlockAll();
            m_rows[r - 1].deleted = true;
        } else if (operation < 75 && exclusive) {
            area.pack();
            // A pack renumbers the surviving records contiguously, so dropping the deleted rows
            // keeps m_rows aligned with record numbers.
            std::erase_if(m_rows, [](const ModelRow &row) { return row.deleted; });
        } else if (operation < 95) {
            const int tag = int(m_random() % std::size(kTags));
            // Half the probes copy a live row, so exact hits occur; the rest are random rows and
            // mostly misses. Soft seek is on for two probes in three.
            const ModelRow probe = m_random() % 2 && !live.empty()
                                       ? m_rows[live[m_random() % live.size()] - 1]
                                       : randomRow();
            checkSeek(area, tag, probe, m_random() % 3 != 0);
        } else {
            // skip by several from a random place in a random order
            const int tag = int(m_random() % std::size(kTags));
            ASSERT_TRUE(area.setOrder(tag + 1));
            const auto order = modelOrder(tag);
            // continue also skips the periodic check for this step.
            if (order.empty())
                continue;
            const size_t from = m_random() % order.size();
            area.goTo(order[from]);
            // A skip distance from -3 to 3, zero included.
            const int by = int(m_random() % 7) - 3;
            area.skip(by);
            // The expected position is the index from + by in tag order. Example: from 1 with by
            // -3 gives -2, so the area must be at bof on the first record.
            const long target = long(from) + by;
            if (target >= long(order.size()))
                ASSERT_TRUE(area.eof());
            else if (target < 0)
                ASSERT_TRUE(area.bof() && area.recordNumber() == order.front());
            else
                ASSERT_EQ(area.recordNumber(), order[size_t(target)]);
        }
        // A full order check runs on steps 49, 99, …, 299, followed by the final check after the
        // loop.
        if (m_step % 50 == 49)
            checkOrders(area);
    }
    checkOrders(area);
    EXPECT_TRUE(area.indexMatchesTable());
    // recordCount includes deleted records, as m_rows does until a pack.
    EXPECT_EQ(area.recordCount(), m_rows.size());
}

// Six seeds give three exclusive and three shared runs.
INSTANTIATE_TEST_SUITE_P(Seeds, ModelTest, ::testing::Values(1, 2, 3, 4, 5, 6));

} // namespace
