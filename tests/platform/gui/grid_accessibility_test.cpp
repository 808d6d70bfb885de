#include "platform/gui/grid.h"

#include "counting_source.h"
#include "support/screen_reader.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using gui::Grid;
using gui::GridColumn;

namespace {

// A window that lays its grid out under a bar when it is resized, as the list windows do. Its
// columns are 1568 pixels wide: at 1600 the window just shows them, so the horizontal scroll
// bar its small first size needed goes once the view settles, and the rows that fit change.
class GridWindow final : public QWidget
{
public:
    explicit GridWindow(CountingSource &source)
    {
        grid = new Grid(
            source,
            {GridColumn{"Numero",
                        [&source] { return QString::number(source.recordNumber()); },
                        700,
                        true,
                        {}},
             GridColumn{"Riga",
                        [&source] { return QStringLiteral("RIGA %1").arg(source.recordNumber()); },
                        868,
                        false,
                        {}}},
            this);
        grid->setName(QStringLiteral("Righe"));
    }

    Grid *grid = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        grid->setGeometry(rect().adjusted(4, 40, -4, -4));
    }
};

struct RowsCase
{
    const char *name;
    std::int64_t records;
};

void PrintTo(const RowsCase &rows, std::ostream *out)
{
    *out << rows.name << " (" << rows.records << " rows)";
}

// Every grid keeps running under a screen reader, whatever its rows: it opens small and grows
// to a height where its columns just fit (the horizontal scroll bar the small window needed
// goes, and one more row fits), is resized, scrolls, and reads its rows again after another
// workstation's save. The reader never loses a cell while it reads it, and hears the row the
// grid shows selected.
class GridUnderScreenReader : public testing::TestWithParam<RowsCase>
{
protected:
    void SetUp() override
    {
        reader = std::make_unique<ScreenReader>();
        ASSERT_TRUE(reader->listening());
    }

    void TearDown() override
    {
        window.reset();
        reader.reset();
    }

    void open(std::int64_t records)
    {
        source.setCount(records);
        source.goBottom(); // the cost windows open on their last movement
        window = std::make_unique<GridWindow>(source);
        window->resize(120, 60);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        reader->discover(window.get());
        resizeTo({1600, 893});
    }

    Grid &grid() const { return *window->grid; }

    bool fitted() const
    {
        const std::int64_t shown =
            std::min<std::int64_t>(source.isEmpty() ? 0 : source.count(), grid().visibleRowCount());
        return grid().rowsOnScreen() == shown;
    }

    void resizeTo(QSize size)
    {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([this] { return fitted(); }, 5000))
            << grid().rowsOnScreen() << " rows for " << grid().visibleRowCount();
        QApplication::processEvents();
    }

    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(grid().view(), key);
    }

    // What the reader hears as selected is the grid's selected row.
    void expectReaderOnTheSelectedRow() const
    {
        if (grid().selectedRow() < 0) {
            EXPECT_TRUE(ScreenReader::selectedTexts(grid().view()).isEmpty());
            return;
        }
        EXPECT_EQ(ScreenReader::selectedTexts(grid().view()).join(QLatin1Char('|')),
                  grid().cellText(0) + QLatin1Char('|') + grid().cellText(1));
    }

    void expectNothingLost() const
    {
        EXPECT_EQ(reader->vanished, 0) << "cells taken away while a screen reader read them";
        EXPECT_TRUE(reader->missing.isEmpty()) << reader->missing.join('\n').toStdString();
    }

    std::unique_ptr<ScreenReader> reader;
    CountingSource source{0};
    std::unique_ptr<GridWindow> window;
};

TEST_P(GridUnderScreenReader, OpensOnTheLastRowAndTheReaderHearsIt)
{
    open(GetParam().records);
    expectNothingLost();
    expectReaderOnTheSelectedRow();
    if (GetParam().records > 0) {
        EXPECT_EQ(grid().cellText(0).toLongLong(), GetParam().records);
        EXPECT_EQ(source.recordNumber(), GetParam().records);
    }
    EXPECT_GT(reader->events, 0);
}

TEST_P(GridUnderScreenReader, KeepsRunningWhenResized)
{
    open(GetParam().records);
    for (QSize size : {QSize(1600, 700), QSize(1600, 907), QSize(300, 200), QSize(1600, 893),
                       QSize(100, 50), QSize(1200, 600)}) {
        resizeTo(size);
        expectReaderOnTheSelectedRow();
    }
    expectNothingLost();
}

TEST_P(GridUnderScreenReader, KeepsRunningWhileItScrolls)
{
    open(GetParam().records);
    press(Qt::Key_Home);
    press(Qt::Key_Down, grid().visibleRowCount() + 2);
    expectReaderOnTheSelectedRow();
    press(Qt::Key_PageDown, 2);
    press(Qt::Key_Up, 3);
    press(Qt::Key_End);
    expectReaderOnTheSelectedRow();
    press(Qt::Key_PageUp, 2);
    grid().scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    grid().scrollBar()->setSliderPosition(500);
    grid().scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    expectReaderOnTheSelectedRow();
    QTest::qWait(0);
    expectNothingLost();
}

TEST_P(GridUnderScreenReader, KeepsRunningWhenItReadsTheRowsAgainAfterAnotherSave)
{
    open(GetParam().records);
    // Another workstation adds rows: the grid reads its rows again, then the height changes.
    source.setCount(GetParam().records + 5);
    grid().refresh();
    expectReaderOnTheSelectedRow();
    resizeTo({1600, 700});
    grid().goBottom();
    expectReaderOnTheSelectedRow();
    EXPECT_EQ(grid().cellText(0).toLongLong(), GetParam().records + 5);
    // And removes them again: the cursor goes back to the last row that is left.
    source.setCount(GetParam().records);
    source.goBottom();
    grid().refresh();
    resizeTo({1600, 893});
    expectReaderOnTheSelectedRow();
    expectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(Rows, GridUnderScreenReader,
                         testing::Values(RowsCase{"None", 0}, RowsCase{"AFew", 3},
                                         RowsCase{"AScreenful", 41}, RowsCase{"Many", 45},
                                         RowsCase{"AHundredThousand", 100000}),
                         [](const testing::TestParamInfo<RowsCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
