#pragma once

namespace gui {
class EditField;
}

namespace framework {

// The validations of the VAT-number and fiscal-code edit fields: a value that fails its check
// asks "Confermi ugualmente ?" (No preselected); true when the field may be left.
bool PIVA_CHK(gui::EditField &field);
bool CF_CHK(gui::EditField &field);

} // namespace framework
