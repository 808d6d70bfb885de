/*
 * Tests how WorkArea keeps and uses a CDX index of five tags over the ANAGR table. It covers
 * attaching on open, walking each order both ways, seeks on character, numeric and date keys, and
 * tags following writes by this and other openings. It also covers pack, rebuilding, and refusing
 * stale, damaged, descending or unique indexes. makeTable creates and fills the table, builds the
 * tags and closes, so each test reopens it and attaches the index from disk. Record numbers in
 * expectations follow the order of sampleRows, 1 to 5.
 */
#include "platform/table/cdx_file.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"

#include "table_test_support.h"

#include <QFile>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

namespace {

// One record for appendRow, whose fields go in order to CODICE, DESCLI, IMPORTO, DATA and FLAG.
struct Row
{
    const char *code;
    const char *name;
    double amount;
    Date date;
    bool flag;
};

class IndexTest : public TableFolderTest
{
protected:
    // ANAGR: CODICE C 6, DESCLI C 12, IMPORTO N 9.2, DATA D, FLAG L; five tags.
    void makeTable(const std::vector<Row> &rows)
    {
        WorkArea::create("ANAGR", {{"CODICE", 'C', 6, 0},
                                   {"DESCLI", 'C', 12, 0},
                                   {"IMPORTO", 'N', 9, 2},
                                   {"DATA", 'D', 8, 0},
                                   {"FLAG", 'L', 1, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("ANAGR", true), OpenResult::Opened);
        // Rows are appended before any tag exists, so each createTag must index records already in
        // the table.
        for (const Row &row : rows)
            appendRow(area, row);
        area.createTag("CODICE1", "CODICE");
        area.createTag("IMPORT2", "IMPORTO");
        area.createTag("DATA3", "DATA");
        // FLAG4 keys on DESCLI but holds only records whose FLAG is true: records 1, 3 and 5.
        area.createTag("FLAG4", "DESCLI", "FLAG");
        // With "-", trailing blanks of each left part move to the end of the key.
        // TagKeyBuildsWhatTheTagStores depends on this.
        area.createTag("DESDAT5", "DESCLI-DTOS(DATA)-CODICE");
        // Closing releases the exclusive open, so tests can reopen the table shared.
        area.close();
    }
    static void appendRow(WorkArea &area, const Row &row)
    {
        ASSERT_TRUE(area.append());
        ASSERT_TRUE(area.setValue(u"CODICE", Value(row.code)));
        ASSERT_TRUE(area.setValue(u"DESCLI", Value(row.name)));
        ASSERT_TRUE(area.setValue(u"IMPORTO", Value(row.amount)));
        ASSERT_TRUE(area.setValue(u"DATA", Value(row.date)));
        ASSERT_TRUE(area.setValue(u"FLAG", Value(row.flag)));
        // Each record is committed at once, so its keys reach every tag before the next append.
        area.commit();
    }
    static std::vector<std::uint32_t> walk(WorkArea &area)
    {
        std::vector<std::uint32_t> records;
        // Collects record numbers in the current order from goTop until eof.
        for (area.goTop(); !area.eof(); area.skip())
            records.push_back(area.recordNumber());
        return records;
    }
    static std::vector<std::uint32_t> walkBack(WorkArea &area)
    {
        std::vector<std::uint32_t> records;
        // Steps back from goBottom and stops at bof or eof, so an empty order yields an empty
        // list.
        for (area.goBottom(); !area.eof() && !area.bof(); area.skip(-1))
            records.push_back(area.recordNumber());
        return records;
    }
    static std::vector<Row> sampleRows()
    {
        // Record 5 repeats code A1 of record 2 to test ties broken by record number. A10 tests
        // prefix seeks, record 3 has a blank date, and records 2 and 4 have negative amounts.
        return {
            {"C3", "ROSSI", 10.5, Date::fromYmd(2024, 5, 1), true},         // 1
            {"A1", "BIANCHI", -3, Date::fromYmd(2023, 1, 9), false},        // 2
            {"B2", "ROSSI", 0, Date(), true},                               // 3
            {"A10", "VERDI", -250.75, Date::fromYmd(2024, 5, 1), false},    // 4
            {"A1", "BIANCHI", 99999.99, Date::fromYmd(2022, 12, 31), true}, // 5
        };
    }
};

TEST_F(IndexTest, AttachingTheIndexPutsOrderOneOnTheFirstRecord)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    ASSERT_TRUE(area.hasIndex());
    EXPECT_EQ(area.orderCount(), 5);
    EXPECT_EQ(area.order(), 1);
    // Opening selects order 1, CODICE1, and its first entry is record 2. Its key A1 ties with
    // record 5 and wins on the lower record number.
    EXPECT_EQ(area.recordNumber(), 2u); // "A1" of record 2 before "A1" of record 5
    EXPECT_EQ(area.tagName(5), "DESDAT5");
    EXPECT_EQ(area.keyExpression(5), "DESCLI-DTOS(DATA)-CODICE");
    EXPECT_EQ(area.forExpression(4), "FLAG");
    EXPECT_EQ(area.forExpression(1), "");
    // An order past orderCount is refused and the current order stays 1.
    EXPECT_FALSE(area.setOrder(6)); // no such order: nothing changes
    EXPECT_EQ(area.order(), 1);
}

TEST_F(IndexTest, EveryOrderWalksInKeyThenRecordOrder)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    struct Case
    {
        int order;
        std::vector<std::uint32_t> records;
    };
    // Order 2 sorts by numeric value, so the negative amounts come first, not by their text. Order
    // 0 is plain record order.
    const std::vector<Case> cases = {
        {0, {1, 2, 3, 4, 5}},
        {1, {2, 5, 4, 3, 1}}, // A1 A1 A10 B2 C3
        {2, {4, 2, 3, 1, 5}}, // -250.75 -3 0 10.5 99999.99
        {3, {3, 5, 2, 1, 4}}, // blank date first, equal dates by record
        {4, {5, 1, 3}},       // FOR FLAG: BIANCHI ROSSI ROSSI
        // "ROSSI20240501C3" before "ROSSIB2": the blank date's blanks moved to the end
        {5, {5, 2, 1, 3, 4}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(area.setOrder(c.order));
        EXPECT_EQ(walk(area), c.records) << "order " << c.order;
        // The backward walk must give exactly the forward walk reversed, ties included.
        std::vector<std::uint32_t> reversed(c.records.rbegin(), c.records.rend());
        EXPECT_EQ(walkBack(area), reversed) << "order " << c.order;
    }
}

TEST_F(IndexTest, SeeksOnCharacterNumericAndDateKeys)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    struct Case
    {
        int order;
        Value value;
        bool soft;
        bool found;
        std::uint32_t record; // 0: end of file
    };
    const std::vector<Case> cases = {
        {1, Value("A1"), true, true, 2},     // prefix: first of the equal keys
        {1, Value("A1    "), true, true, 2}, // trailing blanks count: A1 not A10
        {1, Value("A10"), true, true, 4},
        {1, Value("A2"), true, false, 3},  // soft: next higher key
        {1, Value("A2"), false, false, 0}, // hard: end of file
        {1, Value("Z"), true, false, 0},
        {1, Value("A1 LONGER THAN THE KEY"), true, false, 4}, // cut to the key length
        {1, Value(12.0), true, false, 0},                     // wrong type finds nothing
        {2, Value(-3.0), true, true, 2},
        {2, Value(-4.0), true, false, 2},
        {2, Value(0.0), false, true, 3},
        {2, Value(100000.0), true, false, 0},
        {3, Value(Date::fromYmd(2024, 5, 1)), true, true, 1},
        {3, Value(Date::fromYmd(2024, 1, 1)), true, false, 1},
        {3, Value(Date()), true, true, 3},
        {4, Value("ROSSI"), true, true, 1}, // FOR tag: VERDI is not in it
        {4, Value("VERDI"), true, false, 0},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(area.setOrder(c.order));
        area.setSoftSeek(c.soft);
        EXPECT_EQ(area.seek(c.value), c.found) << c.order << " " << c.value.text().toStdString();
        // found() must repeat what the last seek returned.
        EXPECT_EQ(area.found(), c.found);
        if (c.record == 0) {
            EXPECT_TRUE(area.eof()) << c.order << " " << c.value.text().toStdString();
        } else {
            EXPECT_FALSE(area.eof());
            EXPECT_EQ(area.recordNumber(), c.record)
                << c.order << " " << c.value.text().toStdString() << c.value.number();
        }
    }
}

TEST_F(IndexTest, SeekSkipsDeletedAndFilteredRecords)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    ASSERT_TRUE(area.seek(Value("A1")));
    ASSERT_TRUE(area.lockRecord());
    // Record 2, the first A1, is deleted.
    area.markDeleted();
    area.commit();
    area.unlockAll();
    // The seek passes over deleted record 2 and lands on record 5, the other A1.
    EXPECT_TRUE(area.seek(Value("A1")));
    EXPECT_EQ(area.recordNumber(), 5u);
    // Only records with a negative IMPORTO pass the filter: record 2, already deleted, and record
    // 4, A10.
    area.setFilter([](const WorkArea &a) { return a.value(u"IMPORTO").number() < 0; });
    // Records 2 and 5 are hidden, so the unpadded A1 matches A10 as a prefix.
    EXPECT_TRUE(area.seek(Value("A1"))); // a prefix of A10
    EXPECT_EQ(area.recordNumber(), 4u);
    // The padded key cannot match A10, so the seek fails. The cursor is left on record 4, the next
    // visible record.
    EXPECT_FALSE(area.seek(Value("A1    ")));
    EXPECT_EQ(area.recordNumber(), 4u); // soft: the next visible record
    EXPECT_EQ(walk(area), (std::vector<std::uint32_t>{4}));
}

TEST_F(IndexTest, TagsFollowEveryWrite)
{
    makeTable(sampleRows());
    {
        WorkArea area;
        ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
        // Record 6 gets A0, lowest in order 1, and FLAG true, so it also enters FOR tag 4.
        appendRow(area, {"A0", "AAA", 1, Date::fromYmd(2020, 1, 1), true}); // record 6
        area.unlockAll();
        ASSERT_TRUE(area.setOrder(1));
        ASSERT_TRUE(area.seek(Value("C3")));
        ASSERT_TRUE(area.lockRecord());
        // Record 1 moves from C3 to A05, between A0 and A1. Clearing FLAG removes it from tag 4.
        ASSERT_TRUE(area.setValue(u"CODICE", Value("A05")));
        ASSERT_TRUE(area.setValue(u"FLAG", Value(false))); // leaves the FOR tag
        area.commit();
        area.skip(); // goes on from the record's new place
        // Order 1 now runs A0(6) A05(1) A1(2), so the step after record 1 is record 2.
        EXPECT_EQ(area.recordNumber(), 2u);
        area.unlockAll();
        EXPECT_TRUE(area.indexMatchesTable());
    }
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    // The reopened index keeps the new order, with record 1 now second.
    EXPECT_EQ(walk(area), (std::vector<std::uint32_t>{6, 1, 2, 5, 4, 3}));
    ASSERT_TRUE(area.setOrder(4));
    // Tag 4 lists AAA(6), BIANCHI(5) and ROSSI(3); record 1 left it when FLAG was cleared.
    EXPECT_EQ(walk(area), (std::vector<std::uint32_t>{6, 5, 3}));
}

TEST_F(IndexTest, AnotherOpeningSeesWritesThroughTheSharedIndex)
{
    makeTable(sampleRows());
    WorkArea writer, reader;
    ASSERT_EQ(writer.open("ANAGR", false), OpenResult::Opened);
    ASSERT_EQ(reader.open("ANAGR", false), OpenResult::Opened);
    // The reader misses ZZ before the append.
    EXPECT_FALSE(reader.seek(Value("ZZ")));
    appendRow(writer, {"ZZ", "ZETA", 5, Date::fromYmd(2025, 1, 1), true});
    writer.unlockAll();
    // After the writer's append and unlockAll, the reader finds ZZ at record 6 through the shared
    // index without reopening.
    EXPECT_TRUE(reader.seek(Value("ZZ")));
    EXPECT_EQ(reader.recordNumber(), 6u);
    // A key changed by the writer moves the record in the reader's order too.
    ASSERT_TRUE(writer.lockRecord(6));
    writer.goTo(6);
    ASSERT_TRUE(writer.setValue(u"CODICE", Value("A00")));
    writer.unlockRecord(6);
    // After the writer unlocks record 6, ZZ is gone from the reader's order and A00 puts record 6
    // at the top.
    EXPECT_FALSE(reader.seek(Value("ZZ")));
    reader.goTop();
    EXPECT_EQ(reader.recordNumber(), 6u);
    EXPECT_TRUE(reader.indexMatchesTable());
}

TEST_F(IndexTest, TagKeyBuildsWhatTheTagStores)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    ASSERT_TRUE(area.setOrder(5));
    // "+" and "-" differ when the left part ends in blanks: the tag's own expression decides.
    const Value key = area.tagKey(
        5, {{"DESCLI", Value("ROSSI")}, {"DATA", Value(Date())}, {"CODICE", Value("B2")}});
    // Widths are 12 + 8 + 6 = 26. "-" moves ROSSI's 7 blanks, the blank date's 8 and B2's 4 to the
    // end, giving "ROSSIB2" plus 19 blanks.
    EXPECT_EQ(key, Value(QStringLiteral("ROSSIB2") + QString(19, QLatin1Char(' '))));
    EXPECT_TRUE(area.seek(key));
    EXPECT_EQ(area.recordNumber(), 3u);
    // The same parts joined as plain strings with their blanks kept, the way "+" would build them.
    const Value joined =
        Value(QStringLiteral("ROSSI       ") + QString(8, QLatin1Char(' ')) + "B2");
    // That text is not what the tag stores, so the seek misses.
    EXPECT_FALSE(area.seek(joined));
}

TEST_F(IndexTest, PackRebuildsTheTags)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", true), OpenResult::Opened);
    area.goTo(2);
    area.markDeleted();
    area.goTo(3);
    area.markDeleted();
    // Pack drops records 2 and 3 and renumbers records 1, 4 and 5 to 1, 2 and 3.
    area.pack();
    EXPECT_EQ(area.recordCount(), 3u);
    EXPECT_TRUE(area.indexMatchesTable());
    ASSERT_TRUE(area.setOrder(1));
    // C3 stays record 1, A10 becomes 2 and A1 becomes 3, so order 1 walks 3, 2, 1.
    EXPECT_EQ(walk(area), (std::vector<std::uint32_t>{3, 2, 1})); // A1 A10 C3
}

TEST_F(IndexTest, AStaleIndexIsReportedAndReindexRestoresIt)
{
    makeTable(sampleRows());
    ASSERT_TRUE(QFile::copy("ANAGR.CDX", "OLD.CDX"));
    {
        WorkArea area;
        ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
        appendRow(area, {"Z9", "ZETA", 1, Date(), false});
    }
    // Another program wrote the table without the index.
    ASSERT_TRUE(QFile::remove("ANAGR.CDX"));
    // The index copied before record 6 was appended comes back, so it lacks record 6's keys.
    ASSERT_TRUE(QFile::copy("OLD.CDX", "ANAGR.CDX"));
    WorkArea area;
    try {
        // A stale index makes open throw; the expected result is the catch below.
        area.open("ANAGR", false);
        FAIL() << "stale index not reported";
    } catch (const table::TableError &e) {
        EXPECT_TRUE(e.file().endsWith("ANAGR.CDX"));
        EXPECT_NE(std::string(e.what()).find("non è aggiornato"), std::string::npos);
        // The error names the index file, carries the text the test looks for, and asks for
        // RebuildIndexes.
        EXPECT_EQ(e.remedy(), table::TableError::Remedy::RebuildIndexes);
    }
    // The rebuild: erase the index, open exclusive, create the tags again.
    ASSERT_TRUE(QFile::remove("ANAGR.CDX"));
    ASSERT_EQ(area.open("ANAGR", true), OpenResult::Opened);
    // With the CDX erased, the exclusive open attaches no index.
    EXPECT_FALSE(area.hasIndex());
    area.createTag("CODICE1", "CODICE");
    area.reindex();
    EXPECT_TRUE(area.indexMatchesTable());
    ASSERT_TRUE(area.setOrder(1));
    // Record 6, Z9, has the highest code, so it ends the rebuilt order 1.
    EXPECT_EQ(walk(area).back(), 6u);
}

TEST_F(IndexTest, AnIndexNewerThanItsTableIsReportedWhenItPointsPastTheEnd)
{
    makeTable(sampleRows());
    ASSERT_TRUE(QFile::copy("ANAGR.DBF", "OLD.DBF"));
    {
        WorkArea area;
        ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
        appendRow(area, {"ZZ", "ZETA", 1, Date(), false});
    }
    // The table restored from an older copy, its index left as it was.
    ASSERT_TRUE(QFile::remove("ANAGR.DBF"));
    // The table goes back to five records, but the index still holds entries for record 6.
    ASSERT_TRUE(QFile::copy("OLD.DBF", "ANAGR.DBF"));
    WorkArea area;
    // Opening does not report this case; only following an entry past the end does.
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    try {
        area.seek(Value("ZZ"));
        FAIL() << "an entry past the end of the table was followed";
    } catch (const table::TableError &e) {
        EXPECT_TRUE(e.file().endsWith("ANAGR.CDX"));
        // The message names record 6, the entry that points past the table's end.
        EXPECT_NE(std::string(e.what()).find("record 6"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(area.indexMatchesTable());
}

TEST_F(IndexTest, DamagedIndexNamesTheFile)
{
    makeTable(sampleRows());
    QFile cdx("ANAGR.CDX");
    ASSERT_TRUE(cdx.open(QIODevice::ReadWrite));
    const qint64 size = cdx.size();
    cdx.seek(0);
    // The first 16 bytes are overwritten and 100 bytes cut from the end.
    cdx.write(QByteArray(16, '\xEE'));
    cdx.resize(size - 100);
    cdx.close();
    WorkArea area;
    try {
        area.open("ANAGR", false);
        FAIL() << "damaged index not reported";
    } catch (const table::TableError &e) {
        EXPECT_TRUE(e.file().endsWith("ANAGR.CDX")) << e.what();
    }
    // A failed attach leaves the area closed, not open without its index.
    EXPECT_FALSE(area.isOpen());
}

TEST_F(IndexTest, DescendingOrUniqueTagsOfOtherProgramsAreRefused)
{
    makeTable(sampleRows());
    std::int64_t header = 0;
    {
        table::CdxFile cdx;
        ASSERT_TRUE(cdx.open("ANAGR.CDX"));
        // The header offset of tag 1 comes from CdxFile, so each patch below lands inside that
        // tag's header.
        header = cdx.tag(1).headerOffset;
    }
    ASSERT_TRUE(QFile::copy("ANAGR.CDX", "SAVED.CDX"));
    struct Patch
    {
        std::int64_t offset;
        char byte;
        const char *what;
    };
    // Each patch goes on a fresh copy of the saved index, so only one byte differs per trial. The
    // error must contain the patch's word and ask for a rebuild.
    for (const Patch &patch :
         {Patch{header + 502, 1, "discendente"}, Patch{header + 14, 0x21, "univoco"}}) {
        QFile::remove("ANAGR.CDX");
        ASSERT_TRUE(QFile::copy("SAVED.CDX", "ANAGR.CDX"));
        QFile cdx("ANAGR.CDX");
        ASSERT_TRUE(cdx.open(QIODevice::ReadWrite));
        cdx.seek(patch.offset);
        cdx.write(&patch.byte, 1);
        cdx.close();
        WorkArea area;
        try {
            area.open("ANAGR", false);
            FAIL() << patch.what << " tag accepted";
        } catch (const table::TableError &e) {
            EXPECT_TRUE(e.file().endsWith("ANAGR.CDX"));
            EXPECT_NE(std::string(e.what()).find(patch.what), std::string::npos) << e.what();
            EXPECT_EQ(e.remedy(), table::TableError::Remedy::RebuildIndexes);
        }
    }
}

TEST_F(IndexTest, CreatingTagsNeedsExclusiveUseAndGoodTexts)
{
    makeTable(sampleRows());
    WorkArea area;
    ASSERT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    // A shared open cannot add a tag.
    EXPECT_THROW(area.createTag("X6", "CODICE"), table::TableError);
    area.close();
    ASSERT_EQ(area.open("ANAGR", true), OpenResult::Opened);
    // An unknown field in the key fails as an expression error.
    EXPECT_THROW(area.createTag("X6", "NOFIELD"), xbase::ExpressionError);
    // IMPORTO is numeric, and as a FOR condition it is refused.
    EXPECT_THROW(area.createTag("X6", "CODICE", "IMPORTO"), xbase::ExpressionError);
    // A tag name already in the index is refused.
    EXPECT_THROW(area.createTag("CODICE1", "CODICE"), table::TableError);
    // None of the refused calls added a tag.
    EXPECT_EQ(area.orderCount(), 5);
}

TEST_F(IndexTest, CreateTagsBuildsTheSameTagsInOnePass)
{
    makeTable(sampleRows());
    // The same five tags again, built together into a copy of the table.
    QFile::copy("ANAGR.DBF", "COPIA.DBF");
    const std::vector<table::TagDefinition> definitions = {
        {"CODICE1", "CODICE", ""},
        {"IMPORT2", "IMPORTO", ""},
        {"DATA3", "DATA", ""},
        {"FLAG4", "DESCLI", "FLAG"},
        {"DESDAT5", "DESCLI-DTOS(DATA)-CODICE", ""},
    };
    WorkArea copy;
    ASSERT_EQ(copy.open("COPIA", true, QString(), table::IndexUse::Ignore), OpenResult::Opened);
    std::vector<int> built;
    // The callback gets each tag's 0-based position as it is built, here 0 through 4 in definition
    // order.
    copy.createTags(definitions, [&](int tag) { built.push_back(tag); });
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(copy.indexMatchesTable());
    WorkArea one;
    ASSERT_EQ(one.open("ANAGR", false), OpenResult::Opened);
    for (int order = 1; order <= 5; ++order) {
        one.setOrder(order);
        copy.setOrder(order);
        EXPECT_EQ(copy.tagName(order), one.tagName(order));
        EXPECT_EQ(copy.forExpression(order), one.forExpression(order));
        // Each order of the copy must walk the same records as the same order of the tag-by-tag
        // original.
        EXPECT_EQ(walk(copy), walk(one)) << order;
    }
    // A bad text anywhere adds none of the tags.
    const std::vector<table::TagDefinition> bad = {{"CODICE6", "CODICE", ""},
                                                   {"ERRATO7", "NOFIELD", ""}};
    // The second definition's unknown field throws, and the valid first one is not added either.
    EXPECT_THROW(copy.createTags(bad), xbase::ExpressionError);
    EXPECT_EQ(copy.orderCount(), 5);
}

TEST_F(IndexTest, AnotherOpeningsCommitIsSeenByTheNextCommand)
{
    // The reader reads records ahead in blocks; a deletion by another opening (no key changes)
    // must still hide the record at the reader's very next step, in record order and in an
    // index order, shared and with the records already read ahead.
    struct Case
    {
        int order;
        // first is the reader's starting record, deleted the record the writer deletes, and next
        // where the reader's skip must land.
        std::uint32_t first, deleted, next;
    };
    // CODICE order: A1(2) A1(5) A10(4) B2(3) C3(1).
    for (const Case &c : {Case{0, 1, 2, 3}, Case{1, 2, 5, 4}}) {
        // Each case builds a fresh table; the files are removed at the end of the loop body.
        makeTable(sampleRows());
        WorkArea reader, writer;
        ASSERT_EQ(reader.open("ANAGR", false), OpenResult::Opened);
        ASSERT_EQ(writer.open("ANAGR", false), OpenResult::Opened);
        reader.setOrder(c.order);
        reader.goTop();
        ASSERT_EQ(reader.recordNumber(), c.first);
        writer.goTo(c.deleted);
        ASSERT_TRUE(writer.lockRecord());
        writer.markDeleted();
        writer.unlockAll();
        reader.skip();
        EXPECT_EQ(reader.recordNumber(), c.next) << "order " << c.order;
        // Of 5 records, 4 remain visible after one deletion.
        EXPECT_EQ(reader.visibleCount(), 4u);
        reader.close();
        writer.close();
        QFile::remove("ANAGR.DBF");
        QFile::remove("ANAGR.CDX");
    }
}

} // namespace
