#pragma once

#include <QString>

#include <functional>

namespace os {

// Opens a file with the application the desktop associates with it (xdg-open on Linux), started
// directly, never through a shell. False when the file does not exist or no application took it.
bool openWithApplication(const QString &path);

// Whether the desktop has an application registered for a MIME type (xdg-mime on Linux).
bool applicationRegistered(const QString &mimeType);
// Whether the desktop has an application registered for a file, by the MIME type of its name.
bool applicationRegisteredFor(const QString &path);

// Tests and machines without a desktop replace the check; returns the one it replaces.
using RegisteredCheck = std::function<bool(const QString &mimeType)>;
RegisteredCheck setRegisteredCheck(RegisteredCheck check);

} // namespace os
