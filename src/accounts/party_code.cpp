/*
 * Shows a party code as the text of the code field and, when the field is left, runs the party
 * picker and writes the chosen code back as text.
 */
#include "accounts/party_code.h"

#include "framework/edit_buffers.h"
#include "masterdata/party_picker.h"
#include "platform/gui/edit_field.h"
#include "platform/xbase/picture.h"

namespace accounts {

QString partyCodeText(double code)
{
    // Code 0 is shown as six blanks; every other code goes through the six-digit picture.
    return code == 0 ? QString(6, QLatin1Char(' '))
                     : xbase::Picture(u"999999").format(xbase::Value(code));
}

bool leavePartyCode(const masterdata::PartyRegister &parties, framework::EditBuffers &buffers,
                    const QString &textBuffer, gui::EditField &field, gui::EditField *name)
{
    const QString codeBuffer = framework::EditBuffers::nameFor(parties.names.codeField);
    // An erased code names nobody: the party chosen next, the same one too, is written back.
    if (field.value().text().trimmed().isEmpty())
        buffers.set(codeBuffer, xbase::Value(0.0));
    // The code is read before and after the picker, so the text is rewritten when the code
    // changed, or when the field still holds text. An erased field where nobody was picked stays
    // blank.
    const double before = buffers.value(codeBuffer).number();
    masterdata::PartyFields fields;
    fields.code = &field;
    fields.name = name;
    const bool passed = masterdata::selectParty(parties, buffers, fields);
    const double after = buffers.value(codeBuffer).number();
    if (passed && (after != before || !field.value().text().trimmed().isEmpty())) {
        buffers.set(textBuffer, xbase::Value(partyCodeText(after)));
        field.refresh();
    }
    return passed;
}

} // namespace accounts
