/*
 * Tests the settings file codec. Each record is a 32-byte header holding its name and a type byte
 * at offset 11, with the text length stored low byte first at 16 and 17. The value follows, and
 * one 0x1A byte ends the file. encode writes the records in name order; decode keeps what it can
 * read and reports damage or refused values in a problem text. ConfigFile::write replaces the
 * existing file whatever the case of its name, and keeps that file's mode and group. Settings
 * converts to and from the value map and checks its own options.
 */
#include "framework/config_file.h"

#include "support/file_rights.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using framework::ConfigFile;
using framework::ConfigReader;
using framework::Settings;

static QByteArray recordHeader(const char *name, unsigned char type, int low, int high)
{
    // The rest of the header stays zero, so a name shorter than eleven bytes is zero-terminated
    // before the type byte.
    QByteArray head(32, '\0');
    std::memcpy(head.data(), name, std::strlen(name));
    head[11] = char(type);
    head[16] = char(low);
    head[17] = char(high);
    return head;
}

static QByteArray leDouble(double value)
{
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8); // the test machine is little-endian
    return bytes;
}

TEST(ConfigFile, EncodesRecordsByteForByte)
{
    const ConfigFile::Values values = {
        {"C_RAG1", xbase::Value(QStringLiteral("CAFFÈ"))},
        {"C_LUNLIB", xbase::Value(70.0)},
        {"C_AUTMUR", xbase::Value(true)},
    };
    QByteArray expected;
    // The records come out sorted by name, not in the order the map was written in. The text's
    // length of 6 counts its five bytes plus the zero that ends it.
    expected += recordHeader("C_AUTMUR", 0xCC, 1, 0);
    expected += char(1);
    expected += recordHeader("C_LUNLIB", 0xCE, 10, 0);
    expected += leDouble(70.0);
    expected += recordHeader("C_RAG1", 0xC3, 6, 0);
    expected += QByteArray("CAFF\xD4", 5); // È is 0xD4 in code page 850
    expected += '\0';
    expected += char(0x1A);
    EXPECT_EQ(ConfigFile::encode(values), expected);
}

TEST(ConfigFile, SavedSettingsHoldEighteenRecordsInNameOrder)
{
    Settings settings;
    settings.rag1 = QStringLiteral("Ferramenta Però S.r.l.");
    settings.citta = QStringLiteral("FORLÌ");
    settings.ricbase = 12.5;
    settings.mursel = true;
    const QByteArray bytes = ConfigFile::encode(settings.toValues());

    // The walk below follows each header. Type 0xC3 takes its length from bytes 16 and 17, 0xCC
    // takes one byte and any other type takes eight. It must stop exactly one byte short of the
    // end, on the 0x1A.
    ASSERT_EQ(bytes.back(), char(0x1A));
    QStringList names;
    qsizetype at = 0;
    while (at + 32 <= bytes.size()) {
        names << QString::fromLatin1(bytes.constData() + at);
        const auto type = static_cast<unsigned char>(bytes[at + 11]);
        const int length = type == 0xC3   ? (static_cast<unsigned char>(bytes[at + 16]) |
                                           static_cast<unsigned char>(bytes[at + 17]) << 8)
                           : type == 0xCC ? 1
                                          : 8;
        at += 32 + length;
    }
    EXPECT_EQ(at, bytes.size() - 1);
    ASSERT_EQ(names.size(), 18);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);

    const Settings back = Settings::fromValues(ConfigFile::decode(bytes));
    EXPECT_EQ(back.rag1.trimmed(), settings.rag1);
    EXPECT_EQ(back.citta.trimmed(), settings.citta);
    EXPECT_EQ(back.rag1.size(), 50); // stored at the field width
    EXPECT_DOUBLE_EQ(back.ricbase, 12.5);
    EXPECT_EQ(back.mursel, true);
    EXPECT_EQ(back.lunlib, 70.0);
}

TEST(ConfigFile, MissingFileGivesEachReadersDefaults)
{
    QTemporaryDir dir;
    // The directory is empty, so each lookup must return the default passed to it and no problem
    // is reported.
    const ConfigReader reader(dir.path());
    EXPECT_EQ(reader.number(QStringLiteral("C_LUNLIB"), 70), 70);
    EXPECT_EQ(reader.logical(QStringLiteral("C_AUTMUR"), true), true);
    EXPECT_TRUE(reader.problem().isEmpty());
    EXPECT_EQ(Settings::fromValues({}), Settings());
}

TEST(ConfigFile, WriteReplacesTheFileFoundWhateverItsCase)
{
    QTemporaryDir dir;
    // The file is written with a lower-case name. After write, only one file may remain and its
    // name is still lower case, so write found and replaced it.
    QFile old(dir.filePath(QStringLiteral("config.mem")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(ConfigFile::encode({{"C_RAG1", xbase::Value(QStringLiteral("VECCHIA"))}}));
    old.close();
    EXPECT_EQ(ConfigReader(dir.path()).text(QStringLiteral("C_RAG1")), QStringLiteral("VECCHIA"));

    Settings settings;
    settings.rag1 = QStringLiteral("NUOVA");
    QString error;
    ASSERT_TRUE(ConfigFile::write(dir.path(), settings.toValues(), &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("config.mem")});
    EXPECT_EQ(ConfigReader(dir.path()).text(QStringLiteral("C_RAG1")).trimmed(),
              QStringLiteral("NUOVA"));
}

TEST(ConfigFile, WriteKeepsTheModeAndGroupOfTheFileItReplaces)
{
    // The first write is made under the usual umask. Mode 0660 with a shared group is then set on
    // the file, falling back to the effective group when no shared group exists, and must survive
    // the second write.
    const UsualUmask umask;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CONFIG.MEM"));
    ASSERT_TRUE(ConfigFile::write(dir.path(), Settings().toValues(), nullptr));
    const FileMode shared{0660, sharedGroup().value_or(unsigned(::getegid()))};
    ASSERT_TRUE(setMode(path, shared));

    Settings settings;
    settings.rag1 = QStringLiteral("NUOVA");
    QString error;
    ASSERT_TRUE(ConfigFile::write(dir.path(), settings.toValues(), &error)) << error.toStdString();
    EXPECT_EQ(ConfigReader(dir.path()).text(QStringLiteral("C_RAG1")).trimmed(),
              QStringLiteral("NUOVA"));
    EXPECT_EQ(modeOf(path), shared);
}

TEST(ConfigFile, WriteIntoAFolderThatCannotTakeItFails)
{
    QString error;
    EXPECT_FALSE(
        ConfigFile::write(QStringLiteral("/nonexistent/folder"), Settings().toValues(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ConfigFile, DamagedFilesKeepWhatCameBeforeTheDamage)
{
    // A valid C_LUNLIB record holding 40. Every case starts with it except the two that put a
    // record in front, and every case must keep it.
    QByteArray good = recordHeader("C_LUNLIB", 0xCE, 10, 0) + leDouble(40);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool problem;
    };
    const Case cases[] = {
        {"text longer than the file", good + recordHeader("C_RAG1", 0xC3, 0xFF, 0x7F) + "AB", true},
        {"unknown type", good + recordHeader("C_RAG1", 0x99, 1, 0) + "X", true},
        {"header cut short", good + QByteArray(20, 'x'), true},
        {"no end byte", good, true},
        {"bytes after the end byte", good + '\x1A' + "xyz", true},
        {"out of range", good + recordHeader("C_RITIMP", 0xCE, 10, 0) + leDouble(1e308) + '\x1A',
         true},
        {"unknown names are skipped",
         recordHeader("EVIL", 0xC3, 3, 0) + "AB" + '\0' + good + '\x1A', false},
        {"a number where a text belongs",
         recordHeader("C_RAG1", 0xCE, 10, 0) + leDouble(1) + good + '\x1A', false},
    };
    for (const Case &c : cases) {
        QString problem;
        const auto values = ConfigFile::decode(c.bytes, &problem);
        EXPECT_EQ(!problem.isEmpty(), c.problem) << c.what;
        ASSERT_EQ(values.count(QStringLiteral("C_LUNLIB")), 1u) << c.what;
        EXPECT_EQ(values.at(QStringLiteral("C_LUNLIB")).number(), 40) << c.what;
        EXPECT_EQ(values.count(QStringLiteral("EVIL")), 0u) << c.what;
        EXPECT_EQ(values.count(QStringLiteral("C_RAG1")), 0u) << c.what;
    }
}

TEST(ConfigFile, NumbersOutsideTheirRangeAreRefusedAndReported)
{
    struct Case
    {
        const char *name;
        double value;
        bool kept;
    };
    // The cases show C_RITIMP kept at 20 and at 100 but not at -5, C_RICBASE kept at 99.5 but not
    // at 100, and C_LUNLIB refused at 0, at the fraction 70.5 and at 1e7.
    const Case cases[] = {{"C_RITIMP", 20, true},     {"C_RITIMP", 100, true},
                          {"C_RITIMP", -5, false},    {"C_RITIMP", 1e308, false},
                          {"C_RICBASE", 99.5, true},  {"C_RICBASE", 100, false},
                          {"C_LUNLIB", 70, true},     {"C_LUNLIB", 0, false},
                          {"C_LUNLIB", 70.5, false},  {"C_LUNLIB", 1e7, false}};
    for (const Case &c : cases) {
        const QByteArray bytes =
            recordHeader(c.name, 0xCE, 10, 0) + leDouble(c.value) + recordHeader("C_RAG1", 0xC3, 3, 0) +
            "AB" + '\0' + '\x1A';
        QString problem;
        const auto values = ConfigFile::decode(bytes, &problem);
        EXPECT_EQ(values.count(QString::fromLatin1(c.name)), c.kept ? 1u : 0u) << c.name << c.value;
        EXPECT_EQ(problem.isEmpty(), c.kept) << c.name << c.value;
        EXPECT_EQ(values.count(QStringLiteral("C_RAG1")), 1u) << "the rest is still read";
    }
    QString problem;
    EXPECT_TRUE(ConfigFile::decode(QByteArray(), &problem).empty());
    EXPECT_FALSE(problem.isEmpty()) << "an empty file is damaged";
}

TEST(ConfigFile, RandomBytesNeverCrashTheReader)
{
    // The fixed seed makes the 2000 rounds the same on every run. Each round cuts a valid file to
    // a random prefix and changes up to four random bytes.
    QRandomGenerator random(1234);
    const QByteArray valid = ConfigFile::encode(Settings().toValues());
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = valid.left(int(random.bounded(valid.size() + 1)));
        for (int flips = 0; flips < 4 && !bytes.isEmpty(); ++flips)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        QString problem;
        const auto values = ConfigFile::decode(bytes, &problem);
        // However the bytes are damaged, decode must return and never yield more than the eighteen
        // records a full file holds.
        EXPECT_LE(values.size(), 18u);
    }
}

TEST(Settings, OptionsThatWouldBreakLaterWorkAreRefused)
{
    struct Case
    {
        double ritimp, ricbase, lunlib;
        bool ok;
    };
    // The ranges match the decoder's: a VAT share from 0 to 100, a base below 100, and a line
    // count of at least 1.
    const Case cases[] = {
        {0, 0, 70, true},     {100, 99.99, 1, true}, {101, 0, 70, false}, {-1, 0, 70, false},
        {20, 100, 70, false}, {20, -5, 70, false},   {20, 0, 0, false},
    };
    for (const Case &c : cases) {
        Settings s;
        s.ritimp = c.ritimp;
        s.ricbase = c.ricbase;
        s.lunlib = c.lunlib;
        EXPECT_EQ(s.optionsProblem().isEmpty(), c.ok)
            << c.ritimp << " " << c.ricbase << " " << c.lunlib;
    }
}
