#pragma once

#include "framework/register_names.h"
#include "masterdata/code_register.h"

#include <QString>

namespace costs {

// What tells the costs from the revenues: their tables, fields, names and texts. Both sides run
// the same headings, movements, cards and summaries over their own description.
struct LedgerSide
{
    // The headings register (COSTI, "COS_"): list window, edit dialog, picker.
    masterdata::CodeRegister headings;

    // The movements window (MOVCOS, "MCOS_", "Movimento Costo" / "Movimenti Costi").
    framework::RegisterNames movements;
    QString movementsTitle; // "MOVIMENTI COSTI"
    QString codeField;      // "CODCOS" in the movements
    QString nameField;      // "DESCOS" in the movements
    QString headingHeader;  // "Costo": the grid's and the list print's heading column
    QString headingLabel;   // "COSTO": the movement dialog's heading field
    QString searchBuffer;   // "ASRCCOS": the text typed in that field

    // The card (prefix "SCOS_", both captions "Scheda Costo").
    framework::RegisterNames card;
    QString cardDialogTitle; // "Scheda Costi"
    QString cardGroup;       // "Seleziona Costo"
    QString cardNoHeading;   // "ATTENZIONE: SELEZIONARE IL COSTO !"
    QString cardTitle;       // "SCHEDA COSTO"

    // The period summary.
    QString summaryDialogTitle; // "Riepilogo Costi"
    QString summaryFirstChoice; // "Costi Attuali"
    QString summaryTitle;       // "RIEPILOGO COSTI"
    QString summaryNone;        // "Nessuna Movimento Costo !"
    QString summaryAmount;      // "Importo €"

    // The movements' icon and the dialogs' picture ("MCOS_ICO", "MCOS_GET").
    QString icon() const { return movements.icon; }
    QString bitmap() const { return movements.prefix + QStringLiteral("GET"); }
};

const LedgerSide &costSide();
const LedgerSide &revenueSide();

} // namespace costs
