/*
 * Tests a grid that shows a screen-sized window of rows from a record source and keeps the
 * source's current record in step with the selected row, as keys, clicks, skip() and refresh()
 * move it. CountingSource counts its reads, so several tests check that the grid reads about a
 * screen of rows, never the whole table. The GridOverTable fixture opens a grid on a chosen record
 * and waits until it is shown. Other tests build grids directly to check row colours, the key
 * handler with virtual keys and queued keys, mouse and header handlers, line styles, the
 * list-print accessors, an empty source and cell selection.
 */
#include "platform/gui/grid.h"

#include "counting_source.h"
#include "platform/gui/colours.h"
#include "platform/gui/virtual_key.h"
#include "support/grid_shown.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using gui::Grid;
using gui::GridColumn;

namespace {

// Builds the two test columns. Each cell lambda reads the source's current record when it runs, so
// the grid must position the source before asking for a cell. The lambdas keep a reference to the
// source, so it has to outlive any grid built from these columns.
std::vector<GridColumn> recordColumns(CountingSource &source)
{
    return {
        GridColumn{
            "Numero", [&source] { return QString::number(source.recordNumber()); }, 80, true, {}},
        GridColumn{"Pari",
                   [&source] {
                       // Record 4 gives "pari" and record 5 gives "dispari"; the colour and
                       // selection tests below rely on this split.
                       return source.recordNumber() % 2 == 0 ? QStringLiteral("pari")
                                                             : QStringLiteral("dispari");
                   },
                   80,
                   false,
                   {}}};
}

// A grid refits its rows to its height once the event loop runs after the resize: waits until
// it shows as many rows as fit, or as the source has.
bool fillsItsHeight(const Grid &grid, int records)
{
    // qWaitFor keeps processing events while it polls, for up to 2000 ms, and returns false on
    // timeout. That is why callers wrap it in ASSERT_TRUE. With 50 records and 12 rows that fit,
    // it waits for 12 rows; with 5 records it waits for 5.
    return QTest::qWaitFor(
        [&] { return grid.rowsOnScreen() == std::min(records, grid.visibleRowCount()); }, 2000);
}

// Fixture over a 100000-record table whose record numbers run from 1 to kRecords, as the Home and
// End tests show.
class GridOverTable : public testing::Test
{
protected:
    static constexpr std::int64_t kRecords = 100000;

    void open(std::int64_t startRecord)
    {
        source.seek(startRecord);
        // Reads are reset after the seek, so the counter only measures what the grid reads while
        // it builds and fills.
        source.resetReads();
        // The grid is rebuilt on every open(), so each test starts from the record it seeked to.
        grid = std::make_unique<Grid>(source, recordColumns(source));
        grid->resize(400, 300);
        grid->show();
        ASSERT_TRUE(waitUntilGridShown(*grid));
    }

    // Column 0 of the grid's current row holds the record number.
    std::int64_t shownRecord() const { return grid->cellText(0).toLongLong(); }
    // A grid may read a few screens' worth of rows, never the table.
    std::int64_t readLimit() const { return 4 * grid->visibleRowCount() + 8; }

    CountingSource source{kRecords};
    std::unique_ptr<Grid> grid;
};

// Opening mid-table must leave the source where it was and put that record on the top row. It must
// fill the screen and stay within readLimit(); with 10 visible rows that limit is 48 reads.
TEST_F(GridOverTable, OpensOnTheCurrentRecordReadingOnlyTheScreen)
{
    open(50000);
    EXPECT_EQ(source.recordNumber(), 50000);
    EXPECT_EQ(shownRecord(), 50000);
    EXPECT_EQ(grid->selectedRow(), 0);
    EXPECT_GT(grid->visibleRowCount(), 3);
    EXPECT_EQ(grid->rowsOnScreen(), grid->visibleRowCount());
    EXPECT_LE(source.reads(), readLimit());
}

TEST_F(GridOverTable, OpensNearTheEndWithAFullScreen)
{
    // On the last record the screen is still full, filled with earlier records above it. The test
    // expects the record on row visibleRowCount() - 2.
    open(kRecords - 1);
    EXPECT_EQ(shownRecord(), kRecords - 1);
    EXPECT_EQ(grid->rowsOnScreen(), grid->visibleRowCount());
    EXPECT_EQ(grid->selectedRow(), grid->visibleRowCount() - 2);
}

TEST_F(GridOverTable, FollowsASeekAfterRefresh)
{
    open(1);
    // The reset comes before the seek, so only the reads caused by refresh() are counted.
    source.resetReads();
    source.seek(77777);
    grid->refresh();
    EXPECT_EQ(shownRecord(), 77777);
    EXPECT_EQ(source.recordNumber(), 77777);
    EXPECT_LE(source.reads(), readLimit());
}

TEST_F(GridOverTable, ASeekPastTheEndShowsTheLastRecord)
{
    open(10);
    // The assertion shows that a seek beyond the end leaves the source at record 0. refresh() must
    // then fall back to the last record, 100000.
    source.seek(kRecords + 5);
    ASSERT_EQ(source.recordNumber(), 0);
    grid->refresh();
    EXPECT_EQ(shownRecord(), kRecords);
}

TEST_F(GridOverTable, ArrowsMoveTheRecordPointer)
{
    open(100);
    // Each Down moves the source by one record: from 100, two Downs reach 102 and one Up returns
    // to 101.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(source.recordNumber(), 102);
    EXPECT_EQ(shownRecord(), 102);
    QTest::keyClick(grid->view(), Qt::Key_Up);
    EXPECT_EQ(source.recordNumber(), 101);
}

TEST_F(GridOverTable, DownPastTheScreenSlidesTheWindowOneRow)
{
    open(1);
    const int visible = grid->visibleRowCount();
    // From record 1 on row 0, visible - 1 Downs reach the bottom row. With 10 visible rows that is
    // row 9, record 10.
    for (int i = 0; i < visible - 1; ++i)
        QTest::keyClick(grid->view(), Qt::Key_Down);
    ASSERT_EQ(grid->selectedRow(), visible - 1);
    source.resetReads();
    // One more Down keeps the selection on the bottom row and slides the window. With 10 visible
    // rows the source moves to record 11 (visible + 1), and reading that one new row is enough.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->selectedRow(), visible - 1);
    EXPECT_EQ(source.recordNumber(), visible + 1);
    EXPECT_LE(source.reads(), 3) << "one new row, not a new screen";
}

TEST_F(GridOverTable, EndAndHomeReadOneScreen)
{
    open(1);
    source.resetReads();
    // End and Home each rebuild the screen from one end of the table, so each gets a fresh read
    // budget.
    QTest::keyClick(grid->view(), Qt::Key_End);
    EXPECT_EQ(source.recordNumber(), kRecords);
    EXPECT_EQ(grid->selectedRow(), grid->visibleRowCount() - 1);
    EXPECT_LE(source.reads(), readLimit());
    source.resetReads();
    QTest::keyClick(grid->view(), Qt::Key_Home);
    EXPECT_EQ(source.recordNumber(), 1);
    EXPECT_LE(source.reads(), readLimit());
}

TEST_F(GridOverTable, PageDownGoesToTheLastRowThenAPageFurther)
{
    open(1);
    const int visible = grid->visibleRowCount();
    // The first PageDown only goes to the bottom row: from record 1 with 10 visible rows, record
    // 10.
    QTest::keyClick(grid->view(), Qt::Key_PageDown);
    EXPECT_EQ(source.recordNumber(), visible);
    // A further PageDown moves by visible - 1 rows, so the old bottom record becomes the top one:
    // 10 becomes 19, that is 2 * visible - 1.
    QTest::keyClick(grid->view(), Qt::Key_PageDown);
    EXPECT_EQ(source.recordNumber(), 2 * visible - 1);
    EXPECT_EQ(shownRecord(), 2 * visible - 1);
    QTest::keyClick(grid->view(), Qt::Key_PageUp);
    EXPECT_EQ(grid->selectedRow(), 0);
}

TEST_F(GridOverTable, SkipReturnsTheRowsMoved)
{
    // skip(n) returns how many rows it actually moved, clamped at the ends. From 99998, skip(1)
    // reaches 99999 and skip(5) moves only 1, to 100000. skip(1) then moves 0, and skip(-3) goes
    // back to 99997.
    open(kRecords - 2);
    EXPECT_EQ(grid->skip(1), 1);
    EXPECT_EQ(grid->skip(5), 1);
    EXPECT_EQ(grid->skip(1), 0) << "at the last row";
    EXPECT_EQ(shownRecord(), kRecords);
    EXPECT_EQ(grid->skip(-3), -3);
    EXPECT_EQ(shownRecord(), kRecords - 3);
}

TEST_F(GridOverTable, ScrollBarShowsTheApproximatePosition)
{
    open(kRecords / 2);
    // The scroll bar is only expected within 2 of 500 at the table's midpoint; End must put it
    // exactly at its maximum.
    EXPECT_NEAR(grid->scrollBar()->value(), 500, 2);
    QTest::keyClick(grid->view(), Qt::Key_End);
    EXPECT_EQ(grid->scrollBar()->value(), grid->scrollBar()->maximum());
}

TEST_F(GridOverTable, ClickOnARowMovesThePointer)
{
    open(200);
    // visualRect gives the on-screen cell of model row 2. With record 200 on row 0, clicking it
    // must move the source to 202.
    const QRect third = grid->view()->visualRect(grid->view()->model()->index(2, 0));
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(source.recordNumber(), 202);
}

TEST(GridHiddenRecords, DeletedOrFilteredRecordsAreSkipped)
{
    // Every tenth record is deleted (or filtered out).
    CountingSource source(1000, [](std::int64_t r) { return r % 10 == 0; });
    source.seek(8);
    Grid grid(source, recordColumns(source));
    grid.resize(400, 300);
    grid.show();
    // From 8, one Down reaches 9 and the next jumps over 10 to 11.
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(source.recordNumber(), 9);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(source.recordNumber(), 11);
    // End stops on 999, because record 1000 is hidden.
    QTest::keyClick(grid.view(), Qt::Key_End);
    EXPECT_EQ(source.recordNumber(), 999);
    // Every row on screen is checked, so no hidden record may appear anywhere in the window, not
    // just in the current row.
    for (int row = 0; row < grid.rowsOnScreen(); ++row)
        EXPECT_NE(grid.view()->model()->index(row, 0).data().toLongLong() % 10, 0);
}

TEST(GridColours, RowColoursHoldOnTheSelectedRowWithAGreyBackground)
{
    CountingSource source(50);
    Grid grid(source, recordColumns(source));
    // The colour callback runs per record and reads the source's current record. Even records get
    // a green foreground; odd ones get an invalid QColor, which means no colour.
    grid.setRowColours([&source] {
        return gui::RowColours{source.recordNumber() % 2 == 0 ? gui::kGreen : QColor(), {}};
    });
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(fillsItsHeight(grid, 50));
    const QAbstractItemModel *model = grid.view()->model();
    // Row 1 holds record 2, which is even, so it is green. Row 0 holds record 1, so it has no
    // ForegroundRole data at all.
    EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), gui::kGreen);
    EXPECT_FALSE(model->index(0, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(grid.view()->palette().color(QPalette::Highlight).isValid(), true);
    // The selected row is painted with the selected background and the row's own text colour.
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QStyleOptionViewItem option;
    option.initFrom(grid.view());
    option.state |= QStyle::State_Selected;
    // The viewport is grabbed as an image, so the check covers what was actually painted for the
    // newly selected row 1.
    const QImage shot = grid.view()->viewport()->grab().toImage();
    const QRect row = grid.view()->visualRect(model->index(1, 1));
    // The pixel is sampled 3 px inside the cell's right edge, on its middle line, to hit
    // background rather than text.
    const QColor background = shot.pixelColor(row.right() - 3, row.center().y());
    EXPECT_EQ(background, gui::kLightGrey);
}

TEST(GridColours, CellBackgroundFromTheRowCallback)
{
    CountingSource source(20);
    Grid grid(source, recordColumns(source));
    // Every record gets a navy foreground; only record 3 gets a light blue background.
    grid.setRowColours([&source] {
        return gui::RowColours{gui::kNavy, source.recordNumber() == 3 ? gui::kLightBlue : QColor()};
    });
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(fillsItsHeight(grid, 20));
    const QAbstractItemModel *model = grid.view()->model();
    // Row 2 holds record 3, so it carries the background; row 4 shows the shared navy foreground.
    EXPECT_EQ(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), gui::kLightBlue);
    EXPECT_EQ(model->index(4, 0).data(Qt::ForegroundRole).value<QColor>(), gui::kNavy);
}

TEST(GridKeys, HandlerGetsVirtualKeysAndCanStopTheGrid)
{
    CountingSource source(100);
    Grid grid(source, recordColumns(source));
    std::vector<int> keys;
    // The handler sees each key as a virtual-key code. Returning true keeps the key from the grid.
    grid.setKeyHandler([&](int key) {
        keys.push_back(key);
        return key == gui::vk::Down; // the handler takes Down for itself
    });
    grid.resize(400, 300);
    grid.show();
    QTest::keyClick(grid.view(), Qt::Key_F2);
    QTest::keyClick(grid.view(), Qt::Key_A);
    QTest::keyClick(grid.view(), Qt::Key_5);
    QTest::keyClick(grid.view(), Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(grid.view(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    // F2 arrives as F1 + 1 and letters and main-row digits as their characters. Keypad 5 arrives
    // as Numpad0 + 5 and keypad plus as Add, so keypad keys stay distinct from the main keys.
    EXPECT_EQ(keys, (std::vector<int>{gui::vk::F1 + 1, 'A', '5', gui::vk::Numpad0 + 5, gui::vk::Add,
                                      gui::vk::Down}));
    // The handler returned true for Down, so the source stays on record 1.
    EXPECT_EQ(source.recordNumber(), 1) << "Down was the handler's";
    EXPECT_TRUE(gui::isLetterOrDigitKey('A'));
    EXPECT_FALSE(gui::isLetterOrDigitKey(gui::vk::Numpad0 + 5));
}

TEST(GridMouse, RightClickGivesRowAndColumnAndDoubleClickTheHandler)
{
    CountingSource source(100);
    Grid grid(source, recordColumns(source));
    int row = -1, column = -1, doubles = 0;
    grid.setRightClickHandler([&](int r, int c, QPoint) {
        row = r;
        column = c;
    });
    grid.setDoubleClickHandler([&] { ++doubles; });
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(waitUntilGridShown(grid));
    const QRect cell = grid.view()->visualRect(grid.view()->model()->index(3, 1));
    // The signal is emitted directly at the cell's centre, standing in for a right click on model
    // row 3, column 1. Row 3 holds record 4, which becomes current.
    emit grid.view()->customContextMenuRequested(cell.center());
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(source.recordNumber(), 4) << "the clicked row becomes current";
    // An item view takes a double click as the second click on the row just pressed.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubles, 1);
}

TEST(GridHeader, ClickRunsTheColumnsActionAndRefreshes)
{
    CountingSource source(100);
    int clicks = 0;
    std::vector<GridColumn> columns = recordColumns(source);
    // Only column 1 gets a header action; column 0's is left empty, so clicking its header must
    // run nothing.
    columns[1].onHeaderClick = [&] {
        ++clicks;
        source.seek(40); // an order change leaves the table elsewhere
    };
    Grid grid(source, std::move(columns));
    grid.resize(400, 300);
    grid.show();
    // sectionClicked is a signal and is emitted directly here. Column 1's action seeks to 40, and
    // the grid then refreshes to show record 40 in its current row.
    grid.view()->horizontalHeader()->sectionClicked(1);
    grid.view()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.cellText(0), "40");
}

TEST(GridLineStyles, ThreeAndSixLookDifferent)
{
    CountingSource source(10);
    Grid grid(source, recordColumns(source));
    // Lines3 and Lines6 must map to different pen styles, and lineStyle() reports the number back.
    grid.setLineStyle(Grid::Lines3);
    const Qt::PenStyle three = grid.view()->gridStyle();
    grid.setLineStyle(Grid::Lines6);
    EXPECT_NE(grid.view()->gridStyle(), three);
    EXPECT_EQ(grid.lineStyle(), 6);
}

TEST(GridListPrint, ReadsCellsHeadersWidthsAndTheLetterWidth)
{
    CountingSource source(10);
    source.seek(4);
    Grid grid(source, recordColumns(source));
    grid.resize(400, 300);
    grid.show();
    // These accessors read the current row, record 4, along with the column set-up passed to the
    // constructor.
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.cellText(0), "4");
    EXPECT_EQ(grid.cellText(1), "pari");
    EXPECT_EQ(grid.header(0), "Numero");
    EXPECT_EQ(grid.columnWidth(1), 80);
    EXPECT_GT(grid.letterWidth(), 3);
}

TEST(GridEmpty, AnEmptySourceShowsNoRowsAndIgnoresKeys)
{
    // With no records there is no selected row (-1). Down and End change nothing, and skip() moves
    // 0 rows.
    CountingSource source(0);
    Grid grid(source, recordColumns(source));
    grid.resize(400, 300);
    grid.show();
    EXPECT_EQ(grid.selectedRow(), -1);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QTest::keyClick(grid.view(), Qt::Key_End);
    EXPECT_EQ(grid.rowsOnScreen(), 0);
    EXPECT_EQ(grid.skip(1), 0);
}

} // namespace

namespace {

TEST(GridSelection, CellSelectionWhileEditingAndRowRedraw)
{
    CountingSource source(30);
    int version = 1;
    std::vector<GridColumn> columns = recordColumns(source);
    // Column 1's text comes from the version variable, so the test can tell when a row is read
    // again.
    columns[1].cell = [&] { return QStringLiteral("v%1").arg(version); };
    Grid grid(source, std::move(columns));
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(fillsItsHeight(grid, 30));
    // Cell selection switches the view to selecting items and lets a column be current. Turning it
    // off goes back to whole rows.
    grid.setCellSelection(true);
    grid.setCurrentColumn(1);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_EQ(grid.currentColumn(), 1);
    grid.setCellSelection(false);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
    version = 2;
    // Rows are cached when the grid fills, so changing version alone changes nothing on screen.
    EXPECT_EQ(grid.cellText(1), "v1") << "rows are read when the grid fills, not on paint";
    // Only the current row, row 0, is read again. Row 1 in the model still holds "v1".
    grid.refreshCurrentRow();
    EXPECT_EQ(grid.cellText(1), "v2");
    EXPECT_EQ(grid.view()->model()->index(1, 1).data().toString(), "v1");
}

} // namespace

TEST_F(GridOverTable, AQueuedKeyIsHandledAfterTheHandlerReturns)
{
    open(1);
    std::vector<int> handled;
    int depth = 0;
    int deepest = 0;
    // depth rises on entry and falls on return, so deepest stays 1 unless a queued key ran inside
    // the handler.
    grid->setKeyHandler([&](int key) {
        ++depth;
        deepest = std::max(deepest, depth);
        handled.push_back(key);
        // Returns 1, 2 and 3 each queue another Return. The fourth queues Down instead, which the
        // handler declines, so the grid moves from record 1 to 2.
        if (key == gui::vk::Return && handled.size() < 4)
            grid->queueKey(gui::vk::Return); // a chain of entries
        if (key == gui::vk::Return && handled.size() == 4)
            grid->queueKey(gui::vk::Down); // not the handler's: the grid moves by itself
        --depth;
        return key == gui::vk::Return;
    });
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(handled.size(), 1u) << "the queued key waits for the event loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 5; }, 2000));
    EXPECT_EQ(handled, (std::vector<int>{gui::vk::Return, gui::vk::Return, gui::vk::Return,
                                         gui::vk::Return, gui::vk::Down}));
    EXPECT_EQ(deepest, 1) << "the handler never runs inside itself";
    EXPECT_EQ(shownRecord(), 2) << "a queued key the handler leaves moves the grid";

    // A key queued just before the grid is destroyed must never run. qWait gives the event loop 20
    // ms to show that it doesn't.
    grid->queueKey(gui::vk::Down);
    grid.reset(); // a queued key dies with its grid
    QTest::qWait(20);
}

// A click that takes the keyboard to another control of the window before a queued key runs
// takes the key with it: the grid's chain of edits goes on only while the keyboard is there.
TEST(GridKeys, AQueuedKeyIsDroppedWhenTheKeyboardWentToAnotherControl)
{
    CountingSource source{10};
    QWidget window;
    // The grid and the line edit are children of the window, which owns and deletes them.
    auto *grid = new Grid(source, recordColumns(source), &window);
    auto *other = new QLineEdit(&window);
    grid->setGeometry(0, 0, 300, 200);
    other->setGeometry(0, 210, 300, 24);
    window.resize(300, 240);
    window.show();
    // The window is made active so the setFocus calls and the click below really move the
    // keyboard.
    QApplication::setActiveWindow(&window);
    grid->view()->setFocus();
    ASSERT_TRUE(waitUntilGridShown(*grid));
    std::vector<int> handled;
    grid->setKeyHandler([&](int key) {
        handled.push_back(key);
        return true;
    });

    grid->queueKey(gui::vk::Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 2000))
        << "with the keyboard in the grid the key runs";

    // This key is queued, and the focus then leaves before the event loop runs it.
    grid->queueKey(gui::vk::Return);
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), other);
    // Posted after the key: once it ran, the key had its turn.
    bool turnPassed = false;
    QMetaObject::invokeMethod(
        grid, [&] { turnPassed = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turnPassed; }, 2000));
    EXPECT_EQ(handled.size(), 1u) << "the key was dropped";
    EXPECT_EQ(QApplication::focusWidget(), other);
}

// A refit to another number of rows on screen (a resize, the view's late layout) rebuilds the
// model: the cursor's cell keeps its column, so a key typed next edits the cell the user chose.
TEST_F(GridOverTable, ARefitToOtherRowsKeepsTheCurrentColumn)
{
    open(1);
    grid->setCurrentColumn(1);
    const int rowsBefore = grid->rowsOnScreen();
    // Making the grid taller fits more rows, which makes the grid rebuild its model. The wait
    // needs both a changed row count and a full screen, so it only ends after the refit.
    grid->resize(400, 500);
    ASSERT_TRUE(QTest::qWaitFor(
        [this, rowsBefore] {
            return grid->rowsOnScreen() != rowsBefore &&
                   grid->rowsOnScreen() == grid->visibleRowCount();
        },
        2000));
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(shownRecord(), 1);
}
