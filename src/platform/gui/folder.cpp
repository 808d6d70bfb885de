/*
 * Builds a tabbed folder whose tab strip gives screen readers one accessible child per tab, and
 * whose window-wide shortcuts turn its pages. FolderTabs installs, once per process, an
 * accessibility factory that answers only for its own class with a FolderTabsAccessible. That
 * strip interface makes FolderTabAccessible objects lazily, registers them and keeps their ids by
 * tab index, so the same interface comes back each time and is freed with the strip. When the
 * current tab changes, FolderTabs sends a selection change for the tab left and the tab shown.
 * Folder enables its shortcuts from tabInserted and tabRemoved, and turnPage moves to the next
 * enabled page and hands the keyboard to a Dialog.
 */
#include "platform/gui/folder.h"

#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>

#include <map>
#include <utility>

namespace gui {

namespace {

// The folder's tab strip: a class of its own, for the screen readers' view of it below.
class FolderTabs final : public QTabBar
{
    Q_OBJECT
public:
    explicit FolderTabs(QWidget *parent);

private:
    // The tab shown before the last change, -1 until the first one: currentChanged gives only the
    // new index, and this tells which tab lost the selection.
    int m_shownTab = -1;
};

// One tab as a screen reader sees it. Qt's own tab reports its strip's state, so no tab says
// it is the page shown, and every shown page's tab says it has the focus.
class FolderTabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // The tab is known by its strip and index, not by an object of its own, so object() is null;
    // the QPointer makes every query invalid once the strip is deleted.
    FolderTabAccessible(QTabBar *tabs, int index) : m_tabs(tabs), m_index(index) {}

    // Only the action interface is offered, so a screen reader can press the tab; every other kind
    // of interface gets null.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    bool isValid() const override { return m_tabs && m_index < m_tabs->count(); }
    QObject *object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Each flag is worked out for this tab from the strip: selected only for the current
        // index, and focused only when it is selected and the strip has the keyboard. With tab 2
        // shown and the keyboard elsewhere, no tab reports the focus.
        state.disabled = !m_tabs->isEnabled() || !m_tabs->isTabEnabled(m_index);
        state.invisible = !m_tabs->isVisible() || !m_tabs->isTabVisible(m_index);
        state.selectable = true;
        state.selected = m_index == m_tabs->currentIndex();
        state.focusable = m_tabs->focusPolicy() != Qt::NoFocus;
        state.focused = state.selected && m_tabs->hasFocus();
        return state;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // tabRect is in the strip's coordinates; its top-left is mapped to the screen, as
        // accessible rectangles are global.
        const QRect tab = m_tabs->tabRect(m_index);
        return QRect(m_tabs->mapToGlobal(tab.topLeft()), tab.size());
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: {
            // The blanks around a title only space it on the tab.
            const QString name = m_tabs->accessibleTabName(m_index);
            // An accessible name set on the tab wins; only without one is the title used, so "
            // Data  " is read as "Data".
            return name.isEmpty() ? m_tabs->tabText(m_index).trimmed() : name;
        }
        case QAccessible::Description:
            return m_tabs->tabToolTip(m_index);
        default:
            return {};
        }
    }
    // Tab texts are not changed through the accessibility interface.
    void setText(QAccessible::Text, const QString &) override {}
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_tabs.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    // Pressing selects the tab, which fires currentChanged as a click would, and with it the
    // selection events below.
    void doAction(const QString &action) override
    {
        if (isValid() && action == pressAction())
            m_tabs->setCurrentIndex(m_index);
    }

private:
    QPointer<QTabBar> m_tabs;
    int m_index;
};

// The strip: its tabs, then its own buttons (the scroll arrows).
class FolderTabsAccessible final : public QAccessibleWidget
{
public:
    explicit FolderTabsAccessible(QTabBar *tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList)
    {}
    // The tab interfaces made by child() were registered, which hands them to the accessibility
    // system; they are deleted here by id, with the strip's interface.
    ~FolderTabsAccessible() override
    {
        for (const auto &[index, id] : m_tabIds)
            QAccessible::deleteAccessibleInterface(id);
    }
    // A copy would hold the same ids and delete them a second time.
    FolderTabsAccessible(const FolderTabsAccessible &) = delete;
    FolderTabsAccessible &operator=(const FolderTabsAccessible &) = delete;

    // The tabs come first, at 0 to count-1, then the strip's direct child widgets: with 3 tabs and
    // two scroll arrows the count is 5 and child 3 is the first arrow.
    int childCount() const override { return tabs()->count() + int(buttons().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < tabs()->count()) {
            // A tab's interface is made the first time it is asked for and its id kept, so later
            // calls give back the same object.
            if (const auto known = m_tabIds.find(index); known != m_tabIds.end())
                return QAccessible::accessibleInterface(known->second);
            auto *tab = new FolderTabAccessible(tabs(), index);
            m_tabIds[index] = QAccessible::registerAccessibleInterface(tab);
            return tab;
        }
        const QList<QWidget *> own = buttons();
        const int button = index - tabs()->count();
        return button < own.size() ? QAccessible::queryAccessibleInterface(own[button]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // Only tab interfaces already made through child() can match here; anything else is looked
        // for among the buttons by its widget.
        for (const auto &[index, id] : m_tabIds) {
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        }
        const int button = int(buttons().indexOf(qobject_cast<QWidget *>(child->object())));
        return button < 0 ? -1 : tabs()->count() + button;
    }
    QAccessibleInterface *focusChild() const override
    {
        // The focus is reported on the current tab only while the strip itself holds the keyboard.
        return tabs()->hasFocus() && tabs()->currentIndex() >= 0 ? child(tabs()->currentIndex())
                                                                 : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        // The strip is named after the page it shows.
        if (kind == QAccessible::Name && tabs()->currentIndex() >= 0)
            return child(tabs()->currentIndex())->text(kind);
        return QAccessibleWidget::text(kind);
    }

private:
    QTabBar *tabs() const { return static_cast<QTabBar *>(widget()); }
    QList<QWidget *> buttons() const
    {
        return tabs()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    }

    // Mutable because child() is const and still fills it.
    mutable std::map<int, QAccessible::Id> m_tabIds;
};

QAccessibleInterface *folderTabsInterface(const QString &className, QObject *object)
{
    // The factory is asked for every object; it answers only for FolderTabs, by class name, and
    // returns null for all others, leaving them to Qt's own interfaces.
    if (className != QLatin1String(FolderTabs::staticMetaObject.className()))
        return nullptr;
    auto *tabs = qobject_cast<FolderTabs *>(object);
    return tabs ? new FolderTabsAccessible(tabs) : nullptr;
}

FolderTabs::FolderTabs(QWidget *parent) : QTabBar(parent)
{
    // A function-local static installs the factory once, with the first strip made, however many
    // folders follow.
    static const bool installed = [] {
        QAccessible::installFactory(&folderTabsInterface);
        return true;
    }();
    (void)installed;
    // The tab left and the tab shown tell a screen reader that their selection changed.
    connect(this, &QTabBar::currentChanged, this, [this](int shown) {
        // The new index is stored before the check below, so the record stays right while no
        // screen reader is active.
        const int left = std::exchange(m_shownTab, shown);
        if (!QAccessible::isActive())
            return;
        QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(this);
        // Each event carries only the selected flag. An index of -1 (before the first change) or
        // one no longer below the count after a removal is skipped.
        for (int index : {left, shown}) {
            QAccessibleInterface *tab =
                strip && index >= 0 && index < count() ? strip->child(index) : nullptr;
            if (!tab)
                continue;
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(tab, changed);
            QAccessible::updateAccessibility(&event);
        }
    });
}

} // namespace

Folder::Folder(const QStringList &pageTitles, QWidget *parent) : QTabWidget(parent)
{
    // The tab bar is set before any page is added, so every tab is made in the FolderTabs strip.
    setTabBar(new FolderTabs(this));
    const struct
    {
        QKeyCombination keys;
        int step;
    } pageKeys[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                    {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1}, // Backtab too
                    {Qt::CTRL | Qt::Key_PageDown, 1},
                    {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto &pageKey : pageKeys) {
        // The window's keys: an edit field holding the keyboard would take Ctrl+Tab for Tab.
        auto *shortcut = new QShortcut(QKeySequence(pageKey.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(false); // until there is a page to turn to
        const int step = pageKey.step;
        // step is copied into the lambda, because pageKey lives only for the loop.
        connect(shortcut, &QShortcut::activated, this, [this, step] { turnPage(step); });
        m_pageKeys.push_back(shortcut);
    }
    for (const QString &title : pageTitles) {
        auto *page = new QWidget;
        // Each page gets the dialog font, from which controls laid out on it take their rows and
        // columns unless it is changed.
        page->setFont(FontRegistry::dialogFont());
        addTab(page, title);
    }
}

QWidget *Folder::page(int index) const
{
    return widget(index);
}

void Folder::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    // Both overrides call the base first and then recount: a second page turns the keys on, a
    // removal down to one page turns them off.
    enablePageKeys();
}

void Folder::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    enablePageKeys();
}

void Folder::enablePageKeys()
{
    for (QShortcut *shortcut : m_pageKeys)
        shortcut->setEnabled(count() > 1);
}

void Folder::turnPage(int step)
{
    const int pages = count();
    int page = currentIndex();
    // At most pages-1 steps are tried, so the current page is never picked again, and when every
    // other page is disabled nothing happens. With 4 pages, page 0 shown and step -1: (0 - 1 + 4)
    // % 4 = 3, the last page; adding pages keeps the remainder from going negative.
    for (int tried = 1; tried < pages; ++tried) {
        page = (page + step + pages) % pages;
        if (isTabEnabled(page)) {
            setCurrentIndex(page);
            // The keyboard goes into the page shown, wherever it was in the window (a button
            // keeping it would be pressed by the next Space).
            if (auto *dialog = qobject_cast<Dialog *>(window()))
                dialog->enter(widget(page));
            return;
        }
    }
}

} // namespace gui

#include "folder.moc"
