/*
 * Tests a Grid fed by a WorkAreaSource over an open table: the grid keeps the work area's current
 * record on its selected row, skips deleted and filtered-out records, follows the area's order,
 * and catches up with changes another opening of the table saved when it repaints or regains
 * focus, unless it is held or under a modal window. The fixture builds CODICI fresh in its own
 * data folder for each test and opens area on it. Its helpers change records through a second
 * WorkArea, as another window or workstation would, and reads are counted with recordsRead().
 */
#include "platform/gui/work_area_source.h"

#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "support/data_folder.h"
#include "support/grid_shown.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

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
        // CODICE is a six-digit number and NOME a ten-character name, "N" followed by the code.
        WorkArea::create("CODICI", {{"CODICE", 'N', 6, 0}, {"NOME", 'C', 10, 0}});
        WorkArea writer;
        ASSERT_EQ(writer.open("CODICI", true), OpenResult::Opened);
        for (int i = 1; i <= 500; ++i) {
            ASSERT_TRUE(writer.append());
            writer.setValue(u"CODICE", Value(i));
            writer.setValue(u"NOME", Value(QStringLiteral("N%1").arg(i)));
            // Codes 7, 14, …, 497 are marked deleted: 71 of the 500.
            if (i % 7 == 0)
                writer.markDeleted();
        }
        // The NOME tag is order 1; order 0, set below, is record order.
        writer.createTag("NOME", "NOME");
        writer.close();
        ASSERT_EQ(area.open("CODICI", false), OpenResult::Opened);
        area.setOrder(0);
        area.goTop();
    }
    void TearDown() override
    {
        // The grid goes first, since its column lambdas read area.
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
        ASSERT_TRUE(waitUntilGridShown(*grid));
    }
    // The area's current record, which the grid keeps on its selected row.
    int code() const { return int(area.value(u"CODICE").number()); }

    // The names on screen from row first (to the last when count is -1), joined by "|".
    QString shownNames(int first = 0, int count = -1) const
    {
        QStringList names;
        const QAbstractItemModel *model = grid->view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 1).data().toString().trimmed();
        // A negative first counts from the end: shownNames(-3) gives the last three rows, and mid
        // clips a count past the end.
        if (first < 0)
            first = std::max<qsizetype>(0, names.size() + first);
        return names.mid(first, count).join(QLatin1Char('|'));
    }
    // The grid paints, and what that paint asks for runs.
    void repaint()
    {
        // repaint() paints synchronously; processEvents then runs what that paint queued.
        grid->view()->viewport()->repaint();
        QApplication::processEvents();
    }

    // Another opening of the table saves: what another window of the program does, or another
    // workstation (the engine's locks and change counter are the same for both).
    void renameElsewhere(std::uint32_t record, const QString &name)
    {
        // A separate WorkArea is a second opening of the table; it locks, writes, unlocks and
        // closes when it goes out of scope.
        WorkArea other;
        ASSERT_EQ(other.open("CODICI", false), OpenResult::Opened);
        other.goTo(record);
        ASSERT_TRUE(other.lockRecord());
        ASSERT_TRUE(other.setValue(u"NOME", Value(name)));
        other.unlockAll();
    }
    void deleteElsewhere(std::uint32_t record)
    {
        WorkArea other;
        ASSERT_EQ(other.open("CODICI", false), OpenResult::Opened);
        other.goTo(record);
        ASSERT_TRUE(other.lockRecord());
        other.markDeleted();
        other.unlockAll();
    }
    void appendElsewhere(int code, const QString &name)
    {
        WorkArea other;
        ASSERT_EQ(other.open("CODICI", false), OpenResult::Opened);
        ASSERT_TRUE(other.append());
        ASSERT_TRUE(other.setValue(u"CODICE", Value(code)));
        ASSERT_TRUE(other.setValue(u"NOME", Value(name)));
        other.unlockAll();
    }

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
    // 105 is 7 × 15, so Down jumps straight to 106.
    EXPECT_EQ(code(), 106) << "105 is deleted";
    // skip returns how many rows it moved: two back from 106 passes 105 and lands on 103.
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
    // At the filter's last record a skip forward moves nothing and returns 0.
    EXPECT_EQ(grid->skip(1), 0);
    EXPECT_EQ(code(), 400);
    QTest::keyClick(grid->view(), Qt::Key_Home);
    EXPECT_EQ(code(), 1);
}

TEST_F(GridOverWorkArea, FollowsTheAreasOrder)
{
    // Names sort as text, so N10 and N100 come before N2.
    area.setOrder(1); // by name: N1, N10, N100, N101, ...
    area.goTop();
    openGrid();
    EXPECT_EQ(grid->cellText(1).trimmed(), "N1");
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->cellText(1).trimmed(), "N10");
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->cellText(1).trimmed(), "N100");
    // seek moves the area alone; refresh brings the grid to the area's record.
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
    // The record deleted under the grid gives way to the next one, 51.
    EXPECT_EQ(code(), 51);
    EXPECT_EQ(grid->cellText(0).trimmed(), "51");
}

TEST_F(GridOverWorkArea, ScrollBarDragLandsOnAVisibleRecord)
{
    openGrid();
    // Position maps record n to (n − 1)/499 over 500 records: 104/499 is record 105, deleted, so
    // the area lands on 106 and the position reads 105/499.
    source.goToPosition(104.0 / 499.0); // record 105, deleted
    EXPECT_EQ(code(), 106);
    EXPECT_NEAR(source.position(), 105.0 / 499.0, 1e-9);
}

TEST_F(GridOverWorkArea, APaintShowsWhatAnotherOpeningSavedAndReadsNothingWhileTheTableStands)
{
    area.goTo(10);
    openGrid();
    ASSERT_EQ(shownNames(0, 3), "N10|N11|N12");
    // The first paints settle the size, so read counting starts only after them.
    repaint(); // the view settles its size (and the rows it fits) at its first paints
    repaint();
    const std::uint64_t before = area.recordsRead();
    for (int i = 0; i < 5; ++i)
        repaint();
    EXPECT_EQ(area.recordsRead(), before) << "an unchanged table costs no read";

    renameElsewhere(10, "CAMBIATO");
    deleteElsewhere(11);
    renameElsewhere(12, "ANCHE");
    repaint();
    // With 11 deleted elsewhere the rows shift up: 10, 12, 13.
    EXPECT_EQ(shownNames(0, 3), "CAMBIATO|ANCHE|N13");
    EXPECT_EQ(code(), 10) << "the selected row stays";
    EXPECT_EQ(grid->cellText(1).trimmed(), "CAMBIATO");

    const std::uint64_t after = area.recordsRead();
    repaint();
    EXPECT_EQ(area.recordsRead(), after) << "read once, then nothing until the next change";
}

TEST_F(GridOverWorkArea, RegainingTheFocusShowsRowsAnotherOpeningAppendedOrDeleted)
{
    area.goTo(496);
    openGrid();
    QLineEdit elsewhere;
    elsewhere.show();
    // The grid is made active first, so returning to it after the other window counts as regaining
    // focus.
    QApplication::setActiveWindow(grid.get());
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(shownNames(-3), "N498|N499|N500");

    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    QApplication::processEvents();
    appendElsewhere(501, "N501");
    deleteElsewhere(499);
    QApplication::setActiveWindow(grid.get());
    QApplication::processEvents();
    ASSERT_TRUE(grid->view()->hasFocus());
    // 499 vanished and 501, appended at the end, now shows last.
    EXPECT_EQ(shownNames(-3), "N498|N500|N501");
    EXPECT_EQ(code(), 496) << "the selected row stays";
}

TEST_F(GridOverWorkArea, WhileHeldOrUnderAnotherModalWindowTheGridKeepsItsRowAndItsRows)
{
    area.goTo(10);
    openGrid();
    // While held, neither paints nor focus changes are expected to apply the other opening's
    // changes, until releaseCatchUp.
    grid->holdCatchUp();
    deleteElsewhere(10);
    renameElsewhere(12, "ANCHE");
    repaint();
    grid->view()->clearFocus();
    grid->view()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(code(), 10) << "a held grid does not move its owner's record";
    EXPECT_EQ(shownNames(0, 3), "N10|N11|N12");
    grid->releaseCatchUp();
    QApplication::processEvents();
    // After release the deleted 10 is gone, so the first rows are 11 and the renamed 12.
    EXPECT_EQ(shownNames(0, 2), "N11|ANCHE");
    EXPECT_EQ(code(), 11) << "the deleted row gave way to the next one";

    // A modal dialog (an edit dialog over the current row) runs: paints read nothing.
    renameElsewhere(11, "CAMBIATO");
    QString shownUnderTheDialog;
    std::uint32_t recordUnderTheDialog = 0;
    QDialog dialog;
    // The zero timer fires inside dialog.exec()'s loop, so this repaint runs while the modal
    // dialog is up.
    QTimer::singleShot(0, &dialog, [&] {
        repaint();
        shownUnderTheDialog = shownNames(0, 1);
        recordUnderTheDialog = area.recordNumber();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(shownUnderTheDialog, "N11");
    EXPECT_EQ(recordUnderTheDialog, 11u);
    // Once the dialog is closed, a paint picks up the rename.
    repaint();
    EXPECT_EQ(shownNames(0, 1), "CAMBIATO");
}

// A held grid that fits more rows (its window grows, its late first layout on a busy machine)
// reads the rows it must show, and its owner's record stays current on its row, though another
// workstation deleted it meanwhile; the release then moves on from it.
TEST_F(GridOverWorkArea, AHeldGridFittingMoreRowsKeepsItsOwnersRecordAndReadsTheNewRows)
{
    area.goTo(10);
    openGrid();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid->view(), Qt::Key_Down);
    ASSERT_EQ(code(), 13);
    const int rowsBefore = grid->rowsOnScreen();
    // mid(1) drops the "N" of the last shown name, and one more is the first code not shown; a
    // multiple of 7 is deleted, so the next is used: a last row of N20 gives 21, deleted, then 22.
    int firstNewCode = shownNames(-1).mid(1).toInt() + 1;
    if (firstNewCode % 7 == 0)
        ++firstNewCode;

    grid->holdCatchUp();
    deleteElsewhere(13);
    renameElsewhere(std::uint32_t(firstNewCode), "NUOVA");
    grid->resize(300, 400);
    ASSERT_TRUE(waitUntilGridShown(*grid));
    ASSERT_GT(grid->rowsOnScreen(), rowsBefore);
    EXPECT_EQ(code(), 13) << "a held grid does not move its owner's record";
    // Row 3 counts from 0: 10, 11, 12, 13.
    EXPECT_EQ(grid->selectedRow(), 3);
    EXPECT_EQ(grid->cellText(1).trimmed(), "N13");
    // 14 is deleted, so 15 follows 13.
    EXPECT_EQ(shownNames(0, 5), "N10|N11|N12|N13|N15");
    // Index rowsBefore is the first row the grown grid fits that it had not shown before.
    EXPECT_EQ(shownNames(rowsBefore, 1), "NUOVA") << "the rows it had not shown are read now";

    grid->releaseCatchUp();
    // On release the deleted 13 gives way; 14 is deleted too, so the area moves to 15.
    EXPECT_TRUE(QTest::qWaitFor([this] { return code() == 15; })) << "the deleted row gives way";
    EXPECT_EQ(grid->cellText(1).trimmed(), "N15");
}
} // namespace
