/*
 * Describes four warehouse movement tables (goods received CARICO, production PRODUZIO,
 * adjustments RETTIFI and unloads SCARICO) twice over. Each has a MovementRegister for entering
 * rows and moving stock, and a MovementCard for the filtered view and print of the same rows. Each
 * description is built on the first call of its accessor, and every card points at its register's
 * static. SCH_* asks for a selection starting today and, when it is confirmed, opens the card
 * through SCH2_*. declareCards registers each card's register with its print and an inert search,
 * and SCA_INF builds the unload annotation from the job, the document or the customer.
 */
#include "warehouse/schede.h"

#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"

namespace warehouse {

namespace {

using Kind = RowField::Kind;

// Table and prefix are read as Latin-1 names, while the captions may hold accented text and are
// read as UTF-8.
framework::RegisterNames names(const char *table, const char *prefix, const char *singular,
                               const char *plural)
{
    return framework::RegisterNames::standard(QString::fromLatin1(table),
                                              QString::fromLatin1(prefix),
                                              QString::fromUtf8(singular), QString::fromUtf8(plural));
}

// A row whose movement letter is its group (production, adjustments).
StockRow byMovement(const table::WorkArea &row)
{
    // An empty movement letter becomes a single space, so stockRow always gets a non-empty group;
    // S and C rows, as PRO_REG writes them, group by their own letter.
    const QString movement = row.value(u"MOV").text().trimmed();
    return stockRow(row, movement.isEmpty() ? QStringLiteral(" ") : movement);
}

// Cells.
std::function<QString(const table::WorkArea &)> text(const char *field)
{
    // Cell factories: each returns a reader of one field of the given row. The field pointer is
    // kept, so it must stay valid; the string literals used here do.
    return [field](const table::WorkArea &row) { return fieldText(row, field); };
}
std::function<QString(const table::WorkArea &)> date(const char *field)
{
    return [field](const table::WorkArea &row) { return dateText(row, field); };
}
std::function<QString(const table::WorkArea &)> figureCell(const char *field, QString (*pic)())
{
    // The picture is passed as a function, so it is asked for at every cell rather than fixed when
    // the card is built.
    return [field, pic](const table::WorkArea &row) { return figureText(row, field, pic()); };
}
std::function<double(const table::WorkArea &)> number(const char *field)
{
    return [field](const table::WorkArea &row) { return figure(row, field); };
}
CardPrintColumn printText(const char *title, int width,
                          std::function<QString(const table::WorkArea &)> cell)
{
    // A print text column has a text cell and no number reader, picture or total.
    return {QString::fromUtf8(title), width, std::move(cell), {}, QString(), false};
}
CardPrintColumn printNumber(const char *title, int width, const char *field, QString pic,
                            bool total)
{
    // A print number column reads its figure through number() and formats it with pic; total says
    // whether the column is summed.
    return {QString::fromUtf8(title), width, {}, number(field), std::move(pic), total};
}

// ---- goods received

MovementRegister makeGoodsReceived()
{
    MovementRegister reg;
    reg.names = names("CARICO", "CAR_", "Carico Articoli", "Carico Articoli");
    reg.dialogBitmap = QStringLiteral("CAR_GET");
    reg.fields = {"DATAREG", "CODART", "DESART", "COLLI",  "QT",     "PU",     "SCO",
                  "IMP",     "CARDEL", "CARNUM", "FATDEL", "FATNUM", "CODFOR", "DESFOR"};
    reg.rows = {
        {QStringLiteral("CARICO DEL"), QStringLiteral("ADATAREG"), Kind::RequiredDate, {}, 50},
        {QStringLiteral("CODICE"), QStringLiteral("ACODART"), Kind::Article, QStringLiteral("@!"), 90},
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESART"), Kind::Display, {}, 250},
        {QStringLiteral("QUANTITA'"), QStringLiteral("AQT"), Kind::Number, PC_QTA(), 60, true},
        {QStringLiteral("COLLI"), QStringLiteral("ACOLLI"), Kind::Number, PC_COL(), 45},
        {QString::fromUtf8("COSTO €"), QStringLiteral("APU"), Kind::Number, PC_COS(), 60, true},
        {QStringLiteral("SC.%"), QStringLiteral("ASCO"), Kind::Discount,
         QStringLiteral("@ZE 9999.99"), 45, true},
        {QString::fromUtf8("IMPORTO €"), QStringLiteral("AIMP"), Kind::Display, PC_IMP(), 75},
        {QStringLiteral("FORNITORE"), QStringLiteral("ACODFOR"), Kind::Supplier, {}, 250},
        {QStringLiteral("DOC. NUM."), QStringLiteral("ACARNUM"), Kind::Text, QStringLiteral("@!"), 90},
        {QString(), QStringLiteral("ACARDEL"), Kind::Date, {}, 50, false, true, QStringLiteral("DEL")},
        {QStringLiteral("FAT. NUM."), QStringLiteral("AFATNUM"), Kind::Text, QStringLiteral("@!"), 90},
        {QString(), QStringLiteral("AFATDEL"), Kind::Date, {}, 50, false, true, QStringLiteral("DEL")},
    };
    // The discount buffer is set only in this register; the other registers built here leave it
    // unset.
    reg.amountBuffer = QStringLiteral("AIMP");
    reg.quantityBuffer = QStringLiteral("AQT");
    reg.priceBuffer = QStringLiteral("APU");
    reg.discountBuffer = QStringLiteral("ASCO");
    reg.stock = [](const table::WorkArea &row) {
        StockRow stock = stockRow(row, QStringLiteral("C"));
        // The net price, as the load dialog and the recount take it.
        stock.price = netPrice(row.value(u"PU").number(), row.value(u"SCO").number());
        stock.amount = row.value(u"IMP").number();
        // Only this register and the unloads add a date on top of stockRow: the load date here,
        // the unload date there.
        stock.loadDate = row.value(u"DATAREG").date();
        return stock;
    };
    return reg;
}

MovementCard makeGoodsReceivedCard()
{
    MovementCard card;
    // Points at the static register, so the pointer stays valid for the whole run.
    card.movements = &goodsReceivedRows();
    card.selectionCaption = QStringLiteral("Scheda Carico");
    card.selectionBitmap = QStringLiteral("CAR_GET");
    card.title = QStringLiteral("SCHEDA CARICO");
    // This is the only card that groups by supplier.
    card.supplierGroup = true;
    // These widths apply to the on-screen columns; the print columns below carry their own.
    card.columns = {
        {QStringLiteral("Data Reg."), date("DATAREG"), 10},
        {QStringLiteral("Cod.Art."), text("CODART"), 15},
        {QStringLiteral("Descrizione Articolo"), text("DESART"), 47},
        {QStringLiteral("Colli"), figureCell("COLLI", PC_COL), 7, true},
        {QString::fromUtf8("Quantità"), figureCell("QT", PC_QTA), 9, true},
        {QStringLiteral("Prezzo"), figureCell("PU", PC_COS), 11, true},
        {QStringLiteral("Sc.%"), figureCell("SCO", [] { return QStringLiteral("@ZE 9999.99"); }), 7,
         true},
        {QStringLiteral("Importo"), figureCell("IMP", PC_IMP), 12, true},
        {QStringLiteral("Fornitore"), text("DESFOR"), 40},
        {QStringLiteral("Doc.N."), text("CARNUM"), 15},
        {QStringLiteral("Doc. Del"), date("CARDEL"), 9},
        {QStringLiteral("Fatt.N."), text("FATNUM"), 15},
        {QStringLiteral("Fatt. Del"), date("FATDEL"), 9},
    };
    card.print = {
        printText("Data Reg.", 8, date("DATAREG")),
        printText("Codice", 12, text("CODART")),
        printText("Descrizione", 44, text("DESART")),
        printNumber("Colli", 6, "COLLI", PC_COL(), true),
        printNumber("Quantità", 9, "QT", PC_IMP(), true),
        printNumber("Costo", 9, "PU", PC_COS(), false),
        printNumber("Importo", 10, "IMP", PC_IMP(), true),
        printText("Fornitore", 12, text("DESFOR")),
    };
    return card;
}

// ---- production

MovementRegister makeProduction()
{
    MovementRegister reg;
    reg.names = names("PRODUZIO", "PRO_", "Produzione", "Produzioni");
    reg.dialogBitmap = QStringLiteral("PRO_GET");
    reg.fields = {"MOV", "DATAREG", "CODART", "DESART", "COLLI", "QT", "PU", "IMP", "NOTEPRO"};
    reg.rows = {
        {QStringLiteral("DATA PROD."), QStringLiteral("ADATAREG"), Kind::RequiredDate, {}, 50},
        {QStringLiteral("PRODUZIONE"), QStringLiteral("AMOV"), Kind::Movement, {}, 75},
        {QStringLiteral("CODICE"), QStringLiteral("ACODART"), Kind::Article, QStringLiteral("@!"), 90},
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESART"), Kind::Display, {}, 250},
        {QStringLiteral("QUANTITA'"), QStringLiteral("AQT"), Kind::Number, PC_QTA(), 60, true},
        {QStringLiteral("COLLI"), QStringLiteral("ACOLLI"), Kind::Number, PC_COL(), 45},
        {QString::fromUtf8("COSTO €"), QStringLiteral("APU"), Kind::Number, PC_COS(), 60, true},
        {QString::fromUtf8("IMPORTO €"), QStringLiteral("AIMP"), Kind::Display, PC_IMP(), 75},
        {QStringLiteral("NOTE"), QStringLiteral("ANOTEPRO"), Kind::Text, QStringLiteral("@!"), 250},
    };
    reg.amountBuffer = QStringLiteral("AIMP");
    reg.quantityBuffer = QStringLiteral("AQT");
    reg.priceBuffer = QStringLiteral("APU");
    // Production rows take their stock group from their own MOV letter, since one table holds both
    // loads and unloads.
    reg.stock = byMovement;
    return reg;
}

// Loads in green, unloads in black.
QColor productionColour(const table::WorkArea &row)
{
    // Anything other than exactly C after trimming, an empty letter included, is shown in black.
    return row.value(u"MOV").text().trimmed() == QLatin1String("C") ? QColor(0, 128, 0)
                                                                    : QColor(0, 0, 0);
}

MovementCard makeProductionCard()
{
    MovementCard card;
    card.movements = &productionRows();
    card.selectionCaption = QStringLiteral("Scheda Produzione");
    card.selectionBitmap = QStringLiteral("PRO_GET");
    card.title = QStringLiteral("SCHEDA PRODUZIONE");
    card.columns = {
        {QStringLiteral("Data Prod."), date("DATAREG"), 10},
        {QStringLiteral("M"), text("MOV"), 3},
        {QStringLiteral("Cod.Art."), text("CODART"), 15},
        {QStringLiteral("Descrizione Articolo"), text("DESART"), 40},
        {QStringLiteral("Colli"), figureCell("COLLI", PC_COL), 7, true},
        {QString::fromUtf8("Quantità"), figureCell("QT", PC_QTA), 8, true},
        {QStringLiteral("Prezzo"), figureCell("PU", PC_PU), 8, true},
        {QStringLiteral("Importo"), figureCell("IMP", PC_IMP), 11, true},
        {QStringLiteral("Note"), text("NOTEPRO"), 40},
    };
    // The printed movement column goes through movementWord instead of showing the raw letter that
    // the screen column shows.
    card.print = {
        printText("Data Prod.", 8, date("DATAREG")),
        printText("Mov.", 7, movementWord),
        printText("Codice", 12, text("CODART")),
        printText("Descrizione", 35, text("DESART")),
        printNumber("Colli", 5, "COLLI", PC_COL(), true),
        printNumber("Quantità", 7, "QT", PC_IMP(), true),
        printNumber("Prezzo", 6, "PU", PC_PU(), false),
    };
    // Only the production card colours its rows.
    card.textColour = productionColour;
    return card;
}

// ---- adjustments

MovementRegister makeAdjustments()
{
    MovementRegister reg;
    reg.names = names("RETTIFI", "RET_", "Rettifica Giacenze", "Rettifiche Giacenze");
    reg.dialogBitmap = QStringLiteral("RET_GET");
    // No price or amount fields here: adjustment rows carry only quantity and packages, and no
    // amount, quantity or price buffer is named.
    reg.fields = {"MOV", "DATAREG", "CODART", "DESART", "COLLI", "QT"};
    reg.rows = {
        {QStringLiteral("DATA REG."), QStringLiteral("ADATAREG"), Kind::RequiredDate, {}, 50},
        {QStringLiteral("RETTIFICA IN"), QStringLiteral("AMOV"), Kind::Movement, {}, 75},
        {QStringLiteral("CODICE"), QStringLiteral("ACODART"), Kind::Article, QStringLiteral("@!"), 90},
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESART"), Kind::Display, {}, 250},
        {QStringLiteral("QUANTITA'"), QStringLiteral("AQT"), Kind::Number, PC_QTA(), 60},
        {QStringLiteral("COLLI"), QStringLiteral("ACOLLI"), Kind::Number, PC_COL(), 45},
    };
    // Grouped by their MOV letter, as production rows are.
    reg.stock = byMovement;
    return reg;
}

MovementCard makeAdjustmentCard()
{
    MovementCard card;
    card.movements = &adjustmentRows();
    card.selectionCaption = QStringLiteral("Scheda Rettifiche");
    card.selectionBitmap = QStringLiteral("RET_GET");
    card.title = QStringLiteral("SCHEDA RETTIFICHE");
    card.columns = {
        {QStringLiteral("Data Reg."), date("DATAREG"), 9},
        {QStringLiteral("M"), text("MOV"), 3},
        {QStringLiteral("Cod.Art."), text("CODART"), 15},
        {QStringLiteral("Descrizione Articolo"), text("DESART"), 50},
        {QStringLiteral("Colli"), figureCell("COLLI", PC_COL), 7, true},
        {QString::fromUtf8("Quantità"), figureCell("QT", PC_QTA), 8, true},
    };
    card.print = {
        printText("Data Reg.", 8, date("DATAREG")),
        printText("Mov.", 7, movementWord),
        printText("Codice", 12, text("CODART")),
        printText("Descrizione", 38, text("DESART")),
        printNumber("Colli", 6, "COLLI", PC_COL(), true),
        printNumber("Quantità", 8, "QT", PC_IMP(), true),
    };
    return card;
}

// ---- unloads

MovementRegister makeUnloads()
{
    MovementRegister reg;
    reg.names = names("SCARICO", "SCA_", "Scarico Articoli", "Scarico Articoli");
    reg.dialogBitmap = QStringLiteral("SCA_GET");
    reg.fields = {"DATAREG", "CODART", "DESART", "COLLI",  "QT",     "PU",    "IMP",
                  "DOCTIP",  "DOCDEL", "DOCNUM", "DOCLET", "CODCLI", "DESCLI"};
    reg.rows = {
        {QStringLiteral("DATA REG."), QStringLiteral("ADATAREG"), Kind::RequiredDate, {}, 50},
        {QStringLiteral("CODICE"), QStringLiteral("ACODART"), Kind::Article, QStringLiteral("@!"), 90},
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESART"), Kind::Display, {}, 250},
        {QStringLiteral("QUANTITA'"), QStringLiteral("AQT"), Kind::Number, PC_QTA(), 60, true},
        {QStringLiteral("COLLI"), QStringLiteral("ACOLLI"), Kind::Number, PC_COL(), 45},
        {QString::fromUtf8("PREZZO €"), QStringLiteral("APU"), Kind::Number, PC_PU(), 60, true},
        {QString::fromUtf8("IMPORTO €"), QStringLiteral("AIMP"), Kind::Display, PC_IMP(), 75},
        {QStringLiteral("CLIENTE"), QStringLiteral("ADESCLI"), Kind::Display, {}, 250},
        {QStringLiteral("RIF. DOC. N."), QStringLiteral("ADOCTIP"), Kind::Display, {}, 12},
        {QString(), QStringLiteral("ADOCNUM"), Kind::Display, QStringLiteral("@ZE 999999999"), 60,
         false, true, QString()},
        {QString(), QStringLiteral("ADOCLET"), Kind::Display, {}, 18, false, true,
         QStringLiteral("/")},
        {QString(), QStringLiteral("ADOCDEL"), Kind::Display, {}, 50, false, true,
         QStringLiteral("DEL")},
    };
    reg.amountBuffer = QStringLiteral("AIMP");
    reg.quantityBuffer = QStringLiteral("AQT");
    reg.priceBuffer = QStringLiteral("APU");
    reg.stock = [](const table::WorkArea &row) {
        // Unload rows group as S and carry the registration date as their unload date.
        StockRow stock = stockRow(row, QStringLiteral("S"));
        stock.unloadDate = row.value(u"DATAREG").date();
        return stock;
    };
    // Gives empty text for rows with a blank DOCTIP and a fixed message for rows that carry a
    // document type.
    reg.showOnly = [](const table::WorkArea &row) {
        return row.value(u"DOCTIP").text().trimmed().isEmpty()
                   ? QString()
                   : QStringLiteral("Movimento di Scarico derivato da documento");
    };
    return reg;
}

MovementCard makeUnloadCard()
{
    MovementCard card;
    card.movements = &unloadRows();
    card.selectionCaption = QStringLiteral("Scheda Scarico");
    card.selectionBitmap = QStringLiteral("CAR_GET");
    card.title = QStringLiteral("SCHEDA SCARICO");
    card.columns = {
        {QStringLiteral("Data Reg."), date("DATAREG"), 10},
        {QStringLiteral("Cod.Art."), text("CODART"), 15},
        {QStringLiteral("Descrizione Articolo"), text("DESART"), 50},
        {QStringLiteral("Colli"), figureCell("COLLI", PC_COL), 7, true},
        {QString::fromUtf8("Quantità"), figureCell("QT", PC_QTA), 8, true},
        {QStringLiteral("Prezzo"), figureCell("PU", PC_PU), 10, true},
        {QStringLiteral("Importo"), figureCell("IMP", PC_IMP), 12, true},
        {QStringLiteral("Annotazioni"), SCA_INF, 40},
    };
    card.print = {
        printText("Data Reg.", 8, date("DATAREG")),
        printText("Codice", 13, text("CODART")),
        printText("Descrizione", 25, text("DESART")),
        printNumber("Colli", 6, "COLLI", PC_COL(), true),
        printNumber("Quantità", 9, "QT", PC_IMP(), true),
        printNumber("Prezzo", 5, "PU", PC_PU(), false),
        printNumber("Importo", 10, "IMP", PC_IMP(), true),
        printText("Annotazioni", 35, SCA_INF),
    };
    return card;
}

// The selection starts with a period beginning today. open runs only when selectCard returns true;
// its result is dropped, and runCard returns true either way.
bool runCard(const MovementCard &card, bool (*open)(const CardChoice &))
{
    CardChoice choice;
    choice.period = framework::Period::startingToday();
    if (selectCard(card, choice))
        open(choice);
    return true;
}

} // namespace

// Each accessor builds its value on first call, and C++ initialises such statics only once. The
// card accessors reach the registers through these functions, so a register always exists before
// its card.
const MovementRegister &goodsReceivedRows()
{
    static const MovementRegister reg = makeGoodsReceived();
    return reg;
}
const MovementRegister &productionRows()
{
    static const MovementRegister reg = makeProduction();
    return reg;
}
const MovementRegister &adjustmentRows()
{
    static const MovementRegister reg = makeAdjustments();
    return reg;
}
const MovementRegister &unloadRows()
{
    static const MovementRegister reg = makeUnloads();
    return reg;
}

const MovementCard &goodsReceivedCard()
{
    static const MovementCard card = makeGoodsReceivedCard();
    return card;
}
const MovementCard &productionCard()
{
    static const MovementCard card = makeProductionCard();
    return card;
}
const MovementCard &adjustmentCard()
{
    static const MovementCard card = makeAdjustmentCard();
    return card;
}
const MovementCard &unloadCard()
{
    static const MovementCard card = makeUnloadCard();
    return card;
}

// Picks one annotation: a non-zero MURNUM wins, then a non-zero DOCNUM, and otherwise the customer
// alone. The job form appends the customer after " - " when there is one; the document form adds
// the letter after "/" when one is present, and then the date.
QString SCA_INF(const table::WorkArea &row)
{
    QString text;
    const double job = row.value(u"MURNUM").number();
    const double document = row.value(u"DOCNUM").number();
    const QString customer = row.value(u"DESCLI").text().trimmed();
    if (job != 0) {
        text = QStringLiteral("Mureno N. ") +
               xbase::Picture(u"9,999,999").format(xbase::Value(job)) + QStringLiteral(" del ") +
               xbase::dtoc(row.value(u"MURDEL").date());
        if (!customer.isEmpty())
            text += QStringLiteral(" - ") + customer;
    } else if (document != 0) {
        // With DOCNUM 57 and letter A, this gives "Doc. N. ", then 57 as picture 999999999 formats
        // it, then "/A del " and the document date.
        text = QStringLiteral("Doc. N. ") +
               xbase::Picture(u"999999999").format(xbase::Value(document));
        const QString letter = row.value(u"DOCLET").text().trimmed();
        if (!letter.isEmpty())
            text += QLatin1Char('/') + letter;
        text += QStringLiteral(" del ") + xbase::dtoc(row.value(u"DOCDEL").date());
    } else {
        text = customer;
    }
    // Only the ends are trimmed; any padding a picture puts inside the text stays.
    return text.trimmed();
}

// Each SCH_ function runs its card's selection and hands over the matching SCH2_ function, which
// opens the chosen rows.
bool SCH_CAR() { return runCard(goodsReceivedCard(), SCH2_CAR); }
bool SCH2_CAR(const CardChoice &choice) { return openCard(goodsReceivedCard(), choice); }
bool SCH_PRO() { return runCard(productionCard(), SCH2_PRO); }
bool SCH2_PRO(const CardChoice &choice) { return openCard(productionCard(), choice); }
bool SCH_RET() { return runCard(adjustmentCard(), SCH2_RET); }
bool SCH2_RET(const CardChoice &choice) { return openCard(adjustmentCard(), choice); }
bool SCH_SCA() { return runCard(unloadCard(), SCH2_SCA); }
bool SCH2_SCA(const CardChoice &choice) { return openCard(unloadCard(), choice); }

void declareCards()
{
    for (const MovementCard *card :
         {&goodsReceivedCard(), &productionCard(), &adjustmentCard(), &unloadCard()}) {
        // Each register is declared here, once per card, through its card's movements pointer.
        declareMovementRegister(*card->movements);
        framework::RegisterFunctions &functions = framework::RegisterFunctions::instance();
        const framework::RegisterNames &names = card->movements->names;
        // The lambda keeps the card's address, which stays valid because the cards are statics.
        functions.setListPrint(names.listPrint,
                               [card](framework::WindowRecord &record, bool preview) {
                                   return printCard(*card, record, preview);
                               });
        // The cards' search does nothing: F8, letters and digits have no effect.
        functions.setSearch(names.search, [](framework::WindowRecord &, int) { return true; });
    }
}

} // namespace warehouse
