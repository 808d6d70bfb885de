#pragma once

#include "documents/document_store.h"

#include <QFont>

#include <array>
#include <functional>
#include <memory>

namespace printing {
class FormPage;
class TPrinter;
} // namespace printing
namespace table {
class WorkArea;
}

namespace documents {

// A font of a document print: face, points, bold.
struct PrintFont
{
    QString face;
    double points = 10;
    bool bold = false;
};

class PrintRun;

// How a kind prints over its form picture, beyond the run every document shares (page head on
// every page, free text first and then the lines, "CONTINUA" and a new page when a page is full,
// the totals on the last page only).
struct DocumentPrint
{
    QString name; // the print job's name: "Fattura"
    std::array<PrintFont, 3> fonts;
    std::function<int(const DocumentState &)> linesPerPage;
    double rowStep = 1;
    double continueRow = 56.2;
    double continueColumn = 66;
    double freeTextColumn = 5;
    // The lines print before the free text (quotes, supplier orders); invoices print it first.
    bool linesBeforeFreeText = false;
    // The document's number as printed.
    std::function<QString(const DocumentState &)> numberText;
    // Draws the page head and returns the first body row.
    std::function<double(PrintRun &)> head;
    // Whether a stored line prints, and how.
    std::function<bool(const LineRow &)> printsLine;
    std::function<void(PrintRun &, const LineRow &, double row)> line;
    // The last page's breakdown and totals.
    std::function<void(PrintRun &)> totals;
};

// What the page head, lines and totals of one print draw with.
class PrintRun final
{
public:
    PrintRun(printing::TPrinter &printer, const DocumentPrint &print, const DocumentState &state);
    ~PrintRun();
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;

    printing::FormPage &page() const { return *m_page; }
    const DocumentState &state() const { return m_state; }
    xbase::Value value(const QString &buffer) const;
    QString text(const QString &buffer) const; // trimmed
    const QFont &font(int number) const { return m_fonts[std::size_t(number - 1)]; } // F1..F3
    int pageNumber() const { return m_pageNumber; }
    const QString &numberText() const { return m_numberText; }

    // The body line about to print: a new page first when this one is full. Returns its row.
    double nextBodyRow();
    void startPage();

private:
    std::unique_ptr<printing::FormPage> m_page;
    const DocumentPrint &m_print;
    const DocumentState &m_state;
    std::array<QFont, 3> m_fonts;
    QString m_numberText;
    int m_pageNumber = 0;
    int m_bodyLines = 0;
    int m_linesPerPage = 24;
    double m_row = 0;
};

// The common print run of a stored document: the document at header's current record loaded
// with load, drawn into the print preview. False when nothing was printed (end of file, or no
// printer).
bool printDocument(const DocumentKind &kind, const DocumentPrint &print,
                   const table::WorkArea &header,
                   const std::function<bool(const table::WorkArea &, DocumentState &)> &load);

// The number of a document as the prints show it: "05" below 10, else with thousands commas
// (1,234), then "/" and the trimmed letter when there is one.
QString printedNumber(int number, const QString &letter);
// A print's number text: the number buffer's figure as printedNumber shows it, with the letter
// buffer's letter when one is named.
std::function<QString(const DocumentState &)> printedNumberOf(const QString &numberBuffer,
                                                              const QString &letterBuffer = {});

// value through an xbase picture, as the prints show their figures.
QString pictured(const char16_t *picture, double value);

} // namespace documents
