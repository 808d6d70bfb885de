/*
 * Looks up a named picture in the program's resources, trying SVG, then PNG, then BMP.
 */
#include "shell/bitmaps.h"

#include <QFile>

namespace shell {

QIcon bitmapIcon(const QString &name)
{
    if (name.isEmpty())
        return {};
    for (const char *suffix : {".svg", ".png", ".bmp"}) {
        const QString path = QStringLiteral(":/bitmaps/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return QIcon(path);
    }
    return {};
}

} // namespace shell
