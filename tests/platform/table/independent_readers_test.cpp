/*
 * Checks that other programs can read and write our tables. A 600-row table with memos, deleted
 * rows and four tags is written through WorkArea, then read by Python's dbfread and by the
 * index_dump tool. Tables written by Python's dbf package in cp850 and cp1252 are read, indexed
 * and appended to through WorkArea, then read back by dbf. Expected values are rebuilt from the
 * same static generators that filled the table, so no stored fixture is needed. Each external
 * program runs as a process, and its output is parsed as JSON or text lines.
 */
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"

#include "table_test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>

using table::OpenResult;
using table::WorkArea;
using xbase::Date;
using xbase::Value;

// Debian's own DBF/CDX readers and writers check that our files are the standard ones.
namespace {

// The interpreter is at a fixed path, and the scripts need dbfread and dbf to be importable.
const QString kPython = QStringLiteral("/usr/bin/python3");

class IndependentReaders : public TableFolderTest
{
protected:
    // 600 rows: code "K" + number scrambled, amount negative and positive, dates, a memo on
    // every seventh row, every eleventh row deleted.
    void makeTable()
    {
        WorkArea::create("ARCHIVIO", {{"CODICE", 'C', 8, 0},
                                      {"DESCR", 'C', 20, 0},
                                      {"IMPORTO", 'N', 10, 2},
                                      {"DATA", 'D', 8, 0},
                                      {"FLAG", 'L', 1, 0},
                                      {"NOTE", 'M', 10, 0}});
        WorkArea area;
        ASSERT_EQ(area.open("ARCHIVIO", true), OpenResult::Opened);
        for (int i = 1; i <= kRows; ++i) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CODICE", Value(code(i)));
            area.setValue(u"DESCR", Value(QStringLiteral("Città n°%1 è").arg(i)));
            area.setValue(u"IMPORTO", Value(amount(i)));
            area.setValue(u"DATA", Value(date(i)));
            // FLAG is true on every third row, the rows the FLAG4 tag is expected to hold.
            area.setValue(u"FLAG", Value(i % 3 == 0));
            if (i % 7 == 0)
                area.setValue(u"NOTE", Value(memo(i)));
            // Deleted rows still get their values and remain in every tag.
            if (i % 11 == 0)
                area.markDeleted();
        }
        // FLAG4 keys on CODICE; the tag test below expects it to hold only rows whose FLAG is
        // true.
        area.createTag("CODICE1", "CODICE");
        area.createTag("IMPORT2", "IMPORTO");
        area.createTag("DATA3", "DATA");
        area.createTag("FLAG4", "CODICE", "FLAG");
    }
    static QString code(int i)
    {
        // 1009 is prime and does not divide 7919, so rows 1 to 600 all get distinct codes; row 1
        // gets 7919 % 1009 = 856, "K0856".
        return QStringLiteral("K%1").arg((i * 7919) % 1009, 4, 10, QLatin1Char('0'));
    }
    // Ranges from -250 to 250 in steps of 1.25; row 1 gives (37 - 200) * 1.25 = -203.75, which
    // fits N 10,2.
    static double amount(int i) { return ((i * 37) % 401 - 200) * 1.25; }
    static Date date(int i)
    {
        // Every thirteenth row has an empty date, and the others fall within 900 days from the
        // start of 2020.
        return i % 13 == 0 ? Date() : Date::fromYmd(2020, 1, 1).addDays((i * 53) % 900);
    }
    static QString memo(int i)
    {
        // Repeated 1 + i % 40 times, so row 7 gets eight copies and memo lengths vary up to forty
        // copies.
        return QStringLiteral("Nota %1: perché ").arg(i).repeated(1 + i % 40);
    }

    static constexpr int kRows = 600;
};

TEST_F(IndependentReaders, DbfreadReadsOurTableAndMemos)
{
    makeTable();
    // The script prints live rows with their values, then deleted rows with only the code and true
    // in the last column, all as one JSON array.
    const QString script = QStringLiteral(
        "import dbfread, json, sys\n"
        "t = dbfread.DBF('ARCHIVIO.DBF', encoding='cp850', load=True, "
        "ignore_missing_memofile=False)\n"
        "out = []\n"
        "for r in t.records: out.append([r['CODICE'], r['DESCR'], float(r['IMPORTO']),\n"
        "    r['DATA'].isoformat() if r['DATA'] else '', r['FLAG'], r['NOTE'] or '', False])\n"
        "for r in t.deleted: out.append([r['CODICE'], '', 0, '', False, '', True])\n"
        "json.dump(out, sys.stdout)\n");
    const QString output = run(kPython, {QStringLiteral("-c"), script});
    const QJsonArray rows = QJsonDocument::fromJson(output.toUtf8()).array();
    // Deleted rows are printed too, so all 600 must come out.
    ASSERT_EQ(rows.size(), kRows);
    int live = 0;
    for (const auto &value : rows) {
        const QJsonArray row = value.toArray();
        if (row[6].toBool())
            continue;
        ++live;
        // Finds the row whose code matches among the rows not deleted; 0 means there is no such
        // live row.
        const int i = [&] {
            for (int n = 1; n <= kRows; ++n)
                if (code(n) == row[0].toString() && n % 11 != 0)
                    return n;
            return 0;
        }();
        ASSERT_NE(i, 0) << row[0].toString().toStdString();
        EXPECT_EQ(row[1].toString(), QStringLiteral("Città n°%1 è").arg(i));
        EXPECT_DOUBLE_EQ(row[2].toDouble(), amount(i));
        // dbfread gives a date as ISO text, and the script turns an empty date into an empty
        // string.
        EXPECT_EQ(row[3].toString(), date(i).isEmpty()
                                         ? QString()
                                         : QStringLiteral("%1-%2-%3")
                                               .arg(date(i).year())
                                               .arg(date(i).month(), 2, 10, QLatin1Char('0'))
                                               .arg(date(i).day(), 2, 10, QLatin1Char('0')));
        EXPECT_EQ(row[4].toBool(), i % 3 == 0);
        EXPECT_EQ(row[5].toString(), i % 7 == 0 ? memo(i) : QString());
    }
    // 600 - 600 / 11 = 546 rows are live.
    EXPECT_EQ(live, kRows - kRows / 11);
}

// index_dump prints each entry of a tag in the tag's order as "key recno".
std::vector<std::pair<QString, int>> dumpTag(const QString &type, const QString &tag)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/index_dump"),
                  {QStringLiteral("-type"), type, QStringLiteral("-tag"), tag,
                   QStringLiteral("ARCHIVIO.CDX")});
    // Waits up to 60 seconds, and a non-zero exit code shows the tool's error output in the
    // message.
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<std::pair<QString, int>> entries;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        // Splits at the last space so that a key with spaces inside stays whole; blank lines and
        // lines without a space are skipped.
        const int space = int(line.lastIndexOf(QLatin1Char(' ')));
        if (line.trimmed().isEmpty() || space < 0)
            continue;
        entries.emplace_back(line.left(space).trimmed(), line.mid(space + 1).toInt());
    }
    return entries;
}

TEST_F(IndependentReaders, PerlXBaseIndexWalksOurTagsInOrder)
{
    makeTable();
    struct Expected
    {
        QString key;
        int record;
    };
    // Character tag: every record, deleted ones included, by code then record.
    std::vector<std::pair<QString, int>> codes;
    std::vector<std::pair<QString, int>> flagged;
    std::vector<std::pair<double, int>> amounts;
    std::vector<std::pair<double, int>> days;
    // Sorting pairs orders by key, then by record number, the order the tags are expected to list
    // equal keys in.
    for (int i = 1; i <= kRows; ++i) {
        codes.emplace_back(code(i), i);
        if (i % 3 == 0)
            flagged.emplace_back(code(i), i);
        amounts.emplace_back(amount(i), i);
        // Dates are compared by Julian day, the number index_dump prints for a num tag.
        days.emplace_back(date(i).julianDay(), i);
    }
    std::sort(codes.begin(), codes.end());
    std::sort(flagged.begin(), flagged.end());
    std::sort(amounts.begin(), amounts.end());
    std::sort(days.begin(), days.end());

    EXPECT_EQ(dumpTag("char", "CODICE1"), codes);
    EXPECT_EQ(dumpTag("char", "FLAG4"), flagged);
    // Numeric keys are compared as doubles, since the printed text may differ from our formatting.
    const auto numbers = dumpTag("num", "IMPORT2");
    ASSERT_EQ(numbers.size(), amounts.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_DOUBLE_EQ(numbers[i].first.toDouble(), amounts[i].first) << i;
        EXPECT_EQ(numbers[i].second, amounts[i].second) << i;
    }
    const auto dates = dumpTag("num", "DATA3"); // Julian days
    ASSERT_EQ(dates.size(), days.size());
    for (size_t i = 0; i < dates.size(); ++i) {
        EXPECT_DOUBLE_EQ(dates[i].first.toDouble(), days[i].first) << i;
        EXPECT_EQ(dates[i].second, days[i].second) << i;
    }
}

TEST_F(IndependentReaders, WeReadATableWrittenByPythonDbf)
{
    // Writes three records in cp850, one with a long memo, and deletes the third.
    const QString script = QStringLiteral(
        "import dbf, datetime\n"
        "t = dbf.Table('ESTERNA.DBF', 'CODICE C(6); DESCR C(15); PREZZO N(9,3); DATA D; OK L; NOTE "
        "M',\n"
        "              dbf_type='fp', codepage='cp850')\n"
        "t.open(dbf.READ_WRITE)\n"
        "t.append(('AB1', 'Caffè', -12.5, datetime.date(2024, 2, 29), True, 'memo lungo ' * 30))\n"
        "t.append(('ZZ', 'Però', 0.125, None, False, ''))\n"
        "t.append(('DEL', 'x', 1, None, None, 'y'))\n"
        "dbf.delete(t[2])\n"
        "t.close()\n");
    run(kPython, {QStringLiteral("-c"), script});
    WorkArea area;
    ASSERT_EQ(area.open("esterna", false), OpenResult::Opened);
    // recordCount includes the deleted record; visibleCount leaves it out.
    EXPECT_EQ(area.recordCount(), 3u);
    EXPECT_EQ(area.visibleCount(), 2u);
    area.goTop();
    // Character fields read back padded to their width.
    EXPECT_EQ(area.value(u"CODICE"), Value("AB1   "));
    EXPECT_EQ(area.value(u"DESCR").text().trimmed(), QStringLiteral("Caffè"));
    EXPECT_EQ(area.value(u"PREZZO"), Value(-12.5));
    EXPECT_EQ(area.value(u"DATA"), Value(Date::fromYmd(2024, 2, 29)));
    EXPECT_EQ(area.value(u"OK"), Value(true));
    EXPECT_EQ(area.value(u"NOTE"), Value(QStringLiteral("memo lungo ").repeated(30)));
    area.skip();
    EXPECT_EQ(area.value(u"DESCR").text().trimmed(), QStringLiteral("Però"));
    EXPECT_EQ(area.value(u"PREZZO"), Value(0.125));
    EXPECT_EQ(area.value(u"DATA"), Value(Date()));
    EXPECT_EQ(area.value(u"OK"), Value(false));
    EXPECT_EQ(area.value(u"NOTE"), Value(QString()));
    area.skip();
    // The third record is deleted, so skipping past the second reaches eof.
    EXPECT_TRUE(area.eof());
    // And we can write into it: python's reader sees our record.
    area.close();
    // Opened again under its uppercase name, since the lowercase name also worked above.
    ASSERT_EQ(area.open("ESTERNA", false), OpenResult::Opened);
    ASSERT_TRUE(area.append());
    area.setValue(u"CODICE", Value("NEW"));
    area.setValue(u"NOTE", Value(QStringLiteral("àèìòù")));
    area.close();
    // dbf counts from 0, so t[3] is the record appended here.
    const QString check =
        run(kPython,
            {QStringLiteral("-c"), QStringLiteral("import dbf\n"
                                                  "t = dbf.Table('ESTERNA.DBF')\n"
                                                  "t.open()\n"
                                                  "r = t[3]\n"
                                                  "print(r.codice.strip() + '|' + r.note)\n")});
    EXPECT_EQ(check.trimmed(), QStringLiteral("NEW|àèìòù"));
}

TEST_F(IndependentReaders, WindowsCodePageTablesReadAndWriteInTheirCodePage)
{
    // The table is written in cp1252, which holds the euro sign and the curly quotes used here.
    run(kPython, {QStringLiteral("-c"),
                  QStringLiteral("import dbf\n"
                                 "t = dbf.Table('WIN.DBF', 'NOME C(12); NOTE M', dbf_type='fp',\n"
                                 "              codepage='cp1252')\n"
                                 "t.open(dbf.READ_WRITE)\n"
                                 "t.append(('Caffè €5', 'perché “sì”'))\n"
                                 "t.append(('Zoë', ''))\n"
                                 "t.close()\n")});
    WorkArea area;
    ASSERT_EQ(area.open("WIN", true), OpenResult::Opened);
    EXPECT_EQ(area.value(u"NOME").text().trimmed(), QStringLiteral("Caffè €5"));
    EXPECT_EQ(area.value(u"NOTE"), Value(QStringLiteral("perché “sì”")));
    // Builds a tag over the table Python wrote, then seeks through it before appending.
    area.createTag("NOME1", "NOME");
    ASSERT_TRUE(area.setOrder(1));
    EXPECT_TRUE(area.seek(Value(QStringLiteral("Zoë"))));
    ASSERT_TRUE(area.append());
    area.setValue(u"NOME", Value(QStringLiteral("Müller €")));
    area.setValue(u"NOTE", Value(QStringLiteral("œuvre")));
    area.close();
    // t[2] is the third record, the one appended here.
    const QString check = run(
        kPython, {QStringLiteral("-c"), QStringLiteral("import dbf\n"
                                                       "t = dbf.Table('WIN.DBF')\n"
                                                       "t.open()\n"
                                                       "r = t[2]\n"
                                                       "print(r.nome.strip() + '|' + r.note)\n")});
    EXPECT_EQ(check.trimmed(), QStringLiteral("Müller €|œuvre"));
}

} // namespace
