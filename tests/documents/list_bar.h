#pragma once

#include "framework/list_window.h"
#include "platform/gui/bitmap_button.h"
#include "platform/gui/tbar.h"

#include <QAbstractButton>
#include <QStringList>

// A list window's bar, button by button: "picture|caption|tooltip".
inline QStringList barButtons(const framework::ListWindow &window)
{
    QStringList buttons;
    for (const QAbstractButton *button : window.bar()->buttons()) {
        const auto *bitmap = qobject_cast<const gui::BitmapButton *>(button);
        buttons << (bitmap ? bitmap->pictureName() : QString()) + QLatin1Char('|') +
                       button->text() + QLatin1Char('|') + button->toolTip();
    }
    return buttons;
}

// The bar button whose caption is caption, blanks aside; null when there is none.
inline QAbstractButton *barButton(const framework::ListWindow &window, const QString &caption)
{
    for (QAbstractButton *button : window.bar()->buttons())
        if (button && button->text().trimmed() == caption.trimmed())
            return button;
    return nullptr;
}
