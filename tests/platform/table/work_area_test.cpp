/*
 * Tests WorkArea and WorkAreas one scenario at a time: field round trips with memos, hiding of
 * deleted and filtered records, bof and eof positioning, file name resolution, exclusive and
 * shared opens, record, file and append locks, alias assignment, pack, text filters and reports of
 * damaged files. makeCodes builds small tables whose CODICE runs 1..n, and walk and walkBack read
 * them back in either direction, so most expectations are lists of codes in visiting order.
 */
#include "platform/table/os_file.h"
#include "platform/table/table_error.h"
#include "platform/table/table_locks.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"

#include "table_test_support.h"

#include <QFile>

using table::OpenResult;
using table::WorkArea;
using table::WorkAreas;
using xbase::Date;
using xbase::Value;

namespace {

class WorkAreaTest : public TableFolderTest
{
protected:
    // A table of codes 1..n; the codes in deleted are marked deleted.
    void makeCodes(const QString &name, int n, const std::vector<int> &deleted = {})
    {
        // The table is opened exclusively to fill it, and close must write the appended records,
        // since under exclusive use appended records wait in memory.
        WorkArea::create(name, {{"CODICE", 'N', 6, 0}, {"NOME", 'C', 10, 0}});
        WorkArea area;
        ASSERT_EQ(area.open(name, true), OpenResult::Opened);
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(area.append());
            ASSERT_TRUE(area.setValue(u"CODICE", Value(i)));
            ASSERT_TRUE(area.setValue(u"NOME", Value(QStringLiteral("N%1").arg(i))));
            // Marks the record just appended, so code i stays deleted when the table is read back.
            if (std::find(deleted.begin(), deleted.end(), i) != deleted.end())
                area.markDeleted();
        }
        area.close();
    }
    // goTop and skip pass over hidden records, so the list holds only visible codes.
    static std::vector<int> walk(WorkArea &area)
    {
        std::vector<int> codes;
        for (area.goTop(); !area.eof(); area.skip())
            codes.push_back(int(area.value(u"CODICE").number()));
        return codes;
    }
    static std::vector<int> walkBack(WorkArea &area)
    {
        std::vector<int> codes;
        // The eof test covers an empty view, where goBottom lands at end of file instead of bof.
        for (area.goBottom(); !area.bof() && !area.eof(); area.skip(-1))
            codes.push_back(int(area.value(u"CODICE").number()));
        return codes;
    }
};

TEST_F(WorkAreaTest, RoundTripOfEveryFieldTypeWithMemos)
{
    WorkArea::create("righe", invoiceLineFields());
    EXPECT_TRUE(QFile::exists("RIGHE.DBF"));
    EXPECT_TRUE(QFile::exists("RIGHE.FPT"));
    // A memo longer than 300 characters, ending in accented letters, so its full length and its
    // encoding are both checked after reopening.
    const QString longMemo = QString(300, QLatin1Char('z')) + QStringLiteral(" città è");
    {
        WorkArea area;
        ASSERT_EQ(area.open("Righe", false), OpenResult::Opened);
        ASSERT_TRUE(area.append());
        // In shared mode append locks the new record, here record 1.
        EXPECT_TRUE(area.isLocked(1));
        ASSERT_TRUE(area.setValue(u"CODART", Value(QStringLiteral("ÀBC-1"))));
        ASSERT_TRUE(area.setValue(u"DESART", Value(QStringLiteral("Però così già"))));
        ASSERT_TRUE(area.setValue(u"QTA", Value(-3.5)));
        ASSERT_TRUE(area.setValue(u"PREZZO", Value(1234.567)));
        ASSERT_TRUE(area.setValue(u"DATAREG", Value(Date::fromYmd(2025, 12, 31))));
        ASSERT_TRUE(area.setValue(u"PAGATO", Value(true)));
        ASSERT_TRUE(area.setValue(u"NOTE", Value(longMemo)));
        EXPECT_EQ(area.value(u"NOTE"), Value(longMemo)); // pending memo reads back
        ASSERT_TRUE(area.append());                      // a blank record
        ASSERT_TRUE(area.append());
        ASSERT_TRUE(area.setValue(u"NOTE", Value(QStringLiteral("breve"))));
        ASSERT_TRUE(area.setValue(u"NOTE", Value(QString()))); // emptied again
        area.close();
    }
    WorkArea area;
    ASSERT_EQ(area.open("RIGHE", false), OpenResult::Opened);
    EXPECT_EQ(area.recordCount(), 3u);
    // Character values read back padded with blanks to the field width, as the 15 blanks of the
    // blank record show too.
    EXPECT_EQ(area.value(u"CODART"), Value(QStringLiteral("ÀBC-1          ")));
    EXPECT_EQ(area.value(u"DESART").text().trimmed(), QStringLiteral("Però così già"));
    EXPECT_EQ(area.value(u"QTA"), Value(-3.5));
    // The value is stored rounded to the field's decimals: 1234.567 comes back as 1234.57.
    EXPECT_EQ(area.value(u"PREZZO"), Value(1234.57));
    EXPECT_EQ(area.value(u"DATAREG"), Value(Date::fromYmd(2025, 12, 31)));
    EXPECT_EQ(area.value(u"PAGATO"), Value(true));
    EXPECT_EQ(area.value(u"NOTE"), Value(longMemo));
    area.skip();
    EXPECT_EQ(area.value(u"CODART"), Value(QString(15, QLatin1Char(' '))));
    EXPECT_EQ(area.value(u"QTA"), Value(0.0));
    EXPECT_EQ(area.value(u"DATAREG"), Value(Date()));
    EXPECT_EQ(area.value(u"PAGATO"), Value(false));
    EXPECT_EQ(area.value(u"NOTE"), Value(QString()));
    area.skip();
    EXPECT_EQ(area.value(u"NOTE"), Value(QString()));
    // The emptied memo left a blank pointer, not a zero-length block.
    const int noteIndex = area.fieldIndex(u"NOTE");
    QFile dbf("RIGHE.DBF");
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    const QByteArray bytes = dbf.readAll();
    // The DBF header holds its own length in bytes 8–9 and the record length in bytes 10–11, both
    // little-endian. The third record then begins at headerLength + 2 * recordLength, and the
    // field offset leads to its memo pointer.
    const int headerLength = (unsigned char)bytes[8] | (unsigned char)bytes[9] << 8;
    const int recordLength = (unsigned char)bytes[10] | (unsigned char)bytes[11] << 8;
    EXPECT_EQ(bytes.mid(headerLength + 2 * recordLength + area.field(noteIndex).offset(), 10),
              QByteArray(10, ' '));
    // Skipping past the last record reaches eof, where every field reads as the blank of its type.
    area.skip();
    EXPECT_TRUE(area.eof());
    EXPECT_EQ(area.value(u"CODART"), Value(QString(15, QLatin1Char(' '))));
    EXPECT_EQ(area.value(u"PREZZO"), Value(0.0));
}

TEST_F(WorkAreaTest, DeletedRecordsAreHiddenEverywhere)
{
    makeCodes("CODES", 6, {1, 3, 6});
    WorkArea area;
    ASSERT_EQ(area.open("CODES", false), OpenResult::Opened);
    // Opening positions on the first visible record, 2 here because record 1 is deleted.
    EXPECT_EQ(area.recordNumber(), 2u); // the first visible record
    EXPECT_EQ(walk(area), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(walkBack(area), (std::vector<int>{5, 4, 2}));
    // recordCount counts deleted records; visibleCount counts only the visible ones.
    EXPECT_EQ(area.recordCount(), 6u);
    EXPECT_EQ(area.visibleCount(), 3u);
    area.close();
    // Under exclusive use appended records wait in memory: they count too, deleted or not.
    ASSERT_EQ(area.open("CODES", true), OpenResult::Opened);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(area.append());
    // Marks the ninth record, the last one appended, so 3 old visible plus 2 new make 5, out of 9
    // in all.
    area.markDeleted();
    EXPECT_EQ(area.visibleCount(), 5u);
    EXPECT_EQ(area.recordCount(), 9u);
    area.goTo(3); // goto reaches hidden records
    EXPECT_TRUE(area.isDeleted());
    // A skip from hidden record 3 moves to the next visible one.
    area.skip();
    EXPECT_EQ(area.recordNumber(), 4u);
}

TEST_F(WorkAreaTest, AnAppendedRecordCountsAtOnceInEitherMode)
{
    for (const bool exclusive : {false, true}) {
        const QString name = exclusive ? QStringLiteral("EXCL") : QStringLiteral("SHAR");
        makeCodes(name, 2);
        WorkArea area;
        ASSERT_EQ(area.open(name, exclusive), OpenResult::Opened);
        ASSERT_TRUE(area.append());
        EXPECT_EQ(area.recordNumber(), 3u);
        EXPECT_EQ(area.recordCount(), 3u);
        ASSERT_TRUE(area.setValue(u"CODICE", Value(3)));
        area.goTop();
        // The appended record is walked before any commit or close, in both modes.
        EXPECT_EQ(walk(area), (std::vector<int>{1, 2, 3}));
    }
}

TEST_F(WorkAreaTest, BeginningAndEndOfFile)
{
    makeCodes("CODES", 3);
    WorkArea area;
    ASSERT_EQ(area.open("CODES", false), OpenResult::Opened);
    // skip(-1) from the first record sets bof and stays on record 1.
    area.skip(-1);
    EXPECT_TRUE(area.bof());
    EXPECT_EQ(area.recordNumber(), 1u);
    area.skip(5);
    EXPECT_TRUE(area.eof());
    // The end-of-file position is recordCount + 1, here 4.
    EXPECT_EQ(area.recordNumber(), 4u);
    EXPECT_EQ(area.value(u"CODICE"), Value(0.0)); // the 0 of the end-of-file position
    area.skip(-1);                                // back from the end lands on the last record
    EXPECT_FALSE(area.eof());
    EXPECT_EQ(area.recordNumber(), 3u);
    area.goTo(99);
    EXPECT_TRUE(area.eof());

    WorkArea::create("EMPTY", {{"CODICE", 'N', 6, 0}});
    WorkArea empty;
    ASSERT_EQ(empty.open("EMPTY", false), OpenResult::Opened);
    EXPECT_TRUE(empty.eof());
    empty.goBottom();
    EXPECT_TRUE(empty.eof());
    // On an empty table the eof record's blank number is 0, so adding 1 gives the first code.
    EXPECT_EQ(empty.value(u"CODICE").number() + 1, 1.0); // new code on an empty table
}

TEST_F(WorkAreaTest, SkipGoesOnFromARecordJustDeleted)
{
    makeCodes("CODES", 5);
    WorkArea area;
    ASSERT_EQ(area.open("CODES", false), OpenResult::Opened);
    std::vector<int> seen;
    // skip must go on from a record deleted during the walk to the next visible one, so no record
    // is passed over.
    for (area.goTop(); !area.eof(); area.skip()) {
        const int code = int(area.value(u"CODICE").number());
        seen.push_back(code);
        if (code % 2 == 0) {
            ASSERT_TRUE(area.lockRecord());
            area.markDeleted();
            area.commit();
            area.unlockRecord(area.recordNumber());
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(area), (std::vector<int>{1, 3, 5}));
}

TEST_F(WorkAreaTest, PredicateFilterHidesRecords)
{
    makeCodes("CODES", 6, {4});
    WorkArea area;
    ASSERT_EQ(area.open("CODES", false), OpenResult::Opened);
    // The predicate sees only undeleted records: code 4 is even but deleted, leaving 2 and 6.
    area.setFilter([](const WorkArea &a) { return int(a.value(u"CODICE").number()) % 2 == 0; });
    EXPECT_EQ(walk(area), (std::vector<int>{2, 6}));
    EXPECT_EQ(area.visibleCount(), 2u);
    area.clearFilter();
    EXPECT_EQ(walk(area), (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST_F(WorkAreaTest, NamesResolveWithoutCaseAndNewFilesAreUpperCase)
{
    // create writes the file name in upper case; open finds it whatever its case on disk, and
    // path() keeps the name as it is on disk.
    WorkArea::create("anagr", {{"A", 'C', 1, 0}});
    EXPECT_TRUE(QFile::exists("ANAGR.DBF"));
    ASSERT_TRUE(QFile::rename("ANAGR.DBF", "Anagr.dbf"));
    WorkArea area;
    EXPECT_EQ(area.open("ANAGR", false), OpenResult::Opened);
    EXPECT_TRUE(area.path().endsWith("Anagr.dbf"));
    WorkArea missing;
    // A missing file is reported by result, not by exception, and leaves the area closed.
    EXPECT_EQ(missing.open("NESSUNO", false), OpenResult::Missing);
    EXPECT_FALSE(missing.isOpen());
}

TEST_F(WorkAreaTest, ExclusiveAndSharedOpensExcludeEachOther)
{
    makeCodes("CODES", 1);
    {
        WorkArea shared;
        ASSERT_EQ(shared.open("CODES", false), OpenResult::Opened);
        WorkArea secondShared;
        EXPECT_EQ(secondShared.open("CODES", false), OpenResult::Opened);
        WorkArea exclusive;
        // Any shared open refuses an exclusive one; once both shared areas close at the end of the
        // scope, the exclusive open succeeds.
        EXPECT_EQ(exclusive.open("CODES", true), OpenResult::Refused);
        EXPECT_FALSE(exclusive.isOpen());
    }
    WorkArea exclusive;
    ASSERT_EQ(exclusive.open("CODES", true), OpenResult::Opened);
    WorkArea shared;
    EXPECT_EQ(shared.open("CODES", false), OpenResult::Refused);
    exclusive.close();
    // After close, the area refused before opens the table shared.
    EXPECT_EQ(shared.open("CODES", false), OpenResult::Opened);
}

TEST_F(WorkAreaTest, RecordLocksBetweenTwoAreasOfOneProcess)
{
    makeCodes("CODES", 3);
    WorkArea a, b;
    ASSERT_EQ(a.open("CODES", false), OpenResult::Opened);
    ASSERT_EQ(b.open("CODES", false), OpenResult::Opened);
    ASSERT_TRUE(a.lockRecord(1));
    // Each area can hold several record locks, and a lock held by one area refuses the same record
    // to the other.
    ASSERT_TRUE(a.lockRecord(2)); // several at once
    EXPECT_FALSE(b.lockRecord(1));
    EXPECT_FALSE(b.lockRecord(2));
    EXPECT_TRUE(b.lockRecord(3));
    // lockFile fails while another area holds any record lock.
    EXPECT_FALSE(a.lockFile()); // b holds record 3
    a.unlockRecord(1);
    EXPECT_TRUE(b.lockRecord(1));
    EXPECT_FALSE(b.lockRecord(2));
    // unlockAll releases record 2, the last one still held by a.
    a.unlockAll();
    EXPECT_TRUE(b.lockRecord(2));
    // A change by one area is seen by the other when it reads the record again.
    a.goTo(3);
    b.goTo(3);
    ASSERT_TRUE(b.setValue(u"NOME", Value("CAMBIATO")));
    b.commit();
    a.goTo(3);
    // goTo rereads the record, so a sees b's committed change, padded to the 10 characters of
    // NOME.
    EXPECT_EQ(a.value(u"NOME"), Value("CAMBIATO  "));
}

TEST_F(WorkAreaTest, AppendLockLiesBesideTheFileLock)
{
    makeCodes("CODES", 2);
    WorkAreas areas;
    const auto first = areas.open("CODES");
    // The same table is opened in two areas; the name resolves whatever its case.
    const auto second = areas.open("codes");
    ASSERT_TRUE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    ASSERT_TRUE(areas.find(first.alias)->lockFile());
    EXPECT_TRUE(areas.append(first.alias));
    // networkError stays false when the append succeeds.
    EXPECT_FALSE(areas.networkError());
    areas.find(first.alias)->unlockAll();
    ASSERT_TRUE(areas.find(second.alias)->lockFile());
    // The append lock lies beside the file lock: appends go on under another area's file lock.
    EXPECT_TRUE(areas.append(first.alias));
    // Two appends on two records give 4.
    EXPECT_EQ(areas.find(first.alias)->recordCount(), 4u);
}

TEST_F(WorkAreaTest, AppendRefusedWhileAnotherHolderKeepsTheAppendLock)
{
    makeCodes("CODES", 2);
    WorkAreas areas;
    const auto opening = areas.open("CODES");
    ASSERT_TRUE(opening.isOpen());
    // Another workstation holding the header byte, as FoxPro does while it appends.
    table::OsFile other;
    // A separate OsFile on the same path locks kHeaderByte exclusively, as another process would.
    ASSERT_TRUE(other.open(areas.find(opening.alias)->path(), table::OsFile::Mode::ReadWrite));
    ASSERT_TRUE(
        other.tryLock(table::TableLocks::kHeaderByte, 1, table::OsFile::LockKind::Exclusive));
    // The append fails, networkError is raised and nothing is written while the header byte is
    // held.
    EXPECT_FALSE(areas.append(opening.alias));
    EXPECT_TRUE(areas.networkError());
    EXPECT_EQ(areas.find(opening.alias)->recordCount(), 2u); // nothing written
    other.unlock(table::TableLocks::kHeaderByte, 1);
    EXPECT_TRUE(areas.append(opening.alias));
    EXPECT_FALSE(areas.networkError()); // reset by the next append
    EXPECT_EQ(areas.find(opening.alias)->recordNumber(), 3u);
    // A successful append leaves the new record 3 current and locked.
    EXPECT_TRUE(areas.find(opening.alias)->isLocked(3));
}

TEST_F(WorkAreaTest, AliasesTakeTheLowestFreeArea)
{
    makeCodes("CLIENTI", 1);
    makeCodes("FORNITO", 1);
    WorkAreas areas;
    const auto a = areas.open("CLIENTI");
    const auto b = areas.open("clienti");
    const auto c = areas.open("FORNITO");
    // An alias is the first three letters of the file name, an underscore and the area number, and
    // each open takes the lowest free area.
    EXPECT_EQ(a.alias, "CLI_1");
    EXPECT_EQ(b.alias, "CLI_2");
    EXPECT_EQ(c.alias, "FOR_3");
    EXPECT_EQ(areas.current(), 3);
    areas.close("CLI_2");
    const auto d = areas.open("FORNITO");
    // Closing CLI_2 frees area 2, so the next open takes it and becomes current.
    EXPECT_EQ(d.alias, "FOR_2");
    EXPECT_EQ(areas.current(), 2);
    EXPECT_TRUE(areas.used());
    EXPECT_TRUE(areas.select("cli_1"));
    EXPECT_EQ(areas.currentArea()->alias(), "CLI_1");
    // Selecting area 7, which holds nothing, makes used() false.
    EXPECT_TRUE(areas.select(7));
    EXPECT_FALSE(areas.used());

    const auto missing = areas.open("NESSUNO");
    // A missing table still takes an area number for its alias, 4 here, but find returns nothing
    // for it, and Missing does not raise networkError.
    EXPECT_EQ(missing.alias, "NES_4");
    EXPECT_EQ(missing.result, OpenResult::Missing);
    EXPECT_FALSE(areas.networkError());
    EXPECT_EQ(areas.find("NES_4"), nullptr);

    const auto exclusive = areas.open("CLIENTI", true);
    EXPECT_EQ(exclusive.result, OpenResult::Refused);
    // A refused open raises networkError and registers nothing.
    EXPECT_TRUE(areas.networkError());
    EXPECT_EQ(areas.find(exclusive.alias), nullptr);
    areas.closeAll();
    // After closeAll no other area holds the table, so the exclusive open succeeds and
    // networkError is reset.
    EXPECT_TRUE(areas.open("CLIENTI", true).isOpen());
    EXPECT_FALSE(areas.networkError());
    // aliasFor takes the base name from a Windows-style path.
    EXPECT_EQ(WorkAreas::aliasFor("C:\\DATI\\CLIENTI", 7), "CLI_7");
}

TEST_F(WorkAreaTest, PackRemovesDeletedRecordsThroughANewFile)
{
    makeCodes("CODES", 6, {2, 3, 6});
    WorkArea shared;
    ASSERT_EQ(shared.open("CODES", false), OpenResult::Opened);
    // pack needs exclusive use; a shared area throws TableError.
    EXPECT_THROW(shared.pack(), table::TableError);
    shared.close();
    WorkArea area;
    ASSERT_EQ(area.open("CODES", true), OpenResult::Opened);
    area.pack();
    EXPECT_EQ(area.recordCount(), 3u);
    // After the pack the three survivors are renumbered 1..3, and the CODES.DBF.PACK file no
    // longer exists.
    EXPECT_EQ(walk(area), (std::vector<int>{1, 4, 5}));
    EXPECT_FALSE(QFile::exists("CODES.DBF.PACK"));
    WorkArea other;
    // The area keeps its exclusive hold after the pack, until close.
    EXPECT_EQ(other.open("CODES", false), OpenResult::Refused); // still held exclusive
    area.close();
    ASSERT_EQ(other.open("CODES", false), OpenResult::Opened);
    EXPECT_EQ(walk(other), (std::vector<int>{1, 4, 5}));
}

TEST_F(WorkAreaTest, DamagedMemoFileIsReportedOnOpen)
{
    WorkArea::create("MEMO", {{"NOTE", 'M', 10, 0}});
    // The memo file is deleted while the DBF still declares a memo field, so open must throw and
    // leave the area closed.
    ASSERT_TRUE(QFile::remove("MEMO.FPT"));
    WorkArea area;
    EXPECT_THROW(area.open("MEMO", false), table::TableError);
    EXPECT_FALSE(area.isOpen());
}

} // namespace

namespace {

TEST_F(WorkAreaTest, FilterFromTextBindsVariablesWhenSet)
{
    makeCodes("CODES", 8, {5});
    WorkArea area;
    ASSERT_EQ(area.open("CODES", false), OpenResult::Opened);
    double limit = 3;
    // The resolver is asked for the name in upper case, NLIMITE, although the text says nLimite;
    // any other name gets nullopt.
    const auto variables = [&limit](const QString &name) -> std::optional<Value> {
        if (name == QLatin1String("NLIMITE"))
            return Value(limit);
        return std::nullopt;
    };
    area.setFilter(QStringLiteral("CODICE > nLimite .AND. CODICE != 7"), variables);
    limit = 6; // bound when the filter was set
    // With limit 3 the visible codes above 3 other than 7 are 4, 6 and 8; code 5 is deleted.
    EXPECT_EQ(walk(area), (std::vector<int>{4, 6, 8}));
    area.setFilter(QString()); // empty text removes the filter
    EXPECT_FALSE(area.hasFilter());
    // 8 records less the deleted code 5.
    EXPECT_EQ(area.visibleCount(), 7u);
    // A malformed expression throws ExpressionError.
    EXPECT_THROW(area.setFilter(QStringLiteral("CODICE >")), xbase::ExpressionError);

    // A condition evaluated record by record, as the balance does with its text.
    const xbase::Expression condition = area.compile(QStringLiteral("CODICE * 2 > 10"));
    std::vector<bool> results;
    for (area.goTop(); !area.eof(); area.skip())
        results.push_back(area.evaluate(condition).logical());
    // The visible codes are 1, 2, 3, 4, 6, 7 and 8, and only 6, 7 and 8 give more than 10 when
    // doubled.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false, true, true, true}));
    // At end of file the field evaluates to its blank value, 0.
    EXPECT_EQ(area.evaluate(area.compile(QStringLiteral("CODICE"))), Value(0.0)); // end of file
}

} // namespace
