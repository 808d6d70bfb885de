#pragma once

// A click as X11 delivers it. A window left inactive (a list, a picker or a message closed
// over it, with no window manager giving the activation back) gets the press first; the
// platform then asks to activate it, and the focus comes with that activation, after the press
// was handled. The offscreen platform activates nothing on a click: this does what X11 does.

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

inline void clickActivating(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }, 10000))
        << "the clicked window was never activated";
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}
