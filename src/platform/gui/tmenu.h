#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QWidget;

namespace gui {

class TMenu;

// One item of a menu: prompt, bitmap, action, enabling condition. A prompt "&Nuovo\tF1" shows
// "F1" at the right of the item without installing the key. An item without prompt and without
// sub-menu is a separator.
struct TMenuItem
{
    QString prompt;
    QString bitmap;
    std::function<void()> action;
    std::function<bool()> when; // enabling condition, none when empty
    bool enabled = true;
    bool checked = false;

    // Filled by TMenu::Add.
    int id = 0;
    TMenu *owner = nullptr;         // not owned
    std::unique_ptr<TMenu> subMenu; // the item's action when it opens a sub-menu
    QPointer<QAction> qaction;      // owned by the Qt menu
};

// The program's pull-down and pop-up menu: items built in order, conditions evaluated by
// Initiate, commands dispatched by item id. A menu bar given an owner window becomes its menu
// bar; a pop-up is shown at a point by Activate and runs the chosen item after it has closed.
class TMenu final : public QObject
{
    Q_OBJECT
public:
    // New: a pop-up menu or a menu bar. owner (not owned) takes a menu bar as its own when it is
    // a QMainWindow. The gradient look applies to every sub-menu built inside.
    explicit TMenu(bool popup = false, QWidget *owner = nullptr, bool gradient = false);
    ~TMenu() override;
    TMenu(const TMenu &) = delete;
    TMenu &operator=(const TMenu &) = delete;

    // Appends an item and makes this menu its owner. Returns the stored item.
    TMenuItem &Add(TMenuItem item);
    // Appends an item that opens a new sub-menu; returns the sub-menu to fill.
    TMenu &AddPopup(const QString &prompt, const QString &bitmap = {});
    void AddSeparator();

    // The window menu "&Finestra" over the child windows of area (not owned).
    void AddMdi(QMdiArea *area);
    // The information menu "?": "&Informazioni" runs about (disabled without one) and, when
    // helpFile is not empty, "&Guida in Linea" opens it.
    void AddInfo(std::function<void()> about, const QString &helpFile = {},
                 std::function<QString()> caption = {}); // caption: of the help notice

    // Enables or disables every item with a condition, through the sub-menus.
    void Initiate();
    // Runs the item with that id when its condition allows; in a pop-up the item is kept and
    // runs after the pop-up has closed. An unknown id, an item without action, or any item while
    // the menu's window is behind a modal window does nothing.
    void Command(int id);
    // The item with that id, here or in a sub-menu; null when none.
    TMenuItem *GetMenuItem(int id);
    // The last item whose command ran, in any menu.
    static TMenuItem *LastItem();

    // Shows this pop-up at (row, column) of window's client area and runs the chosen item after
    // it closes and pending events are processed. end: the menu is ended afterwards.
    void Activate(int row, int column, QWidget *window, bool end = true);
    // Detaches the menu from its owner and ends every item.
    void End();

    const std::vector<std::unique_ptr<TMenuItem>> &aItems() const { return m_items; }
    bool isPopup() const { return m_popup; }
    bool isGradient() const { return m_gradient; }
    // The Qt menu behind this one: a QMenu for pop-ups and sub-menus, else null.
    QMenu *qmenu() const { return m_menu; }
    // The Qt menu bar behind a menu bar, else null.
    QMenuBar *qmenuBar() const { return m_bar; }

protected:
    // A menu bar's: Alt with the mnemonic of a top item, come up to the owner window unused
    // (the window was not the active one, so no shortcut fired), opens that item's menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMenu(TMenu *parentMenu, bool gradient);
    QWidget *qwidget() const;
    void appendAction(TMenuItem &item);
    void refreshWindowList(QMdiArea *area);
    TMenu *root();
    // The widget whose window the menu's items act for: a menu bar's own, or the window a
    // pop-up is shown over.
    const QWidget *actsFor() const;

    std::vector<std::unique_ptr<TMenuItem>> m_items;
    QPointer<QWidget> m_owner;
    QPointer<QMenu> m_menu;
    QPointer<QMenuBar> m_bar;
    TMenu *m_parentMenu = nullptr; // the menu that opens this one, if any
    bool m_popup = false;
    bool m_gradient = false;
    TMenuItem *m_chosen = nullptr; // pop-up: chosen while shown
    bool m_activeShow = false;
    QPointer<QWidget> m_shownOver; // pop-up: the window given to Activate while shown
    std::vector<QPointer<QAction>> m_windowEntries; // "&Finestra": one per child window
};

} // namespace gui
