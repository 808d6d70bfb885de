/*
 * Tests the setup code that verifies archives and rebuilds their indexes. Each test fills tables
 * through the fixture, then calls rebuildAll, IND_DBF, GEN_DBF or GEN_TEMP, and checks four
 * things: the returned outcome, the message boxes recorded by modals(), file hashes and the
 * rebuild marker. Answers to modals() are queued before the call and are used in order; seen keeps
 * every box shown, in order. The hooks in rebuildFollowUps(), setup::childWindowCloser() and the
 * action guard are process-wide, so each test that sets them resets them before it ends.
 * Parameterised suites repeat one scenario for foreign table structures and for damaged tables.
 */
#include "setup/indici.h"

#include "framework/archives.h"
#include "framework/program.h"
#include "platform/gui/message_box.h"
#include "platform/gui/meter.h"
#include "platform/gui/user_action.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "setup/archive_list.h"
#include "setup/crea_db.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/other_workstation.h"
#include "support/qt_print.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using table::OpenResult;
using table::WorkArea;
using xbase::Value;

// Fixture for tests that need a populated data folder and a second workstation that can lock
// tables while the code under test runs.
class Indici : public DataFolderTest
{
protected:
    // Starts the other workstation holding table (for milliseconds, or until the test ends);
    // returns when it holds it.
    void holdElsewhere(const QString &table, int milliseconds = 0, bool exclusive = false)
    {
        // Being in a void helper, a failing ASSERT_TRUE only leaves this function, not the test
        // that called it.
        ASSERT_TRUE(secondWorkstation.hold(
            {.table = table, .exclusive = exclusive, .forMs = milliseconds}));
    }

    // Counts every record in the file, including those marked deleted, so a count above the live
    // records shows that a table was not packed.
    std::uint32_t recordsInFile(const QString &table)
    {
        WorkArea area;
        // EXPECT rather than ASSERT, since a function that returns a value cannot use gtest's
        // ASSERT macros.
        EXPECT_EQ(area.open(table, false), OpenResult::Opened);
        return area.recordCount();
    }

    // The same workstation object is used by holdElsewhere and by the Retry test, which calls
    // release() on it mid-rebuild.
    OtherWorkstation secondWorkstation{folder()};
};

// The meter's positions (tenths) while one archive is rebuilt.
std::vector<int> meterPositions(const char *prefix)
{
    // Collects each value the meter emits while rebuildArchive runs, in tenths, so 1000 is the
    // full bar.
    gui::MeterLabel label;
    gui::Meter meter;
    std::vector<int> positions;
    QObject::connect(&meter, &gui::Meter::moved, [&](int value) { positions.push_back(value); });
    // Moving the meter away from zero first and then clearing the list means the recorded
    // positions show that the rebuild resets the meter itself, with no echo of this set.
    meter.set(50); // a position left over from the table before
    positions.clear();
    setup::rebuildArchive(prefix, label, meter);
    // The label must show the first table's rebuild label while its archive is rebuilt.
    EXPECT_EQ(label.text(), QString::fromLatin1(setup::archiveWith(prefix).tables[0].rebuildLabel));
    return positions;
}

TEST_F(Indici, TheMeterMovesInEqualStepsOneMoreThanTheTags)
{
    setup::GEN_DBF();
    // Thirteen tags: fourteen steps of 100/14.
    std::vector<int> expected{0};
    // Each step is rounded to the nearest tenth: step 1 gives lround(71.43) = 71, step 7 gives 500
    // and step 14 gives exactly 1000.
    for (int step = 1; step <= 14; ++step)
        expected.push_back(int(std::lround(step * 1000.0 / 14)));
    EXPECT_EQ(meterPositions("CLI"), expected);
    // One tag: two steps of 50.
    EXPECT_EQ(meterPositions("RET"), (std::vector<int>{0, 500, 1000}));
}

// Rebuilding must drop records marked deleted, give each table one order per schema tag and leave
// every order agreeing with its key expression.
TEST_F(Indici, VerificationPacksDeletedRecordsAndEveryOrderFollowsItsKeys)
{
    setup::GEN_DBF();
    const char *names[] = {"ROSSI", "BIANCHI", "VERDI", "ARANCIO", "NERI", "GIALLI"};
    // CODCLI runs from 10 down to 5, so the code order is the reverse of insertion; the true last
    // argument marks VERDI (i = 2) and NERI (i = 4) deleted, leaving four live customers.
    for (int i = 0; i < 6; ++i)
        addRecord("CLIENTI",
                  {{"CODCLI", Value(10 - i)},
                   {"DESCLI", Value(names[i])},
                   {"CITTA", Value(i % 2 ? "ROMA" : "MILANO")}},
                  i == 2 || i == 4);
    addRecord("ARTICOLI", {{"CODART", Value("C3")}, {"DESART", Value("CHIODO")}});
    addRecord("ARTICOLI",
              {{"CODART", Value("M1")}, {"DESART", Value("MANODOPERA")}, {"MANODOP", Value(true)}});
    // A2 is added deleted, so after packing ARTICOLI keeps only C3 and M1.
    addRecord("ARTICOLI", {{"CODART", Value("A2")}, {"DESART", Value("ASSE")}}, true);
    addRecord("DDT", {{"DESCLI", Value("ROSSI")},
                      {"DDTNUM", Value(2)},
                      {"DDTDEL", Value(xbase::Date::fromYmd(2026, 3, 1))}});
    // This note has no delivery date, so its key mixes in a blank date, which the sort on order 3
    // depends on.
    addRecord("DDT", {{"DESCLI", Value("ROSSI")}, {"DDTNUM", Value(1)}});
    addRecord("DDT", {{"DESCLI", Value("BIANCHI")},
                      {"DDTNUM", Value(3)},
                      {"DDTDEL", Value(xbase::Date::fromYmd(2025, 1, 9))}});

    // No answers are queued and nothing should fail, so no message box is expected from this call.
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    EXPECT_TRUE(outcome.notRebuilt.isEmpty());
    EXPECT_EQ(outcome.counts.size(), 33u);
    EXPECT_EQ(outcome.counts.at("CLIENTI"), 4u);
    EXPECT_EQ(outcome.counts.at("ARTICOLI"), 2u);
    EXPECT_EQ(outcome.counts.at("DDT"), 3u);
    EXPECT_EQ(outcome.counts.at("FATTURE"), 0u);

    for (const framework::Archive &archive : setup::archivesInCreationOrder()) {
        for (const framework::ArchiveTable &entry : archive.tables) {
            SCOPED_TRACE(entry.schema->name);
            WorkArea area;
            ASSERT_EQ(area.open(entry.schema->name, false), OpenResult::Opened);
            EXPECT_EQ(area.orderCount(), int(entry.schema->tags.size()));
            EXPECT_TRUE(area.indexMatchesTable());
            // Record numbers start at 1; after packing, no record in any table may still carry the
            // deleted flag.
            for (std::uint32_t r = 1; r <= area.recordCount(); ++r) {
                area.goTo(r);
                EXPECT_FALSE(area.isDeleted());
            }
        }
    }

    // Spot checks of the orders against sorts done by hand.
    WorkArea customers;
    ASSERT_EQ(customers.open("CLIENTI", false), OpenResult::Opened);
    QStringList byName;
    // Order 2 is expected to sort by DESCLI, so the four live names must come out alphabetically.
    customers.setOrder(2);
    for (customers.goTop(); !customers.eof(); customers.skip())
        byName << customers.value(u"DESCLI").text().trimmed();
    EXPECT_EQ(byName, (QStringList{"ARANCIO", "BIANCHI", "GIALLI", "ROSSI"}));
    WorkArea notes;
    ASSERT_EQ(notes.open("DDT", false), OpenResult::Opened);
    // The key expression is checked first, so a change to the schema fails here rather than as a
    // puzzling order below.
    ASSERT_EQ(notes.keyExpression(3), "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)");
    QList<int> numbers;
    notes.setOrder(3);
    for (notes.goTop(); !notes.eof(); notes.skip())
        numbers << int(notes.value(u"DDTNUM").number());
    // By name without its trailing blanks: the blank date's blanks move to the end, so ROSSI's
    // undated note compares its number's leading blank against the other's date.
    EXPECT_EQ(numbers, (QList<int>{3, 1, 2}));
    WorkArea articles;
    ASSERT_EQ(articles.open("ARTICOLI", false), OpenResult::Opened);
    // Order 3 is expected to hold only C3: A2 was packed away, and M1, flagged MANODOP, is left
    // out of this order.
    articles.setOrder(3);
    articles.goTop();
    EXPECT_EQ(articles.value(u"CODART").text().trimmed(), "C3");
    articles.skip();
    EXPECT_TRUE(articles.eof());
}

// A table locked by another workstation must be named in a busy message and at the end, keep its
// index file byte for byte, and not stop the other tables from being rebuilt.
TEST_F(Indici, ATableHeldElsewhereKeepsItsIndexAndIsNamed)
{
    setup::GEN_DBF();
    addRecord("CLIENTI", {{"CODCLI", Value(1)}}, true);
    addRecord("CLIENTI", {{"CODCLI", Value(2)}});
    addRecord("FORNITO", {{"CODFOR", Value(1)}}, true);
    // The index's hash is taken before the lock, so any write to CLIENTI.CDX during the rebuild
    // shows up as a changed hash.
    const QByteArray before = fileHash(path("CLIENTI.CDX"));
    holdElsewhere("CLIENTI");

    // The first answer gives up on the busy table; the second closes the final box that names what
    // was not rebuilt.
    modals().answer("Annulla").answer("OK");
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    ASSERT_EQ(modals().seen.size(), 2u);
    EXPECT_EQ(modals().seen[0].caption, "Apertura Archivio");
    EXPECT_EQ(modals().seen[0].text,
              QString::fromUtf8("L'Archivio CLIENTI è occupato da un altro utente !"));
    EXPECT_EQ(modals().seen[1].caption, "Verifica Archivi");
    EXPECT_TRUE(modals().seen[1].text.contains("CLIENTI"));
    EXPECT_EQ(outcome.notRebuilt, QStringList{"CLIENTI"});
    EXPECT_EQ(outcome.counts.at("CLIENTI"), 1u); // read shared: the live records
    EXPECT_EQ(outcome.counts.at("FORNITO"), 0u); // the others went on

    EXPECT_EQ(fileHash(path("CLIENTI.CDX")), before);
    // Two records are still in the file: the deleted one was not packed away, because the table
    // could not be opened for writing.
    EXPECT_EQ(recordsInFile("CLIENTI"), 2u); // not packed
    EXPECT_EQ(recordsInFile("FORNITO"), 0u);
}

// Answering the busy message with Retry must keep trying the table, so a lock released soon after
// is rebuilt with no further message.
TEST_F(Indici, RetryRebuildsATableReleasedWithinFiveSeconds)
{
    setup::GEN_DBF();
    addRecord("CODIVA", {{"CODIVA", Value(22)}}, true);
    // Held until Retry is pressed (a hold of fixed length could end before the rebuild reaches
    // the table on a busy machine), let go while the retries run.
    holdElsewhere("CODIVA");
    // Polls every 10 ms and releases the lock only once the busy message has been recorded, so the
    // lock is known to be held when the rebuild reaches CODIVA.
    QTimer letGo;
    QObject::connect(&letGo, &QTimer::timeout, [&] {
        if (!modals().seen.empty()) {
            letGo.stop();
            secondWorkstation.release();
        }
    });
    letGo.start(10);

    modals().answer("Riprova");
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    // Only the busy message appears: once the retry succeeds, nothing is left to report at the
    // end.
    EXPECT_EQ(modals().seen.size(), 1u);
    EXPECT_TRUE(outcome.notRebuilt.isEmpty());
    EXPECT_EQ(outcome.counts.at("CODIVA"), 0u);
    EXPECT_EQ(recordsInFile("CODIVA"), 0u);
}

// Declining the confirmation must leave the data untouched and close no windows; IND_DBF still
// returns true.
TEST_F(Indici, AnsweringNoDoesNothing)
{
    setup::GEN_DBF();
    addRecord("CLIENTI", {{"CODCLI", Value(1)}}, true);
    int closed = 0;
    // Counts calls instead of closing real child windows; it is reset at the end, because the
    // closer is shared by the whole process.
    setup::childWindowCloser() = [&] { ++closed; };
    modals().answer("No");
    EXPECT_TRUE(setup::IND_DBF());
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption, "Verifica Archivi");
    EXPECT_EQ(modals().seen[0].text, "Confermi Verifica Archivi e Ricostruzione Indici ?");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(recordsInFile("CLIENTI"), 1u);
    setup::childWindowCloser() = nullptr;
}

// Confirming must close the child windows once, rebuild, and end with a summary of the elapsed
// time and the record counts.
TEST_F(Indici, VerificationClosesTheWindowsRebuildsAndSummarises)
{
    setup::GEN_DBF();
    addRecord("CLIENTI", {{"CODCLI", Value(1)}, {"DESCLI", Value("ROSSI")}});
    addRecord("CLIENTI", {{"CODCLI", Value(2)}}, true);
    addRecord("FATTURE", {{"FATNUM", Value(1)}});
    int closed = 0;
    setup::childWindowCloser() = [&] { ++closed; };
    // "Sì" confirms the verification and "OK" closes the summary.
    modals().answer("Sì").answer("OK");
    EXPECT_TRUE(setup::IND_DBF());
    setup::childWindowCloser() = nullptr;
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(modals().seen.size(), 2u);
    EXPECT_EQ(modals().seen[1].caption, "Verifica Archivi");
    const QString summary = modals().seen[1].text;
    // Only the first digit of the seconds is fixed, so the test passes if the rebuild takes under
    // ten seconds.
    EXPECT_TRUE(
        summary.startsWith("Verifica Archivi e Ricostruzioni Indici completata in 00:00:0"));
    // The recorded box text uses "\n" between lines, although rebuildSummary joins them with "\r",
    // as the next test shows; this checks the text as the box shows it. The deleted customer is
    // not counted.
    EXPECT_TRUE(summary.contains("In Archivio ci sono:\n1 CLIENTE\n0 FORNITORI\n"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("\n1 FATTURE\n")) << summary.toStdString();
    EXPECT_EQ(recordsInFile("CLIENTI"), 1u);
}

TEST(RebuildSummary, TextWithCountsWordsAndElapsedTime)
{
    // COSTI has a count but no line in the summary. The other counts cover zero, one, thousands
    // and millions.
    const std::map<QString, std::uint32_t> counts{
        {"CLIENTI", 1},  {"FORNITO", 2}, {"ARTICOLI", 123456}, {"CODIVA", 1},       {"CARICO", 1},
        {"PRODUZIO", 0}, {"RETTIFI", 5}, {"SCARICO", 1000},    {"CONTAFOR", 12},    {"CONTACLI", 1},
        {"DDT", 7},      {"FATTURE", 1}, {"NOTACRE", 3},       {"MURENO", 1234567}, {"PREVENT", 9},
        {"ORDFOR", 1},   {"COSTI", 99}, // not in the summary
    };
    // The first line ends with "\r\n" and each later line starts with "\r". Thousands are grouped
    // with dots, so 123456 reads "123.456". With a count of 1, CLIENTI reads CLIENTE, while
    // FATTURE and ORDINI FORNITORI stay plural. 3725 seconds is 1 h 2 min 5 s, shown as
    // "01:02:05".
    EXPECT_EQ(setup::rebuildSummary(counts, 3725),
              QString::fromUtf8("Verifica Archivi e Ricostruzioni Indici completata in 01:02:05 !"
                                "\r\nIn Archivio ci sono:"
                                "\r1 CLIENTE"
                                "\r2 FORNITORI"
                                "\r123.456 ARTICOLI"
                                "\r1 CODICE IVA"
                                "\r1 CARICHI MAGAZZINO"
                                "\r0 PRODUZIONI"
                                "\r5 RETTIFICHE MAGAZZINO"
                                "\r1.000 SCARICHI MAGAZZINO"
                                "\r12 MOVIMENTI FORNITORI"
                                "\r1 MOVIMENTI CLIENTI"
                                "\r7 DOCUMENTI DI TRASPORTO"
                                "\r1 FATTURE"
                                "\r3 NOTE CREDITO"
                                "\r1.234.567 SCHEDE MURENO"
                                "\r9 PREVENTIVI"
                                "\r1 ORDINI FORNITORI"));
}

TEST(RebuildSummary, ElapsedTimes)
{
    const struct
    {
        qint64 seconds;
        const char *text;
    } cases[] = {{0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"},
                 {3599, "00:59:59"}, {86399, "23:59:59"}, {90061, "25:01:01"}};
    // Hours do not wrap at 24: 90061 s is 25 × 3600 + 60 + 1, which gives "25:01:01".
    for (const auto &c : cases)
        EXPECT_EQ(setup::elapsedText(c.seconds), c.text) << c.seconds;
}

// An index file full of junk must not stop the rebuild, which must write a new index with all of
// CLIENTI's orders.
TEST_F(Indici, ADamagedIndexIsReplacedWithoutBeingRead)
{
    setup::GEN_DBF();
    addRecord("CLIENTI", {{"CODCLI", Value(5)}, {"DESCLI", Value("ROSSI")}});
    {
        QFile cdx(path("CLIENTI.CDX"));
        ASSERT_TRUE(cdx.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Overwrites the whole index with 1536 copies of one byte, so the file exists but holds
        // nothing an index reader could use.
        cdx.write(QByteArray(1536, '\x5A'));
    }
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    EXPECT_EQ(outcome.counts.at("CLIENTI"), 1u);
    WorkArea area;
    ASSERT_EQ(area.open("CLIENTI", false), OpenResult::Opened);
    // Thirteen orders, the same number of CLIENTI tags as in the meter test.
    EXPECT_EQ(area.orderCount(), 13);
    EXPECT_TRUE(area.indexMatchesTable());
}

// When T_ARTICO is locked elsewhere, GEN_TEMP must fail, name the table, and leave both of its
// files as they were.
TEST_F(Indici, TemporaryArticlesHeldElsewhereAreLeftAlone)
{
    setup::GEN_DBF();
    ASSERT_TRUE(setup::GEN_TEMP());
    // Adding an article after the first copy means a fresh copy would differ from the old one, so
    // unchanged hashes prove nothing was rewritten.
    addRecord("ARTICOLI", {{"CODART", Value("NUOVO")}});
    const QByteArray table = fileHash(path("T_ARTICO.DBF"));
    const QByteArray index = fileHash(path("T_ARTICO.CDX"));
    holdElsewhere("T_ARTICO");

    // One answer only: giving up on the busy temporary table must end GEN_TEMP with no further
    // message.
    modals().answer("Annulla");
    const framework::TemporaryCopy copy = setup::GEN_TEMP();
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.unavailable, "T_ARTICO");
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text,
              QString::fromUtf8("L'Archivio T_ARTICO è occupato da un altro utente !"));
    EXPECT_EQ(fileHash(path("T_ARTICO.DBF")), table);
    EXPECT_EQ(fileHash(path("T_ARTICO.CDX")), index);
}

// The stock recount must run after the tables are rebuilt and closed, and the ledger rebuild must
// run after it, each exactly once.
TEST_F(Indici, TheStockRecountAndTheLedgerRebuildFollowTheTables)
{
    setup::GEN_DBF();
    QStringList calls;
    framework::rebuildFollowUps().VER_MAG = [&](gui::MeterLabel &, gui::Meter &meter) {
        // Records the meter position the hook receives; the expected "VER_MAG 100" shows what the
        // rebuild leaves the meter at before this follow-up.
        calls << QStringLiteral("VER_MAG %1").arg(meter.position());
        // The tables are rebuilt and free by now.
        WorkArea articles;
        // Opening with true must succeed, so no table may still be held by the rebuild when the
        // follow-up runs.
        EXPECT_EQ(articles.open("ARTICOLI", true), OpenResult::Opened);
        return QStringList();
    };
    framework::rebuildFollowUps().VER_CONT = [&](gui::MeterLabel &, gui::Meter &) {
        calls << QStringLiteral("VER_CONT");
        return QStringList();
    };
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    // Clears both hooks so later tests see no test lambdas.
    framework::rebuildFollowUps() = {};
    EXPECT_EQ(calls, (QStringList{"VER_MAG 100", "VER_CONT"}));
    EXPECT_TRUE(outcome.notDone.isEmpty());
    EXPECT_TRUE(modals().unexpected.isEmpty());
}

// Problems reported by the follow-ups must be gathered in order into notDone and shown together in
// one closing box.
TEST_F(Indici, WhatAFollowUpCouldNotDoIsNamedInTheClosingMessage)
{
    setup::GEN_DBF();
    framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &, gui::Meter &) {
        return QStringList{"Giacenze non ricalcolate: archivio CARICO non disponibile"};
    };
    framework::rebuildFollowUps().VER_CONT = [](gui::MeterLabel &, gui::Meter &) {
        return QStringList{"Righe generate non ricostruite: archivio FATTURE non disponibile"};
    };
    modals().answer("OK");
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    framework::rebuildFollowUps() = {};
    EXPECT_EQ(outcome.notDone,
              (QStringList{"Giacenze non ricalcolate: archivio CARICO non disponibile",
                           "Righe generate non ricostruite: archivio FATTURE non disponibile"}));
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption, "Verifica Archivi");
    // The box shows the problems message run through messageLines, the same conversion that the
    // summary test's "\n" lines reflect.
    EXPECT_EQ(modals().seen[0].text,
              gui::messageLines(setup::rebuildProblemsMessage({}, outcome.notDone)));
    EXPECT_EQ(setup::rebuildProblemsMessage({}, outcome.notDone),
              QString::fromUtf8(
                  "Non è stato possibile completare:\r\n"
                  "Giacenze non ricalcolate: archivio CARICO non disponibile\r\n"
                  "Righe generate non ricostruite: archivio FATTURE non disponibile\r\n"
                  "Ripetere la Verifica Archivi quando nessuno li usa."));
}

// When tables were kept and steps were also not done, the message for the kept tables comes first,
// then a blank line, then the steps, and the closing advice appears only once.
TEST(RebuildSummary, ProblemsMessageNamesTheTablesKeptAndTheStepsNotDone)
{
    const QString both = setup::rebuildProblemsMessage({"CLIENTI"}, {"Giacenze non ricalcolate"});
    EXPECT_TRUE(both.startsWith(setup::notRebuiltMessage({"CLIENTI"}) + "\r\n\r\n"));
    EXPECT_TRUE(both.endsWith("\r\nGiacenze non ricalcolate"));
    EXPECT_EQ(both.count("Ripetere la Verifica Archivi"), 1); // the advice once
    // With no steps left undone, the message is exactly the one for the kept tables.
    EXPECT_EQ(setup::rebuildProblemsMessage({"CLIENTI"}, {}),
              setup::notRebuiltMessage({"CLIENTI"}));
}

// If ARTICOLI cannot be read, GEN_TEMP must keep the old temporary copy and leave no working files
// beside it.
TEST_F(Indici, TemporaryArticlesAreNotReplacedWhenTheArticlesCannotBeRead)
{
    setup::GEN_DBF();
    addRecord("ARTICOLI", {{"CODART", Value("A1")}});
    ASSERT_TRUE(setup::GEN_TEMP());
    const QByteArray table = fileHash(path("T_ARTICO.DBF"));
    // The lock is exclusive, so even a shared read of ARTICOLI fails.
    holdElsewhere("ARTICOLI", 0, true);

    modals().answer("Annulla");
    const framework::TemporaryCopy copy = setup::GEN_TEMP();
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.unavailable, "ARTICOLI");
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_TRUE(modals().seen[0].text.contains("ARTICOLI"));
    EXPECT_EQ(fileHash(path("T_ARTICO.DBF")), table);
    // No file matching T_ARTICO_* may remain in the current folder after the failed copy.
    EXPECT_EQ(QDir::current().entryList({"T_ARTICO_*"}, QDir::Files), QStringList());
}

namespace {

// A CLIENTI.DBF written by something else: two fields of its own, 200 records of which 4 are
// marked deleted, and no index file.
void writeForeignCustomers()
{
    // Removes every file of the table, including the memo file, so that create starts from
    // nothing.
    QFile::remove("CLIENTI.DBF");
    QFile::remove("CLIENTI.CDX");
    QFile::remove("CLIENTI.FPT");
    // The field layout differs from the CLIENTI schema, so the table no longer matches what setup
    // expects.
    WorkArea::create("CLIENTI", {{"CODICE", 'N', 6, 0}, {"NOME", 'C', 30, 0}});
    WorkArea area;
    ASSERT_EQ(area.open("CLIENTI", true), OpenResult::Opened);
    for (int code = 1; code <= 200; ++code) {
        // ASSERT inside a void helper only leaves the helper; the calling test still runs on, with
        // a shorter table.
        ASSERT_TRUE(area.append());
        area.setValue(u"CODICE", Value(code));
        area.setValue(u"NOME", Value(QStringLiteral("CLIENTE %1").arg(code)));
        // Codes 50, 100, 150 and 200 are marked deleted: four of the 200 records.
        if (code % 50 == 0)
            area.markDeleted();
    }
    area.close();
    // Removed again after closing, so the table is left with no index file.
    QFile::remove("CLIENTI.CDX");
}

} // namespace

// Where the foreign table is met: at start with nothing else to rebuild, at start with another
// index missing (the rebuild runs), and in "Verifica Archivi".
enum class ForeignMet { StartAlone, StartWithRebuild, Verification };

// Runs the same foreign-table scenario for each way the table can be met, given by ForeignMet.
class ForeignStructure : public Indici, public testing::WithParamInterface<ForeignMet>
{
};

// A CLIENTI table with a foreign layout must be reported, must not be packed, rewritten or
// indexed, and must leave no rebuild marker, while the other tables behave as they would anyway.
TEST_P(ForeignStructure, IsNamedAndLeftUntouchedWhileTheOthersGoOn)
{
    setup::GEN_DBF();
    writeForeignCustomers();
    // FORNITO gets one deleted record, so a record count of 0 shows it was rebuilt and 1 shows it
    // was left alone.
    addRecord("FORNITO", {{"CODFOR", Value(1)}}, true);
    if (GetParam() == ForeignMet::StartWithRebuild)
        QFile::remove("FORNITO.CDX");
    const QByteArray before = fileHash(path("CLIENTI.DBF"));
    const QByteArray suppliersIndex = fileHash(path("FORNITO.CDX"));
    // The title set here is expected as the box caption only when the foreign table is met at
    // start, with nothing else to rebuild.
    framework::program().PRG_TIT = "Mureno";

    modals().answer("OK");
    if (GetParam() == ForeignMet::Verification)
        setup::rebuildAll(nullptr);
    else
        EXPECT_EQ(setup::GEN_DBF(), GetParam() == ForeignMet::StartWithRebuild ? 2 : 1);

    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption,
              GetParam() == ForeignMet::StartAlone ? "Mureno" : "Verifica Archivi");
    // Uses contains because, in the rebuild cases, the foreign-table lines are part of a longer
    // closing message.
    EXPECT_TRUE(modals().seen[0].text.contains(
        gui::messageLines(setup::foreignTablesMessage({"CLIENTI"}))))
        << modals().seen[0].text.toStdString();
    EXPECT_EQ(fileHash(path("CLIENTI.DBF")), before) << "not packed, not written";
    EXPECT_FALSE(QFile::exists(path("CLIENTI.CDX"))) << "not indexed";
    EXPECT_FALSE(QFile::exists(setup::rebuildMarker()));
    if (GetParam() == ForeignMet::StartAlone) {
        EXPECT_EQ(fileHash(path("FORNITO.CDX")), suppliersIndex) << "no rebuild for it";
        EXPECT_EQ(recordsInFile("FORNITO"), 1u);
    } else {
        EXPECT_EQ(recordsInFile("FORNITO"), 0u) << "the others were rebuilt";
        EXPECT_TRUE(QFile::exists(path("FORNITO.CDX")));
    }
}

INSTANTIATE_TEST_SUITE_P(AtStartAndInVerification, ForeignStructure,
                         testing::Values(ForeignMet::StartAlone, ForeignMet::StartWithRebuild,
                                         ForeignMet::Verification));

// matchesSchema must compare fields by position, name, type, width and decimals, ignoring letter
// case in names.
TEST(SchemaMatch, FieldsAreComparedByNameTypeWidthAndDecimals)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    // Works in a temporary folder, so the PROVA files never mix with real archives; the previous
    // folder is restored at the end.
    QDir::setCurrent(folder.path());
    const table::TableSchema &schema = *setup::archiveWith("RET").tables[0].schema;
    auto fields = framework::fieldSpecs(schema);
    struct Case
    {
        const char *what;
        std::function<void(std::vector<table::FieldSpec> &)> change;
        bool matches;
    } cases[] = {
        {"its own fields", [](auto &) {}, true},
        {"names in lower case", [](auto &f) { f[0].name = f[0].name.toLower(); }, true},
        {"one field less", [](auto &f) { f.pop_back(); }, false},
        {"one field more", [](auto &f) { f.push_back({"EXTRA", 'C', 1, 0}); }, false},
        {"a field renamed", [](auto &f) { f[0].name = "ALTRO"; }, false},
        {"a width changed", [](auto &f) { f[0].length += 1; }, false},
        {"two fields swapped", [](auto &f) { std::swap(f[0], f[1]); }, false},
    };
    for (const Case &c : cases) {
        // Each case changes its own copy, so the cases do not affect each other.
        auto changed = fields;
        c.change(changed);
        // The file from the previous case is removed so create builds the new layout from scratch.
        QFile::remove("PROVA.DBF");
        WorkArea::create("PROVA", changed);
        WorkArea area;
        ASSERT_EQ(area.open("PROVA", false), OpenResult::Opened);
        EXPECT_EQ(framework::matchesSchema(area, schema), c.matches) << c.what;
    }
    QDir::setCurrent(previous);
}

// A rebuild cut short by an exception must leave its marker behind, so the next start runs the
// whole rebuild again and then removes the marker.
TEST_F(Indici, ARebuildStoppedByAnErrorIsFinishedAtTheNextStart)
{
    setup::GEN_DBF();
    addRecord("CLIENTI", {{"CODCLI", Value(1)}}, true);
    // The first rebuild stops with a run-time error after the tables, as one stopped halfway.
    framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &, gui::Meter &) -> QStringList {
        // Throwing from the stock recount stops rebuildAll after the tables are done, which is the
        // point a real run-time error would stop it.
        throw table::TableError("CARICO.DBF", "letto solo in parte");
    };
    EXPECT_THROW(setup::rebuildAll(nullptr), table::TableError);
    EXPECT_TRUE(QFile::exists(setup::rebuildMarker()));
    int recounts = 0;
    framework::rebuildFollowUps().VER_MAG = [&](gui::MeterLabel &, gui::Meter &) {
        ++recounts;
        return QStringList();
    };
    // A deleted FORNITO record added after the failed run can only disappear if the next start
    // really rebuilds.
    addRecord("FORNITO", {{"CODFOR", Value(1)}}, true);
    // GEN_DBF creates nothing, since the archives already exist, yet the marker alone must make it
    // rebuild.
    EXPECT_EQ(setup::GEN_DBF(), 0) << "nothing to create";
    framework::rebuildFollowUps() = {};
    EXPECT_EQ(recounts, 1) << "the next start ran the whole rebuild again";
    EXPECT_EQ(recordsInFile("FORNITO"), 0u);
    EXPECT_FALSE(QFile::exists(setup::rebuildMarker()));
}

// A damaged table met by the rebuild, what else it keeps from being done, and the tables of its
// archive that are rebuilt all the same.
struct DamagedMet
{
    const char *table;
    const char *notDone; // the follow-up it stops, "" for none
};

// Fixture that swaps in an action guard which records the file name of each TableError instead of
// letting it escape, so the test can count reports.
class DamagedTableMet : public Indici, public testing::WithParamInterface<DamagedMet>
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the data folder exists before the guard is installed.
        Indici::SetUp();
        // The error handler's stand-in: every fault is reported, then the user goes on.
        m_oldGuard = gui::setActionGuard([this](const std::function<void()> &operation) {
            try {
                operation();
            } catch (const table::TableError &fault) {
                m_reported << QFileInfo(fault.file()).fileName();
            }
        });
    }
    void TearDown() override
    {
        // The previous guard is restored and the follow-ups cleared before the base teardown,
        // leaving no test lambdas for the next test.
        gui::setActionGuard(m_oldGuard);
        framework::rebuildFollowUps() = {};
        Indici::TearDown();
    }
    gui::ActionGuard m_oldGuard;
    QStringList m_reported;
};

// One damaged table must be reported once, named in the outcome and in the closing box, and left
// byte for byte, while every other table is rebuilt and the marker stays for the next start.
TEST_P(DamagedTableMet, IsReportedOnceNamedAtTheEndAndTheRestIsRebuilt)
{
    const QString damaged = QString::fromLatin1(GetParam().table);
    setup::GEN_DBF();
    QStringList tables;
    for (const framework::Archive &archive : setup::archivesInCreationOrder())
        for (const framework::ArchiveTable &entry : archive.tables)
            tables << QString::fromLatin1(entry.schema->name);
    for (const QString &name : tables)
        addRecord(name, {}, true); // packed away by a rebuild
    // The damaged table gets a second record, so it is longer before it is cut.
    addRecord(damaged, {}, true);
    {
        QFile file(damaged + ".DBF");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Cutting 30 bytes off the end leaves the file shorter than its header says it should be.
        ASSERT_TRUE(file.resize(file.size() - 30));
    }
    const QByteArray before = fileHash(damaged + ".DBF");
    // Each follow-up opens its tables as the real ones do, the damaged one too.
    const auto opening = [](QStringList names) {
        return [names](gui::MeterLabel &, gui::Meter &) {
            for (const QString &name : names) {
                WorkArea area;
                EXPECT_EQ(area.open(name, false), OpenResult::Opened);
            }
            return QStringList();
        };
    };
    framework::rebuildFollowUps().VER_MAG = opening({"CARICO", "SCARICO", "ARTICOLI"});
    framework::rebuildFollowUps().VER_CONT = opening({"FATTURE", "NOTACRE", "CONTACLI"});
    modals().answer("OK");
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);

    // Only the damaged file was reported, and only once, even though both the rebuild and a
    // follow-up could meet it.
    EXPECT_EQ(m_reported, QStringList{damaged + ".DBF"}) << "reported once";
    ASSERT_EQ(outcome.damaged.size(), 1u);
    EXPECT_EQ(outcome.damaged[0].name, damaged);
    EXPECT_TRUE(outcome.damaged[0].fault.startsWith(damaged + ".DBF: archivio danneggiato"))
        << outcome.damaged[0].fault.toStdString();
    EXPECT_EQ(fileHash(damaged + ".DBF"), before) << "nothing written over it";
    for (const QString &name : tables) {
        if (name == damaged)
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(recordsInFile(name), 0u);
    }
    const QStringList notDone =
        *GetParam().notDone ? QStringList{QString::fromUtf8(GetParam().notDone)} : QStringList();
    EXPECT_EQ(outcome.notDone, notDone);
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text.toStdString(),
              gui::messageLines(setup::rebuildProblemsMessage({}, notDone, {}, {}, outcome.damaged))
                  .toStdString());
    // The marker stays because the rebuild did not finish every table.
    EXPECT_TRUE(QFile::exists(setup::rebuildMarker())) << "the next start rebuilds again";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedTableMet,
    testing::Values(
        // The first of a pair: its detail table is rebuilt all the same.
        DamagedMet{"DDT", ""},
        DamagedMet{"ARTICOLI", "Giacenze non ricalcolate: archivio ARTICOLI danneggiato"},
        DamagedMet{"CONTACLI", "Movimenti Clienti di fatture e note credito non rigenerati: "
                               "archivio CONTACLI danneggiato"}));

TEST(RebuildSummary, DamagedTablesAreNamedWithTheirFaultAndWhatToDo)
{
    // The damaged tables are listed in the order given, each with its fault in brackets, followed
    // by the advice to restore them. A blank line then separates them from the steps not done.
    EXPECT_EQ(setup::rebuildProblemsMessage(
                  {}, {"Giacenze non ricalcolate: archivio ARTICOLI danneggiato"}, {}, {},
                  {{"FORNITO", "FORNITO.FPT: manca il file dei memo"},
                   {"ARTICOLI", "ARTICOLI.DBF: archivio danneggiato: file corto"}}),
              QString::fromUtf8(
                  "Questi archivi sono danneggiati: non è stato possibile aprirli o ricostruirne "
                  "l'indice e sono stati lasciati come sono:\r\n"
                  "FORNITO (FORNITO.FPT: manca il file dei memo)\r\n"
                  "ARTICOLI (ARTICOLI.DBF: archivio danneggiato: file corto)\r\n"
                  "Ripristinarne i file da una copia di sicurezza, poi eseguire \"Utility\" > "
                  "\"Verifica Archivi\".\r\n\r\n"
                  "Non è stato possibile completare:\r\n"
                  "Giacenze non ricalcolate: archivio ARTICOLI danneggiato"));
}
