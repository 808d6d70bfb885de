/*
 * Prints one stored document over its form picture. printDocument loads the document into a blank
 * state, opens a print job and drives a PrintRun, while the kind's DocumentPrint callbacks draw
 * the page head, each line and the totals. PrintRun keeps the current row and the count of body
 * lines on the page, and nextBodyRow opens a new page when that count reaches the limit.
 */
#include "documents/document_print.h"

#include "platform/xbase/picture.h"
#include "printing/form_page.h"
#include "printing/printer.h"
#include "framework/config_file.h"

#include <QDir>

namespace documents {

namespace {

constexpr int kFreeTextWidth = 70;

int freeTextWidth()
{
    // C_LUNLIB comes from the configuration file in the current directory, with 70 when it is
    // absent. A negative width also falls back to 70.
    const int width =
        int(framework::ConfigReader(QDir::currentPath()).number("C_LUNLIB", kFreeTextWidth));
    // A width of 0 would drop the text: it prints at the usual width.
    return width > 0 ? width : kFreeTextWidth;
}

} // namespace

QString printedNumber(int number, const QString &letter)
{
    // Only 0 to 9 get a leading zero: 5 gives "05", while 1234 gives "1,234" through the picture,
    // trimmed of its leading spaces.
    QString text = number < 10 && number >= 0
                       ? QStringLiteral("0%1").arg(number)
                       : xbase::Picture(u"9,999,999").format(xbase::Value(number)).trimmed();
    const QString trimmed = letter.trimmed();
    if (!trimmed.isEmpty())
        text += QLatin1Char('/') + trimmed;
    return text;
}

std::function<QString(const DocumentState &)> printedNumberOf(const QString &numberBuffer,
                                                              const QString &letterBuffer)
{
    return [numberBuffer, letterBuffer](const DocumentState &state) {
        return printedNumber(int(state.buffers.value(numberBuffer).number()),
                             letterBuffer.isEmpty() ? QString()
                                                    : state.buffers.value(letterBuffer).text());
    };
}

QString pictured(const char16_t *picture, double value)
{
    return xbase::Picture(picture).format(xbase::Value(value));
}

// The number text and lines per page are computed once here from the state. The printer makes each
// of the three fonts from its face, points and bold.
PrintRun::PrintRun(printing::TPrinter &printer, const DocumentPrint &print,
                   const DocumentState &state)
    : m_page(std::make_unique<printing::FormPage>(printer)), m_print(print), m_state(state),
      m_numberText(print.numberText(state)), m_linesPerPage(print.linesPerPage(state))
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i] = printer.MakeFont(print.fonts[i].face, print.fonts[i].points,
                                      print.fonts[i].bold);
}

PrintRun::~PrintRun() = default;

xbase::Value PrintRun::value(const QString &buffer) const
{
    return m_state.buffers.value(buffer);
}

QString PrintRun::text(const QString &buffer) const
{
    return m_state.buffers.value(buffer).text().trimmed();
}

void PrintRun::startPage()
{
    printing::PAGEBEGIN();
    ++m_pageNumber;
    // head draws the page head and sets the first body row. startPage must run before the first
    // nextBodyRow, since the row starts at 0.
    m_row = m_print.head(*this);
    m_bodyLines = 0;
}

double PrintRun::nextBodyRow()
{
    // With 24 lines per page, the 25th call writes CONTINUA, closes the page and opens the next,
    // then returns that page's first body row.
    if (m_bodyLines >= m_linesPerPage) {
        m_page->say(m_print.continueRow, m_print.continueColumn, QStringLiteral("CONTINUA"),
                    font(2));
        printing::PAGEEND();
        startPage();
    }
    const double row = m_row;
    m_row += m_print.rowStep;
    ++m_bodyLines;
    return row;
}

bool printDocument(const DocumentKind &kind, const DocumentPrint &print,
                   const table::WorkArea &header,
                   const std::function<bool(const table::WorkArea &, DocumentState &)> &load)
{
    DocumentState state;
    startBlank(kind, state);
    if (!load(header, state))
        return false;
    const int width = freeTextWidth();
    printing::PRINTBEGIN(print.name, false, true);
    printing::TPrinter *printer = printing::currentPrintJob();
    if (!printer) {
        printing::PRINTEND();
        return false;
    }
    {
        // The run lives in this block, so its form page is destroyed before PRINTEND closes the
        // job.
        PrintRun run(*printer, print, state);
        run.startPage();
        const QString memo = state.buffers.value(QStringLiteral("A") + kind.memoField).text();
        auto freeText = [&] {
            for (const QString &line : printing::wrapText(memo, width))
                run.page().say(run.nextBodyRow(), print.freeTextColumn, line, run.font(2));
        };
        if (!print.linesBeforeFreeText)
            freeText();
        for (const LineRow &row : state.rows) {
            // A line that does not print takes no row.
            if (print.printsLine(row))
                print.line(run, row, run.nextBodyRow());
        }
        if (print.linesBeforeFreeText)
            freeText();
        print.totals(run);
        printing::PAGEEND();
    }
    printing::PRINTEND();
    return true;
}

} // namespace documents
