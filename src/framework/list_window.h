#pragma once

#include "framework/list_column.h"
#include "framework/open_table.h"
#include "framework/window_record.h"
#include "platform/gui/close_guard.h"
#include "platform/gui/grid_column.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gui {
class Grid;
class TBar;
class WorkAreaSource;
} // namespace gui

namespace framework {

// A button a register adds to its list window's bar after the standard ones.
struct ListButton
{
    QString bitmap;
    QString caption;
    QString tooltip;
    std::function<void(WindowRecord &record)> action;
    // A button whose feature is not built yet stands greyed and does nothing.
    bool enabled = true;
};

// A label at the right end of a list window's bar (a movements window's balance).
struct BarLabel
{
    QString text;          // its first text
    QString accessibleName;
    QFont font;
    QColor colour;
    QSize size;
};

// What a register's list function gives to build its window.
struct ListWindowSpec
{
    // names.table ("CLIENTI") is opened shared with its index.
    int order = 1; // starting order
    std::vector<ListColumn> columns;
    RegisterNames names;
    QVariant extra;
    int standardButtons = 7; // the first n standard bar buttons
    std::vector<ListButton> buttons;
    bool rightClickMenu = true;
    int lineStyle = 3;
    std::optional<QFont> font; // the browse font OBRWFNT when none
    // Runs on the opened table before the grid is built (filters, the first row).
    std::function<void(table::WorkArea &area)> prepare;
    std::function<gui::RowColours(const table::WorkArea &area)> colours;
    // A caption of its own: set when the window first shows and after every save, in place of
    // the register's prefix + "INF" (a card's title with its selection).
    QString caption;
    // The register's own keys in place of the framework's (BRW_KEY): true when it acted on the
    // key, so the grid does not move on it as well.
    std::function<bool(WindowRecord &record, int key)> keys;
    // The register's own double click in place of the edit dialog in mode 2.
    std::function<void(WindowRecord &record)> doubleClick;
    // The bar's buttons, in pixels.
    int barButtonWidth = 110;
    int barButtonHeight = 40;
    // A label on the bar, right-aligned; the window record's extra then holds it instead of
    // extra (barLabel() finds it there).
    std::optional<BarLabel> barLabel;
    // False: a right click on the bar does nothing (no docking menu).
    bool barDockMenu = true;
};

// A register's list window: a child of the frame with its bar on top and the grid over its
// own opening of the table below, driven by the framework through its window record. Closing
// the window closes the table.
class ListWindow final : public QWidget
{
    Q_OBJECT
public:
    // Opens the table and shows the window (in the frame's child area when there is a frame).
    // Null when the table could not be opened.
    static ListWindow *open(const ListWindowSpec &spec);
    ~ListWindow() override;

    WindowRecord &record() { return m_record; }
    gui::Grid *grid() const { return m_grid; }
    gui::TBar *bar() const { return m_bar; }

    // Runs a command of the window's keys, bar, menu or double click. A close asked for while a
    // command runs (a list print's preview lets the user work elsewhere) hides the window at
    // once and closes it, with its table, when the command has returned.
    void runCommand(const std::function<void()> &command);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ListWindow(const ListWindowSpec &spec, OpenTable table);
    void layoutGrid();
    void closeWindow();

    OpenTable m_table;
    WindowRecord m_record;
    std::unique_ptr<gui::WorkAreaSource> m_source;
    gui::Grid *m_grid = nullptr; // child
    gui::TBar *m_bar = nullptr;  // child
    bool m_shown = false;
    gui::CloseGuard m_closeGuard{*this, [this] { closeWindow(); }};
};

} // namespace framework
