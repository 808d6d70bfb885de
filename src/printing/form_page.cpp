/*
 * Maps a grid of 60 rows by 80 columns onto the printer's device pixels and forwards each drawing
 * call to TPrinter, scaled by m_rowHeight and m_columnWidth. Both units are fixed once in the
 * constructor, so they follow the page size the printer reported at that moment. wrapText is a
 * free helper that splits text into lines for fields printed row by row.
 */
#include "printing/form_page.h"

#include "printing/printer.h"

#include <QRegularExpression>

namespace printing {

// For example, a page 7016 pixels high gives rows of about 116.9 pixels; a printer with no device
// reports 0, so both units are 0 and everything lands at the origin.
FormPage::FormPage(TPrinter &printer)
    : m_printer(printer), m_rowHeight(printer.nVertRes() / kRows),
      m_columnWidth(printer.nHorzRes() / kColumns)
{
}

void FormPage::say(double row, double column, const QString &text, const QFont &font)
{
    // Pad 0 with width 0 draws the text at its measured width, starting at the column.
    m_printer.Say(row * m_rowHeight, column * m_columnWidth, text, &font, 0, {}, 1, 0);
}

void FormPage::sayRight(double row, double column, const QString &text, const QFont &font)
{
    // Pad 1 places the text so that it ends at the column, clamped so it never starts left of the
    // page edge.
    m_printer.Say(row * m_rowHeight, column * m_columnWidth, text, &font, 0, {}, 1, 1);
}

double FormPage::columnsOf(const QString &text, const QFont &font) const
{
    // Measured without changing the printer's default font.
    const QFont before = m_printer.SetFont();
    const double width = m_printer.GetTextWidth(text, font);
    m_printer.SetFont(before);
    return width / m_columnWidth;
}

void FormPage::sayCentred(double row, double column, double width, const QString &text,
                          const QFont &font)
{
    // Pad 2 with a width in pixels centres the text in that cell and clips it to the cell.
    m_printer.Say(row * m_rowHeight, column * m_columnWidth, text, &font, width * m_columnWidth,
                  {}, 1, 2);
}

void FormPage::line(double top, double left, double bottom, double right)
{
    m_printer.Line(top * m_rowHeight, left * m_columnWidth, bottom * m_rowHeight,
                   right * m_columnWidth);
}

void FormPage::box(double top, double left, double bottom, double right)
{
    m_printer.Box(top * m_rowHeight, left * m_columnWidth, bottom * m_rowHeight,
                  right * m_columnWidth);
}

bool FormPage::form(const QString &file, double left, double right, double top, double bottom)
{
    // The margins are passed on unscaled; EMF turns the 1/600-inch values into pixels with the
    // printer's resolution.
    return m_printer.EMF(file, left, right, top, bottom);
}

QStringList wrapText(const QString &text, int width)
{
    QStringList lines;
    if (text.isEmpty() || width < 1)
        return lines;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList paragraphs = text.split(breaks);
    // A text that ends with a break has no empty line after it.
    if (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    for (const QString &paragraph : paragraphs) {
        QString rest = paragraph;
        // For "aaa bbb ccc" at width 5, the blank at index 3 gives "aaa", then "bbb", then "ccc"
        // from the last pass below.
        while (rest.size() > width) {
            int cut = int(rest.lastIndexOf(QLatin1Char(' '), width));
            // A blank at position 0 is treated as no break point as well, which avoids an empty
            // line.
            if (cut <= 0) {
                // No blank to break at: the word is cut.
                lines << rest.left(width);
                rest = rest.mid(width);
                continue;
            }
            lines << rest.left(cut);
            // The blank at the break is dropped, not carried to the next line.
            rest = rest.mid(cut + 1);
        }
        lines << rest;
    }
    return lines;
}

} // namespace printing
