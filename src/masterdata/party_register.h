#pragma once

#include "framework/list_column.h"
#include "framework/register_names.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace gui {
class EditField;
}
namespace table {
class WorkArea;
}
namespace framework {
class EditBuffers;
struct WindowRecord;
} // namespace framework

namespace masterdata {

// What tells the customer register from the supplier register: their tables, names and texts.
// Both registers run the same code over their own description.
struct PartyRegister
{
    // Table, prefix, code ("CODCLI", given by the system), captions.
    framework::RegisterNames names;
    QString nameField;    // "DESCLI"
    QString notesField;   // "NOTECLI"
    QString firstPage;    // " Anagrafica Cliente "
    QString partyType;    // "CLI": the privacy letter's party type
    // The second line of the duplicate questions, before the other record's code.
    QString vatOwnerLine;    // "Codice:  "
    QString fiscalOwnerLine; // "Codice: "

    // The picker.
    QSize pickerSize;
    int pickerFontHeight = 20;
    int pickerLineStyle = 6;
    std::array<double, 8> pickerWidths{}; // percent; the last five columns are 40 each
    // Customers: an empty code field left downwards passes; the code field then shows the code
    // right-aligned in six characters. Suppliers: the caller may allow an empty code, and the
    // field receives the code as a number.
    bool downArrowShortcut = false;
    bool codeAsSixCharacters = false;
    // The second-name, street and town fields a picker call may refresh.
    bool hasAddressFields = false;
};

// The fields of the record the edit dialog edits, in the order of the copy-back: code, name,
// second name, street, town, province, postcode, VAT number, fiscal code, telephone, fax,
// mobile, e-mail, web site, notes.
QStringList editedFields(const PartyRegister &reg);

// Grid columns: the list window's (street with a leading blank) or the picker list's.
std::vector<framework::ListColumn> listColumns(const PartyRegister &reg);
std::vector<framework::ListColumn> pickerColumns(const PartyRegister &reg);

// The list window over the register's table; true.
bool openList(const PartyRegister &reg);
// The list print of the window's grid; false when no report could be started.
bool listPrint(const PartyRegister &reg, framework::WindowRecord &record, bool preview);

// The duplicate warnings of the VAT-number and fiscal-code fields; true to accept the text.
bool checkVatNumber(const PartyRegister &reg, gui::EditField &field, double code);
bool checkFiscalCode(const PartyRegister &reg, gui::EditField &field, double code);

// Declares the register's functions to the framework under its prefix.
void declareRegister(const PartyRegister &reg);

// Prints the privacy letter of the current record of alias for a party type: STA_PRVCY, unless
// a caller puts another function in its place.
std::function<void(const QString &alias, const QString &partyType)> &privacyLetter();

} // namespace masterdata
