#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace os {

bool openWithApplication(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // QDesktopServices hands the URL to xdg-open as a program argument: no shell parses the name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace os
