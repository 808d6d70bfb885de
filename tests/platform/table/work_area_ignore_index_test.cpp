/*
 * Tests opening a table with IndexUse::Ignore. In that mode the CDX beside the DBF is neither read
 * nor written, and the area starts with no orders. The first tag created in that state starts a
 * fresh index that replaces the old file. makeIndexedTable builds RUBRICA with two records and the
 * tag NOME1 as the starting point for both tests.
 */
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"

#include "table_test_support.h"

#include <QFile>

using table::IndexUse;
using table::OpenResult;
using table::WorkArea;
using xbase::Value;

class IgnoredIndex : public TableFolderTest
{
protected:
    void makeIndexedTable()
    {
        WorkArea::create("RUBRICA", {{"NOME", 'C', 20}, {"N", 'N', 5}});
        WorkArea area;
        ASSERT_EQ(area.open("RUBRICA", true), OpenResult::Opened);
        for (const char *name : {"ROSSI", "BIANCHI"}) {
            ASSERT_TRUE(area.append());
            area.setValue(u"NOME", Value(name));
        }
        area.createTag("NOME1", "NOME");
    }
};

TEST_F(IgnoredIndex, ADamagedIndexIsNotReadAndIsReplacedByTheFirstNewTag)
{
    makeIndexedTable();
    {
        QFile cdx(path("RUBRICA.CDX"));
        ASSERT_TRUE(cdx.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The index is replaced by 1024 filler bytes, so attaching it must fail.
        cdx.write(QByteArray(1024, '\x7F'));
    }
    {
        WorkArea attached;
        // A normal open throws on the damaged index, so it is Ignore below that lets the table
        // open at all.
        EXPECT_THROW(attached.open("RUBRICA", true), table::TableError);
    }
    WorkArea area;
    ASSERT_EQ(area.open("RUBRICA", true, QString(), IndexUse::Ignore), OpenResult::Opened);
    EXPECT_FALSE(area.hasIndex());
    EXPECT_EQ(area.orderCount(), 0);
    EXPECT_EQ(area.recordCount(), 2u);
    // The first new tag replaces the damaged file. Afterwards orders 1 and 2 are N1 and NOME2, and
    // NOME1 is gone.
    area.createTag("N1", "N");
    area.createTag("NOME2", "NOME");
    EXPECT_EQ(area.orderCount(), 2);
    EXPECT_TRUE(area.indexMatchesTable());
    area.close();

    WorkArea again;
    ASSERT_EQ(again.open("RUBRICA", false), OpenResult::Opened);
    EXPECT_EQ(again.tagName(1), "N1");
    again.setOrder(2);
    again.goTop();
    // Order 2 is NOME2, so the walk starts at record 2, BIANCHI, ahead of record 1.
    EXPECT_EQ(again.value(u"NOME").text().trimmed(), "BIANCHI");
}

TEST_F(IgnoredIndex, AnIgnoredIndexIsLeftAsItWas)
{
    makeIndexedTable();
    QFile before(path("RUBRICA.CDX"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    {
        WorkArea area;
        ASSERT_EQ(area.open("RUBRICA", true, QString(), IndexUse::Ignore), OpenResult::Opened);
        ASSERT_TRUE(area.append());
        area.setValue(u"NOME", Value("VERDI"));
        // The append and the pack run with no index attached, so the CDX bytes must come out
        // unchanged.
        area.pack();
    }
    QFile after(path("RUBRICA.CDX"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}
