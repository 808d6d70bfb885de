#pragma once

#include "platform/gui/grid_column.h"
#include "platform/gui/record_source.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QScrollBar;
class QTableView;

namespace gui {

class EditedCell;
class GridModel;

// The xBase browse: a grid over a record source (a table's cursor or an array) that reads only
// the rows on screen. Its selected row is the source's current row, both ways: moving in the
// grid moves the cursor, and after the program moves the cursor (seek, skip, order change)
// refresh() brings the grid to it. The vertical scroll bar shows the source's approximate
// position, so opening, End and Page Down cost one screen of rows whatever the table's size.
// The grid shows what the source holds when it paints and when it gets the focus: when the
// source's change stamp moved since the rows were read (another workstation or another window
// saved), the rows on screen are read again; while it stands, a paint reads nothing.
class Grid final : public QWidget
{
    Q_OBJECT
public:
    // Two looks the windows choose between: 3 (list windows, most grids) and 6 (some pickers).
    enum LineStyle { Lines3 = 3, Lines6 = 6 };

    // source: not owned, outlives the grid. Opens on the source's current row, shown first.
    Grid(RecordSource &source, std::vector<GridColumn> columns, QWidget *parent = nullptr);
    ~Grid() override;

    // The name screen readers give the grid's table and its scroll bar.
    void setName(const QString &name);
    void setLineStyle(int style);
    int lineStyle() const { return m_lineStyle; }
    // Per-row colours, read with the source on the row; the text colour holds on the selected
    // row too.
    void setRowColours(std::function<RowColours()> colours);
    // Background of the selected row (or cell): light grey unless set.
    void setSelectedBackground(const QColor &colour);
    // Called with the virtual-key code of every key pressed in the grid, before the grid moves
    // by itself on arrows, pages, Home and End; returning true keeps the grid from moving.
    void setKeyHandler(std::function<bool(int key)> handler);
    // Queues a key (a virtual-key code): it is handled as if pressed, once the handler that
    // queues it has returned and the event loop runs again, so a chain of cell edits goes on
    // key by key without the handler calling itself. Dropped when by then the keyboard is on
    // another control of the window.
    void queueKey(int key);
    // Right click: the row (0-based on screen) and column of the click, and the screen point.
    void setRightClickHandler(std::function<void(int row, int column, QPoint global)> handler);
    void setDoubleClickHandler(std::function<void()> handler);

    // Browse operations, each leaving the grid on the source's current row.
    void goTop();
    void goBottom();
    std::int64_t skip(std::int64_t rows); // rows moved, as the source tells
    void pageDown();
    void pageUp();
    // Re-reads the rows around the source's current row, keeping its place on screen when it can.
    void refresh();
    // Re-reads the selected row only.
    void refreshCurrentRow();
    // refresh() when the source changed since the rows on screen were read, or cannot tell.
    // Does nothing while held, or while a modal window other than the grid's own runs (a
    // dialog may be working on the current row).
    void refreshIfChanged();
    // While held (nested), the grid does not read its rows again by itself: its owner is working
    // on the source's current row. The last release looks for changes.
    void holdCatchUp();
    void releaseCatchUp();

    int selectedRow() const { return m_cursor; } // on screen, 0-based; -1 when empty
    int currentColumn() const;
    void setCurrentColumn(int column);
    // Whole rows (browsing) or single cells (while a cell is edited).
    void setCellSelection(bool cells);
    int visibleRowCount() const;
    int rowsOnScreen() const;
    // The rows were read for the view's present height. The view settles its size lazily (at its
    // first paints, after a resize) and the grid follows from the event loop: false meanwhile.
    bool fitsItsView() const { return m_builtRows == visibleRowCount(); }

    // What the list print reads.
    int columnCount() const { return int(m_columns.size()); }
    QString cellText(int column) const; // of the selected row
    // The text of a column for the source's current row, read now: a list print walks the
    // source without moving the grid.
    QString sourceCellText(int column) const;
    QString header(int column) const;
    int columnWidth(int column) const;
    // The width that shows every column at its width without scrolling sideways: the columns,
    // the view's frame and the grid's own scroll bar.
    int widthForColumns() const;
    int letterWidth() const; // pixel width of "B" in the grid's font

    QTableView *view() const { return m_view; }
    QScrollBar *scrollBar() const { return m_scroll; }
    // The cell an in-place editor stands in while one is open; null otherwise.
    EditedCell *editedCell() const { return m_editedCell; }
    RecordSource &source() const { return m_source; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class EditedCell; // tells the grid while it stands in it

    using Stamp = std::optional<std::uint64_t>;
    // stamp: the source's change stamp taken before the rows were moved to or read.
    void rebuild(int screenRow, Stamp stamp);
    bool mayCatchUp() const;
    void queueCatchUp();
    // Refits the rows to the height once the event loop runs again.
    void queueRefit();
    void moveCursorBy(int rows);
    // column < 0: the current one.
    void selectScreenRow(int row, int column = -1);
    void syncScrollBar();
    void onScrollAction(int action);
    void applyLineStyle();
    bool handleKey(QKeyEvent *event);
    bool dispatchKey(int key);
    // The grid's own moves; false for the keys the view or the dialog acts on.
    bool moveByKey(int key);
    bool keyboardElsewhereInWindow() const;

    RecordSource &m_source;
    std::vector<GridColumn> m_columns;
    std::function<RowColours()> m_rowColours;
    std::function<bool(int)> m_keyHandler;
    std::function<void(int, int, QPoint)> m_rightClick;
    std::function<void()> m_doubleClick;
    QTableView *m_view = nullptr; // children
    QScrollBar *m_scroll = nullptr;
    GridModel *m_model = nullptr;
    EditedCell *m_editedCell = nullptr; // a child of the view's, while an edit is open
    QColor m_selectedBackground;
    int m_lineStyle = Lines3;
    int m_cursor = -1;
    int m_builtRows = 0;
    bool m_syncing = false;
    bool m_refitQueued = false;
    Stamp m_readStamp; // of the oldest row on screen
    int m_catchUpHeld = 0;
    bool m_catchUpQueued = false;
};

} // namespace gui
