#include "platform/gui/grid.h"

#include "platform/gui/colours.h"
#include "platform/gui/grid_accessibility.h"
#include "platform/gui/grid_model.h"
#include "platform/gui/virtual_key.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace gui {

namespace {

constexpr int kScrollRange = 1000;

// Paints the selected row in the grid's selected background, keeping the row's own text colour.
class SelectionDelegate final : public QStyledItemDelegate
{
public:
    SelectionDelegate(QColor *background, QObject *parent)
        : QStyledItemDelegate(parent), m_background(background)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor text = foreground.isValid() ? foreground.value<QColor>() : QColor(Qt::black);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Highlight, *m_background);
            option->palette.setColor(group, QPalette::HighlightedText, text);
        }
    }

private:
    QColor *m_background; // the grid's
};

} // namespace

Grid::Grid(RecordSource &source, std::vector<GridColumn> columns, QWidget *parent)
    : QWidget(parent), m_source(source), m_columns(std::move(columns)),
      m_selectedBackground(kLightGrey)
{
    installGridAccessibility();
    m_view = new QTableView(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_model = new GridModel(m_columns, this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new SelectionDelegate(&m_selectedBackground, this));
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_view);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_view->setColumnWidth(int(i), m_columns[i].width);

    m_scroll->setRange(0, kScrollRange);
    m_scroll->setPageStep(kScrollRange / 10);
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_scroll);

    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid() || current.row() == m_cursor)
                    return;
                m_cursor = current.row();
                m_source.goTo(m_model->rows()[size_t(m_cursor)].record);
                syncScrollBar();
            });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_doubleClick)
            m_doubleClick();
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        if (index.isValid())
            selectScreenRow(index.row());
        if (m_rightClick)
            m_rightClick(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1,
                         m_view->viewport()->mapToGlobal(pos));
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 0 || section >= int(m_columns.size()))
            return;
        if (const auto &action = m_columns[size_t(section)].onHeaderClick) {
            action();
            refresh();
        }
    });
    connect(m_scroll, &QAbstractSlider::actionTriggered, this, &Grid::onScrollAction);

    applyLineStyle();
    changeEvent(nullptr);
    rebuild(0, m_source.changeStamp());
}

Grid::~Grid()
{
    // The view and the model read the columns, which die before QWidget deletes children.
    // The filters go first: the view and its viewport send events while they are destroyed,
    // and this grid is half destroyed by then.
    m_view->viewport()->removeEventFilter(this);
    m_view->removeEventFilter(this);
    delete std::exchange(m_view, nullptr);
    delete m_model;
}

void Grid::setName(const QString &name)
{
    setAccessibleName(name);
    m_view->setAccessibleName(name);
    m_scroll->setAccessibleName(name + QStringLiteral(" - scorrimento"));
}

void Grid::setLineStyle(int style)
{
    m_lineStyle = style;
    applyLineStyle();
}

void Grid::applyLineStyle()
{
    // 3: solid light-grey lines between rows and columns; 6: dotted darker lines, the pickers'
    // lighter look.
    if (m_lineStyle == Lines6) {
        m_view->setGridStyle(Qt::DotLine);
        m_view->setStyleSheet(QStringLiteral("QTableView { gridline-color: #808080; }"));
    } else {
        m_view->setGridStyle(Qt::SolidLine);
        m_view->setStyleSheet(QStringLiteral("QTableView { gridline-color: #c0c0c0; }"));
    }
}

void Grid::setRowColours(std::function<RowColours()> colours)
{
    m_rowColours = std::move(colours);
    refresh();
}

void Grid::setSelectedBackground(const QColor &colour)
{
    m_selectedBackground = colour;
    m_view->viewport()->update();
}

void Grid::setKeyHandler(std::function<bool(int)> handler)
{
    m_keyHandler = std::move(handler);
}

void Grid::setRightClickHandler(std::function<void(int, int, QPoint)> handler)
{
    m_rightClick = std::move(handler);
}

void Grid::setDoubleClickHandler(std::function<void()> handler)
{
    m_doubleClick = std::move(handler);
}

int Grid::visibleRowCount() const
{
    const int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
    const int height = m_view->viewport()->height();
    return std::max(1, height / rowHeight);
}

int Grid::rowsOnScreen() const
{
    return int(m_model->rows().size());
}

void Grid::rebuild(int screenRow, Stamp stamp)
{
    m_readStamp = stamp;
    std::vector<GridModel::Row> rows;
    if (m_source.isEmpty()) {
        m_builtRows = visibleRowCount();
        m_cursor = -1;
        m_syncing = true;
        m_model->setRows({});
        m_syncing = false;
        syncScrollBar();
        return;
    }
    if (m_source.recordNumber() == 0) // past the end: the last row is the current one
        m_source.goBottom();
    const int visible = visibleRowCount();
    m_builtRows = visible;
    screenRow = std::clamp(screenRow, 0, visible - 1);
    const RecordSource::RecordNumber current = m_source.recordNumber();
    auto readRow = [this] {
        GridModel::Row row;
        row.record = m_source.recordNumber();
        row.cells.reserve(int(m_columns.size()));
        for (const GridColumn &column : m_columns)
            row.cells << (column.cell ? column.cell() : QString());
        if (m_rowColours)
            row.colours = m_rowColours();
        return row;
    };
    // The current row is read where it stands, even when it no longer shows in the order
    // (deleted or filtered out since): a refit while the owner works on it keeps it current.
    std::vector<GridModel::Row> aboveCurrent;
    while (int(aboveCurrent.size()) < screenRow && m_source.skip(-1) == -1)
        aboveCurrent.push_back(readRow());
    m_source.goTo(current);
    int cursor = int(aboveCurrent.size());
    rows.reserve(size_t(visible));
    rows.assign(std::make_move_iterator(aboveCurrent.rbegin()),
                std::make_move_iterator(aboveCurrent.rend()));
    rows.push_back(readRow());
    while (int(rows.size()) < visible && m_source.skip(1) == 1)
        rows.push_back(readRow());
    if (int(rows.size()) < visible) {
        // The end came first: fill the screen from above the first row.
        m_source.goTo(rows.front().record);
        std::vector<GridModel::Row> above;
        while (int(rows.size() + above.size()) < visible && m_source.skip(-1) == -1)
            above.push_back(readRow());
        cursor += int(above.size());
        rows.insert(rows.begin(), std::make_move_iterator(above.rbegin()),
                    std::make_move_iterator(above.rend()));
    }
    m_source.goTo(current);
    // A model reset forgets the current cell: the cursor keeps its column.
    const int column = currentColumn();
    m_syncing = true;
    m_model->setRows(std::move(rows));
    m_syncing = false;
    selectScreenRow(std::clamp(cursor, 0, rowsOnScreen() - 1), column);
}

void Grid::selectScreenRow(int row, int column)
{
    if (row < 0 || row >= rowsOnScreen())
        return;
    m_cursor = row;
    if (column < 0)
        column = std::max(0, currentColumn());
    m_syncing = true;
    m_view->setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
    if (m_source.recordNumber() != m_model->rows()[size_t(row)].record)
        m_source.goTo(m_model->rows()[size_t(row)].record);
    syncScrollBar();
}

void Grid::moveCursorBy(int rows)
{
    if (m_cursor < 0 || rows == 0)
        return;
    const int step = rows > 0 ? 1 : -1;
    for (int i = 0; i != rows; i += step) {
        const int target = m_cursor + step;
        if (target >= 0 && target < rowsOnScreen()) {
            selectScreenRow(target);
            continue;
        }
        // At the edge of the screen: one row more from the source, the window slides.
        if (m_source.skip(step) != step)
            return;
        GridModel::Row fresh;
        fresh.record = m_source.recordNumber();
        for (const GridColumn &column : m_columns)
            fresh.cells << (column.cell ? column.cell() : QString());
        if (m_rowColours)
            fresh.colours = m_rowColours();
        std::vector<GridModel::Row> window = m_model->rows();
        if (step > 0) {
            if (int(window.size()) >= visibleRowCount())
                window.erase(window.begin());
            window.push_back(std::move(fresh));
        } else {
            if (int(window.size()) >= visibleRowCount())
                window.pop_back();
            window.insert(window.begin(), std::move(fresh));
        }
        m_syncing = true;
        m_model->setRows(std::move(window));
        m_syncing = false;
        selectScreenRow(step > 0 ? rowsOnScreen() - 1 : 0);
    }
}

void Grid::goTop()
{
    const Stamp stamp = m_source.changeStamp();
    m_source.goTop();
    rebuild(0, stamp);
}

void Grid::goBottom()
{
    const Stamp stamp = m_source.changeStamp();
    m_source.goBottom();
    rebuild(visibleRowCount() - 1, stamp);
}

std::int64_t Grid::skip(std::int64_t rows)
{
    if (m_cursor < 0)
        return 0;
    const Stamp stamp = m_source.changeStamp();
    const std::int64_t moved = m_source.skip(rows);
    const std::int64_t target = m_cursor + moved;
    if (target >= 0 && target < rowsOnScreen() &&
        m_model->rows()[size_t(target)].record == m_source.recordNumber())
        selectScreenRow(int(target));
    else
        rebuild(int(std::clamp<std::int64_t>(target, 0, visibleRowCount() - 1)), stamp);
    return moved;
}

void Grid::pageDown()
{
    if (m_cursor < 0)
        return;
    if (m_cursor < rowsOnScreen() - 1) {
        selectScreenRow(rowsOnScreen() - 1);
        return;
    }
    const Stamp stamp = m_source.changeStamp();
    if (m_source.skip(visibleRowCount() - 1) != 0)
        rebuild(m_cursor, stamp);
}

void Grid::pageUp()
{
    if (m_cursor < 0)
        return;
    if (m_cursor > 0) {
        selectScreenRow(0);
        return;
    }
    const Stamp stamp = m_source.changeStamp();
    if (m_source.skip(-(visibleRowCount() - 1)) != 0)
        rebuild(0, stamp);
}

void Grid::refresh()
{
    const Stamp stamp = m_source.changeStamp();
    m_source.refresh();
    rebuild(std::max(0, m_cursor), stamp);
}

void Grid::refreshCurrentRow()
{
    if (m_cursor < 0)
        return;
    GridModel::Row row;
    row.record = m_source.recordNumber();
    for (const GridColumn &column : m_columns)
        row.cells << (column.cell ? column.cell() : QString());
    if (m_rowColours)
        row.colours = m_rowColours();
    m_model->replaceRow(m_cursor, std::move(row));
}

bool Grid::mayCatchUp() const
{
    if (m_catchUpHeld > 0)
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal->isAncestorOf(this);
}

void Grid::refreshIfChanged()
{
    if (!mayCatchUp())
        return;
    const Stamp stamp = m_source.changeStamp();
    if (stamp && m_readStamp && *stamp == *m_readStamp)
        return;
    refresh();
}

void Grid::queueCatchUp()
{
    if (m_catchUpQueued)
        return;
    m_catchUpQueued = true;
    // Not inside the paint or focus event that asks: the rows are replaced once it is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_catchUpQueued = false;
            if (m_view)
                refreshIfChanged();
        },
        Qt::QueuedConnection);
}

void Grid::holdCatchUp()
{
    ++m_catchUpHeld;
}

void Grid::releaseCatchUp()
{
    if (m_catchUpHeld > 0 && --m_catchUpHeld == 0)
        queueCatchUp();
}

int Grid::currentColumn() const
{
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? index.column() : 0;
}

void Grid::setCurrentColumn(int column)
{
    if (m_cursor < 0 || column < 0 || column >= columnCount())
        return;
    m_syncing = true;
    m_view->setCurrentIndex(m_model->index(m_cursor, column));
    m_syncing = false;
    m_view->scrollTo(m_model->index(m_cursor, column));
}

void Grid::setCellSelection(bool cells)
{
    m_view->setSelectionBehavior(cells ? QAbstractItemView::SelectItems
                                       : QAbstractItemView::SelectRows);
    if (m_cursor >= 0) {
        const QModelIndex index = m_model->index(m_cursor, currentColumn());
        m_syncing = true;
        m_view->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect |
                       (cells ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows));
        m_view->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect |
                       (cells ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows));
        m_syncing = false;
    }
}

QString Grid::cellText(int column) const
{
    if (m_cursor < 0 || column < 0 || column >= columnCount())
        return {};
    const auto &cells = m_model->rows()[size_t(m_cursor)].cells;
    return column < cells.size() ? cells[column] : QString();
}

QString Grid::sourceCellText(int column) const
{
    if (column < 0 || column >= columnCount() || !m_columns[size_t(column)].cell)
        return {};
    return m_columns[size_t(column)].cell();
}

QString Grid::header(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns[size_t(column)].header : QString();
}

int Grid::columnWidth(int column) const
{
    return m_view->columnWidth(column);
}

int Grid::widthForColumns() const
{
    int columns = 0;
    for (int column = 0; column < int(m_columns.size()); ++column)
        columns += m_view->columnWidth(column);
    return columns + 2 * m_view->frameWidth() + m_scroll->sizeHint().width();
}

int Grid::letterWidth() const
{
    return QFontMetrics(m_view->font()).horizontalAdvance(QLatin1Char('B'));
}

void Grid::syncScrollBar()
{
    const bool blocked = m_scroll->blockSignals(true);
    m_scroll->setValue(m_cursor < 0 ? 0 : int(std::lround(m_source.position() * kScrollRange)));
    m_scroll->blockSignals(blocked);
}

void Grid::onScrollAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        moveCursorBy(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        moveCursorBy(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pageDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pageUp();
        break;
    case QAbstractSlider::SliderToMinimum:
        goTop();
        break;
    case QAbstractSlider::SliderToMaximum:
        goBottom();
        break;
    case QAbstractSlider::SliderMove: {
        const double place = double(m_scroll->sliderPosition()) / kScrollRange;
        const Stamp stamp = m_source.changeStamp();
        m_source.goToPosition(place);
        rebuild(int(std::lround(place * (visibleRowCount() - 1))), stamp);
        return; // the slider stays where the user drags it
    }
    default:
        break;
    }
    m_scroll->setSliderPosition(
        m_cursor < 0 ? 0 : int(std::lround(m_source.position() * kScrollRange)));
}

void Grid::queueRefit()
{
    if (m_refitQueued)
        return;
    m_refitQueued = true;
    // Never inside the event that tells: the view lays itself out in the middle of its own work
    // (a screen reader reading a cell asks for the cell's place, which lays the view out and
    // resizes the viewport), and rows replaced there would take the cell away from under it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refitQueued = false;
            if (m_view && visibleRowCount() != m_builtRows)
                rebuild(std::max(0, m_cursor), m_readStamp);
        },
        Qt::QueuedConnection);
}

void Grid::queueKey(int key)
{
    // Posted, not called: the handler that queues a key returns first. A click that took the
    // keyboard to another control of the window meanwhile takes the key with it.
    QMetaObject::invokeMethod(
        this,
        [this, key] {
            if (m_view && !keyboardElsewhereInWindow())
                dispatchKey(key);
        },
        Qt::QueuedConnection);
}

bool Grid::keyboardElsewhereInWindow() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && focused->window() == window() && focused != m_view &&
           !m_view->isAncestorOf(focused);
}

bool Grid::handleKey(QKeyEvent *event)
{
    // Ctrl with a key is never the plain key's command (Ctrl+F4 is no F4, Ctrl+C no search
    // for "C"): the grid still moves on it, and the view copies the current cell on the copy
    // key; Ctrl+F4 is the frame's.
    if (event->modifiers() & Qt::ControlModifier)
        return !event->matches(QKeySequence::Copy) && moveByKey(virtualKey(*event));
    return dispatchKey(virtualKey(*event));
}

bool Grid::dispatchKey(int key)
{
    if (m_keyHandler && key != 0 && m_keyHandler(key))
        return true;
    return moveByKey(key);
}

bool Grid::moveByKey(int key)
{
    switch (key) {
    case vk::Up:
        moveCursorBy(-1);
        return true;
    case vk::Down:
        moveCursorBy(1);
        return true;
    case vk::Prior:
        pageUp();
        return true;
    case vk::Next:
        pageDown();
        return true;
    case vk::Home:
        goTop();
        return true;
    case vk::End:
        goBottom();
        return true;
    case vk::Left:
    case vk::Right:
        return false; // the view moves between columns
    case vk::Tab:
    case vk::Escape:
    case vk::Return:
        return false; // for the dialog: focus moves, Esc, default button
    default:
        return true; // nothing else reaches the view
    }
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_view)
        return QWidget::eventFilter(watched, event);
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key with Alt is a mnemonic of the menu bar or of a button, never one of the list's
        // keys (Alt+F is no search for "F"): ignored here, it goes on to the windows above.
        if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier) {
            key->ignore();
            return true;
        }
        return handleKey(key);
    }
    if (watched == m_view && event->type() == QEvent::FocusIn)
        queueCatchUp();
    if (watched == m_view->viewport()) {
        // A paint of rows older than the source's last change reads them again; while nothing
        // changed it costs the look at the stamp.
        if (event->type() == QEvent::Paint && !m_catchUpQueued && mayCatchUp()) {
            const Stamp stamp = m_source.changeStamp();
            if (stamp && stamp != m_readStamp)
                queueCatchUp();
        }
        if (event->type() == QEvent::Wheel) {
            const int steps = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
            moveCursorBy(-3 * steps);
            return true;
        }
        // A resize, or a paint after the view settled its scroll bars and header lazily
        // (sometimes without a resize event reaching us), refits the window of rows.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Paint) &&
            visibleRowCount() != m_builtRows)
            queueRefit();
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::FontChange) {
        m_view->setFont(font());
        m_view->horizontalHeader()->setFont(font());
        const int height = QFontMetrics(font()).height() + 6;
        m_view->verticalHeader()->setDefaultSectionSize(height);
        m_view->verticalHeader()->setMinimumSectionSize(height);
        if (event)
            rebuild(std::max(0, m_cursor), m_readStamp);
    }
    if (event)
        QWidget::changeEvent(event);
}

} // namespace gui
