#pragma once

namespace accounts {

struct LedgerBook;

// `SCLI_BRW`, `SFOR_BRW`: the card's selection dialog ("Scheda Cliente"): the period and the
// party, chosen from the names of the party register; "&CONFERMA" without a party says so and
// stays. Confirmed, the card opens. True.
bool selectCard(const LedgerBook &book);

// `RCLI_PA`, `RFOR_PA`: the summary's period dialog; confirmed, the summary is printed. True.
bool selectSummary(const LedgerBook &book);

} // namespace accounts
