#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace printing {

class TPrinter;

// The page grid of the documents, the privacy letter and the balance: 60 rows by 80 columns of
// the printable page, in fractions (row 56.4, column 63), measured on the printer right after
// its job began.
class FormPage final
{
public:
    static constexpr double kRows = 60;
    static constexpr double kColumns = 80;

    explicit FormPage(TPrinter &printer); // not owned; outlives this

    TPrinter &printer() const { return m_printer; }
    double rowHeight() const { return m_rowHeight; }
    double columnWidth() const { return m_columnWidth; }

    // A text starting at (row, column).
    void say(double row, double column, const QString &text, const QFont &font);
    // A text ending at column.
    void sayRight(double row, double column, const QString &text, const QFont &font);
    // How many columns a text takes in a font.
    double columnsOf(const QString &text, const QFont &font) const;
    // A text centred in a cell width columns wide starting at column.
    void sayCentred(double row, double column, double width, const QString &text,
                    const QFont &font);
    // A line and a box, corners in rows and columns.
    void line(double top, double left, double bottom, double right);
    void box(double top, double left, double bottom, double right);
    // The form picture under the page, margins in 1/600 inch; false when the file is missing or
    // unreadable (the page is then printed without its form).
    bool form(const QString &file, double left, double right, double top, double bottom);

private:
    TPrinter &m_printer;
    double m_rowHeight;
    double m_columnWidth;
};

// A free text cut into lines of at most width characters: its own line breaks kept (CR LF, LF
// or CR), words moved whole to the next line, a word longer than a line cut. Every character
// but the blanks at a break is kept; an empty text gives no line.
QStringList wrapText(const QString &text, int width);

} // namespace printing
