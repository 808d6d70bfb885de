#pragma once

#include <QMenu>

#include <functional>
#include <map>

namespace gui {

// A pop-up menu at a screen point. Items carry a picture by resource name; the text after
// "\t" shows as the item's key (the menu installs no key). The chosen item's action runs after
// the menu has closed and pending events were processed, so it may open dialogs.
class PopupMenu final : public QMenu
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);
    QAction *addItem(const QString &text, const QString &resourceName,
                     std::function<void()> action);
    QAction *addItem(const QString &text, int resourceNumber, std::function<void()> action);
    // Shows the menu at the point; returns the chosen item (null when none) after running it.
    QAction *activate(const QPoint &globalPoint);

private:
    std::map<QAction *, std::function<void()>> m_actions;
};

} // namespace gui
