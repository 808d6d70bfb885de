/*
 * Builds the supplier register as an altered copy of the customer register and passes each
 * supplier entry point (list window, VAT number and fiscal code checks, picker, address block,
 * order-dialog button) to the shared party code with that register. The register is made once, on
 * the first call to suppliers(), and every later call returns the same static instance.
 */
#include "masterdata/fornito.h"

#include "masterdata/clienti.h"
#include "masterdata/party_edit_dialog.h"
#include "framework/list_framework.h"
#include "framework/zefofw.h"

namespace masterdata {

const PartyRegister &suppliers()
{
    // Starts from a full copy of customers(), then overrides the table, prefix, captions, field
    // names and picker layout; any other setting stays as the customer register has it.
    static const PartyRegister reg = [] {
        PartyRegister r = customers();
        r.names = framework::RegisterNames::standard(QStringLiteral("FORNITO"), QStringLiteral("FOR_"),
                                                 QStringLiteral("Fornitore"),
                                                 QStringLiteral("Fornitori"));
        r.names.caption = QStringLiteral("ARCHIVIO FORNITORI");
        r.names.countWord = QStringLiteral("Nominativi");
        r.names.registerName = QStringLiteral("Fornitori");
        r.names.codeField = QStringLiteral("CODFOR");
        r.names.codeRule = framework::CodeRule::Given;
        r.nameField = QStringLiteral("DESFOR");
        r.notesField = QStringLiteral("NOTEFOR");
        r.firstPage = QStringLiteral(" Anagrafica Fornitore ");
        r.partyType = QStringLiteral("FOR");
        r.vatOwnerLine = QStringLiteral("Codice Fornitore: ");
        r.fiscalOwnerLine = QStringLiteral("Codice Fornitore: ");
        r.pickerSize = QSize(900, 408);
        r.pickerFontHeight = 22;
        r.pickerLineStyle = 3;
        // Eight widths: pickerColumns uses them for the first eight of its thirteen columns and 40
        // for the other five.
        r.pickerWidths = {44, 7, 40, 30, 5, 7, 18, 20};
        // With these three false, selectParty lets an empty code pass only through allowEmpty,
        // never rewrites a text code buffer in six digits, and refreshes only the code and name
        // fields.
        r.downArrowShortcut = false;
        r.codeAsSixCharacters = false;
        r.hasAddressFields = false;
        return r;
    }();
    return reg;
}

bool FOR_BRW()
{
    return openList(suppliers());
}

bool FOR_PIVA(gui::EditField &field, double code)
{
    return checkVatNumber(suppliers(), field, code);
}

bool FOR_CF(gui::EditField &field, double code)
{
    return checkFiscalCode(suppliers(), field, code);
}

bool FOR_SEL(framework::EditBuffers &buffers, gui::EditField *code, gui::EditField *name,
             bool allowEmpty)
{
    // Only the code and name fields are passed; the other three would not be refreshed anyway,
    // because hasAddressFields is false.
    return selectParty(suppliers(), buffers, {code, name, nullptr, nullptr, nullptr}, allowEmpty);
}

bool FOR_DATI(framework::EditBuffers &buffers)
{
    return buildAddressBlock(suppliers(), buffers);
}

bool FOR_CHG(framework::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines)
{
    Q_UNUSED(dialog);
    return changeParty(suppliers(), buffers, lines);
}

} // namespace masterdata
