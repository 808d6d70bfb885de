/*
 * Describes the payment-terms register as a static CodeRegister built on the first call to
 * paymentTerms(): table and field names, list columns, print columns, picker buffers and the edit
 * dialog's layout. The PAG_ entry points pass that one register to the shared code-register
 * functions for the list window, the free-code check, the list print and the picker.
 */
#include "masterdata/pagament.h"

#include "platform/gui/edit_field.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"

namespace masterdata {

const CodeRegister &paymentTerms()
{
    static const CodeRegister reg = [] {
        CodeRegister r;
        r.table = QStringLiteral("PAGAMENT");
        r.prefix = QStringLiteral("PAG_");
        r.codeField = QStringLiteral("CODPAG");
        r.descriptionField = QStringLiteral("DESPAG");
        r.singular = QStringLiteral("Pagamento");
        r.plural = QStringLiteral("Pagamenti");
        r.listOrder = 2;
        r.listPad = 1;
        r.caption = QStringLiteral("ARCHIVIO PAGAMENTI");
        r.captionCount = true;
        r.columns = {
            {QStringLiteral("Codice"),
             [](const table::WorkArea &area) {
                 return xbase::Picture(u"9999").format(area.value(u"CODPAG"));
             },
             true, 10, 10, 1, 1},
            {QStringLiteral("Descrizione"),
             [](const table::WorkArea &area) { return area.value(u"DESPAG").text(); }, false, 90,
             90, 2, 2},
        };
        r.printColumns = {1, 2};
        r.registerName = QStringLiteral("Codici Pagamento");
        r.pickerSingular = QStringLiteral("Codice Pagamento");
        r.pickerPlural = QStringLiteral("Codici Pagamento");
        // Each picker buffer is the field name with "A" in front, so CODPAG fills ACODPAG and BON1
        // fills ABON1, for all six fields.
        for (const char *field : {"CODPAG", "DESPAG", "BON1", "BON2", "BON3", "BON4"})
            r.pickerBuffers.emplace_back(QLatin1Char('A') + QLatin1String(field),
                                         QLatin1String(field));
        r.pickerCodePicture = QStringLiteral("99999");
        r.dialog.rows = 20;
        r.dialog.columns = 91;
        r.dialog.labelWidth = 58;
        r.dialog.page = QStringLiteral(" Pagamento ");
        r.dialog.pageSize = QSize(355, 118);
        // The dialog fields are bound to the same A-prefixed buffers, one row apart from 0.2 to
        // 5.2; only the first bank-transfer line has a label, and the three below it continue it.
        r.dialog.fields = {
            {0.2, QStringLiteral("CODICE"), QStringLiteral("ACODPAG"), 22, QStringLiteral("@E 999")},
            {1.2, QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESPAG"), 280, QStringLiteral("@")},
            {2.2, QStringLiteral("BONIFICO"), QStringLiteral("ABON1"), 280, QStringLiteral("@")},
            {3.2, QString(), QStringLiteral("ABON2"), 280, QStringLiteral("@")},
            {4.2, QString(), QStringLiteral("ABON3"), 280, QStringLiteral("@")},
            {5.2, QString(), QStringLiteral("ABON4"), 280, QStringLiteral("@")},
        };
        r.dialog.buttonRow = 7.1;
        r.dialog.pictureRow = 8.9;
        r.dialog.pictureColumn = 40;
        return r;
    }();
    return reg;
}

bool PAG_BRW()
{
    return openList(paymentTerms());
}

bool PAG_CHK(gui::EditField &code)
{
    // The field's value is taken as a number, so the check is made on the numeric code, whatever
    // text the field shows.
    return codeIsFree(paymentTerms(), code.value().number());
}

bool PAG_STA(framework::WindowRecord &record, bool preview)
{
    // The list print's own result is not passed on; this entry returns true whatever happened.
    listPrint(paymentTerms(), record, preview);
    return true;
}

bool PAG_SEL(framework::EditBuffers &buffers, gui::EditField *code, gui::EditField *description)
{
    return selectCode(paymentTerms(), buffers, code, description);
}

} // namespace masterdata
