/*
 * Describes the VAT-code register once and sends each IVA_ entry point through the shared register
 * code: the list window, the new-code check, the list print and the picker. vatCodes() builds the
 * description on its first call into a function-local static, so every entry point reads the same
 * instance. The VAT table is loaded again through LOAD_IVA in two cases: after each save or
 * delete, through afterSave, and after a picker choice whose code IVA_PUB() does not yet hold.
 */
#include "masterdata/codiva.h"

#include "framework/edit_buffers.h"
#include "masterdata/vat_table.h"
#include "platform/gui/edit_field.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"

namespace masterdata {

namespace {

// "9999 %" when not 0, else empty.
QString percent(const table::WorkArea &area, const char16_t *field)
{
    // A rate of 0 leaves the cell empty instead of showing a zero percentage; any other value is
    // formatted with the picture "9999 %".
    const xbase::Value value = area.value(field);
    return value.number() == 0 ? QString() : xbase::Picture(u"9999 %").format(value);
}

} // namespace

const CodeRegister &vatCodes()
{
    static const CodeRegister reg = [] {
        CodeRegister r;
        r.table = QStringLiteral("CODIVA");
        r.prefix = QStringLiteral("IVA_");
        r.codeField = QStringLiteral("CODIVA");
        r.descriptionField = QStringLiteral("DESIVA");
        r.singular = QStringLiteral("Codice IVA");
        r.plural = QStringLiteral("Codici IVA");
        r.listOrder = 1;
        r.listPad = 2;
        r.caption = QStringLiteral("CODICI IVA");
        // The last two numbers of each column are the orders its header click sets in the list and
        // in the picker. In the picker, the rate, non-deductibility and description headers all
        // set order 2, while only the code header sets order 1.
        r.columns = {
            {QStringLiteral("Codice"),
             [](const table::WorkArea &area) {
                 return xbase::Picture(u"9999").format(area.value(u"CODIVA"));
             },
             true, 10, 10, 1, 1},
            {QStringLiteral("Aliquota"),
             [](const table::WorkArea &area) { return percent(area, u"ALIQUOTA"); }, true, 10, 10,
             3, 2},
            {QStringLiteral("Indeducib."),
             [](const table::WorkArea &area) { return percent(area, u"INDEDU"); }, true, 10, 10, 4,
             2},
            {QStringLiteral("Descrizione"),
             [](const table::WorkArea &area) { return area.value(u"DESIVA").text(); }, false, 70,
             70, 2, 2},
        };
        r.printColumns = {1, 2, 3, 4};
        r.registerName = QStringLiteral("Codici IVA");
        // The picker fills the rate into AALIIVA, while the edit dialog's rate row below edits
        // AALIQUOTA, so these two buffer names are not interchangeable.
        r.pickerBuffers = {{QStringLiteral("ACODIVA"), QStringLiteral("CODIVA")},
                           {QStringLiteral("AALIIVA"), QStringLiteral("ALIQUOTA")},
                           {QStringLiteral("ADESIVA"), QStringLiteral("DESIVA")},
                           {QStringLiteral("AINDEDU"), QStringLiteral("INDEDU")}};
        r.dialog.rows = 16.5;
        r.dialog.columns = 94;
        r.dialog.labelWidth = 70;
        r.dialog.page = QStringLiteral(" Codice IVA ");
        r.dialog.pageSize = QSize(365, 92);
        // Only the ACODIVA row is the code's row, so it is editable in a new record alone; the
        // other three rows keep modifiable true and can be changed in a modify as well.
        r.dialog.fields = {
            {0.2, QStringLiteral("CODICE"), QStringLiteral("ACODIVA"), 22, QStringLiteral("@E 999")},
            {1.3, QStringLiteral("ALIQUOTA"), QStringLiteral("AALIQUOTA"), 28,
             QStringLiteral("@E 99 %")},
            {2.4, QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESIVA"), 280, QStringLiteral("@")},
            {3.5, QStringLiteral("INDEDUCIBILITA'"), QStringLiteral("AINDEDU"), 32,
             QStringLiteral("@E 999 %")},
        };
        r.dialog.buttonRow = 5.6;
        r.dialog.pictureRow = 7;
        r.dialog.pictureColumn = 42;
        // A code saved or deleted here reaches the documents at once.
        r.afterSave = [] { LOAD_IVA(); };
        return r;
    }();
    return reg;
}

bool IVA_BRW()
{
    return openList(vatCodes());
}

bool IVA_CHK(gui::EditField &code)
{
    return codeIsFree(vatCodes(), code.value().number());
}

// listPrint's result is dropped, so this returns true even when no report could be started.
bool IVA_STA(framework::WindowRecord &record, bool preview)
{
    listPrint(vatCodes(), record, preview);
    return true;
}

bool IVA_SEL(framework::EditBuffers &buffers, gui::EditField *code, gui::EditField *description)
{
    // chosen is read only when result is true, so its starting 0 is never looked up in IVA_PUB().
    double chosen = 0;
    const bool result = selectCode(vatCodes(), buffers, code, description, &chosen);
    // A code made on another workstation since the table was loaded.
    if (result && !IVA_PUB().contains(int(chosen)))
        LOAD_IVA();
    return result;
}

} // namespace masterdata
