#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace gui {

// Bitmaps, icons and cursors by the names and numbers the windows use ("CLI_BAR", 321,
// "PASSWORD"). A picture of our own under the resource path ":/icons/NAME.svg" or ".png" wins;
// otherwise the name is served by a fitting icon of the installed freedesktop theme (Adwaita).
// A name with no picture gives an empty icon or pixmap, silently.
class ResourceRegistry
{
public:
    static QIcon icon(const QString &name);
    static QIcon icon(int number) { return icon(QString::number(number)); }
    // Rendered at the given size; a null pixmap when the name has no picture.
    static QPixmap pixmap(const QString &name, QSize size);
    static QPixmap pixmap(int number, QSize size) { return pixmap(QString::number(number), size); }
    // The theme icon name a resource name maps to; empty when none.
    static QString themeName(const QString &name);
    // Where the theme's icons are looked for (the Debian install path by default).
    static void setThemeRoot(const QString &folder);
};

} // namespace gui
