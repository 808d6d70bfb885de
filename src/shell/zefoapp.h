#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace shell {

// What the system information box tells support staff about the program and the workstation.
struct SystemFacts
{
    QString maker;
    QString build;  // the program's version and the GUI library's
    QString engine; // table driver name
    QString os;
    QString cpu;
    std::int64_t physicalBytes = 0;
    std::int64_t availableBytes = 0; // memory the program may still use
    QSize screen;
    QString userFolder; // where Windows showed its own folder: the user's home folder
    QString user;
    QString host;
    QString address; // empty without networking: no line
    QString executable;
    QStringList arguments; // the command-line arguments, the program's name left out
    QString dataFolder;    // PRG_ARC
    // The disk of the current folder: its mount point and free bytes; remote disks (network
    // file systems) have no figure.
    QString diskRoot;
    std::int64_t diskFreeBytes = 0;
    bool diskRemote = false;

    // The facts of this process and workstation (/proc, the environment, the host name).
    static SystemFacts gather();
};

// The text of the system information box, one line per fact, each ending in a carriage return.
QString systemInfoText(const SystemFacts &facts);
// Thousands grouped by full stops: 1234567 -> "1.234.567".
QString groupedNumber(std::int64_t number);

// The about box ("&Sistema" runs INFO_SYS, "&OK" closes). Returns true.
bool PRG_INFO();
// The system information box, captioned with the program's title. Returns true.
bool INFO_SYS();

// Registers PRG_INFO as the entry of the "?" menu's "&Informazioni" (before the menu is built).
void registerAboutEntry();

} // namespace shell
