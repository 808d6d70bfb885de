/*
 * Describes the supplier order as one CostedDocument made of five parts: the kind, the dialog
 * layout, the print place, the list and the summary. makeSupplierOrder fills all five parts, and
 * supplierOrder builds that result once and keeps it in a static. Each OFR_ entry point then hands
 * the matching part to the shared costed-document engine. Totals come from OCALC_IVA, and the
 * layout sets no finish hook, so no mark-up controls are attached.
 */
#include "documents/ordfor.h"

#include "documents/schemas.h"
#include "framework/line_grid.h"
#include "framework/window_record.h"

namespace documents {

namespace {

CostedDocument makeSupplierOrder()
{
    // Any member not assigned below keeps the value CostedDocument gives it by default.
    CostedDocument d;
    DocumentKind &k = d.kind;
    k.header = &ORDFOR;
    k.lines = &ORDFOR2;
    k.headerKeyOrder = 5;
    k.lineKeyOrder = 1;
    k.numberField = QStringLiteral("ORDNUM");
    k.dateField = QStringLiteral("ORDDEL");
    k.partyField = QStringLiteral("CODFOR");
    k.memoField = QStringLiteral("NOTEFAT");
    k.totalField = QStringLiteral("TOTFAT");
    // The reference field ORDDES sits between the number and the date. The same name appears as
    // AORDDES in the header fields and print place, and as ORDDES in the list and summary, so all
    // of them must be renamed together.
    k.copiedToLines = {k.numberField, QStringLiteral("ORDDES"), k.dateField, k.partyField};
    // The party is a supplier. CODFOR is the party field, and FORNITO is its table.
    k.party = DocumentKind::Party::Supplier;
    k.partyTable = QStringLiteral("FORNITO");
    k.partyCopied = {"DESFOR", "DESAGG",  "VIA",      "CITTA", "PROV", "CAP",
                     "PIVA",   "CODFISC", "TELEFONO", "FAX",   "CELL"};
    k.lineFields = costedLineFields();
    // costedLineFields and isCostedLineSaved are shared with the quote, so a change to either one
    // affects both documents.
    k.isSaved = isCostedLineSaved;
    k.seriesType = QStringLiteral("O");
    k.singular = QStringLiteral("Ordine Fornitore");
    k.exitQuestion = QStringLiteral("Uscire da Ordine Fornitore ?");
    k.doneMessages = {QStringLiteral("ORDINE FORNITORE SALVATO !"),
                      QStringLiteral("ORDINE FORNITORE AGGIORNATO !"),
                      QStringLiteral("ORDINE FORNITORE CANCELLATO !")};
    k.notDoneMessages = {QStringLiteral("ORDINE FORNITORE NON SALVATO !"),
                         QStringLiteral("ORDINE FORNITORE NON AGGIORNATO !"),
                         QStringLiteral("ORDINE FORNITORE NON CANCELLATO !")};
    // Labour lines count in the taxable like any other.
    k.totals = [](const std::vector<LineRow> &rows, framework::EditBuffers &buffers) {
        // Only the rows vatLinesOf keeps are totalled, with rates from vatTableRate.
        return OCALC_IVA(vatLinesOf(rows), vatTableRate, buffers);
    };
    k.vatOnLines = true;

    DocumentLayout &l = d.layout;
    l.icon = QStringLiteral("OFR_ICO");
    l.numberLabel = QStringLiteral("ORDINE N.");
    // There is no MANODOPERA box because OCALC_IVA leaves labour inside ATOTIMP, unlike the
    // quote's four boxes.
    l.totals = {{QStringLiteral("MATERIALE"), QStringLiteral("ATOTIMP")},
                {QStringLiteral("IMPOSTA"), QStringLiteral("ATOTIVA")},
                {QStringLiteral("TOTALE ORD."), QStringLiteral("ATOTFAT")}};
    l.columns = quoteLineColumns;
    l.headerFields = [](DocumentDialog &dialog) {
        // The header fields add the reference buffer and the payment fields.
        addReferenceAndPayment(dialog, QStringLiteral("AORDDES"));
    };
    l.footerFields = [](DocumentDialog &dialog) {
        addAcceptedBox(dialog, QStringLiteral("ORDINE FORNITORE ACCETTATO"));
    };
    // Unlike the credit note, which keeps the totals of the last grid key, this recomputes the
    // totals before saving.
    l.totalsBeforeSave = true;
    l.shownLetter = kShownLetter;

    CostedPrintPlace &p = d.print;
    p.job = QStringLiteral("Ordine Fornitore");
    p.form = QStringLiteral("ORDFOR.EMF");
    p.nameBuffer = QStringLiteral("ADESFOR");
    p.numberBuffer = QStringLiteral("AORDNUM");
    p.referenceBuffer = QStringLiteral("AORDDES");
    p.dateBuffer = QStringLiteral("AORDDEL");
    // These differ slightly from the quote's values, 56.2 and 65.
    p.continueRow = 56.1;
    p.continueColumn = 66;

    CostedListSpec &s = d.list;
    s.names = framework::RegisterNames::standard(QStringLiteral("ORDFOR"), QStringLiteral("OFR_"),
                                                 QStringLiteral("Ordini Fornitori"),
                                                 QStringLiteral("Ordini Fornitori"));
    s.names.icon = QStringLiteral("OFR_ICO");
    s.names.caption = QStringLiteral("ORDINI FORNITORI");
    s.partyHeader = QStringLiteral("Fornitore");
    s.partyField = QStringLiteral("DESFOR");
    s.numberHeader = QStringLiteral("Ord. N.");
    s.numberField = QStringLiteral("ORDNUM");
    s.dateHeader = QStringLiteral("Ord. del");
    s.dateField = QStringLiteral("ORDDEL");
    s.referenceField = QStringLiteral("ORDDES");
    s.totalHeader = QStringLiteral("Totale Ord.");
    s.printBitmap = QStringLiteral("OFR_BAR");
    // The tips, questions and total texts come in pending and accepted pairs, matching the
    // accepted box set in the footer.
    s.statusTip = QStringLiteral("Ordine Fornitore Accettato");
    s.totalsTip = QStringLiteral("Totale degli Ordini Fornitori");
    s.printDocument = OFR_GUI;
    s.toPendingQuestion = QStringLiteral("Ordine Fornitore da confermare ?");
    s.toAcceptedQuestion = QStringLiteral("Ordine Fornitore confermato ?");
    s.acceptedTotalText = QStringLiteral("TOTALE ORDINI FORNITORI CONFERMATI");
    s.pendingTotalText = QStringLiteral("TOTALE ORDINI FORNITORI DA CONFERMARE");
    s.reportReferenceHeader = QStringLiteral("Riferimento");
    s.reportTotalHeader = QStringLiteral("Totale Ordine");
    // The report total column is 10 wide here and 11 in the quote.
    s.reportTotalWidth = 10;

    CostedSummarySpec &r = d.summary;
    r.caption = QStringLiteral("Riepilogo Ordini Fornitori");
    r.icon = QStringLiteral("OFR_ICO");
    r.bitmap = QStringLiteral("OFR_GET");
    r.table = QStringLiteral("ORDFOR");
    r.typeGroup = QStringLiteral("Tipo Ordine Fornitore");
    // typeChoices and titleEnds run in the same order, pending then accepted, and must stay
    // parallel.
    r.typeChoices = {QStringLiteral("Ordini da confermare"), QStringLiteral("Ordini confermati")};
    r.generalTitle = QStringLiteral("Riepilogo Generale Ordini Fornitori");
    r.titleEnds = {QStringLiteral(" - Ordini Fornitori da confermare"),
                   QStringLiteral(" - Ordini Fornitori confermati")};
    r.dateField = QStringLiteral("ORDDEL");
    r.numberField = QStringLiteral("ORDNUM");
    r.nameField = QStringLiteral("DESFOR");
    r.referenceField = QStringLiteral("ORDDES");
    r.dateHeader = QStringLiteral("Data Ord.");
    r.nameWidth = 40;
    r.referenceWidth = 22;
    r.numberHeader = QStringLiteral("Ord. N.");
    // Each amount is a heading, a header field and a width. There are three of them, with no
    // labour column.
    r.amounts = {{QStringLiteral("Importo"), QStringLiteral("TOTIMP"), 10},
                 {QStringLiteral("Imposta"), QStringLiteral("TOTIVA"), 10},
                 {QStringLiteral("Totale Ord."), QStringLiteral("TOTFAT"), 11}};
    return d;
}

} // namespace

const CostedDocument &supplierOrder()
{
    // Built on the first call and shared by every OFR_ function after that.
    static const CostedDocument order = makeSupplierOrder();
    return order;
}

bool OFR_GET(int mode, framework::WindowRecord *record)
{
    return openCostedDocument(supplierOrder(), mode, record);
}

bool OFR_RIE(const table::WorkArea &header, DocumentState &state)
{
    return loadCostedDocument(supplierOrder(), header, state);
}

SaveOutcome OFR_REG(int mode, DocumentState &state, QWidget *parent)
{
    // Only the kind is needed to save. The result is a SaveOutcome.
    return saveDocument(supplierOrder().kind, mode, state, parent);
}

bool OFR_BRW()
{
    return openCostedList(supplierOrder().list);
}

bool OFR_PRINT(const table::WorkArea &header)
{
    return printCostedDocument(supplierOrder(), header);
}

bool OFR_GUI(framework::WindowRecord &record)
{
    // A record with no work area prints nothing, and true is returned in either case.
    if (const table::WorkArea *area = record.area())
        OFR_PRINT(*area);
    return true;
}

bool OFR_RIEP()
{
    return runSummary(supplierOrder().summary);
}

void declareSupplierOrders()
{
    // The adapter takes the record's address, so OFR_GET never gets null from the list.
    declareCostedList(supplierOrder().list, [](int mode, framework::WindowRecord &record) {
        return OFR_GET(mode, &record);
    });
}

} // namespace documents
