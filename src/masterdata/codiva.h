#pragma once

#include "masterdata/code_register.h"

namespace masterdata {

// The VAT codes: table CODIVA, prefix "IVA_".
const CodeRegister &vatCodes();

bool IVA_BRW();
// True when the field's value is not 0 and no VAT code carries it.
bool IVA_CHK(gui::EditField &code);
bool IVA_STA(framework::WindowRecord &record, bool preview);
// The VAT-code picker: fills ACODIVA, AALIIVA, ADESIVA and AINDEDU (those the caller has), the
// code field and the description field when given. A chosen code missing from the VAT table
// (made on another workstation) loads the table again. True when a code was chosen.
bool IVA_SEL(framework::EditBuffers &buffers, gui::EditField *code = nullptr,
             gui::EditField *description = nullptr);

} // namespace masterdata
