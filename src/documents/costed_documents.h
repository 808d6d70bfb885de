#pragma once

#include "documents/costed_list.h"
#include "documents/costed_print.h"
#include "documents/costed_summary.h"
#include "documents/document_dialog.h"

namespace framework {
struct WindowRecord;
}
namespace table {
class WorkArea;
}

namespace documents {

// A document priced from cost with a reference, a payment and an accepted flag (quotes,
// supplier orders): everything the engine needs of it, and what its own functions add.
struct CostedDocument
{
    DocumentKind kind;
    DocumentLayout layout;
    CostedPrintPlace print;
    CostedListSpec list;
    CostedSummarySpec summary;
};

// The nine stored parts of a line priced from cost (labour and material flags, code,
// description, quantity, price, amount, VAT code, cost), and which grid rows are stored: a
// description, a quantity or an amount.
std::vector<LineField> costedLineFields();
bool isCostedLineSaved(const LineRow &row);

// The buffer that shows a new document's series letter (not stored).
inline const QString kShownLetter = QStringLiteral("ASERLET");

// The grid columns of such a dialog: a picked article brings its cost (the price when the row
// has none), labour and material flags; VAT code and price asked again while 0; a typed price
// becomes the cost of a row without one.
std::vector<framework::LineColumn> quoteLineColumns(DocumentDialog &dialog);

// The header fields of such a dialog: "RIFERIM." with the reference and the payment.
void addReferenceAndPayment(DocumentDialog &dialog, const QString &referenceBuffer);
// The check box of the document's flag (AFATTO: accepted, or a job card's completed) at the
// footer's first line, in bold Arial of pointSize, width library pixels wide; it changes only
// where the dialog edits.
void addFlagBox(DocumentDialog &dialog, const QString &caption, const QString &accessibleName,
                int pointSize, double width);
// The accepted flag's box (16 points, 200 wide); the labour rows in navy.
void addAcceptedBox(DocumentDialog &dialog, const QString &caption);

// `*_RIE`: the document at header's current record into the state; the payment code shown.
bool loadCostedDocument(const CostedDocument &document, const table::WorkArea &header,
                        DocumentState &state);
// `*_GET`: the entry dialog in mode 1 to 4 (record is the list's; null: a new document from
// elsewhere). Mode 1 asks for the party first and shows the series' next number and letter
// with today's date. False when nothing opened.
bool openCostedDocument(const CostedDocument &document, int mode,
                        framework::WindowRecord *record);
// `*_PRINT`: the document at header's current record into the print preview.
bool printCostedDocument(const CostedDocument &document, const table::WorkArea &header);

} // namespace documents
