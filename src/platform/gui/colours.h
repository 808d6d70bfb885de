#pragma once

#include <QColor>

class QWidget;

namespace gui {

// The integer colours of the program are Windows BGR values: 32768 is green, 8388608 navy.
QColor fromBgr(int bgr);

// The list colours every window shares.
inline const QColor kNavy{0, 0, 128};
inline const QColor kGreen{0, 128, 0};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kLightGrey{192, 192, 192};
inline const QColor kLightBlue{219, 230, 244};
inline const QColor kGrey{128, 128, 128};

// Draws an input control as the system draws one that takes no input, on the window's colour,
// or, when it takes input, on the white of input.
void showReadOnlyLook(QWidget &control, bool readOnly);

} // namespace gui
