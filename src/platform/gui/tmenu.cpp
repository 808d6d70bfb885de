/*
 * Builds menu bars, pop-ups and sub-menus over Qt's QMenuBar and QMenu from TMenuItem records,
 * each item given a program-wide id so that a triggered QAction comes back through the root menu's
 * Command. Before a menu opens, Initiate re-evaluates each item's enabling condition down the
 * tree. Command checks the condition again and whether the menu's window is behind a modal one,
 * then either runs the action through runUserAction or, for a pop-up being shown by Activate,
 * keeps the choice until the menu has closed. AddMdi and AddInfo build ready-made sub-menus; the
 * window menu is kept in step with an MDI area's child windows by a watcher object. End takes the
 * tree down, sub-menus first.
 */
#include "platform/gui/tmenu.h"

#include "platform/gui/mdi_placement.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/user_action.h"
#include "platform/os/desktop.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace gui {

// An empty bitmap name gives a null icon without asking the registry.
static QIcon bitmapIcon(const QString &name)
{
    return name.isEmpty() ? QIcon() : gui::ResourceRegistry::icon(name);
}

// Shared by every menu and only ever incremented, so ids are unique across menus; starting at 1
// means the default id 0 of an unstored TMenuItem matches no stored item.
static int g_nextId = 1;
// Set by Command each time an item passes its checks; returned by LastItem.
static TMenuItem *g_lastItem = nullptr;

// The two-band blue of the bars, for menus drawn in the gradient look.
static const char *const kGradientSheet =
    "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dbe6f4, "
    "stop:0.25 #cfddef, stop:0.26 #c9d9ed, stop:1 #e7f2ff); }";

// A pop-up gets an unparented QMenu whose conditions are refreshed each time it is about to show.
// A menu bar is parented to owner unless owner is a QMainWindow, which takes it through setMenuBar
// instead.
TMenu::TMenu(bool popup, QWidget *owner, bool gradient)
    : m_owner(owner), m_popup(popup), m_gradient(gradient)
{
    if (popup) {
        m_menu = new QMenu;
        connect(m_menu, &QMenu::aboutToShow, this, [this] { Initiate(); });
        return;
    }
    auto *window = qobject_cast<QMainWindow *>(owner);
    m_bar = new QMenuBar(window ? nullptr : owner);
    if (gradient)
        m_bar->setStyleSheet(QString::fromLatin1(kGradientSheet));
    if (window)
        window->setMenuBar(m_bar); // the window owns it from here
    // The filter on the owner lets eventFilter see Alt+letter presses that reach the window
    // itself.
    if (owner)
        owner->installEventFilter(this);
}

// A sub-menu, when opened, asks its root to Initiate, so the conditions of the whole tree are
// refreshed from the top, not only this sub-menu's.
TMenu::TMenu(TMenu *parentMenu, bool gradient) : m_parentMenu(parentMenu), m_gradient(gradient)
{
    m_menu = new QMenu;
    connect(m_menu, &QMenu::aboutToShow, this, [this] { root()->Initiate(); });
}

// A second End, as from a sub-menu's destructor after its own End already ran, finds no items and
// null QPointers, so nothing is deleted twice.
TMenu::~TMenu()
{
    End();
}

// Follows m_parentMenu upwards; a bar or a pop-up has none and is its own root.
TMenu *TMenu::root()
{
    TMenu *menu = this;
    while (menu->m_parentMenu)
        menu = menu->m_parentMenu;
    return menu;
}

bool TMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (m_bar && watched == m_owner && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The mask drops KeypadModifier, so Alt with a keypad key still counts as Alt alone; any
        // other modifier added to Alt stops the match.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            // QKeySequence::mnemonic gives Alt plus the letter after '&', e.g. Alt+F for
            // "&Finestra", so the pressed key is built in the same form to compare.
            const QKeySequence pressed(Qt::ALT | Qt::Key(key->key()));
            for (QAction *top : m_bar->actions()) {
                if (top->isVisible() && top->isEnabled() &&
                    QKeySequence::mnemonic(top->text()) == pressed) {
                    // Making the top action active opens its menu.
                    m_bar->setActiveAction(top);
                    // As the shortcut does: the first item is highlighted, for the arrows.
                    if (QMenu *opened = top->menu()) {
                        for (QAction *item : opened->actions()) {
                            if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                                opened->setActiveAction(item);
                                break;
                            }
                        }
                    }
                    // The key is consumed so the window does not handle it as well.
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Order of precedence: a bar acts for itself, a pop-up for the window Activate is showing it over,
// otherwise the QMenu itself (a sub-menu, or a pop-up not being shown).
const QWidget *TMenu::actsFor() const
{
    if (m_bar)
        return m_bar;
    if (m_shownOver)
        return m_shownOver;
    return m_menu;
}

// The widget that receives plain actions: the QMenu of a pop-up or sub-menu, else the bar.
QWidget *TMenu::qwidget() const
{
    if (m_menu)
        return m_menu;
    return m_bar;
}

TMenuItem &TMenu::Add(TMenuItem item)
{
    // Held on the heap so the returned reference and the pointers kept by GetMenuItem, m_chosen
    // and g_lastItem stay valid while m_items grows.
    auto stored = std::make_unique<TMenuItem>(std::move(item));
    // The id is set before appendAction, whose trigger lambda captures it.
    stored->id = g_nextId++;
    stored->owner = this;
    TMenuItem &ref = *stored;
    m_items.push_back(std::move(stored));
    appendAction(ref);
    return ref;
}

TMenu &TMenu::AddPopup(const QString &prompt, const QString &bitmap)
{
    TMenuItem item;
    item.prompt = prompt;
    item.bitmap = bitmap;
    // The sub-menu inherits this menu's gradient flag and links back to it, so root() and Command
    // reach the top menu.
    item.subMenu.reset(new TMenu(this, m_gradient));
    return *Add(std::move(item)).subMenu;
}

void TMenu::AddSeparator()
{
    // No prompt, bitmap or sub-menu: appendAction turns it into a separator.
    Add(TMenuItem{});
}

// Three kinds, chosen by the item's fields: a sub-menu adds the sub's QMenu titled with the
// prompt; a prompt or bitmap adds a QAction whose trigger goes to the root's Command by id (so a
// pop-up root can hold the choice); anything else adds a separator. The checked and enabled states
// are copied here once; only enabled is refreshed later, by Initiate.
void TMenu::appendAction(TMenuItem &item)
{
    QAction *action = nullptr;
    if (item.subMenu) {
        QMenu *sub = item.subMenu->m_menu;
        sub->setTitle(item.prompt);
        sub->setIcon(bitmapIcon(item.bitmap));
        action = m_bar ? m_bar->addMenu(sub) : m_menu->addMenu(sub);
    } else if (!item.prompt.isEmpty() || !item.bitmap.isEmpty()) {
        // Parented to qwidget(), so the action goes when that menu or bar is deleted.
        action = new QAction(bitmapIcon(item.bitmap), item.prompt, qwidget());
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { root()->Command(id); });
        qwidget()->addAction(action);
    } else {
        action = m_bar ? m_bar->addSeparator() : m_menu->addSeparator();
    }
    if (item.checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    action->setEnabled(item.enabled);
    item.qaction = action;
}

// Items without a condition keep their enabled flag as it stands; sub-menus are refreshed
// recursively.
void TMenu::Initiate()
{
    for (auto &item : m_items) {
        if (item->when) {
            item->enabled = item->when();
            if (item->qaction)
                item->qaction->setEnabled(item->enabled);
        }
        if (item->subMenu)
            item->subMenu->Initiate();
    }
}

// Depth-first: each sub-menu is searched right after its own item, before the following items;
// null when nothing matches.
TMenuItem *TMenu::GetMenuItem(int id)
{
    for (auto &item : m_items) {
        if (item->id == id)
            return item.get();
        if (item->subMenu) {
            if (TMenuItem *found = item->subMenu->GetMenuItem(id))
                return found;
        }
    }
    return nullptr;
}

TMenuItem *TMenu::LastItem()
{
    return g_lastItem;
}

void TMenu::Command(int id)
{
    TMenuItem *item = GetMenuItem(id);
    if (!item || !item->action)
        return;
    // The condition is checked again at trigger time rather than relying on the last Initiate.
    if (item->when && !item->when())
        return;
    TMenu *top = root();
    // The modal check uses the root's window, so a sub-menu's item is judged by the bar's window
    // or the window the pop-up is shown over.
    if (isBehindModalWindow(top->actsFor()))
        return;
    g_lastItem = item;
    // While Activate's exec is running, the item is only recorded; Activate runs it after the menu
    // has closed.
    if (top->m_popup && top->m_activeShow) {
        top->m_chosen = item;
        return;
    }
    // Copied first: if the action ends this menu, the item and its std::function are destroyed
    // while it runs.
    const auto action = item->action; // the action may end this menu
    runUserAction(action);
}

// row is the y and column the x coordinate; with a window they are mapped from its coordinates to
// global, e.g. row 10, column 40 gives window->mapToGlobal(QPoint(40, 10)), without one they are
// taken as global already.
void TMenu::Activate(int row, int column, QWidget *window, bool end)
{
    Q_ASSERT(m_popup && m_menu);
    m_chosen = nullptr;
    m_activeShow = true;
    m_shownOver = window;
    Initiate();
    // exec blocks until the menu closes; a choice made meanwhile reaches m_chosen through Command.
    m_menu->exec(window ? window->mapToGlobal(QPoint(column, row)) : QPoint(column, row));
    m_activeShow = false;
    m_shownOver = nullptr;
    // Pending events are handled before the chosen action runs.
    QCoreApplication::processEvents();
    std::function<void()> action;
    // The action is copied before End, which would destroy the chosen item.
    if (m_chosen)
        action = m_chosen->action;
    m_chosen = nullptr;
    if (end)
        End();
    if (action)
        runUserAction(action);
}

// Sub-menus are ended first, then the items are freed (which destroys the sub TMenus), the window
// entries are forgotten and the QMenu deleted.
void TMenu::End()
{
    for (auto &item : m_items) {
        if (item->subMenu)
            item->subMenu->End();
    }
    m_items.clear();
    m_windowEntries.clear();
    delete m_menu;
    if (m_bar) {
        // A bar still installed in its QMainWindow is detached from it before being deleted.
        if (auto *window = qobject_cast<QMainWindow *>(m_owner.data());
            window && window->menuWidget() == m_bar) {
            window->setMenuWidget(nullptr);
        }
        delete m_bar;
    }
}

namespace {

// Follows the child windows of an area as they open, close, take turns and change captions, and
// has the window menu brought up to date: a screen reader reads its items from the closed menu.
class ChildWindowWatch final : public QObject
{
public:
    // Filters the viewport for children joining and leaving, and each existing sub-window for
    // caption changes; activation arrives through subWindowActivated. Every trigger leads to the
    // same queued update.
    ChildWindowWatch(QMdiArea &area, std::function<void()> update, QObject *parent)
        : QObject(parent), m_update(std::move(update))
    {
        area.viewport()->installEventFilter(this);
        for (QMdiSubWindow *window : area.subWindowList())
            window->installEventFilter(this);
        connect(&area, &QMdiArea::subWindowActivated, this, &ChildWindowWatch::queueUpdate);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // Whatever the child: the area's window is still being built when it joins the
            // viewport, not yet a QMdiSubWindow to a cast.
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
            // The new child gets the filter as well, so its later caption changes are seen too.
            queueUpdate();
            break;
        case QEvent::ChildRemoved:
        case QEvent::WindowTitleChange:
            queueUpdate();
            break;
        default:
            break;
        }
        // Never consumes the event; the area keeps its own handling.
        return QObject::eventFilter(watched, event);
    }

private:
    // Queued: the area takes a window into its list, or drops it, after telling its viewport.
    void queueUpdate()
    {
        // Several events before the event loop runs again give a single update.
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before calling the update, so an event raised during it queues a fresh
                // one.
                m_queued = false;
                m_update();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_update;
    bool m_queued = false;
};

} // namespace

void TMenu::AddMdi(QMdiArea *area)
{
    QPointer<QMdiArea> guarded(area);
    // Read live through the QPointer: a deleted area counts as 0 windows, which disables every
    // item below.
    auto count = [guarded] { return guarded ? int(guarded->subWindowList().size()) : 0; };
    auto atLeastOne = [count] { return count() >= 1; };
    TMenu &windows = AddPopup(QStringLiteral("&Finestra"));
    windows.Add({QStringLiteral("Affianca &Orizzontalmente"), QStringLiteral("XWORZ_MEN"),
                 [guarded] {
                     if (guarded)
                         tileHorizontally(*guarded);
                 },
                 atLeastOne});
    windows.Add({QStringLiteral("Affianca &Verticalmente"), QStringLiteral("XWVRT_MEN"),
                 [guarded] {
                     if (guarded)
                         tileVertically(*guarded);
                 },
                 atLeastOne});
    windows.Add({QStringLiteral("&Sovrapponi finestre"), QStringLiteral("XWSOV_MEN"),
                 [guarded] {
                     if (guarded)
                         cascade(*guarded);
                 },
                 atLeastOne});
    windows.Add({QStringLiteral("&Prossima finestra\tCTRL+F6"), QStringLiteral("XWPRO_MEN"),
                 [guarded] {
                     if (guarded)
                         guarded->activateNextSubWindow();
                 },
                 [count] { return count() >= 2; }});
    windows.AddSeparator();
    windows.Add({QStringLiteral("&Disponi le finestre iconizzate"), QStringLiteral("XWDIS_MEN"),
                 [guarded] {
                     if (guarded)
                         arrangeIcons(*guarded);
                 },
                 atLeastOne});
    windows.Add({QStringLiteral("&Riduci tutte le finestre a icona"), QStringLiteral("XWRID_MEN"),
                 [guarded] {
                     if (guarded) {
                         for (QMdiSubWindow *window : guarded->subWindowList())
                             window->showMinimized();
                     }
                 },
                 atLeastOne});
    windows.Add({QStringLiteral("&Chiudi tutte le finestre"), QStringLiteral("XWCHI_MEN"),
                 [guarded] {
                     if (guarded)
                         guarded->closeAllSubWindows();
                 },
                 atLeastOne});
    TMenu *windowMenu = &windows;
    // Refreshes the conditions and rebuilds the numbered window entries, both when the sub-menu is
    // about to show and when the watcher reports a change.
    auto update = [windowMenu, guarded] {
        windowMenu->Initiate();
        if (guarded)
            windowMenu->refreshWindowList(guarded);
    };
    connect(windows.m_menu, &QMenu::aboutToShow, this, update);
    if (area)
        new ChildWindowWatch(*area, update, windows.m_menu); // ends with the menu
}

void TMenu::refreshWindowList(QMdiArea *area)
{
    // Entries whose QAction is already gone give null, and deleting null does nothing.
    for (const auto &entry : m_windowEntries)
        delete entry.data();
    m_windowEntries.clear();
    const auto windows = area->subWindowList();
    // With no child windows not even the separator is added.
    if (windows.isEmpty())
        return;
    m_windowEntries.push_back(m_menu->addSeparator());
    int number = 1;
    for (QMdiSubWindow *window : windows) {
        auto *entry =
            m_menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(window == area->activeSubWindow());
        QPointer<QMdiSubWindow> target(window);
        // With area as context the connection ends when the area is deleted, so the captured raw
        // pointer is only used while it lives; a window closed meanwhile or a modal block skips
        // the action.
        connect(entry, &QAction::triggered, area, [area, target] {
            if (target && !isBehindModalWindow(area))
                bringIntoView(*area, *target);
        });
        m_windowEntries.push_back(entry);
    }
}

void TMenu::AddInfo(std::function<void()> about, const QString &helpFile,
                    std::function<QString()> caption)
{
    TMenu &info = AddPopup(QStringLiteral("?"));
    TMenuItem &item =
        info.Add({QStringLiteral("&Informazioni"), QStringLiteral("XINFO_MEN"), std::move(about)});
    // Both the flag and the QAction are set, since Initiate leaves items without a condition
    // untouched.
    if (!item.action) {
        item.enabled = false; // the about box is not there yet
        item.qaction->setEnabled(false);
    }
    if (!helpFile.isEmpty()) {
        info.AddSeparator();
        info.Add({QStringLiteral("&Guida in Linea"), QStringLiteral("XHELP_MEN"),
                  [helpFile, caption] {
                      // openWithApplication is tried only when an application is registered for
                      // the file; either failing shows the notice, titled by caption() when one is
                      // given.
                      if (!os::applicationRegisteredFor(helpFile) || !os::openWithApplication(helpFile))
                          gui::msgInfo(QStringLiteral("Nessun programma disponibile per aprire la "
                                                      "Guida in Linea \"GUIDA.CHM\" !"),
                                       caption ? caption() : QString());
                  }});
    }
}

} // namespace gui
