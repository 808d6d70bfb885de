/*
 * Builds the credit note as a variant of the invoice: creditNoteKind and creditNoteLayout each
 * copy the invoice's description once into a function-local static and override tables, field
 * names, messages, totals and ledger type. NOT_GET, NOT_RIE and NOT_REG hand those descriptions to
 * the shared document engine, and NOT_GET passes NOT_RIE to it as the loader. Printing goes
 * through the priced page in creditNotePage. The list functions share creditNoteList, whose print
 * action NOT_GUI prints the list's current record through NOT_PRINT.
 */
#include "documents/notacre.h"

#include "documents/document_list.h"
#include "documents/fatture.h"
#include "documents/fatture_print.h"
#include "documents/schemas.h"
#include "framework/line_grid.h"
#include "framework/window_record.h"

namespace documents {

const DocumentKind &creditNoteKind()
{
    // The invoice's skeleton, lines and line rule; its own tables, words, totals and ledger row.
    static const DocumentKind kind = [] {
        DocumentKind k = invoiceKind();
        k.header = &NOTACRE;
        k.lines = &NOTACRE2;
        k.headerKeyOrder = 5;
        k.lineKeyOrder = 1;
        k.numberField = QStringLiteral("NOTNUM");
        k.letterField = QStringLiteral("NOTLET");
        k.dateField = QStringLiteral("NOTDEL");
        k.memoField = QStringLiteral("NOTENOT");
        k.totalField = QStringLiteral("TOTNOT");
        // This must come after the field names above, since it reads them from k. partyField is
        // the invoice's own, inherited unchanged.
        k.copiedToLines = {k.numberField, k.letterField, k.dateField, k.partyField};
        k.seriesType = QStringLiteral("N");
        k.singular = QStringLiteral("Nota Credito");
        k.exitQuestion = QStringLiteral("Uscire dalla Nota Credito ?");
        // Each array holds three messages in the order save, update, delete, the same order as the
        // save modes 1, 2 and 3.
        k.doneMessages = {QStringLiteral("NOTA CREDITO SALVATA !"),
                          QStringLiteral("NOTA CREDITO AGGIORNATA !"),
                          QStringLiteral("NOTA CREDITO CANCELLATA !")};
        k.notDoneMessages = {QStringLiteral("NOTA CREDITO NON SALVATA !"),
                             QStringLiteral("NOTA CREDITO NON AGGIORNATA !"),
                             QStringLiteral("NOTA CREDITO NON CANCELLATA !")};
        k.totals = [](const std::vector<LineRow> &rows, framework::EditBuffers &buffers) {
            // Only the rows vatLinesOf keeps reach NCALC_IVA, and their rates come from
            // vatTableRate.
            return NCALC_IVA(vatLinesOf(rows), vatTableRate, buffers);
        };
        k.ledgerType = QStringLiteral("N");
        return k;
    }();
    return kind;
}

const DocumentLayout &creditNoteLayout()
{
    static const DocumentLayout layout = [] {
        DocumentLayout l = invoiceLayout();
        l.icon = QStringLiteral("NOT_ICO");
        l.numberLabel = QStringLiteral("NOTA CRED.");
        // Three boxes and no labour box. The last one reads ATOTNOT, the same buffer
        // creditNotePage prints as its total.
        l.totals = {{QStringLiteral("IMPONIBILE"), QStringLiteral("ATOTIMP")},
                    {QStringLiteral("IMPOSTA"), QStringLiteral("ATOTIVA")},
                    {QStringLiteral("TOTALE NOTA CRED."), QStringLiteral("ATOTNOT")}};
        // No withholding block.
        l.footerFields = {};
        // The save keeps the totals of the last grid key (or those the note was loaded with).
        l.totalsBeforeSave = false;
        return l;
    }();
    return layout;
}

bool NOT_RIE(const table::WorkArea &header, DocumentState &state)
{
    // When loading fails, the payment search is left as it was.
    if (!loadDocument(creditNoteKind(), header, state))
        return false;
    setPaymentSearch(state.buffers);
    return true;
}

bool NOT_GET(int mode, framework::WindowRecord *record)
{
    // NOT_RIE is passed so that the dialog loads notes the same way printing does. The second
    // callback fills ASRCPAG with five spaces on the state the engine hands it.
    return runDocumentEntry(creditNoteKind(), creditNoteLayout(), mode, record, NOT_RIE,
                            [](DocumentState &state) {
                                state.buffers.set(QStringLiteral("ASRCPAG"),
                                                  QString(5, QLatin1Char(' ')));
                            });
}

bool NOT_KEY(int key, DocumentDialog &dialog)
{
    // Every key goes to the grid, and the result is true whether or not the grid used the key.
    dialog.lineGrid().handleKey(key);
    return true;
}

bool NOT_TOT(DocumentDialog &dialog)
{
    dialog.computeTotals();
    return true;
}

SavedKey NOT_REG(int mode, DocumentState &state, QWidget *parent)
{
    // Unlike the costed documents, the result is a SavedKey from saveWithKey.
    return saveWithKey(creditNoteKind(), mode, state, parent);
}

namespace {

const PricedPage &creditNotePage()
{
    static const PricedPage layout = [] {
        PricedPage p;
        p.name = QStringLiteral("Nota Credito");
        // The buffer names are the header field names with an A in front, for example NOTNUM and
        // ANOTNUM.
        p.numberBuffer = QStringLiteral("ANOTNUM");
        p.letterBuffer = QStringLiteral("ANOTLET");
        p.dateBuffer = QStringLiteral("ANOTDEL");
        p.label = QStringLiteral("NOTA DI CREDITO");
        p.totalBuffer = QStringLiteral("ATOTNOT");
        p.form = QStringLiteral("NOTACRE.EMF");
        // Notes print on the same form whether or not the page asks for the withholding version.
        // Columns not set here keep PricedPage's defaults.
        p.withholdingForm = p.form;
        p.columns.description = 4.5;
        p.columns.quantity = 53.7;
        return p;
    }();
    return layout;
}

const DocumentListSpec &creditNoteList()
{
    static const DocumentListSpec spec = [] {
        DocumentListSpec l;
        // This builds the standard names for table NOTACRE, prefix NOT_, singular and plural. The
        // icon and caption are then overridden.
        l.names = framework::RegisterNames::standard(QStringLiteral("NOTACRE"), QStringLiteral("NOT_"),
                                                     QStringLiteral("Nota Credito"),
                                                     QStringLiteral("Note Credito"));
        l.names.icon = QStringLiteral("SNOT_ICO");
        l.names.caption = QStringLiteral("NOTE CREDITO");
        l.dateHeader = QStringLiteral("N.C. del");
        l.numberHeader = QStringLiteral("N.C. N.");
        l.totalHeader = QStringLiteral("Totale N.C.");
        l.dateField = QStringLiteral("NOTDEL");
        l.numberField = QStringLiteral("NOTNUM");
        l.letterField = QStringLiteral("NOTLET");
        l.totalField = QStringLiteral("TOTNOT");
        l.printBitmap = QStringLiteral("NOT_BAR");
        // The list's print action reaches NOT_GUI through its declaration in the header.
        l.printDocument = NOT_GUI;
        return l;
    }();
    return spec;
}

} // namespace

double NOT_INT(PrintRun &run)
{
    return pricedHead(run, creditNotePage());
}

bool NOT_PRINT(const table::WorkArea &header)
{
    // The print description is built from the page once and kept for every later call. NOT_RIE
    // loads each note before it prints.
    static const DocumentPrint print = pricedDocumentPrint(creditNotePage());
    return printDocument(creditNoteKind(), print, header, NOT_RIE);
}

bool NOT_GUI(framework::WindowRecord &record)
{
    // A record with no work area prints nothing. The print result is dropped and true is still
    // returned.
    if (const table::WorkArea *area = record.area())
        NOT_PRINT(*area);
    return true;
}

bool NOT_BRW()
{
    return openDocumentList(creditNoteList());
}

bool NOT_STA(framework::WindowRecord &record, bool preview)
{
    return printDocumentList(creditNoteList(), record, preview);
}

bool NOT_SRC(framework::WindowRecord &record, int key)
{
    return searchDocumentList(creditNoteList(), record, key);
}

void declareCreditNotes()
{
    // The adapter passes the record's address, so NOT_GET never gets null from the list.
    declareDocumentList(creditNoteList(), [](int mode, framework::WindowRecord &record) {
        return NOT_GET(mode, &record);
    });
}

} // namespace documents
