#pragma once

#include <QString>

namespace os {

// Opens a file with the application the desktop associates with it (xdg-open on Linux), started
// directly, never through a shell. False when the file does not exist or no application took it.
bool openWithApplication(const QString &path);

} // namespace os
