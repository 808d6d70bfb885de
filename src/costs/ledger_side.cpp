/*
 * Builds the two LedgerSide descriptions from a handful of words each. makeSide derives every
 * table name, prefix, field name, caption and message by joining the stem and the side's names.
 * costSide and revenueSide each build their side once, as a function-local static, on first call.
 */
#include "costs/ledger_side.h"

#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"

namespace costs {

namespace {

// The words and names one side is told with.
struct SideWords
{
    const char *singular;  // "Costo"
    const char *plural;    // "Costi"
    const char *upper;     // "COSTI"
    const char *upperOne;  // "COSTO"
    const char *stem;      // "COS": prefixes and field names
    const char *headings;  // "COSTI"
    const char *movements; // "MOVCOS"
    const char *summaryAmount;
};

// Every name comes from the stem. For "COS" that gives the fields "CODCOS" and "DESCOS" and the
// prefix "COS_". It also gives the movements' prefix "MCOS_", the card's prefix "SCOS_" and the
// search buffer "ASRCCOS".
LedgerSide makeSide(const SideWords &words)
{
    const QString singular = QString::fromUtf8(words.singular);
    const QString plural = QString::fromUtf8(words.plural);
    const QString upper = QString::fromUtf8(words.upper);
    const QString upperOne = QString::fromUtf8(words.upperOne);
    // The stem goes into field and function names and is read as Latin-1. The display words are
    // read as UTF-8, since summaryAmount carries "€".
    const QString stem = QString::fromLatin1(words.stem);
    const QString codeField = QStringLiteral("COD") + stem;
    const QString nameField = QStringLiteral("DES") + stem;

    LedgerSide side;
    masterdata::CodeRegister &r = side.headings;
    r.table = QString::fromLatin1(words.headings);
    r.prefix = stem + QLatin1Char('_');
    r.codeField = codeField;
    r.descriptionField = nameField;
    r.singular = singular;
    r.plural = plural;
    r.listOrder = 2;
    r.listPad = 1;
    r.caption = QStringLiteral("ARCHIVIO ") + upper;
    r.columns = {
        {QStringLiteral("Codice"),
         [codeField](const table::WorkArea &area) {
             // In the list the code is shown through the picture "9999". The picker uses "999999"
             // and the edit dialog uses "@E 999".
             return xbase::Picture(u"9999").format(area.value(codeField));
         },
         true, 15, 15, 1, 1},
        {QStringLiteral("Descrizione ") + singular,
         [nameField](const table::WorkArea &area) { return area.value(nameField).text(); },
         false, 85, 85, 2, 2},
    };
    r.printColumns = {1, 2};
    r.registerName = plural;
    // Each picker buffer is the field's name with "A" in front, so "ACODCOS" pairs with "CODCOS"
    // and "ADESCOS" with "DESCOS". These are the buffers selectHeading fills.
    r.pickerBuffers = {{QLatin1Char('A') + codeField, codeField},
                       {QLatin1Char('A') + nameField, nameField}};
    r.pickerCodePicture = QStringLiteral("999999");
    r.pickerPrompt = QStringLiteral("Codice ") + singular + QStringLiteral(" ricercare:");
    r.dialog.rows = 14;
    r.dialog.columns = 91;
    r.dialog.labelWidth = 58;
    r.dialog.page = QLatin1Char(' ') + singular + QLatin1Char(' ');
    r.dialog.pageSize = QSize(355, 50);
    r.dialog.fields = {
        {0.2, QStringLiteral("CODICE"), QLatin1Char('A') + codeField, 22, QStringLiteral("@E 999"),
         false},
        {1.2, QStringLiteral("DESCRIZIONE"), QLatin1Char('A') + nameField, 280, QStringLiteral("@")},
    };
    r.dialog.buttonRow = 3.6;
    r.dialog.pictureRow = 5.4;
    r.dialog.pictureColumn = 40;

    // The movements take their table from the side's words ("MOVCOS") and their prefix from "M" +
    // stem + "_".
    side.movements = framework::RegisterNames::standard(
        QString::fromLatin1(words.movements), QLatin1Char('M') + stem + QLatin1Char('_'),
        QStringLiteral("Movimento ") + singular, QStringLiteral("Movimenti ") + plural);
    side.movementsTitle = QStringLiteral("MOVIMENTI ") + upper;
    side.codeField = codeField;
    side.nameField = nameField;
    side.headingHeader = singular;
    side.headingLabel = upperOne;
    side.searchBuffer = QStringLiteral("ASRC") + stem;

    // The card reads the same movements table under the prefix "S" + stem + "_". Its singular and
    // plural captions are the same text.
    side.card = framework::RegisterNames::standard(
        side.movements.table, QLatin1Char('S') + stem + QLatin1Char('_'),
        QStringLiteral("Scheda ") + singular, QStringLiteral("Scheda ") + singular);
    // The card shows the movements' icon, which is also what LedgerSide::icon returns.
    side.card.icon = side.movements.icon;
    side.cardDialogTitle = QStringLiteral("Scheda ") + plural;
    side.cardGroup = QStringLiteral("Seleziona ") + singular;
    side.cardNoHeading = QStringLiteral("ATTENZIONE: SELEZIONARE IL ") + upperOne +
                         QStringLiteral(" !");
    side.cardTitle = QStringLiteral("SCHEDA ") + upperOne;

    side.summaryDialogTitle = QStringLiteral("Riepilogo ") + plural;
    side.summaryFirstChoice = plural + QStringLiteral(" Attuali");
    side.summaryTitle = QStringLiteral("RIEPILOGO ") + upper;
    side.summaryNone = QStringLiteral("Nessuna Movimento ") + singular + QStringLiteral(" !");
    side.summaryAmount = QString::fromUtf8(words.summaryAmount);
    return side;
}

} // namespace

const LedgerSide &costSide()
{
    // Built once on first call; every later call returns the same object. The lambdas registered
    // elsewhere capture this reference.
    static const LedgerSide side =
        makeSide({"Costo", "Costi", "COSTI", "COSTO", "COS", "COSTI", "MOVCOS", "Importo €"});
    return side;
}

const LedgerSide &revenueSide()
{
    static const LedgerSide side = makeSide(
        {"Ricavo", "Ricavi", "RICAVI", "RICAVO", "RIC", "RICAVI", "MOVRIC", "IMPONIBILE €"});
    return side;
}

} // namespace costs
