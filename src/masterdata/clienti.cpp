#include "masterdata/clienti.h"

#include "masterdata/party_edit_dialog.h"
#include "shell/list_framework.h"
#include "shell/zefofw.h"

namespace masterdata {

const PartyRegister &customers()
{
    static const PartyRegister reg = [] {
        PartyRegister r;
        r.table = QStringLiteral("CLIENTI");
        r.prefix = QStringLiteral("CLI_");
        r.codeField = QStringLiteral("CODCLI");
        r.nameField = QStringLiteral("DESCLI");
        r.notesField = QStringLiteral("NOTECLI");
        r.caption = QStringLiteral("ARCHIVIO CLIENTI");
        r.singular = QStringLiteral("Nominativo");
        r.plural = QStringLiteral("Nominativi");
        r.registerName = QStringLiteral("Clienti");
        r.firstPage = QStringLiteral(" Anagrafica Cliente ");
        r.partyType = QStringLiteral("CLI");
        r.vatOwnerLine = QStringLiteral("Codice:  ");
        r.fiscalOwnerLine = QStringLiteral("Codice: ");
        r.pickerSize = QSize(740, 400);
        r.pickerFontHeight = 20;
        r.pickerLineStyle = 6;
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

bool CLI_INF(shell::WindowRecord &record)
{
    return setCountCaption(customers(), record);
}

bool CLI_GET(int mode, shell::WindowRecord &record)
{
    return editParty(customers(), mode, record);
}

bool CLI_REPL(const QString &alias, shell::WindowRecord &record)
{
    return copyBack(customers(), alias, record);
}

bool CLI_SRC(shell::WindowRecord &record, int key)
{
    return shell::BRW_SRC(record, key);
}

bool CLI_STA(shell::WindowRecord &record, bool preview)
{
    listPrint(customers(), record, preview);
    return true;
}

bool CLI_PIVA(gui::EditField &field, double code)
{
    return checkVatNumber(customers(), field, code);
}

bool CLI_CF(gui::EditField &field, double code)
{
    return checkFiscalCode(customers(), field, code);
}

bool CLI_SEL(shell::EditBuffers &buffers, gui::EditField *code, gui::EditField *name,
             gui::EditField *secondName, gui::EditField *street, gui::EditField *town)
{
    return selectParty(customers(), buffers, {code, name, secondName, street, town});
}

bool CLI_DATI(shell::EditBuffers &buffers)
{
    return buildAddressBlock(customers(), buffers);
}

bool CLI_CHG(shell::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines)
{
    Q_UNUSED(dialog);
    return changeParty(customers(), buffers, lines);
}

} // namespace masterdata
