#pragma once

#include "accounts/schemas.h"
#include "documents/schemas.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "setup/crea_db.h"
#include "setup/setup_test_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <ostream>
#include <tuple>
#include <vector>

inline bool waitForFile(const QString &file, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(file)) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(5);
    }
    return true;
}

inline xbase::Date day(const char *text)
{
    return xbase::ctod(QString::fromLatin1(text));
}

// One visible row of CONTACLI, in record order.
struct LedgerRow
{
    QString link;
    QString type;
    int number = 0;
    QString letter;
    xbase::Date documentDate;
    xbase::Date registered;
    int customer = 0;
    QString customerName;
    double total = 0;
    double received = 0;
    QString description;

    friend bool operator==(const LedgerRow &, const LedgerRow &) = default;
    friend void PrintTo(const LedgerRow &row, std::ostream *out)
    {
        *out << '[' << row.link.toStdString() << row.type.toStdString() << ' ' << row.number
             << '/' << row.letter.toStdString() << ' '
             << xbase::dtoc(row.documentDate).toStdString() << " reg "
             << xbase::dtoc(row.registered).toStdString() << " cli " << row.customer << ' '
             << row.customerName.toStdString() << " tot " << row.total << " inc "
             << row.received << ' ' << row.description.toStdString() << ']';
    }
};

// A data folder with CONTACLI, FATTURE and NOTACRE and their tags; another workstation can be
// started on it to hold a table or a record.
class LedgerTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const table::TableSchema *schema :
             {&accounts::CONTACLI, &accounts::CONTAFOR, &documents::FATTURE, &documents::NOTACRE})
            makeTable(*schema);
    }

    void TearDown() override
    {
        releaseElsewhere();
        DataFolderTest::TearDown();
    }

    // Lets the other workstation go and waits for it to end.
    void releaseElsewhere()
    {
        if (m_child.state() == QProcess::NotRunning)
            return;
        QFile(path("RELEASE")).open(QIODevice::WriteOnly);
        m_child.waitForFinished(10000);
        QFile::remove(path("RELEASE"));
        QFile::remove(path("READY"));
    }

    static void makeTable(const table::TableSchema &schema)
    {
        const QString name = QString::fromLatin1(schema.name);
        table::WorkArea::create(name, framework::fieldSpecs(schema));
        table::WorkArea area;
        ASSERT_EQ(area.open(name, true), table::OpenResult::Opened);
        for (const table::TagSchema &tag : schema.tags)
            area.createTag(QString::fromLatin1(tag.name), QString::fromLatin1(tag.key));
    }

    static void addTyped(const QString &type, int number, const QString &letter,
                         const xbase::Date &date, int customer, double total, double received,
                         const QString &description)
    {
        addRecord("CONTACLI", {{"DATAREG", date},
                               {"DOCTIPO", type},
                               {"DOCNUM", number},
                               {"DOCLET", letter},
                               {"DOCDEL", date},
                               {"CODCLI", customer},
                               {"DESCLI", "CLIENTE"},
                               {"TOTDOC", total},
                               {"INCASSO", received},
                               {"DES1", description}});
    }

    static void addInvoice(const xbase::Date &date, int number, const QString &letter,
                           int customer, const QString &name, double total, bool deleted = false)
    {
        addRecord("FATTURE",
                  {{"FATDEL", date},
                   {"FATNUM", number},
                   {"FATLET", letter},
                   {"CODCLI", customer},
                   {"DESCLI", name},
                   {"TOTFAT", total}},
                  deleted);
    }

    static void addCreditNote(const xbase::Date &date, int number, const QString &letter,
                              int customer, const QString &name, double total)
    {
        addRecord("NOTACRE", {{"NOTDEL", date},
                              {"NOTNUM", number},
                              {"NOTLET", letter},
                              {"CODCLI", customer},
                              {"DESCLI", name},
                              {"TOTNOT", total}});
    }

    static std::vector<LedgerRow> ledgerRows()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("CONTACLI", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        area.setOrder(0);
        std::vector<LedgerRow> rows;
        for (area.goTop(); !area.eof(); area.skip()) {
            rows.push_back({area.value(u"LINK").text().trimmed(),
                            area.value(u"DOCTIPO").text().trimmed(),
                            int(area.value(u"DOCNUM").number()),
                            area.value(u"DOCLET").text().trimmed(),
                            area.value(u"DOCDEL").date(),
                            area.value(u"DATAREG").date(),
                            int(area.value(u"CODCLI").number()),
                            area.value(u"DESCLI").text().trimmed(),
                            area.value(u"TOTDOC").number(),
                            area.value(u"INCASSO").number(),
                            area.value(u"DES1").text().trimmed()});
        }
        return rows;
    }

    static std::vector<LedgerRow> rowsMarked(const QString &link)
    {
        std::vector<LedgerRow> marked;
        for (const LedgerRow &row : ledgerRows())
            if (row.link == link)
                marked.push_back(row);
        return marked;
    }

    QByteArray fileHash(const QString &file) const
    {
        QFile data(path(file));
        if (!data.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(data.readAll(), QCryptographicHash::Sha1);
    }

    // Starts another workstation on the folder: "exclusive" holds table open exclusive,
    // "record:N" holds record N of table locked; returns when it holds it.
    void holdElsewhere(const QString &table, const QString &hold)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MURENO_LEDGER_CHILD_FOLDER", folder());
        environment.insert("MURENO_LEDGER_CHILD_TABLE", table);
        environment.insert("MURENO_LEDGER_CHILD_HOLD", hold);
        m_child.setProcessEnvironment(environment);
        m_child.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=DISABLED_LedgerChild.Hold",
                       "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(waitForFile(path("READY")));
    }

private:
    QProcess m_child;
};
