/*
 * Builds and runs a register's list window from its ListWindowSpec. open() opens the table,
 * applies the starting order and the prepare hook, and places the window in the frame's child area
 * or as a window of its own. The constructor sets a grid over a WorkAreaSource on that table and
 * fills the window record the framework's commands use. It then routes every key, click and bar
 * button through runCommand, which holds the grid's catch-up and runs the command under the close
 * guard. A close asked for during a command only hides the window; the destructor removes the
 * grid, then the source, then the table.
 */
#include "framework/list_window.h"

#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/gui/tbar.h"
#include "platform/gui/work_area_source.h"
#include "platform/table/work_area.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

namespace framework {

namespace {

// The standard bar: bitmap, caption (nine characters) and what the button does.
struct StandardButton
{
    int bitmap;
    const char *caption;
    std::function<void(WindowRecord &)> action;
};

// The seven standard buttons, in the order spec.standardButtons counts them: edit modes 1 to 4,
// list print with and without preview, then the search prompt with no key. The list is built once,
// on first use.
const std::vector<StandardButton> &standardButtons()
{
    static const std::vector<StandardButton> buttons = {
        {321, "Nuovo    ", [](WindowRecord &r) { callEdit(r, 1); }},
        {322, "Modifica ", [](WindowRecord &r) { callEdit(r, 2); }},
        {323, "Cancella ", [](WindowRecord &r) { callEdit(r, 3); }},
        {324, "Mostra   ", [](WindowRecord &r) { callEdit(r, 4); }},
        {325, "Anteprima", [](WindowRecord &r) { callListPrint(r, true); }},
        {326, "Stampa   ", [](WindowRecord &r) { callListPrint(r, false); }},
        {327, "Ricerca  ", [](WindowRecord &r) { callSearch(r, 0); }},
    };
    return buttons;
}

} // namespace

ListWindow *ListWindow::open(const ListWindowSpec &spec)
{
    // On a failed open the OpenTable is not open, so its destructor closes nothing and the caller
    // gets null.
    OpenTable table = APRI_DB(spec.names.table);
    if (!table)
        return nullptr;
    table::WorkArea &area = table.area();
    // An order of zero or less keeps the table's current order.
    if (spec.order > 0)
        area.setOrder(spec.order);
    // goTop runs before prepare, so prepare's filters or first row take effect over it.
    area.goTop();
    if (spec.prepare)
        spec.prepare(area);

    // The table moves into the window, which closes it when the window is deleted.
    auto *window = new ListWindow(spec, std::move(table));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window and its subwindow are both deleted on close. Without a child area the window
    // stands alone at 1000 by 600.
    if (QMdiArea *area = childWindowArea()) {
        QMdiSubWindow *sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(window->windowIcon());
        sub->show();
    } else {
        window->resize(1000, 600);
        window->show();
    }
    return window;
}

ListWindow::ListWindow(const ListWindowSpec &spec, OpenTable table) : m_table(std::move(table))
{
    setWindowIcon(gui::ResourceRegistry::icon(spec.names.icon));
    const QString alias = m_table.alias();
    table::WorkArea &area = m_table.area();
    m_source = std::make_unique<gui::WorkAreaSource>(area);
    // The column builder gets a callback that returns m_grid later, because the grid does not
    // exist yet while its columns are built.
    m_grid =
        new gui::Grid(*m_source, gridColumns(spec.columns, area, [this] { return m_grid; }), this);
    m_grid->setFont(spec.font ? *spec.font : gui::FontRegistry::shared(gui::SharedFont::Browse));
    m_grid->setLineStyle(spec.lineStyle);
    m_grid->setName(spec.names.plural);
    if (spec.colours) {
        auto colours = spec.colours;
        // The colours function reads the work area each time the grid asks. The captured area
        // lives in m_table, which the destructor closes only after the grid is gone.
        m_grid->setRowColours([colours, &area] { return colours(area); });
    }

    m_record.window = this;
    m_record.alias = alias;
    m_record.grid = m_grid;
    m_record.names = spec.names;
    m_record.extra = spec.extra;
    m_record.caption = spec.caption;

    if (spec.keys) {
        auto keys = spec.keys;
        m_grid->setKeyHandler([this, keys](int key) {
            bool handled = false;
            // The register's handler runs inside runCommand; handled, captured by reference, tells
            // the grid whether to act on the key itself.
            runCommand([this, keys, key, &handled] { handled = keys(m_record, key); });
            return handled;
        });
    } else {
        m_grid->setKeyHandler([this](int key) {
            // Only keys that isListKey accepts go to BRW_KEY; the others return false and stay
            // with the grid.
            const bool handled = isListKey(key, m_record);
            if (handled)
                runCommand([this, key] { BRW_KEY(m_record, key); });
            return handled;
        });
    }
    if (spec.rightClickMenu) {
        m_grid->setRightClickHandler([this](int row, int column, QPoint global) {
            runCommand([this, row, column, global] { BRW_POP(m_record, row, column, global); });
        });
    }
    if (spec.doubleClick) {
        auto doubleClick = spec.doubleClick;
        m_grid->setDoubleClickHandler(
            [this, doubleClick] { runCommand([this, doubleClick] { doubleClick(m_record); }); });
    } else {
        // Without a double click of its own, a double click opens the edit dialog in mode 2.
        m_grid->setDoubleClickHandler([this] { runCommand([this] { callEdit(m_record, 2); }); });
    }

    m_bar = new gui::TBar(this, spec.barButtonWidth, spec.barButtonHeight, true, QStringLiteral("TOP"), std::nullopt, true);
    m_bar->setFont(gui::FontRegistry::shared(gui::SharedFont::Bar));
    const auto &standard = standardButtons();
    // The count is clamped to 0..7, so a negative value shows no standard button and a larger one
    // shows all seven.
    const int count = std::clamp(spec.standardButtons, 0, int(standard.size()));
    for (int i = 0; i < count; ++i) {
        const auto action = standard[std::size_t(i)].action;
        m_bar->AddButton(
            QString::number(standard[std::size_t(i)].bitmap), TIPS(i + 1, m_record),
            [this, action] { runCommand([this, action] { action(m_record); }); }, false,
            QString::fromUtf8(standard[std::size_t(i)].caption));
    }
    for (const ListButton &button : spec.buttons) {
        const auto action = button.action;
        QToolButton *added = m_bar->AddButton(
            button.bitmap, button.tooltip,
            [this, action] { runCommand([this, action] { action(m_record); }); }, false,
            button.caption);
        // A button that AddButton did not create is skipped; a created one is greyed when enabled
        // is false.
        if (added)
            added->setEnabled(button.enabled);
    }
    if (spec.barLabel) {
        auto *label = new gui::Say(spec.barLabel->text);
        label->setObjectName(QStringLiteral("barLabel"));
        label->setAccessibleName(spec.barLabel->accessibleName);
        label->setFont(spec.barLabel->font);
        label->setColours(spec.barLabel->colour);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedSize(spec.barLabel->size);
        m_bar->setRightLabel(label);
        // The label replaces spec.extra in the record, so extra no longer holds the spec's value
        // when a bar label is given.
        m_record.extra = QVariant::fromValue<QObject *>(label);
    }
    if (!spec.barDockMenu)
        m_bar->setRightClickHandler([](QPoint) {});
    // Whenever the bar moves, the grid is placed again in the area the bar leaves free.
    connect(m_bar, &gui::TBar::placementChanged, this, &ListWindow::layoutGrid);
    setFocusProxy(m_grid);
    layoutGrid();
}

ListWindow::~ListWindow()
{
    // The grid reads the table through the source: both go before the table closes.
    delete m_grid;
    m_grid = nullptr;
    m_source.reset();
    m_table.close();
}

void ListWindow::runCommand(const std::function<void()> &command)
{
    // The grid does not read its rows again by itself meanwhile: the command works on its
    // current record. Released also when the command ends in a run-time error.
    struct HeldGrid
    {
        gui::Grid *grid;
        explicit HeldGrid(gui::Grid *held) : grid(held)
        {
            if (grid)
                grid->holdCatchUp();
        }
        ~HeldGrid()
        {
            if (grid)
                grid->releaseCatchUp();
        }
    } held(m_grid);
    // held's destructor runs when the guard returns or an exception leaves it, so the catch-up
    // hold never outlasts the command.
    m_closeGuard.run(command);
}

void ListWindow::closeWindow()
{
    // Inside the child area the window closes through its subwindow, which is deleted along with
    // it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void ListWindow::closeEvent(QCloseEvent *event)
{
    // When the guard does not hold the close, the close proceeds normally and, with
    // WA_DeleteOnClose, deletes the window and its table. A held close only hides the window for
    // now.
    if (!m_closeGuard.holdClose(event)) {
        QWidget::closeEvent(event);
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->hide();
    else
        hide();
}

void ListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs callInfo and fills the child area's viewport; later shows just pass
    // through.
    if (m_shown)
        return;
    m_shown = true;
    callInfo(m_record);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = sub->mdiArea())
            sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
    }
    m_grid->setFocus();
}

void ListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar adjusts to the new size first, because layoutGrid reads the area the bar leaves.
    if (m_bar)
        m_bar->Adjust();
    layoutGrid();
}

void ListWindow::layoutGrid()
{
    // m_grid is null once the destructor has deleted it.
    if (m_grid)
        m_grid->setGeometry(gui::TBar::clientArea(this));
}

} // namespace framework
