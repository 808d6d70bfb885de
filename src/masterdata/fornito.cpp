#include "masterdata/fornito.h"

#include "masterdata/clienti.h"
#include "masterdata/party_edit_dialog.h"
#include "shell/list_framework.h"
#include "shell/zefofw.h"

namespace masterdata {

const PartyRegister &suppliers()
{
    static const PartyRegister reg = [] {
        PartyRegister r = customers();
        r.table = QStringLiteral("FORNITO");
        r.prefix = QStringLiteral("FOR_");
        r.codeField = QStringLiteral("CODFOR");
        r.nameField = QStringLiteral("DESFOR");
        r.notesField = QStringLiteral("NOTEFOR");
        r.caption = QStringLiteral("ARCHIVIO FORNITORI");
        r.singular = QStringLiteral("Fornitore");
        r.plural = QStringLiteral("Fornitori");
        r.registerName = QStringLiteral("Fornitori");
        r.firstPage = QStringLiteral(" Anagrafica Fornitore ");
        r.partyType = QStringLiteral("FOR");
        r.vatOwnerLine = QStringLiteral("Codice Fornitore: ");
        r.fiscalOwnerLine = QStringLiteral("Codice Fornitore: ");
        r.pickerSize = QSize(900, 408);
        r.pickerFontHeight = 22;
        r.pickerLineStyle = 3;
        r.pickerWidths = {44, 7, 40, 30, 5, 7, 18, 20};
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

bool FOR_INF(shell::WindowRecord &record)
{
    return setCountCaption(suppliers(), record);
}

bool FOR_GET(int mode, shell::WindowRecord &record)
{
    return editParty(suppliers(), mode, record);
}

bool FOR_REPL(const QString &alias, shell::WindowRecord &record)
{
    return copyBack(suppliers(), alias, record);
}

bool FOR_SRC(shell::WindowRecord &record, int key)
{
    return shell::BRW_SRC(record, key);
}

bool FOR_STA(shell::WindowRecord &record, bool preview)
{
    listPrint(suppliers(), record, preview);
    return true;
}

bool FOR_PIVA(gui::EditField &field, double code)
{
    return checkVatNumber(suppliers(), field, code);
}

bool FOR_CF(gui::EditField &field, double code)
{
    return checkFiscalCode(suppliers(), field, code);
}

bool FOR_SEL(shell::EditBuffers &buffers, gui::EditField *code, gui::EditField *name,
             bool allowEmpty)
{
    return selectParty(suppliers(), buffers, {code, name, nullptr, nullptr, nullptr}, allowEmpty);
}

bool FOR_DATI(shell::EditBuffers &buffers)
{
    return buildAddressBlock(suppliers(), buffers);
}

bool FOR_CHG(shell::EditBuffers &buffers, QWidget *dialog, const AddressFields &lines)
{
    Q_UNUSED(dialog);
    return changeParty(suppliers(), buffers, lines);
}

} // namespace masterdata
