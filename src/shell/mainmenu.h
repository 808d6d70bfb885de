#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace gui {
class TBar;
class TMenu;
} // namespace gui

namespace shell {

class MainFrame;

// The menu and the bar run the entries of framework/entry_registry.h.

// The main menu, with frame as its owner: the nine menus of the program, "&Finestra" and "?".
std::unique_ptr<gui::TMenu> MAINMENU(MainFrame *frame);

// The main bar on owner (the frame's client): ten 45 x 45 bitmap buttons in five groups, no dock
// menu on a right click.
gui::TBar *buildMainBar(QWidget *owner);

} // namespace shell
