/*
 * Turns the program's BGR integers into QColor values and switches an input control's base between
 * the system's window colour and its input colour.
 */
#include "platform/gui/colours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace gui {

QColor fromBgr(int bgr)
{
    // The low byte is red and the third byte is blue: 0x800000 gives (0, 0, 128).
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

void showReadOnlyLook(QWidget &control, bool readOnly)
{
    // Read from the application's palette, so switching back restores the standard base whatever
    // the control's palette held.
    const QPalette standard = QApplication::palette(&control);
    QPalette colours = control.palette();
    // All three groups are set, so the look holds in an inactive window or a disabled control.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base,
                         standard.color(group, readOnly ? QPalette::Window : QPalette::Base));
    control.setPalette(colours);
}

} // namespace gui
