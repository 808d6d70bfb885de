#pragma once

#include "warehouse/movement_card.h"

#include <QString>

namespace table {
class WorkArea;
}

namespace warehouse {

// The four movement cards of the warehouse: goods received, production, adjustments and
// unloads. Each is a selection dialog (SCH_...) that opens its card window (SCH2_...).

const MovementRegister &goodsReceivedRows(); // CARICO, "CAR_"
const MovementRegister &productionRows();    // PRODUZIO, "PRO_"
const MovementRegister &adjustmentRows();    // RETTIFI, "RET_"
const MovementRegister &unloadRows();        // SCARICO, "SCA_"

const MovementCard &goodsReceivedCard();
const MovementCard &productionCard();
const MovementCard &adjustmentCard();
const MovementCard &unloadCard();

bool SCH_CAR();
bool SCH2_CAR(const CardChoice &choice);
bool SCH_PRO();
bool SCH2_PRO(const CardChoice &choice);
bool SCH_RET();
bool SCH2_RET(const CardChoice &choice);
bool SCH_SCA();
bool SCH2_SCA(const CardChoice &choice);

// The annotation of the current unload row: the job ("Mureno N. ... del ... - customer"), else
// the document ("Doc. N. .../letter del ..."), else the customer's name; trimmed.
QString SCA_INF(const table::WorkArea &row);

// Declares the four registers' functions.
void declareCards();

} // namespace warehouse
