/*
 * Makes a grid's table view and its in-place editor readable by a screen reader through Qt's
 * accessibility factory, which installGridAccessibility installs once. The table's interface makes
 * one part for each place it is asked about, registers it with Qt, and keeps its id. While a cell
 * is edited, the table puts the interface of the widget holding the editor in that cell's place.
 * That widget sets and clears the grid's edited-cell pointer. The table and the cell's interface
 * each find the other through that pointer. The widget tells the reader when it is shown with its
 * editor and when it goes.
 */
#include "platform/gui/grid_accessibility.h"

#include "platform/gui/grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <map>
#include <utility>

// Qt reads a table view to a screen reader with cells that have no children, and leaves the
// editors it opens over them outside the table: a reader walking the window finds the cell
// focused and never the field being typed into. The grids' tables are read here instead, with
// the same numbering of children as Qt's (the corner, the column headers, then each row's
// header and cells), which the view's own events name the cells by.

namespace gui {

namespace {

// Declared ahead: GridPart keeps a reference to the table and calls it only in definitions placed
// after the table.
class GridTableAccessible;

// A cell of the table, a column header, a row header or the corner. Parts stand for places on
// screen, not for records: they stay while the rows are read again, and read what shows there.
class GridPart final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // row -1: the header row; column -1: the row headers' column.
    GridPart(const GridTableAccessible &table, int row, int column)
        : m_table(table), m_row(row), m_column(column)
    {}

    bool isValid() const override;
    // Parts are not QObjects; Qt knows them by the id the table registers for them.
    QObject *object() const override { return nullptr; }
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only real cells answer as table cells; headers and the corner give no cell interface.
        return type == QAccessible::TableCellInterface && isCell()
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    // A cell reports its column header only.
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    // Lets the table tell its own parts from another table's in indexOfChild.
    const GridTableAccessible &owner() const { return m_table; }

private:
    // Headers carry -1 in row or column, the corner in both.
    bool isCell() const { return m_row >= 0 && m_column >= 0; }
    QModelIndex index() const;

    const GridTableAccessible &m_table; // owns the part
    int m_row;
    int m_column;
};

// The table of a grid's view: its parts, and the edited cell in the place of its cell.
class GridTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridTableAccessible(QTableView *view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~GridTableAccessible() override
    {
        // Each id was registered in part(); releasing it deletes the part.
        for (const auto &part : m_parts)
            QAccessible::deleteAccessibleInterface(part.second);
    }

    QTableView *view() const { return static_cast<QTableView *>(widget()); }
    // The view is there, not being destroyed, and has its rows.
    bool alive() const { return QAccessibleWidget::isValid() && view()->model(); }
    const QAbstractItemModel &model() const { return *view()->model(); }
    bool holdsCell(int row, int column) const
    {
        // True only for a real cell within the model's present size; the headers' -1 fails.
        return row >= 0 && column >= 0 && row < model().rowCount() &&
               column < model().columnCount();
    }
    // The cell being edited, while an editor is open over one of this table's cells.
    EditedCell *editedCell() const
    {
        // The grid is the view's parent widget; a view with any other parent never has an edited
        // cell.
        const auto *grid = qobject_cast<const Grid *>(view()->parentWidget());
        EditedCell *cell = grid ? grid->editedCell() : nullptr;
        // A cell left outside the rows after they shrank is not reported as edited.
        return cell && holdsCell(cell->row(), cell->column()) ? cell : nullptr;
    }
    QAccessibleInterface *part(int row, int column) const
    {
        // Places run from -1 (the headers) to one less than the model's counts; anything else, or
        // a table whose view is gone, gives null.
        if (!alive() || row < -1 || column < -1 || row >= model().rowCount() ||
            column >= model().columnCount())
            return nullptr;
        // The edited place answers with the interface of the widget holding the editor, not with a
        // part.
        if (EditedCell *cell = editedCell(); cell && cell->row() == row && cell->column() == column)
            return QAccessible::queryAccessibleInterface(cell);
        // A place gets one part for the table's life, found again through its id.
        const auto known = m_parts.find({row, column});
        if (known != m_parts.end())
            return QAccessible::accessibleInterface(known->second);
        auto *made = new GridPart(*this, row, column);
        // Qt takes the interface and gives an id; the id is what is kept and released in the
        // destructor.
        m_parts[{row, column}] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    bool isCellSelected(int row, int column) const
    {
        // False when the view has no selection model.
        return alive() && view()->selectionModel() &&
               view()->selectionModel()->isSelected(model().index(row, column));
    }
    // The header of a column, as a cell reports it.
    QList<QAccessibleInterface *> headerCellsOf(int column) const
    {
        // The row headers' column (-1) has no header.
        QAccessibleInterface *header = column >= 0 ? part(-1, column) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }
    int childIndex(int row, int column) const
    {
        // Numbered as Qt numbers table children, the header row and header column first: with 3
        // columns the corner (-1,-1) is 0, column 0's header 1, row 0's header 4, cell (0,0) 5,
        // cell (1,2) (1+1)*4+2+1 = 11.
        return (row + 1) * (model().columnCount() + 1) + column + 1;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        // One more row and column than the model, for the headers: 4 rows by 3 columns give 5*4 =
        // 20 children.
        return alive() ? (model().rowCount() + 1) * (model().columnCount() + 1) : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (!alive() || index < 0)
            return nullptr;
        const int columns = model().columnCount() + 1;
        // The inverse of childIndex: with 3 columns, index 11 gives row 11/4-1 = 1 and column
        // 11%4-1 = 2.
        return part(index / columns - 1, index % columns - 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !alive())
            return -1;
        // Only this table's own parts are numbered; a part of another grid's table falls through
        // to -1.
        if (const auto *place = dynamic_cast<const GridPart *>(child);
            place && &place->owner() == this)
            return childIndex(place->rowIndex(), place->columnIndex());
        EditedCell *cell = editedCell();
        // The edited cell's interface is numbered as the cell it stands over.
        if (cell && child->object() == cell)
            return childIndex(cell->row(), cell->column());
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!alive())
            return nullptr;
        // Qt asks with screen coordinates.
        const QPoint global(x, y);
        QHeaderView *header = view()->horizontalHeader();
        const QPoint onHeader = header->mapFromGlobal(global);
        // The header lies outside the viewport, so it is tried first.
        if (header->isVisible() && header->rect().contains(onHeader)) {
            // logicalIndexAt turns the section's place on screen into the model's column,
            // following moved sections.
            const int column = header->logicalIndexAt(onHeader);
            return column >= 0 ? part(-1, column) : nullptr;
        }
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(global));
        return index.isValid() ? part(index.row(), index.column()) : nullptr;
    }
    // The editor while a cell is edited, the current cell otherwise.
    QAccessibleInterface *focusChild() const override
    {
        if (!alive())
            return nullptr;
        // The editor's own interface takes the focus, so the reader follows the typing; an edited
        // cell with no editor yet falls back to the current cell.
        if (EditedCell *cell = editedCell(); cell && cell->editor())
            return QAccessible::queryAccessibleInterface(cell->editor());
        const QModelIndex current = view()->currentIndex();
        // With no current cell, nothing in the table has the focus.
        return current.isValid() ? part(current.row(), current.column()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Headers are never given as cells; they are reached through child().
        return alive() && holdsCell(row, column) ? part(row, column) : nullptr;
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        // The edited place gives the edited cell's interface here too, as part() does.
        for (const QModelIndex &index : selectedIndexes())
            if (QAccessibleInterface *cell = part(index.row(), index.column()))
                cells << cell;
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return alive() ? model().headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override
    {
        return alive() ? model().headerData(row, Qt::Vertical).toString() : QString();
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    // Counts of the model alone, without the header row and column that childCount adds.
    int columnCount() const override { return alive() ? model().columnCount() : 0; }
    int rowCount() const override { return alive() ? model().rowCount() : 0; }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        if (alive() && view()->selectionModel())
            for (const QModelIndex &index : view()->selectionModel()->selectedColumns())
                columns << index.column();
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (alive() && view()->selectionModel())
            for (const QModelIndex &index : view()->selectionModel()->selectedRows())
                rows << index.row();
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        return alive() && view()->selectionModel() &&
               view()->selectionModel()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override
    {
        return alive() && view()->selectionModel() && view()->selectionModel()->isRowSelected(row);
    }
    // The grid's selection is its cursor: selecting a row moves the cursor there, as a click
    // does. Not while a cell is edited: the editor holds its cell.
    bool selectRow(int row) override
    {
        // holdsCell(row, 0) also needs the model to have a column.
        if (!alive() || !holdsCell(row, 0) || editedCell())
            return false;
        const QModelIndex current = view()->currentIndex();
        // The cursor keeps its column, or takes the first when no cell is current.
        view()->setCurrentIndex(model().index(row, current.isValid() ? current.column() : 0));
        return true;
    }
    // Columns are not selected this way, and nothing is unselected.
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The parts stand for places on screen: rows read again leave them as they are.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    QModelIndexList selectedIndexes() const
    {
        if (!alive() || !view()->selectionModel())
            return {};
        return view()->selectionModel()->selectedIndexes();
    }

    // Keyed by (row, column); mutable because the const part() fills it as places are asked for.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_parts;
};

bool GridPart::isValid() const
{
    // A part whose table's view is gone, or whose view has no model, is invalid.
    if (!m_table.alive())
        return false;
    const QAbstractItemModel &model = m_table.model();
    // Only the upper bounds need checking: parts are made only for places from -1 up; after rows
    // shrink, a part past the end is invalid until they grow back.
    return m_row < model.rowCount() && m_column < model.columnCount();
}

QModelIndex GridPart::index() const
{
    return isValid() && isCell() ? m_table.model().index(m_row, m_column) : QModelIndex();
}

QAccessible::Role GridPart::role() const
{
    if (isCell())
        return QAccessible::Cell;
    if (m_row < 0 && m_column >= 0)
        return QAccessible::ColumnHeader;
    if (m_column < 0 && m_row >= 0)
        return QAccessible::RowHeader;
    // The only place left here is row -1, column -1.
    return QAccessible::Pane; // the corner
}

QAccessible::State GridPart::state() const
{
    QAccessible::State state;
    // An invalid part reports an empty state.
    if (!isValid())
        return state;
    const QTableView &view = *m_table.view();
    if (!isCell()) {
        // Header parts tell only whether their header is shown.
        state.invisible = m_column < 0 ? !view.verticalHeader()->isVisible()
                                       : !view.horizontalHeader()->isVisible();
        return state;
    }
    const QModelIndex place = index();
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    // The editor has the focus while the cell is edited, never the cell under it.
    state.focused = view.hasFocus() && view.currentIndex() == place;
    // A cell scrolled out of the viewport, or in a hidden view, reads as invisible.
    state.invisible =
        !view.isVisible() || !view.viewport()->rect().intersects(view.visualRect(place));
    return state;
}

QRect GridPart::rect() const
{
    if (!isValid() || !m_table.view()->isVisible())
        return {};
    const QTableView &view = *m_table.view();
    if (isCell()) {
        // visualRect is in viewport coordinates and is moved onto the screen.
        const QRect area = view.visualRect(index());
        return QRect(view.viewport()->mapToGlobal(area.topLeft()), area.size());
    }
    QHeaderView *header = m_column < 0 ? view.verticalHeader() : view.horizontalHeader();
    // Only column headers get a rectangle; row headers and the corner get an empty one.
    if (!header->isVisible() || m_column < 0 || m_row >= 0)
        return {};
    // sectionViewportPosition follows the horizontal scroll, so the rectangle moves with the
    // columns.
    const QRect area(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                     header->height());
    return QRect(header->viewport()->mapToGlobal(area.topLeft()), area.size());
}

QString GridPart::text(QAccessible::Text kind) const
{
    if (!isValid())
        return {};
    const QAbstractItemModel &model = m_table.model();
    if (isCell()) {
        if (kind == QAccessible::Description)
            return model.data(index(), Qt::AccessibleDescriptionRole).toString();
        if (kind != QAccessible::Name)
            return {};
        // The model's accessible text wins over the shown text when it gives one; GridModel gives
        // none, so its cells read as shown.
        const QString spoken = model.data(index(), Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? model.data(index(), Qt::DisplayRole).toString() : spoken;
    }
    if (kind != QAccessible::Name)
        return {};
    if (m_row < 0 && m_column >= 0)
        return model.headerData(m_column, Qt::Horizontal).toString();
    // Row headers read the vertical header data, for which GridModel gives nothing.
    if (m_column < 0 && m_row >= 0)
        return model.headerData(m_row, Qt::Vertical).toString();
    return {};
}

QAccessibleInterface *GridPart::parent() const
{
    // Qt's interfaces are not const, hence the cast; a part of a table whose view is gone has no
    // parent.
    return m_table.alive() ? const_cast<GridTableAccessible *>(&m_table) : nullptr;
}

bool GridPart::isSelected() const
{
    return isValid() && isCell() && m_table.isCellSelected(m_row, m_column);
}

QList<QAccessibleInterface *> GridPart::columnHeaderCells() const
{
    return isValid() ? m_table.headerCellsOf(m_column) : QList<QAccessibleInterface *>{};
}

QAccessibleInterface *GridPart::table() const
{
    return parent();
}

// The edited cell: a cell of its grid's table, holding the editor. Its place is kept here: the
// widget may be on its way out when a reader asks.
class EditedCellAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface
{
public:
    // The grid is held through a QPointer, so a grid destroyed first leaves the cell with no
    // table.
    explicit EditedCellAccessible(EditedCell *cell)
        : QAccessibleWidget(cell, QAccessible::Cell), m_grid(cell->grid()), m_row(cell->row()),
          m_column(cell->column())
    {}

    // Valid only while its grid's table still reports this widget as its edited cell.
    bool isValid() const override { return owner() != nullptr; }
    QAccessibleInterface *parent() const override { return owner(); }
    QString text(QAccessible::Text kind) const override
    {
        // Read as its neighbours are: the cell's text, which the editor started from.
        const GridTableAccessible *table = owner();
        if (!table || (kind != QAccessible::Name && kind != QAccessible::Description))
            return {};
        const QModelIndex place = table->model().index(m_row, m_column);
        if (kind == QAccessible::Description)
            return table->model().data(place, Qt::AccessibleDescriptionRole).toString();
        // The shown text only, without the accessible text the parts prefer.
        return table->model().data(place, Qt::DisplayRole).toString();
    }
    QAccessible::State state() const override
    {
        if (!owner())
            return {};
        // The widget's own state, such as focus and visibility, with the selection of the cell
        // under it.
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = isSelected();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    bool isSelected() const override
    {
        const GridTableAccessible *table = owner();
        return table && table->isCellSelected(m_row, m_column);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        const GridTableAccessible *table = owner();
        return table ? table->headerCellsOf(m_column) : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return owner(); }

private:
    // The table of the cell's grid, while the cell stands in it.
    GridTableAccessible *owner() const
    {
        // Also null once the widget is being destroyed or the grid or its view is gone.
        if (!QAccessibleWidget::isValid() || !m_grid || !m_grid->view())
            return nullptr;
        auto *table = dynamic_cast<GridTableAccessible *>(
            QAccessible::queryAccessibleInterface(m_grid->view()));
        // A newer edited cell, or rows shrunk past this one, detach it from the table.
        return table && table->alive() && table->editedCell() == widget() ? table : nullptr;
    }

    QPointer<Grid> m_grid;
    int m_row;
    int m_column;
};

QAccessibleInterface *gridInterface(const QString &className, QObject *object)
{
    // Qt offers the object's class name; an EditedCell gets the edited cell's interface.
    if (className == QLatin1String(EditedCell::staticMetaObject.className()))
        return new EditedCellAccessible(static_cast<EditedCell *>(object));
    if (className != QLatin1String(QTableView::staticMetaObject.className()))
        return nullptr;
    auto *view = static_cast<QTableView *>(object);
    const auto *grid = qobject_cast<const Grid *>(view->parentWidget());
    // A table view is read here only when it is its grid's own view; any other view and any other
    // class get null, leaving them to Qt's own interfaces.
    return grid && grid->view() == view ? new GridTableAccessible(view) : nullptr;
}

} // namespace

// Edits the grid's selected row in the given column; the widget is a child of the view's viewport,
// in whose coordinates visualRect places cells.
EditedCell::EditedCell(Grid &grid, int column)
    : QWidget(grid.view()->viewport()), m_grid(&grid), m_row(grid.selectedRow()), m_column(column)
{
    const QString header = grid.header(column).trimmed();
    const QString line = QString::number(grid.source().recordNumber());
    // The trimmed header, a comma and the record number, or the record number alone: header " Qta
    // " on record 7 gives "Qta, rigo 7", a blank header "Rigo 7".
    m_name = header.isEmpty() ? QStringLiteral("Rigo ") + line
                              : header + QStringLiteral(", rigo ") + line;
    QTableView *view = grid.view();
    // One pixel wider and taller than the cell's visual rectangle.
    setGeometry(view->visualRect(view->model()->index(m_row, column)).adjusted(0, 0, 1, 1));
    // From here on the grid, and through it the table's interface, reports this cell as edited.
    grid.m_editedCell = this;
}

EditedCell::~EditedCell()
{
    // Told while the table still shows it, so a reader can tell where it was.
    if (QAccessible::isActive() && m_grid && m_grid->m_editedCell == this) {
        QAccessibleEvent gone(this, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
    }
    // Cleared only when still this cell: a newer edited cell may have taken the grid's pointer.
    if (m_grid && m_grid->m_editedCell == this)
        m_grid->m_editedCell = nullptr;
}

void EditedCell::hold(QWidget *editor)
{
    // Held through a QPointer, so an editor deleted elsewhere leaves editor() null.
    m_editor = editor;
    if (editor->parentWidget() != this)
        editor->setParent(this);
    // rect() is this widget's whole area at its origin, so the editor covers the cell.
    editor->setGeometry(rect());
    editor->setAccessibleName(m_name);
    show();
    editor->show();
    // Sent after both are shown, when the table already reports this cell in its place.
    if (QAccessible::isActive()) {
        QAccessibleEvent made(this, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&made);
    }
}

void installGridAccessibility()
{
    // A static local runs its initialiser once, so repeated calls install the factory only the
    // first time.
    static const bool installed = [] {
        QAccessible::installFactory(&gridInterface);
        return true;
    }();
    (void)installed;
}

} // namespace gui
