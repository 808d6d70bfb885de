#pragma once

namespace costs {

struct LedgerSide;

// `SCOS_BRW`, `SRIC_BRW`: the card's dialog (the period and a heading from the list of every
// heading by description), then the card. A confirm without a heading is refused with the
// side's warning and the dialog stays. True.
bool selectCard(const LedgerSide &side);

} // namespace costs
