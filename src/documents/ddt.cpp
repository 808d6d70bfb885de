/*
 * Describes the delivery note as a document kind and a dialog layout, each built once on first
 * use. The shared entry, load and save code receives them. The total quantity lives in the ATOTQTA
 * buffer: the kind's totals hook recomputes it from the grid rows, DDT_RIE sets it from the rows
 * it loads, and DDT_GET's reset puts 0 there for a new note. The transport page wires the carrier
 * fields to the carrier code. A separate list spec feeds DDT_BRW, DDT_STA and DDT_SRC, and
 * declareDeliveryNotes registers the list with DDT_GET as its editor.
 */
#include "documents/ddt.h"

#include "documents/document_list.h"
#include "documents/fatture.h"
#include "documents/schemas.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/layout.h"
#include "framework/line_grid.h"
#include "framework/window_record.h"

namespace documents {

namespace {

// Buffer names read by both the dialog and the totals code.
const QString kTotalQuantity = QStringLiteral("ATOTQTA");
const QString kCarrier = QStringLiteral("AMEZZO");

// Sums every row passed in, whether or not it will be saved. An empty range gives 0.
double quantityOf(const std::vector<LineRow> &rows)
{
    double total = 0;
    for (const LineRow &row : rows)
        total += row.quantity;
    return total;
}

void addDestination(DocumentDialog &dialog)
{
    dialog.add(dialog.smallLabel(QStringLiteral("Luogo di Destinazione")), gui::SAY_R(1), 32,
               120, 10);
    // Three destination lines, ADES1 to ADES3, at rows 1.85, 2.85 and 3.85 of column 32.
    for (int line = 1; line <= 3; ++line)
        dialog.add(dialog.makeField(QStringLiteral("ADES%1").arg(line), {},
                                    QStringLiteral("Luogo di Destinazione, riga %1").arg(line)),
                   gui::GET_R(0.85 + line), 32, 230, 12);
}

// " Riepilogo Dati ": the transport data, in tab order; the goods on the left, the carrier and
// the notes on the right, the transport-by question under them.
void addTransportPage(DocumentDialog &dialog, QWidget *page)
{
    // The page's own label and field helpers. field returns the edit so callers can add a
    // validation or an enabling condition.
    auto label = [&](const QString &text, double row, double column, int width = 100) {
        dialog.add(dialog.smallLabel(text), gui::SAY_R(row), column, width, 10, page);
    };
    auto field = [&](const QString &buffer, const QString &picture, const QString &name,
                     double row, double column, int width, bool displayOnly = false) {
        gui::EditField *made = dialog.makeField(buffer, picture, name, displayOnly);
        dialog.add(made, gui::GET_R(row), column, width, 12, page);
        return made;
    };
    const QStringList goods{QStringLiteral("Causale Trasporto"), QStringLiteral("Aspetto dei beni"),
                            QStringLiteral("Porto")};
    const QStringList goodsBuffers{QStringLiteral("ACAUTRA"), QStringLiteral("AASPBENI"),
                                   QStringLiteral("APORTO")};
    // The goods rows fall at 0.5, 1.6 and 2.7. The transport date follows at 3.8 and the total
    // quantity at 4.9.
    double row = 0.5;
    for (int i = 0; i < goods.size(); ++i, row += 1.1) {
        label(goods[i], row, 0.5);
        field(goodsBuffers[i], {}, goods[i], row, 10.5, 150);
    }
    label(QStringLiteral("Data Trasporto"), row, 0.5);
    field(QStringLiteral("ARITDEL"), {}, QStringLiteral("Data Trasporto"), row, 10.5, 58);
    row += 1.1;
    const QString total = QString::fromUtf8("Totale Quantità");
    label(total, row, 0.5);
    // The total is display only and registered as the dialog's shown total, so the totals hook
    // updates it.
    dialog.showsTotal(field(kTotalQuantity, QStringLiteral("@E 999,999.99"), total, row, 10.5, 70,
                            true));

    const QString byWhom =
        QStringLiteral("Trasporto a mezzo: Mittente / Destinatario / Vettore ( M / D / V )");
    label(byWhom, 7.3, 0.5, 300);
    gui::EditField *carrier = field(kCarrier, QStringLiteral("@!"), byWhom, 7.3, 32, 14);
    // The @! picture turns input to upper case, and the validation then accepts only M, D or V.
    carrier->setValid([](gui::EditField &edit) {
        const QString by = edit.value().text();
        return by == QLatin1String("M") || by == QLatin1String("D") || by == QLatin1String("V");
    });

    label(QStringLiteral("Dati Vettore"), 0.5, 29);
    gui::EditField *firstCarrier =
        field(QStringLiteral("ADESVET1"), {}, QStringLiteral("Dati Vettore, riga 1"), 1.5, 29, 235);
    gui::EditField *secondCarrier =
        field(QStringLiteral("ADESVET2"), {}, QStringLiteral("Dati Vettore, riga 2"), 2.6, 29, 235);
    label(QStringLiteral("Note"), 3.8, 29);
    field(QStringLiteral("ANOTE1"), {}, QStringLiteral("Note, riga 1"), 4.8, 29, 235);
    field(QStringLiteral("ANOTE2"), {}, QStringLiteral("Note, riga 2"), 5.9, 29, 235);
    // Enabling conditions are set only when the dialog edits; in a read-only dialog the carrier
    // fields are left as they are.
    if (dialog.editable()) {
        // The carrier's data only for transport by carrier; their text stays when it changes.
        framework::EditBuffers &buffers = dialog.buffers();
        // The buffer is read on every evaluation, so the fields follow the code as it is typed.
        auto byCarrier = [&buffers] { return buffers.value(kCarrier).text() == QLatin1String("V"); };
        dialog.setWhen(firstCarrier, byCarrier);
        dialog.setWhen(secondCarrier, byCarrier);
    }
}

bool isSavedLine(const LineRow &row)
{
    // A row with a description but quantity 0 is not saved; neither is a row with quantity 5 and a
    // blank description, though quantityOf still counts its 5.
    return !row.description.trimmed().isEmpty() && row.quantity != 0;
}

} // namespace

const DocumentKind &deliveryNoteKind()
{
    // Built on the first call and kept for the program's life; every call returns the same object.
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.header = &DDT;
        k.lines = &DDT2;
        k.headerKeyOrder = 4;
        k.lineKeyOrder = 1;
        k.numberField = QStringLiteral("DDTNUM");
        k.letterField = QStringLiteral("DDTLET");
        k.dateField = QStringLiteral("DDTDEL");
        k.partyField = QStringLiteral("CODCLI");
        k.memoField = QStringLiteral("NOTEDDT");
        // These four header values are copied into each saved line.
        k.copiedToLines = {k.numberField, k.letterField, k.dateField, k.partyField};
        // The party table and its copied fields come from the invoice kind, so delivery notes and
        // invoices look up parties the same way.
        k.partyTable = invoiceKind().partyTable;
        k.partyCopied = invoiceKind().partyCopied;
        // The code keeps ten characters: the width of CODSER.
        k.lineFields = {{LinePart::Code, QStringLiteral("CODSER"), 10},
                        {LinePart::Description, QStringLiteral("DESSER")},
                        {LinePart::Unit, QStringLiteral("UM")},
                        {LinePart::Quantity, QStringLiteral("QT")}};
        k.isSaved = isSavedLine;
        k.seriesType = QStringLiteral("D");
        k.singular = QStringLiteral("Documento di Trasporto");
        k.exitQuestion = QStringLiteral("Uscire dal Documento di Trasporto ?");
        k.doneMessages = {QStringLiteral("DOCUMENTO DI TRASPORTO SALVATO !"),
                          QStringLiteral("DOCUMENTO DI TRASPORTO AGGIORNATO !"),
                          QStringLiteral("DOCUMENTO DI TRASPORTO CANCELLATO !")};
        k.notDoneMessages = {QStringLiteral("DOCUMENTO DI TRASPORTO NON SALVATO !"),
                             QStringLiteral("DOCUMENTO DI TRASPORTO NON AGGIORNATO !"),
                             QStringLiteral("DOCUMENTO DI TRASPORTO NON CANCELLATO !")};
        // The total quantity counts every row of the grid, also those that will not be saved.
        k.totals = [](const std::vector<LineRow> &rows, framework::EditBuffers &buffers) {
            buffers.set(kTotalQuantity, quantityOf(rows));
            return VatTotals{};
        };
        // A note may be saved without a date.
        k.dateRequired = false;
        return k;
    }();
    return kind;
}

const DocumentLayout &deliveryNoteLayout()
{
    // Built once like the kind. The totals are not recomputed before saving, and the extra page "
    // Riepilogo Dati " is filled by addTransportPage.
    static const DocumentLayout layout = [] {
        DocumentLayout l;
        l.icon = QStringLiteral("DDT_ICO");
        l.numberLabel = QStringLiteral("D.D.T.  N.");
        l.columns = deliveryLineColumns;
        l.headerFields = addDestination;
        l.totalsBeforeSave = false;
        l.extraPage = QStringLiteral(" Riepilogo Dati ");
        l.extraPageFields = addTransportPage;
        return l;
    }();
    return layout;
}

bool DDT_RIE(const table::WorkArea &header, DocumentState &state)
{
    // The state may already hold rows; the total counts only those this load appends. For example,
    // 2 rows already present and 3 loaded with quantities 1, 2 and 4 give 7.
    const std::size_t before = state.rows.size();
    if (!loadDocument(deliveryNoteKind(), header, state))
        return false;
    state.buffers.set(kTotalQuantity,
                      quantityOf({state.rows.begin() + std::ptrdiff_t(before), state.rows.end()}));
    return true;
}

bool DDT_GET(int mode, framework::WindowRecord *record)
{
    // The reset puts 0 in the total quantity for a document that starts empty.
    return runDocumentEntry(deliveryNoteKind(), deliveryNoteLayout(), mode, record, DDT_RIE,
                            [](DocumentState &state) { state.buffers.set(kTotalQuantity, 0.0); });
}

bool DDT_KEY(int key, DocumentDialog &dialog)
{
    // Every key goes to the line grid, and the key is always reported as handled.
    dialog.lineGrid().handleKey(key);
    return true;
}

SavedKey DDT_REG(int mode, DocumentState &state, QWidget *parent)
{
    return saveWithKey(deliveryNoteKind(), mode, state, parent);
}

namespace {

const DocumentListSpec &deliveryNoteList()
{
    // Built once; all three list functions and declareDeliveryNotes share this one spec.
    static const DocumentListSpec spec = [] {
        DocumentListSpec l;
        l.names = framework::RegisterNames::standard(QStringLiteral("DDT"), QStringLiteral("DDT_"),
                                                     QStringLiteral("Documento di Trasporto"),
                                                     QStringLiteral("Documenti di Trasporto"));
        l.names.icon = QStringLiteral("SDDT_ICO");
        l.names.caption = QStringLiteral("DOCUMENTI DI TRASPORTO");
        l.dateHeader = QStringLiteral("D.D.T. del");
        l.numberHeader = QStringLiteral("D.D.T. N.");
        l.dateField = QStringLiteral("DDTDEL");
        l.numberField = QStringLiteral("DDTNUM");
        l.letterField = QStringLiteral("DDTLET");
        // Order 3 is the one the list uses for name searches and sorting.
        l.nameOrder = 3;
        l.printBitmap = QStringLiteral("DDT_BAR");
        l.printDocument = DDT_GUI;
        l.dateWidth = 10;
        l.numberWidth = 10;
        l.nameWidth = 55;
        return l;
    }();
    return spec;
}

} // namespace

bool DDT_BRW()
{
    return openDocumentList(deliveryNoteList());
}

bool DDT_STA(framework::WindowRecord &record, bool preview)
{
    return printDocumentList(deliveryNoteList(), record, preview);
}

bool DDT_SRC(framework::WindowRecord &record, int key)
{
    return searchDocumentList(deliveryNoteList(), record, key);
}

void declareDeliveryNotes()
{
    // The list's edit function passes the window record's address on to DDT_GET.
    declareDocumentList(deliveryNoteList(), [](int mode, framework::WindowRecord &record) {
        return DDT_GET(mode, &record);
    });
}

} // namespace documents
