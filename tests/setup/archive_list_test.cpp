/*
 * Checks the static archive list that setup creates and rebuilds from, reading only schemas and
 * touching no files. It checks how many archives and tables there are, the field and tag counts of
 * each table, the naming rules every field and tag keeps, which tables carry memo fields, and the
 * positions of a few header fields. allTables flattens archivesInCreationOrder into one list of
 * table schemas, so each test walks every table once, in creation order.
 */
#include "setup/archive_list.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <map>

using framework::Archive;
using framework::ArchiveTable;

// An archive may own more than one table, so this list is longer than the archive list: 33 tables
// against 26 archives.
static std::vector<const table::TableSchema *> allTables()
{
    std::vector<const table::TableSchema *> tables;
    for (const Archive &archive : setup::archivesInCreationOrder()) {
        for (const ArchiveTable &entry : archive.tables)
            tables.push_back(entry.schema);
    }
    return tables;
}

TEST(ArchiveList, ThirtyThreeTablesInTwentySixArchives)
{
    EXPECT_EQ(setup::archivesInCreationOrder().size(), 26u);
    EXPECT_EQ(allTables().size(), 33u);

    // The set shows that the rebuild order names 26 different archives and holds no null entry.
    QSet<const Archive *> rebuilt;
    for (const Archive *archive : setup::archivesInRebuildOrder()) {
        ASSERT_NE(archive, nullptr);
        rebuilt.insert(archive);
    }
    EXPECT_EQ(rebuilt.size(), 26);
    // The rebuild order puts MFOR at index 12 and MCLI right after it.
    EXPECT_STREQ(setup::archivesInRebuildOrder()[12]->prefix, "MFOR");
    EXPECT_STREQ(setup::archivesInRebuildOrder()[13]->prefix, "MCLI");
}

TEST(ArchiveList, FieldAndTagCountsOfEveryTable)
{
    // name -> {fields, tags}
    const std::map<QString, std::pair<int, int>> expected = {
        {"COMUNI", {7, 7}},    {"CLIENTI", {19, 13}}, {"FORNITO", {18, 13}}, {"ARTICOLI", {26, 3}},
        {"CODIVA", {4, 4}},    {"PAGAMENT", {6, 2}},  {"EMIDOC", {5, 2}},    {"RIMANENZ", {6, 2}},
        {"CARICO", {14, 5}},   {"PRODUZIO", {9, 2}},  {"RETTIFI", {6, 1}},   {"SCARICO", {17, 6}},
        {"CONTACLI", {13, 4}}, {"CONTAFOR", {13, 5}}, {"DDT", {32, 4}},      {"DDT2", {8, 1}},
        {"FATTURE", {47, 5}},  {"FATTURE2", {10, 1}}, {"NOTACRE", {44, 5}},  {"NOTACRE2", {10, 1}},
        {"MURENO", {49, 5}},   {"MURENO2", {13, 1}},  {"CONTAMUR", {14, 5}}, {"PREVENT", {49, 5}},
        {"PREVENT2", {13, 1}}, {"ORDFOR", {48, 5}},   {"ORDFOR2", {13, 1}},  {"COSTI", {2, 2}},
        {"RICAVI", {2, 2}},    {"MOVCOS", {6, 4}},    {"MOVRIC", {6, 4}},    {"SCADEFOR", {11, 4}},
        {"SCADECLI", {11, 4}},
    };
    for (const auto *schema : allTables()) {
        const QString name = QString::fromLatin1(schema->name);
        // A table missing from the map stops the test through ASSERT. A wrong count is reported
        // and the loop goes on.
        ASSERT_TRUE(expected.count(name)) << schema->name;
        EXPECT_EQ(int(schema->fields.size()), expected.at(name).first) << schema->name;
        EXPECT_EQ(int(schema->tags.size()), expected.at(name).second) << schema->name;
    }
}

TEST(ArchiveList, TagNamesEndInTheirPositionAndKeysNameTheirTablesFields)
{
    // These are the only words in a key or condition that need not be fields of the same table:
    // the two functions and the AND of ".AND.".
    static const QSet<QString> functions = {"DTOS", "STR"};
    // Matches identifiers only, so dots, "!" and operators between them are skipped. For "!MANODOP
    // .AND. !CONSUMO" it yields MANODOP, AND and CONSUMO.
    const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (const auto *schema : allTables()) {
        QSet<QString> fields;
        for (const auto &field : schema->fields) {
            const QString name = QString::fromLatin1(field.name);
            // Field names may be at most 10 characters long, and no name may occur twice in one
            // table.
            EXPECT_LE(name.size(), 10) << schema->name << " " << field.name;
            EXPECT_FALSE(fields.contains(name)) << "field twice: " << schema->name << " " << field.name;
            fields.insert(name);
            // A field's type must be one of the five letters C, N, D, L and M.
            EXPECT_TRUE(QStringLiteral("CNDLM").contains(QChar(field.type))) << field.name;
        }
        // Positions count from 1, so the tag at position 3 must have a name ending in "3", such as
        // INVENT3. Tag names may be at most 8 characters long.
        for (std::size_t position = 1; position <= schema->tags.size(); ++position) {
            const auto &tag = schema->tags[position - 1];
            const QString name = QString::fromLatin1(tag.name);
            EXPECT_LE(name.size(), 8) << tag.name;
            EXPECT_TRUE(name.endsWith(QString::number(position))) << schema->name << " " << tag.name;
            for (const char *expression : {tag.key, tag.condition}) {
                if (!expression)
                    continue;
                auto words = identifier.globalMatch(QString::fromLatin1(expression));
                while (words.hasNext()) {
                    // Upper-casing lets a key written in lower case still match the field names.
                    const QString word = words.next().captured().toUpper();
                    if (!functions.contains(word) && word != QLatin1String("AND")) {
                        EXPECT_TRUE(fields.contains(word)) << schema->name << ": " << expression;
                    }
                }
            }
        }
    }
}

TEST(ArchiveList, MemoTablesAndIndexFiles)
{
    QSet<QString> withMemo;
    QSet<QString> indexFiles;
    for (const auto *schema : allTables()) {
        for (const auto &field : schema->fields) {
            if (field.type == 'M')
                withMemo.insert(QString::fromLatin1(schema->name));
        }
        indexFiles.insert(QString::fromLatin1(schema->name) + QStringLiteral(".CDX"));
    }
    EXPECT_EQ(withMemo, (QSet<QString>{"CLIENTI", "FORNITO", "FATTURE", "NOTACRE", "DDT", "MURENO",
                                       "PREVENT", "ORDFOR"}));
    // indexFilesInTestOrder must hold 33 entries whose set equals the one-per-table names built
    // above. Together these rule out duplicates and gaps.
    QSet<QString> tested;
    for (const char *file : setup::indexFilesInTestOrder())
        tested.insert(QString::fromLatin1(file));
    EXPECT_EQ(setup::indexFilesInTestOrder().size(), 33u);
    EXPECT_EQ(tested, indexFiles);
}

TEST(ArchiveList, DerivedHeadersKeepTheirFieldOrder)
{
    const Archive *ofr = setup::archive("OFR");
    ASSERT_NE(ofr, nullptr);
    // Positions are checked, not just names, so reordering or dropping a field in these header
    // schemas fails here. For example, TOTIVA must sit at index 6 of the orders header.
    const auto &orders = *ofr->tables[0].schema;
    EXPECT_STREQ(orders.fields[2].name, "ORDNUM");
    EXPECT_STREQ(orders.fields[6].name, "TOTIVA"); // no labour total
    EXPECT_STREQ(orders.fields[19].name, "CODFOR");
    EXPECT_STREQ(orders.fields[47].name, "NOTEFAT");
    const auto &creditNotes = *setup::archive("NOT")->tables[0].schema;
    EXPECT_STREQ(creditNotes.fields[6].name, "TOTNOT");
    EXPECT_STREQ(creditNotes.fields[7].name, "CODPAG");
    EXPECT_STREQ(creditNotes.fields[43].name, "NOTENOT");
    const auto &articles = *setup::archive("ART")->tables[0].schema;
    // The third article tag filters on three logical fields; the temporary articles test relies on
    // it leaving out labour.
    EXPECT_STREQ(articles.tags[2].condition, "!MANODOP .AND. !CONSUMO .AND. !ATTREZZO");
}
