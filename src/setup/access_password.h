#pragma once

#include <QString>

namespace setup {

// The access password is an installation setting: only a salted PBKDF2 hash of it is kept, in
// the installation's settings (/etc/xdg/Mureno/Mureno.ini), never in the shared data folder.
// It is set by the administrator with "mureno --imposta-password".

// True when an access password has been set for this installation.
bool hasAccessPassword();

// Stores the hash of the password (trimmed, upper case, at most 10 characters). False when the
// settings could not be written (e.g. not run as the administrator).
bool setAccessPassword(const QString &password, QString *error = nullptr);

// True when the typed text, trimmed and in upper case, is the access password. Always false
// when no password has been set.
bool isAccessPassword(const QString &typed);

// The password as the program compares it: trimmed, upper case.
QString normalisedPassword(const QString &text);

} // namespace setup
