#pragma once

#include <QFont>
#include <QString>

namespace gui {

// The fonts the program shares: every dialog and grid uses them and none frees them.
enum class SharedFont {
    Bar,     // OBARFNT: Arial 16 bold, bar captions
    Button,  // OBTNFNT: Arial 16 bold, dialog push buttons
    Browse,  // OBRWFNT: Arial 21, list grids
    Element, // OELEFNT: Arial 24, line grids and large lists
    Say,     // OSAYFNT: Arial 18 bold, dialog labels
    Get,     // OGETFNT: "Lucida Console" 18, dialog edit fields
};

// Fonts by the faces the windows name and a height in pixels. Faces absent on Linux are served
// by installed ones: Arial by Liberation Sans (same metrics), "Lucida Console" by DejaVu Sans Mono
// (another monospaced face: widths differ a little).
class FontRegistry
{
public:
    static QFont font(const QString &face, int pixelHeight, bool bold = false);
    static QFont shared(SharedFont which);
    // The standard font of dialogs that name none (a line of about 15 pixels): it also gives
    // their text rows and columns.
    static QFont dialogFont();
    // The installed family that serves a face the program names.
    static QString familyFor(const QString &face);
    // Every font made from now on is scaled by this (1 by default): dialogs laid out in larger
    // or smaller text, as on a screen with another text size.
    static void setTextScale(double scale);

private:
    static double &textScale();
};

} // namespace gui
