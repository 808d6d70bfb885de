#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The items of the popup menu a right click at a point of widget offers (a disabled one marked
// " (off)"), the menu closed again; empty when no menu came.
inline QStringList offeredMenuItems(QWidget &widget, QPoint at)
{
    QStringList offered;
    QTimer closer; // stopped when this returns, even when no menu came
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : popup->actions()) {
                if (!action->isSeparator())
                    offered.append(action->text() + (action->isEnabled() ? "" : " (off)"));
            }
            popup->close();
        }
    });
    closer.start(50);
    QTest::mouseClick(&widget, Qt::RightButton, {}, at);
    return offered;
}
