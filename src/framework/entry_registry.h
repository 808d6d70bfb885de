#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace framework {

// The entry functions the main menu and the main bar call, by the key their item names: the
// function's name ("CLI_BRW"), with its argument after a blank where the item passes one
// ("SCAD_BRW F", "FAT_GET 1"). Each part of the program registers its own at start-up, before
// the frame is built; an item whose entry is not registered is shown disabled.
// An empty entry takes the key back.
void registerEntry(const QString &key, std::function<void()> entry);
bool hasEntry(const QString &key);
// The keys registered, in no particular order.
QStringList entryKeys();
// Runs the entry; does nothing when it is not registered.
void runEntry(const QString &key);

} // namespace framework
