#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace shell {

class MainFrame;
class TBar;
class TMenu;

// The entry functions the main menu and the main bar call, by the key their item names: the
// function's name ("CLI_BRW"), with its argument after a blank where the item passes one
// ("SCAD_BRW F", "FAT_GET 1"). Each part of the program registers its own at start-up, before
// the frame is built; an item whose entry is not registered is shown disabled.
// An empty entry takes the key back.
void registerEntry(const QString &key, std::function<void()> entry);
bool hasEntry(const QString &key);
// Runs the entry; does nothing when it is not registered.
void runEntry(const QString &key);

// The main menu, with frame as its owner: the nine menus of the program, "&Finestra" and "?".
std::unique_ptr<TMenu> MAINMENU(MainFrame *frame);

// The main bar on owner (the frame's client): ten 45 x 45 bitmap buttons in five groups, no dock
// menu on a right click.
TBar *buildMainBar(QWidget *owner);

} // namespace shell
