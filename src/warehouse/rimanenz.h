#pragma once

#include "warehouse/movement_card.h"

namespace framework {
struct WindowRecord;
}

namespace warehouse {

// The opening stock: table RIMANENZ in an ordinary list window, each row moving its article's
// opening counters.
const MovementRegister &openingStockRows(); // "RIM_"

bool SCH_RIM();
// The list print of every row of the table in code order, with the quantity and amount
// totals; false when no report could be started.
bool RIM_STA(framework::WindowRecord &record, bool preview);

// Declares the register's functions.
void declareOpeningStock();

} // namespace warehouse
