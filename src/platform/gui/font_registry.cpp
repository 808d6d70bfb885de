/*
 * Serves the face names the windows use with installed families and builds pixel-sized fonts from
 * them, scaled by one process-wide factor. font() sets a monospace or sans-serif style hint from
 * the family served, so a fallback keeps the right kind when even that family is missing; shared()
 * and dialogFont() pass fixed faces and heights through font().
 */
#include "platform/gui/font_registry.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace gui {

QString FontRegistry::familyFor(const QString &face)
{
    // Matching ignores case and outer blanks, so " Courier New " is served too; an unknown face is
    // returned as given, blanks included.
    const QString key = face.trimmed().toLower();
    if (key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("lucida console") || key == QLatin1String("courier new"))
        return QStringLiteral("DejaVu Sans Mono");
    return face;
}

QFont FontRegistry::font(const QString &face, int pixelHeight, bool bold)
{
    QFont f(familyFor(face));
    if (familyFor(face).contains(QLatin1String("Mono")))
        f.setStyleHint(QFont::Monospace);
    else
        f.setStyleHint(QFont::SansSerif);
    // The scale applies when a font is made: height 18 at scale 1.25 gives lround(22.5) = 23
    // pixels; any result below 1 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelHeight * textScale()))));
    f.setBold(bold);
    return f;
}

double &FontRegistry::textScale()
{
    static double scale = 1.0;
    return scale;
}

void FontRegistry::setTextScale(double scale)
{
    // A zero or negative scale resets it to 1.
    textScale() = scale > 0 ? scale : 1.0;
}

QFont FontRegistry::dialogFont()
{
    return font(QStringLiteral("Arial"), 13);
}

QFont FontRegistry::shared(SharedFont which)
{
    switch (which) {
    case SharedFont::Bar:
    case SharedFont::Button:
        return font(QStringLiteral("Arial"), 16, true);
    case SharedFont::Browse:
        return font(QStringLiteral("Arial"), 21);
    case SharedFont::Element:
        return font(QStringLiteral("Arial"), 24);
    case SharedFont::Say:
        return font(QStringLiteral("Arial"), 18, true);
    case SharedFont::Get:
        return font(QStringLiteral("Lucida Console"), 18);
    }
    return font(QStringLiteral("Arial"), 18);
}

} // namespace gui
