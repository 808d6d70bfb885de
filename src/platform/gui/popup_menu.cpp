/*
 * Wraps a QMenu whose items each map to a callback. activate runs the chosen callback only after
 * exec has returned and pending events have run.
 */
#include "platform/gui/popup_menu.h"

#include "platform/gui/resource_registry.h"

#include <QApplication>

namespace gui {

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {}

QAction *PopupMenu::addItem(const QString &text, const QString &resourceName,
                            std::function<void()> action)
{
    QAction *item = addAction(ResourceRegistry::icon(resourceName), text);
    // The action is stored under its QAction pointer; an empty function is allowed and is skipped
    // by activate.
    m_actions[item] = std::move(action);
    return item;
}

QAction *PopupMenu::addItem(const QString &text, int resourceNumber, std::function<void()> action)
{
    return addItem(text, QString::number(resourceNumber), std::move(action));
}

QAction *PopupMenu::activate(const QPoint &globalPoint)
{
    QAction *chosen = exec(globalPoint);
    // Events run here so that the closed menu is gone before the action opens anything.
    QApplication::processEvents();
    if (auto it = m_actions.find(chosen); chosen && it != m_actions.end() && it->second) {
        // The callback is copied first, because running it may destroy the menu and m_actions with
        // it.
        const std::function<void()> action = it->second; // the action may delete the menu
        action();
    }
    return chosen;
}

} // namespace gui
