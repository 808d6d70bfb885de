#pragma once

#include "masterdata/code_register.h"

namespace masterdata {

// The payment terms: table PAGAMENT, prefix "PAG_".
const CodeRegister &paymentTerms();

bool PAG_BRW();
// True when the field's value is not 0 and no payment term carries it.
bool PAG_CHK(gui::EditField &code);
bool PAG_STA(framework::WindowRecord &record, bool preview);
// The payment-term picker: fills ACODPAG, ADESPAG and ABON1 to ABON4 (those the caller has);
// the code field shows the code right-aligned in five characters, the description field the
// description. True when a term was chosen.
bool PAG_SEL(framework::EditBuffers &buffers, gui::EditField *code = nullptr,
             gui::EditField *description = nullptr);

} // namespace masterdata
