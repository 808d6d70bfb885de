#include "platform/gui/child_windows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QChildEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>

namespace gui {

QString minimisedDescription()
{
    return QStringLiteral("ridotta a icona");
}

namespace {

// A child window told as Qt tells it (a window holding its one widget), and whether it is
// minimised besides. Qt's bridge to AT-SPI maps no state of its own to "iconified": collapsed,
// with the description, is what reaches a screen reader.
class ChildWindowAccessible final : public QAccessibleWidget
{
public:
    explicit ChildWindowAccessible(QMdiSubWindow *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return childWindow()->windowTitle().remove(QStringLiteral("[*]"));
        if (type == QAccessible::Description && childWindow()->isMinimized())
            return minimisedDescription();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        const QMdiSubWindow *window = childWindow();
        const QWidget *focused = QApplication::focusWidget();
        QAccessible::State state;
        state.focusable = true;
        state.focused = focused && (focused == window || window->isAncestorOf(focused));
        state.movable = !window->isMaximized();
        state.sizeable = !window->isMaximized();
        state.invisible = !window->isVisible();
        if (const QWidget *area = window->parentWidget())
            state.offscreen = !area->contentsRect().contains(window->geometry());
        state.disabled = !window->isEnabled();
        // Expandable too: a reader tells collapsed only of what can be expanded.
        state.collapsed = window->isMinimized();
        state.expandable = window->isMinimized();
        return state;
    }

    // Its widget only: the title bar and the frame are drawn, not widgets of their own.
    int childCount() const override { return childWindow()->widget() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        QWidget *inside = childWindow()->widget();
        return index == 0 && inside ? QAccessible::queryAccessibleInterface(inside) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() && child->object() == childWindow()->widget() ? 0 : -1;
    }

private:
    QMdiSubWindow *childWindow() const { return static_cast<QMdiSubWindow *>(widget()); }
};

QAccessibleInterface *childWindowInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String(QMdiSubWindow::staticMetaObject.className()))
        return nullptr;
    auto *window = qobject_cast<QMdiSubWindow *>(object);
    return window ? new ChildWindowAccessible(window) : nullptr;
}

const QString kRulesName = QStringLiteral("childWindowRules");

// Follows the children of one area: which becomes active, which comes back from its icon, and
// where the keyboard was last in each.
class ChildWindowRules final : public QObject
{
public:
    explicit ChildWindowRules(QMdiArea &area) : QObject(&area), m_area(area)
    {
        setObjectName(kRulesName);
        area.viewport()->installEventFilter(this);
        for (QMdiSubWindow *window : area.subWindowList()) {
            if (window->testAttribute(Qt::WA_WState_Polished))
                follow(*window); // the others come polished later
        }
        connect(&area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
            if (window)
                handKeyboardTo(*window);
        });
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { focusMoved(now); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polished once, and built by then: when it joins the viewport it is not yet a window
        // to a cast.
        if (watched == m_area.viewport() && event->type() == QEvent::ChildPolished) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (auto *window = qobject_cast<QMdiSubWindow *>(child))
                follow(*window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow(QMdiSubWindow &window)
    {
        if (m_followed.contains(&window))
            return; // once, however often the viewport tells of it
        m_followed.insert(&window);
        connect(&window, &QMdiSubWindow::windowStateChanged, this,
                [this, &window](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((before ^ now) & Qt::WindowMinimized)
                        tellMinimised(window);
                    if ((before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized))
                        m_backFromIcon.insert(&window);
                    // Qt leaves the keyboard on the frame of a window back from its icon.
                    if (&window == m_area.activeSubWindow())
                        handKeyboardTo(window);
                });
        connect(&window, &QObject::destroyed, this, [this, gone = &window] {
            m_followed.remove(gone);
            m_lastFocused.remove(gone);
            m_backFromIcon.remove(gone);
        });
    }

    void focusMoved(QWidget *now)
    {
        QMdiSubWindow *window = childWindowHolding(now);
        if (!window)
            return;
        if (now == window)
            handFrameKeyboardLater(window);
        else if (!window->isMinimized() && now->isVisible())
            m_lastFocused.insert(window, now); // not where Qt moves it off a hiding widget
    }

    // The frame of a shown child took the keyboard (a click on it, a menu giving it back): the
    // child's own once Qt is done, as Qt answers this same change with its own, and a second
    // change made in between would be undone by it.
    void handFrameKeyboardLater(QMdiSubWindow *window)
    {
        QMetaObject::invokeMethod(
            this,
            [this, frame = QPointer<QMdiSubWindow>(window)] {
                if (frame && frame->window()->focusWidget() == frame)
                    handKeyboardTo(*frame);
            },
            Qt::QueuedConnection);
    }

    // The child of this area that holds widget, in widget's own window; null when none.
    QMdiSubWindow *childWindowHolding(QWidget *widget) const
    {
        for (QWidget *up = widget; up && !up->isWindow(); up = up->parentWidget()) {
            if (auto *window = qobject_cast<QMdiSubWindow *>(up))
                return window->mdiArea() == &m_area ? window : nullptr;
        }
        return nullptr;
    }

    void handKeyboardTo(QMdiSubWindow &window)
    {
        QWidget *inside = window.widget();
        if (m_handing || !inside || window.isMinimized() || !inside->isVisible() ||
            !inside->isEnabled())
            return;
        const QScopedValueRollback handing(m_handing, true);
        // Qt's own choice for a window back from its icon is where it moved the keyboard off
        // the widget it hid: the control of before is taken again, even if Qt chose another.
        const bool backFromIcon = m_backFromIcon.remove(&window);
        QWidget *last = m_lastFocused.value(&window);
        if (last && !(inside->isAncestorOf(last) && takesKeyboard(*last)))
            last = nullptr;
        // The frame's own keyboard: while a modal window holds the application's, the child
        // gets it when the frame is active again.
        const QWidget *focused = window.window()->focusWidget();
        if (backFromIcon && last) {
            if (focused != last)
                last->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (focused && (focused == inside || inside->isAncestorOf(focused)))
            return;
        // A widget without a control for the keyboard leaves it on the frame, as Qt does.
        if (QWidget *target = last ? last : firstControl(*inside))
            target->setFocus(Qt::OtherFocusReason);
    }

    static bool takesKeyboard(const QWidget &widget)
    {
        return widget.focusPolicy() != Qt::NoFocus && widget.isVisible() && widget.isEnabled();
    }

    // The control a child's widget gives the keyboard to: its focus proxy (a list's grid), else
    // its first control in the Tab order; null when none takes the keyboard.
    static QWidget *firstControl(QWidget &inside)
    {
        QWidget *proxy = &inside;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (takesKeyboard(*proxy))
            return proxy;
        for (QWidget *next = inside.nextInFocusChain(); next && next != &inside;
             next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && inside.isAncestorOf(next) &&
                takesKeyboard(*next))
                return next;
        }
        return nullptr;
    }

    static void tellMinimised(QMdiSubWindow &window)
    {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.collapsed = true;
        changed.expandable = true;
        QAccessibleStateChangeEvent state(&window, changed);
        QAccessible::updateAccessibility(&state);
        QAccessibleEvent description(&window, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }

    QMdiArea &m_area;
    QHash<const QMdiSubWindow *, QPointer<QWidget>> m_lastFocused;
    QSet<const QMdiSubWindow *> m_followed;
    // Back from their icons, and not given the keyboard since.
    QSet<const QMdiSubWindow *> m_backFromIcon;
    // Qt answers a focus change with one of its own: that one is not answered in turn.
    bool m_handing = false;
};

} // namespace

void installChildWindowRules(QMdiArea &area)
{
    static const bool installed = [] {
        QAccessible::installFactory(&childWindowInterface);
        return true;
    }();
    (void)installed;
    if (!area.findChild<QObject *>(kRulesName, Qt::FindDirectChildrenOnly))
        new ChildWindowRules(area); // ends with the area
}

} // namespace gui
