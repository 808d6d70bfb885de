/*
 * Describes the quote as a CostedDocument with the same five parts as the supplier order, but
 * priced with a mark-up. makeQuote fills the parts, quote keeps them in a static, and the PRV_
 * entry points pass them to the costed-document engine. The layout's finish hook attaches the
 * mark-up controls from quoteMarkup to every dialog. Totals come from PCALC_IVA, which runs
 * LCALC_IVA over all the rows, and the layout shows four boxes, one of them for labour.
 */
#include "documents/prevent.h"

#include "documents/markup_controls.h"
#include "documents/markup_pricing.h"
#include "documents/schemas.h"
#include "framework/line_grid.h"
#include "framework/window_record.h"

namespace documents {

namespace {

MarkupControls quoteMarkup()
{
    // A fresh MarkupControls is returned on each call, so one dialog's controls never share state
    // with another's.
    MarkupControls controls;
    // Every non-labour line follows the mark-up, whatever its cost; only F5 and a new mark-up
    // re-price, and the unit cost has no dialog.
    controls.scope = RepriceScope::AllButLabour;
    controls.repriceAroundKeys = false;
    controls.costDialog = false;
    controls.markupTitle = QStringLiteral("Rincaro Preventivo");
    return controls;
}

CostedDocument makeQuote()
{
    CostedDocument d;
    DocumentKind &k = d.kind;
    k.header = &PREVENT;
    k.lines = &PREVENT2;
    k.headerKeyOrder = 5;
    k.lineKeyOrder = 1;
    k.numberField = QStringLiteral("PRVNUM");
    k.dateField = QStringLiteral("PRVDEL");
    k.partyField = QStringLiteral("CODCLI");
    k.memoField = QStringLiteral("NOTEFAT");
    k.totalField = QStringLiteral("TOTFAT");
    // PRVDES is the reference field. It also appears as APRVDES in the header fields and print
    // place, and as PRVDES in the list and summary.
    k.copiedToLines = {k.numberField, QStringLiteral("PRVDES"), k.dateField, k.partyField};
    k.partyTable = QStringLiteral("CLIENTI");
    k.partyCopied = {"DESCLI", "DESAGG",  "VIA",      "CITTA", "PROV", "CAP",
                     "PIVA",   "CODFISC", "TELEFONO", "FAX",   "CELL"};
    k.lineFields = costedLineFields();
    k.isSaved = isCostedLineSaved;
    k.seriesType = QStringLiteral("P");
    k.singular = QStringLiteral("Preventivo");
    k.exitQuestion = QStringLiteral("Uscire dal Preventivo ?");
    k.doneMessages = {QStringLiteral("PREVENTIVO SALVATO !"),
                      QStringLiteral("PREVENTIVO AGGIORNATO !"),
                      QStringLiteral("PREVENTIVO CANCELLATO !")};
    k.notDoneMessages = {QStringLiteral("PREVENTIVO NON SALVATO !"),
                         QStringLiteral("PREVENTIVO NON AGGIORNATO !"),
                         QStringLiteral("PREVENTIVO NON CANCELLATO !")};
    // A plain function rather than a lambda. It receives every row, where the supplier order first
    // filters with vatLinesOf.
    k.totals = PCALC_IVA;
    k.vatOnLines = true;

    DocumentLayout &l = d.layout;
    l.icon = QStringLiteral("PRV_ICO");
    l.numberLabel = QStringLiteral("PREVENT. N.");
    // ATOTMAN holds only labour whose amount falls in a VAT slot. Any other labour stays in
    // MATERIALE.
    l.totals = {{QStringLiteral("MATERIALE"), QStringLiteral("ATOTIMP")},
                {QStringLiteral("MANODOPERA"), QStringLiteral("ATOTMAN")},
                {QStringLiteral("IMPOSTA"), QStringLiteral("ATOTIVA")},
                {QStringLiteral("TOTALE PREV."), QStringLiteral("ATOTFAT")}};
    l.columns = quoteLineColumns;
    l.headerFields = [](DocumentDialog &dialog) {
        addReferenceAndPayment(dialog, QStringLiteral("APRVDES"));
    };
    l.footerFields = [](DocumentDialog &dialog) {
        addAcceptedBox(dialog, QStringLiteral("PREVENTIVO ACCETTATO"));
    };
    // Modes 3 and 4 show the quote as stored: prices, totals and label from the stored lines.
    l.storedTotalsWhenShown = true;
    // The controls are attached once the dialog is built, and every dialog gets its own copy.
    l.finish = [](DocumentDialog &dialog) { attachMarkup(dialog, quoteMarkup()); };
    // The totals are recomputed before saving, so the stored figures match the re-priced lines.
    l.totalsBeforeSave = true;
    l.shownLetter = kShownLetter;

    CostedPrintPlace &p = d.print;
    p.job = QStringLiteral("Preventivo");
    p.form = QStringLiteral("PREVENT.EMF");
    p.nameBuffer = QStringLiteral("ADESCLI");
    p.numberBuffer = QStringLiteral("APRVNUM");
    p.referenceBuffer = QStringLiteral("APRVDES");
    p.dateBuffer = QStringLiteral("APRVDEL");
    p.continueRow = 56.2;
    // These differ slightly from the supplier order's values, 56.1 and 66.
    p.continueColumn = 65;

    CostedListSpec &s = d.list;
    s.names = framework::RegisterNames::standard(QStringLiteral("PREVENT"), QStringLiteral("PRV_"),
                                                 QStringLiteral("Preventivi"),
                                                 QStringLiteral("Preventivi"));
    s.names.icon = QStringLiteral("PRV_ICO");
    s.names.caption = QStringLiteral("PREVENTIVI");
    s.partyHeader = QStringLiteral("Cliente");
    s.partyField = QStringLiteral("DESCLI");
    s.numberHeader = QStringLiteral("Prev. N.");
    s.numberField = QStringLiteral("PRVNUM");
    s.dateHeader = QStringLiteral("Prev. del");
    s.dateField = QStringLiteral("PRVDEL");
    s.referenceField = QStringLiteral("PRVDES");
    s.totalHeader = QStringLiteral("Totale Prev.");
    s.printBitmap = QStringLiteral("PRV_BAR");
    s.statusTip = QStringLiteral("Preventivo Accettato");
    s.totalsTip = QStringLiteral("Totale dei Preventivi");
    s.printDocument = PRV_GUI;
    s.toPendingQuestion = QStringLiteral("Preventivo da confermare ?");
    s.toAcceptedQuestion = QStringLiteral("Preventivo confermato ?");
    s.acceptedTotalText = QStringLiteral("TOTALE PREVENTIVI CONFERMATI");
    s.pendingTotalText = QStringLiteral("TOTALE PREVENTIVI DA CONFERMARE");
    s.reportReferenceHeader = QStringLiteral("Rif.");
    s.reportTotalHeader = QStringLiteral("Totale Prev.");
    // This is 11 wide, while the summary's Totale Prev. column below is 10.
    s.reportTotalWidth = 11;

    CostedSummarySpec &r = d.summary;
    r.caption = QStringLiteral("Riepilogo Preventivi");
    r.icon = QStringLiteral("PRV_ICO");
    r.bitmap = QStringLiteral("PRV_GET");
    r.table = QStringLiteral("PREVENT");
    r.typeGroup = QStringLiteral("Tipo Preventivo");
    // typeChoices and titleEnds run in the same order, pending then accepted, and must stay
    // parallel.
    r.typeChoices = {QStringLiteral("Preventivi da confermare"),
                     QStringLiteral("Preventivi confermati")};
    r.generalTitle = QStringLiteral("Riepilogo Generale Preventivi");
    r.titleEnds = {QStringLiteral(" - Preventivi da confermare"),
                   QStringLiteral(" - Preventivi confermati")};
    r.dateField = QStringLiteral("PRVDEL");
    r.numberField = QStringLiteral("PRVNUM");
    r.nameField = QStringLiteral("DESCLI");
    r.referenceField = QStringLiteral("PRVDES");
    r.dateHeader = QStringLiteral("Data Prev.");
    r.nameWidth = 35;
    r.referenceWidth = 20;
    r.numberHeader = QStringLiteral("Prev. N.");
    // There are four amount columns. The labour column TOTMAN is not in the supplier order's
    // summary.
    r.amounts = {{QStringLiteral("Importo"), QStringLiteral("TOTIMP"), 10},
                 {QStringLiteral("Manodopera"), QStringLiteral("TOTMAN"), 10},
                 {QStringLiteral("Imposta"), QStringLiteral("TOTIVA"), 10},
                 {QStringLiteral("Totale Prev."), QStringLiteral("TOTFAT"), 10}};
    return d;
}

} // namespace

VatTotals PCALC_IVA(const std::vector<LineRow> &rows, framework::EditBuffers &buffers)
{
    // The quote's mark-up label is always set.
    QString label;
    // Only the VAT slots are returned. The other figures, ATOTIMP, ATOTMAN, ATOTIVA, ATOTFAT and
    // AIMPRIC, reach the dialog through the buffers LCALC_IVA writes.
    return LCALC_IVA(rows, vatTableRate, buffers, true, label).vatSlots;
}

const CostedDocument &quote()
{
    // Built on the first call and shared by every PRV_ function after that.
    static const CostedDocument made = makeQuote();
    return made;
}

bool PRV_GET(int mode, framework::WindowRecord *record)
{
    return openCostedDocument(quote(), mode, record);
}

bool PRV_RIE(const table::WorkArea &header, DocumentState &state)
{
    return loadCostedDocument(quote(), header, state);
}

SaveOutcome PRV_REG(int mode, DocumentState &state, QWidget *parent)
{
    // Only the kind is needed to save. The result is a SaveOutcome.
    return saveDocument(quote().kind, mode, state, parent);
}

bool PRV_BRW()
{
    return openCostedList(quote().list);
}

bool PRV_PRINT(const table::WorkArea &header)
{
    return printCostedDocument(quote(), header);
}

bool PRV_GUI(framework::WindowRecord &record)
{
    // A record with no work area prints nothing, and true is returned in either case.
    if (const table::WorkArea *area = record.area())
        PRV_PRINT(*area);
    return true;
}

bool PRV_RIEP()
{
    return runSummary(quote().summary);
}

void declareQuotes()
{
    // The adapter takes the record's address, so PRV_GET never gets null from the list.
    declareCostedList(quote().list, [](int mode, framework::WindowRecord &record) {
        return PRV_GET(mode, &record);
    });
}

} // namespace documents
