#include "platform/gui/work_area_source.h"

#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "support/data_folder.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using gui::Grid;
using gui::GridColumn;
using gui::WorkAreaSource;
using table::OpenResult;
using table::WorkArea;
using xbase::Value;

namespace {

// A table of codes 1..500 in its own data folder; every seventh code is deleted.
class GridOverWorkArea : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        WorkArea::create("CODICI", {{"CODICE", 'N', 6, 0}, {"NOME", 'C', 10, 0}});
        WorkArea writer;
        ASSERT_EQ(writer.open("CODICI", true), OpenResult::Opened);
        for (int i = 1; i <= 500; ++i) {
            ASSERT_TRUE(writer.append());
            writer.setValue(u"CODICE", Value(i));
            writer.setValue(u"NOME", Value(QStringLiteral("N%1").arg(i)));
            if (i % 7 == 0)
                writer.markDeleted();
        }
        writer.createTag("NOME", "NOME");
        writer.close();
        ASSERT_EQ(area.open("CODICI", false), OpenResult::Opened);
        area.setOrder(0);
        area.goTop();
    }
    void TearDown() override
    {
        grid.reset();
        area.close();
        DataFolderTest::TearDown();
    }

    void openGrid()
    {
        grid = std::make_unique<Grid>(
            source, std::vector<GridColumn>{
                        {"Codice", [this] { return QString::number(code()); }, 80, true, {}},
                        {"Nome", [this] { return area.value(u"NOME").text(); }, 120, false, {}}});
        grid->resize(300, 250);
        grid->show();
        QTest::qWait(20);
    }
    int code() const { return int(area.value(u"CODICE").number()); }

    WorkArea area;
    WorkAreaSource source{area};
    std::unique_ptr<Grid> grid;
};

TEST_F(GridOverWorkArea, OpensOnTheAreasRecordAndSkipsDeletedOnes)
{
    area.goTo(104);
    openGrid();
    EXPECT_EQ(code(), 104);
    EXPECT_EQ(grid->cellText(1).trimmed(), "N104");
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(code(), 106) << "105 is deleted";
    EXPECT_EQ(grid->skip(-2), -2);
    EXPECT_EQ(code(), 103);
}

TEST_F(GridOverWorkArea, EndStopsOnTheLastVisibleRecordOfTheFilter)
{
    area.setFilter([](const WorkArea &a) { return a.value(u"CODICE").number() <= 400; });
    area.goTop();
    openGrid();
    QTest::keyClick(grid->view(), Qt::Key_End);
    EXPECT_EQ(code(), 400);
    EXPECT_EQ(grid->skip(1), 0);
    EXPECT_EQ(code(), 400);
    QTest::keyClick(grid->view(), Qt::Key_Home);
    EXPECT_EQ(code(), 1);
}

TEST_F(GridOverWorkArea, FollowsTheAreasOrder)
{
    area.setOrder(1); // by name: N1, N10, N100, N101, ...
    area.goTop();
    openGrid();
    EXPECT_EQ(grid->cellText(1).trimmed(), "N1");
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->cellText(1).trimmed(), "N10");
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->cellText(1).trimmed(), "N100");
    area.seek(Value("N25"));
    grid->refresh();
    EXPECT_EQ(grid->cellText(1).trimmed(), "N25");
}

TEST_F(GridOverWorkArea, ARecordDeletedByAnotherWorkstationVanishesAtRefresh)
{
    area.goTo(50);
    openGrid();
    WorkArea other;
    ASSERT_EQ(other.open("CODICI", false), OpenResult::Opened);
    other.goTo(50);
    ASSERT_TRUE(other.lockRecord());
    other.markDeleted();
    other.commit();
    other.unlockAll();
    grid->refresh();
    EXPECT_EQ(code(), 51);
    EXPECT_EQ(grid->cellText(0).trimmed(), "51");
}

TEST_F(GridOverWorkArea, ScrollBarDragLandsOnAVisibleRecord)
{
    openGrid();
    source.goToPosition(104.0 / 499.0); // record 105, deleted
    EXPECT_EQ(code(), 106);
    EXPECT_NEAR(source.position(), 105.0 / 499.0, 1e-9);
}

} // namespace
