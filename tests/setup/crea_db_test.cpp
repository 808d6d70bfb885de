/*
 * Checks table creation as a whole. GEN_DBF makes every table, index and memo file on a first
 * start, does nothing when all are in place, and runs the full rebuild when a file is missing or a
 * rebuild marker is left behind. GEN_TEMP makes a temporary copy of the live articles. The helpers
 * list every schema in creation order, list file base names by extension and count records through
 * a shared open. A rebuild is detected by packing: a record marked deleted disappears only when
 * the whole rebuild runs.
 */
#include "setup/crea_db.h"

#include "masterdata/schemas.h"
#include "platform/table/work_area.h"
#include "setup/archive_list.h"
#include "setup/indici.h"
#include "support/data_folder.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <set>

using table::OpenResult;
using table::WorkArea;
using xbase::Value;

namespace {

std::vector<const table::TableSchema *> allSchemas()
{
    std::vector<const table::TableSchema *> schemas;
    for (const framework::Archive &archive : setup::archivesInCreationOrder())
        for (const framework::ArchiveTable &entry : archive.tables)
            schemas.push_back(entry.schema);
    return schemas;
}

// Returns base names for files whose suffix matches exactly, case included, so "DBF" does not
// match "dbf".
std::set<QString> filesWithExtension(const QString &extension)
{
    std::set<QString> names;
    for (const QFileInfo &info : QDir::current().entryInfoList(QDir::Files))
        if (info.suffix() == extension)
            names.insert(info.completeBaseName());
    return names;
}

// Adds a record to a table (shared open), optionally marked deleted.
std::uint32_t recordsInFile(const QString &table)
{
    // Opens the table shared and returns its record count. Records marked deleted are counted too,
    // as the second-start test expects 1 for a table holding one deleted record.
    WorkArea area;
    EXPECT_EQ(area.open(table, false), OpenResult::Opened);
    return area.recordCount();
}

} // namespace

class CreaDb : public DataFolderTest
{
};

TEST(FieldSpecs, FollowTheSchemaWithDatesInEightBytes)
{
    // fieldSpecs turns schema fields into file field specs in the same order; a date field always
    // gets 8 bytes.
    const auto fields = framework::fieldSpecs(masterdata::ARTICOLI);
    ASSERT_EQ(fields.size(), masterdata::ARTICOLI.fields.size());
    EXPECT_EQ(fields[3], (table::FieldSpec{"CODART", 'C', 15, 0}));
    EXPECT_EQ(fields[6], (table::FieldSpec{"QTCF", 'N', 8, 3}));
    EXPECT_EQ(fields[18], (table::FieldSpec{"ULTCAR", 'D', 8, 0}));
    // A logical field takes one byte, as CONSUMO at index 0 shows.
    EXPECT_EQ(fields[0], (table::FieldSpec{"CONSUMO", 'L', 1, 0}));
}

TEST_F(CreaDb, FirstStartCreatesEveryTableWithItsFieldsAndTags)
{
    // 33 tables, plus one for each of the 20 archives that count a missing index file.
    EXPECT_EQ(setup::GEN_DBF(), 53);

    std::set<QString> expected;
    for (const table::TableSchema *schema : allSchemas())
        expected.insert(QString::fromLatin1(schema->name));
    EXPECT_EQ(expected.size(), 33u);
    EXPECT_EQ(filesWithExtension("DBF"), expected);
    EXPECT_EQ(filesWithExtension("CDX"), expected);
    const std::set<QString> memos{"CLIENTI", "FORNITO", "FATTURE", "NOTACRE",
                                  "DDT",     "MURENO",  "PREVENT", "ORDFOR"};
    EXPECT_EQ(filesWithExtension("FPT"), memos);
    // The folder holds 33 tables, 33 index files and 8 memo files, and nothing else.
    EXPECT_EQ(QDir::current().entryList(QDir::Files).size(), 33 + 33 + 8);

    for (const table::TableSchema *schema : allSchemas()) {
        SCOPED_TRACE(schema->name);
        WorkArea area;
        ASSERT_EQ(area.open(schema->name, false), OpenResult::Opened);
        EXPECT_EQ(area.recordCount(), 0u);
        const auto fields = framework::fieldSpecs(*schema);
        ASSERT_EQ(area.fieldCount(), int(fields.size()));
        for (int i = 0; i < area.fieldCount(); ++i) {
            EXPECT_EQ(area.field(i).name(), fields[size_t(i)].name);
            EXPECT_EQ(area.field(i).type(), fields[size_t(i)].type);
            if (fields[size_t(i)].type != 'M') { // a memo's width is the engine's pointer
                EXPECT_EQ(area.field(i).length(), fields[size_t(i)].length)
                    << fields[size_t(i)].name.toStdString();
            }
            EXPECT_EQ(area.field(i).decimals(), fields[size_t(i)].decimals);
        }
        ASSERT_EQ(area.orderCount(), int(schema->tags.size()));
        // Orders are numbered from 1, while the schema's tags are indexed from 0.
        for (int order = 1; order <= area.orderCount(); ++order) {
            const table::TagSchema &tag = schema->tags[size_t(order - 1)];
            EXPECT_EQ(area.tagName(order), QString::fromLatin1(tag.name));
            EXPECT_EQ(area.keyExpression(order), QString::fromLatin1(tag.key));
            // A tag with no condition must read back an empty filter.
            EXPECT_EQ(area.forExpression(order),
                      tag.condition ? QString::fromLatin1(tag.condition) : QString());
        }
    }
}

TEST_F(CreaDb, AnIndependentReaderSeesTheFieldLists)
{
    setup::GEN_DBF();
    // For each table the script prints each field's name, type, length and decimals, then the
    // record count as the last array element.
    const QString script = QStringLiteral(
        "import dbfread, json, sys\n"
        "out = {}\n"
        "for name in sys.argv[1:]:\n"
        "    t = dbfread.DBF(name + '.DBF', load=True)\n"
        "    out[name] = [[f.name, f.type, f.length, f.decimal_count] for f in t.fields]\n"
        "    out[name].append(len(t.records))\n"
        "json.dump(out, sys.stdout)\n");
    const QStringList tables{"CLIENTI", "ARTICOLI", "FATTURE", "SCADECLI", "COMUNI"};
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} + tables);
    // Waits up to 30 seconds. It also returns false if the interpreter never started.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QString &name : tables) {
        SCOPED_TRACE(name.toStdString());
        const table::TableSchema *schema = nullptr;
        for (const table::TableSchema *candidate : allSchemas())
            if (name == QLatin1String(candidate->name))
                schema = candidate;
        ASSERT_NE(schema, nullptr);
        const QJsonArray fields = read[name].toArray();
        // The +1 is the record count appended after the fields, and it must be 0 in a newly
        // created table.
        ASSERT_EQ(fields.size(), qsizetype(schema->fields.size()) + 1);
        EXPECT_EQ(fields.last().toInt(), 0);
        for (size_t i = 0; i < schema->fields.size(); ++i) {
            const table::FieldSchema &want = schema->fields[i];
            const QJsonArray got = fields[qsizetype(i)].toArray();
            EXPECT_EQ(got[0].toString(), QString::fromLatin1(want.name));
            EXPECT_EQ(got[1].toString(), QString(QChar(want.type)));
            // Dates are read as 8 bytes whatever the schema width; memo widths are skipped.
            if (want.type == 'D') {
                EXPECT_EQ(got[2].toInt(), 8);
            } else if (want.type != 'M') {
                EXPECT_EQ(got[2].toInt(), want.width) << want.name;
            }
            EXPECT_EQ(got[3].toInt(), want.decimals);
        }
    }
}

TEST_F(CreaDb, ASecondStartWithEverythingInPlaceDoesNothing)
{
    setup::GEN_DBF();
    // The deleted record survives only if no rebuild packed the table.
    addRecord("CLIENTI", {{"CODCLI", Value(1)}}, true);
    EXPECT_EQ(setup::GEN_DBF(), 0);
    EXPECT_EQ(recordsInFile("CLIENTI"), 1u); // not packed: no rebuild ran
}

// A file removed between two starts, what the creators count, and whether the rebuild runs.
struct RemovedFile
{
    const char *file;
    int created;
};

class CreaDbRemoved : public CreaDb, public ::testing::WithParamInterface<RemovedFile>
{
};

TEST_P(CreaDbRemoved, RunsTheWholeRebuild)
{
    setup::GEN_DBF();
    // A deleted record in another table shows the whole rebuild ran: it is packed away.
    addRecord("FORNITO", {{"CODFOR", Value(7)}}, true);
    addRecord("FORNITO", {{"CODFOR", Value(8)}});
    ASSERT_TRUE(QFile::remove(GetParam().file));

    // A missing index file is counted only by a creator that counts a missing index. Either way
    // the whole rebuild runs, as the packed table shows.
    EXPECT_EQ(setup::GEN_DBF(), GetParam().created);
    EXPECT_TRUE(QFile::exists(GetParam().file));
    // Only the live record is left; the deleted one was packed away.
    EXPECT_EQ(recordsInFile("FORNITO"), 1u);
    EXPECT_EQ(filesWithExtension("CDX").size(), 33u);
}

INSTANTIATE_TEST_SUITE_P(Files, CreaDbRemoved,
                         ::testing::Values(RemovedFile{"CLIENTI.CDX", 1}, // its creator counts it
                                           RemovedFile{"CONTAMUR.CDX",
                                                       0}, // only the list of 33 notices it
                                           RemovedFile{"FATTURE2.CDX", 1}, // either index of a pair
                                           RemovedFile{"MOVCOS.DBF", 1})); // created empty again

TEST_F(CreaDb, TemporaryArticlesHoldTheLiveArticlesWithTheArticleTags)
{
    setup::GEN_DBF();
    addRecord("ARTICOLI", {{"CODART", Value("B2")}, {"DESART", Value("VITE")}});
    addRecord("ARTICOLI", {{"CODART", Value("X9")}, {"DESART", Value("TOLTO")}}, true);
    addRecord("ARTICOLI", {{"CODART", Value("A1")},
                           {"DESART", Value("OPERAIO")},
                           {"MANODOP", Value(true)},
                           {"PRVEN", Value(12.5)}});
    for (int run = 0; run < 2; ++run) { // the second run replaces the first copy
        {
            // held opens the copy exclusively and keeps it until the block ends, so the plain open
            // below fails with Refused.
            framework::TemporaryCopy held = setup::GEN_TEMP();
            ASSERT_TRUE(held);
            EXPECT_TRUE(held.area->isExclusive());
            EXPECT_EQ(held.area->order(), 1);
            // Order 1 starts on the lowest code, A1, not on B2, the first record added.
            EXPECT_EQ(held.area->value(u"CODART").text().trimmed(), "A1") << "on the first code";
            WorkArea other; // held until let go, under its own name
            EXPECT_EQ(other.open("T_ARTICO", false), OpenResult::Refused);
        }
        WorkArea copy;
        ASSERT_EQ(copy.open("T_ARTICO", false), OpenResult::Opened);
        // 2 records: the deleted X9 is left out of the copy.
        EXPECT_EQ(copy.recordCount(), 2u);
        ASSERT_EQ(copy.fieldCount(), int(masterdata::ARTICOLI.fields.size()));
        ASSERT_EQ(copy.orderCount(), 3);
        EXPECT_EQ(copy.tagName(3), "INVENT3");
        EXPECT_EQ(copy.forExpression(3), "!MANODOP .AND. !CONSUMO .AND. !ATTREZZO");
        copy.setOrder(1);
        copy.goTop();
        EXPECT_EQ(copy.value(u"CODART").text().trimmed(), "A1");
        EXPECT_DOUBLE_EQ(copy.value(u"PRVEN").number(), 12.5);
        EXPECT_TRUE(copy.value(u"MANODOP").logical());
        copy.skip();
        EXPECT_EQ(copy.value(u"CODART").text().trimmed(), "B2");
        copy.setOrder(3); // labour is not counted in the inventory
        copy.goTop();
        EXPECT_EQ(copy.value(u"CODART").text().trimmed(), "B2");
        copy.skip();
        EXPECT_TRUE(copy.eof());
        // The copy's index agrees with its records after the replacement run too.
        EXPECT_TRUE(copy.indexMatchesTable());
    }
    EXPECT_EQ(recordsInFile("ARTICOLI"), 3u); // the articles themselves are untouched
    for (const QString &name : QDir::current().entryList(QDir::Files))
        EXPECT_FALSE(name.startsWith("T_ARTICO_")) << name.toStdString();
}

TEST_F(CreaDb, ARebuildCutShortRunsAgainAtTheNextStart)
{
    setup::GEN_DBF();
    // A first start that completes leaves no marker.
    EXPECT_FALSE(QFile::exists(setup::rebuildMarker()));
    addRecord("FORNITO", {{"CODFOR", Value(7)}}, true);
    QFile(setup::rebuildMarker()).open(QIODevice::WriteOnly); // as a crash mid-rebuild leaves it
    // The marker alone starts the whole rebuild. GEN_DBF returns 0 because no file is missing, yet
    // the deleted record is packed away and the marker removed.
    EXPECT_EQ(setup::GEN_DBF(), 0);
    EXPECT_EQ(recordsInFile("FORNITO"), 0u);
    EXPECT_FALSE(QFile::exists(setup::rebuildMarker()));
}
