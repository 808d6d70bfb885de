/*
 * Supplies the parts shared by costed documents: the line fields with labour, material and cost
 * columns, the rule for which lines are saved, and the quote's columns. It also builds the
 * reference, payment and flag boxes of the dialog and the load, entry and print entry points on
 * top of the generic document routines. Loading adds the payment search to the buffers. The second
 * callback given to entry clears the payment search and the shown letter.
 */
#include "documents/costed_documents.h"

#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/table/work_area.h"
#include "framework/line_grid.h"
#include "framework/list_framework.h"
#include "framework/window_record.h"

namespace documents {

namespace {

// Dark blue, the foreground colour of labour rows.
const QColor kLabour{0, 0, 128};

} // namespace

std::vector<LineField> costedLineFields()
{
    return {{LinePart::Labour, QStringLiteral("MANODOP")},
            {LinePart::Material, QStringLiteral("CONSUMO")},
            {LinePart::Code, QStringLiteral("CODART")},
            {LinePart::Description, QStringLiteral("DESART")},
            {LinePart::Quantity, QStringLiteral("QT")},
            {LinePart::Price, QStringLiteral("PU")},
            {LinePart::Amount, QStringLiteral("IMP")},
            {LinePart::VatCode, QStringLiteral("CODIVA")},
            {LinePart::Cost, QStringLiteral("PRCOS")}};
}

bool isCostedLineSaved(const LineRow &row)
{
    // A description of blanks counts as empty, so a line with only a code, price or VAT code is
    // not saved.
    return !row.description.trimmed().isEmpty() || row.quantity != 0 || row.amount != 0;
}

std::vector<framework::LineColumn> quoteLineColumns(DocumentDialog &dialog)
{
    PricedColumns rules;
    rules.costed = true;
    rules.quoteEntry = true;
    rules.articlePrice = PricedColumns::ArticlePrice::CostWhenZero;
    return markupLineColumns(dialog, rules);
}

void addReferenceAndPayment(DocumentDialog &dialog, const QString &referenceBuffer)
{
    // The label and the field share row 1.6; the payment fields follow from row 3.0.
    dialog.add(dialog.smallLabel(QStringLiteral("RIFERIM.")), gui::SAY_R(1.6), 32, 50, 10);
    dialog.add(dialog.makeField(referenceBuffer, {}, QStringLiteral("Riferimento")),
               gui::GET_R(1.6), 38.5, 168, 12);
    addPaymentFields(dialog, 3.0);
}

void addFlagBox(DocumentDialog &dialog, const QString &caption, const QString &accessibleName,
                int pointSize, double width)
{
    auto *flag = new gui::CheckBox(caption, dialog.buffers().ref(QStringLiteral("AFATTO")));
    flag->setObjectName(QStringLiteral("AFATTO"));
    flag->setAccessibleName(accessibleName);
    flag->setFont(gui::FontRegistry::font(QStringLiteral("Arial"), pointSize, true));
    flag->setEnabled(dialog.editable());
    dialog.add(flag, gui::SAY_R(DocumentDialog::footerLine()), 0.5, width, 12);
}

void addAcceptedBox(DocumentDialog &dialog, const QString &caption)
{
    // The caption doubles as the accessible name; the box is 16-point bold and 200 wide.
    addFlagBox(dialog, caption, caption, 16, 200);

    std::vector<LineRow> &rows = dialog.rows();
    framework::LineGrid &lines = dialog.lineGrid();
    // The lambda captures rows and the grid by reference, so both must live as long as the grid.
    // It colours by the grid's current row, with a bounds check because that row may be -1 or past
    // the vector.
    lines.grid().setRowColours([&rows, &lines] {
        gui::RowColours colours;
        const int row = lines.row();
        if (row >= 0 && row < int(rows.size()) && rows[std::size_t(row)].labour)
            colours.foreground = kLabour;
        return colours;
    });
}

bool loadCostedDocument(const CostedDocument &document, const table::WorkArea &header,
                        DocumentState &state)
{
    // A failed generic load stops here, before the payment search is set.
    if (!loadDocument(document.kind, header, state))
        return false;
    setPaymentSearch(state.buffers);
    return true;
}

bool openCostedDocument(const CostedDocument &document, int mode, framework::WindowRecord *record)
{
    return runDocumentEntry(
        document.kind, document.layout, mode, record,
        [&document](const table::WorkArea &area, DocumentState &state) {
            return loadCostedDocument(document, area, state);
        },
        [](DocumentState &state) {
            clearPaymentSearch(state.buffers);
            state.buffers.set(kShownLetter, QString());
        });
}

bool printCostedDocument(const CostedDocument &document, const table::WorkArea &header)
{
    const DocumentPrint print = costedPrint(document.print);
    return printDocument(document.kind, print, header,
                         [&document](const table::WorkArea &area, DocumentState &state) {
                             return loadCostedDocument(document, area, state);
                         });
}

} // namespace documents
