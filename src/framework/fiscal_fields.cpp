/*
 * Validates the VAT-number and fiscal-code edit fields: text that passes or is not checked lets
 * the field be left, and a failed check is decided by the user in a No/Yes box over the field's
 * window.
 */
#include "framework/fiscal_fields.h"

#include "framework/fiscal_checks.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/message_box.h"

namespace framework {

bool PIVA_CHK(gui::EditField &field)
{
    const QString text = field.value().text().trimmed();
    if (checkVatNumber(text) != CheckResult::Invalid)
        return true;
    // The box's answer is the result, so Yes lets the field be left with the text as typed.
    return gui::msgNoYes(vatNumberQuestion(text), QStringLiteral("Controllo Partita IVA"),
                         field.window());
}

bool CF_CHK(gui::EditField &field)
{
    const QString text = field.value().text().trimmed();
    if (checkFiscalCode(text) != CheckResult::Invalid)
        return true;
    return gui::msgNoYes(fiscalCodeQuestion(text), QStringLiteral("Controllo Codice Fiscale"),
                         field.window());
}

} // namespace framework
