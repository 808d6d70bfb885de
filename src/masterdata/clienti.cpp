/*
 * Defines the customer register as one PartyRegister value and passes it to the shared party
 * functions: list, VAT number and fiscal code checks, picker, address block and change button.
 * Each entry point forwards in one line with customers() as its first argument, so the behaviour
 * lives in the party code and the customer specifics live in these settings.
 */
#include "masterdata/clienti.h"

#include "masterdata/party_edit_dialog.h"
#include "framework/list_framework.h"
#include "framework/zefofw.h"

namespace masterdata {

const PartyRegister &customers()
{
    // Built by the lambda on the first call and kept for the program's life. Every function here
    // reads this one instance, and returned references stay valid.
    static const PartyRegister reg = [] {
        PartyRegister r;
        r.names = framework::RegisterNames::standard(QStringLiteral("CLIENTI"), QStringLiteral("CLI_"),
                                                 QStringLiteral("Nominativo"),
                                                 QStringLiteral("Nominativi"));
        r.names.caption = QStringLiteral("ARCHIVIO CLIENTI");
        r.names.registerName = QStringLiteral("Clienti");
        r.names.codeField = QStringLiteral("CODCLI");
        r.names.codeRule = framework::CodeRule::Given;
        r.nameField = QStringLiteral("DESCLI");
        r.notesField = QStringLiteral("NOTECLI");
        r.firstPage = QStringLiteral(" Anagrafica Cliente ");
        r.partyType = QStringLiteral("CLI");
        r.vatOwnerLine = QStringLiteral("Codice:  ");
        r.fiscalOwnerLine = QStringLiteral("Codice: ");
        r.pickerSize = QSize(740, 400);
        r.pickerFontHeight = 20;
        r.pickerLineStyle = 6;
        // Eight picker widths; how they are applied is up to the shared party picker.
        r.pickerWidths = {35, 8, 28, 24, 5, 5, 11, 16};
        r.downArrowShortcut = true;
        r.codeAsSixCharacters = true;
        r.hasAddressFields = true;
        return r;
    }();
    return reg;
}

bool CLI_BRW()
{
    return openList(customers());
}

bool CLI_PIVA(gui::EditField &field, double code)
{
    return checkVatNumber(customers(), field, code);
}

bool CLI_CF(gui::EditField &field, double code)
{
    return checkFiscalCode(customers(), field, code);
}

bool CLI_SEL(framework::EditBuffers &buffers, gui::EditField *code, gui::EditField *name,
             gui::EditField *secondName, gui::EditField *street, gui::EditField *town)
{
    // The five fields go in the order code, name, second name, street, town; null entries are
    // passed as they are.
    return selectParty(customers(), buffers, {code, name, secondName, street, town});
}

bool CLI_DATI(framework::EditBuffers &buffers)
{
    return buildAddressBlock(customers(), buffers);
}

bool CLI_CHG(framework::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines)
{
    Q_UNUSED(dialog);
    return changeParty(customers(), buffers, lines);
}

} // namespace masterdata
