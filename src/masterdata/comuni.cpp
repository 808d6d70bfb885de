/*
 * Implements the municipality register, table COMUNI, which has no list window of its own. COMUNE
 * runs the shared picker over it as the validation of a town field and writes only the caller's
 * given fields. CIT_GET builds the two-page dialog that the picker's list uses to create and
 * change records. declareMunicipalities registers CIT_GET, the shared buffer copy-back and the
 * list search under prefix CIT_. kRows drives both the dialog's fields and the field list the
 * dialog is given, so a row added there reaches both.
 */
#include "masterdata/comuni.h"

#include "framework/list_framework.h"
#include "framework/picker.h"
#include "framework/register_dialog.h"
#include "framework/register_functions.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/table/work_area.h"
#include "platform/xbase/text.h"

namespace masterdata {

namespace {

// The exact-hit search of the lookup seeks the typed name in this order, and the "Comune" column's
// header click sets the same order 2.
constexpr int kNameOrder = 2;

// One field of the municipality dialog: its page, row, label, buffer, width and picture.
struct Row
{
    int page;
    double row;
    const char *label;
    const char *buffer;
    double pixels;
    const char *picture;
};

// Each buffer is the field name with one leading character in front: CIT_GET drops that first
// character ("ACOMUNE" gives "COMUNE") to build the dialog's field list, so a new row must keep
// that shape. Page 0 is the " Comune " folder page and page 1 is " Codici ".
constexpr Row kRows[] = {
    {0, 0.2, "COMUNE", "ACOMUNE", 172, "@!"}, // the lookup seeks upper case
    {0, 1.3, "PROVINCIA", "APROV", 17, "@!"},
    {0, 2.45, "C.A.P.", "ACAP", 33, "@!"},
    {0, 3.6, "CODICE", "ACODICE", 28, "@!"},
    {1, 0.2, "Codice REGIONE", "ACODREG", 17, "@!"},
    {1, 1.3, "Codice PROVINCIA", "ACODPRV", 22, "@!"},
    {1, 2.45, "Codice COMUNE", "ACODCOM", 22, ""},
};
// Label column width per folder page, indexed by Row::page: page 1's labels, such as "Codice
// PROVINCIA", need the wider column.
constexpr double kLabelWidths[] = {50, 75};

framework::ListColumn textColumn(const char *header, const char *field, int pixels, int order)
{
    // The lambda captures this copy by value, so the column still reads the right field after
    // textColumn has returned.
    const QString name = QString::fromLatin1(field);
    return {QString::fromLatin1(header),
            [name](const table::WorkArea &area) {
                // Trailing blanks are left out: the grid would mark them as cut.
                return xbase::trimRight(area.value(name).text());
            },
            pixels, false, order};
}

// Built anew on each COMUNE call. The header clicks set order 1 for the code, 2 for the name, 3
// for the province and 4 for the postcode.
framework::PickerSpec lookupSpec()
{
    framework::PickerSpec spec;
    spec.names = municipalityNames();
    spec.exactHit = framework::PickerSpec::ExactHit{kNameOrder, QStringLiteral("COMUNE")};
    spec.columns = {textColumn("Comune", "COMUNE", 300, 2), textColumn("Prov.", "PROV", 50, 3),
                    textColumn("CAP", "CAP", 55, 4), textColumn("Codice", "CODICE", 50, 1)};
    spec.size = QSize(500, 298);
    spec.font = gui::FontRegistry::font(QStringLiteral("Arial"), 20);
    spec.lineStyle = 6;
    return spec;
}

} // namespace

const framework::RegisterNames &municipalityNames()
{
    static const framework::RegisterNames names = [] {
        framework::RegisterNames n =
            framework::RegisterNames::standard(QStringLiteral("COMUNI"), QStringLiteral("CIT_"),
                                               QStringLiteral("Comune"), QStringLiteral("Comuni"));
        n.registerName = QStringLiteral("Comuni");
        // With textCodes set, the code is handled as text rather than as a number.
        n.codeField = QStringLiteral("CODICE"); // shared codes are allowed: no code rule
        n.textCodes = true;
        return n;
    }();
    return names;
}

bool COMUNE(gui::EditField &town, gui::EditField *province, gui::EditField *postcode)
{
    framework::PickerCall call;
    // Surrounding blanks are dropped before the lookup, so "  ROMA " is looked up as "ROMA".
    call.typed = town.value().text().trimmed();
    // The caller's fields only: its buffers carry names (ACAP, APROV) that the municipality
    // record carries too, and must not take its code or region.
    call.chosen = [&](const table::WorkArea &area) {
        town.assign(area.value(u"COMUNE"));
        if (province)
            province->assign(area.value(u"PROV"));
        if (postcode)
            postcode->assign(area.value(u"CAP"));
    };
    // A town the list does not know stays as typed: the field is accepted however the list
    // closes, and a save pressed over it goes through.
    call.typedTextStays = true;
    // runPicker's result is not used: the typed text stays whatever happens, so COMUNE returns
    // true in every case.
    framework::runPicker(lookupSpec(), call);
    return true;
}

bool CIT_GET(int mode, framework::WindowRecord &record)
{
    if (!framework::canEdit(mode, record))
        return false;
    // The buffers without their leading character: ACOMUNE, APROV, ACAP, ACODICE, ACODREG, ACODPRV
    // and ACODCOM give COMUNE, PROV, CAP, CODICE, CODREG, CODPRV and CODCOM.
    QStringList fields;
    for (const Row &row : kRows)
        fields << QString::fromLatin1(row.buffer).mid(1);
    framework::RegisterDialog dialog(mode, record, fields,
                                     gui::FontRegistry::shared(gui::SharedFont::Say));
    dialog.setExtent(0, 0, 16.7, 62.5);
    auto *folder = new gui::Folder({QStringLiteral(" Comune "), QStringLiteral(" Codici ")});
    // The folder itself takes no keyboard focus, so focus moves between the fields of its pages.
    folder->setFocusPolicy(Qt::NoFocus);
    dialog.add(folder, 0.5, 1.5, 240, 94);
    for (int page = 0; page < 2; ++page) {
        gui::FormRows rows(dialog, folder->page(page),
                           gui::FontRegistry::shared(gui::SharedFont::Say),
                           gui::FontRegistry::shared(gui::SharedFont::Get));
        // The labels of one page are gathered before any row is added, so that page's label column
        // is laid out at its width from kLabelWidths before the rows fill it.
        QStringList labels;
        for (const Row &row : kRows)
            if (row.page == page)
                labels << QString::fromLatin1(row.label);
        rows.setLabelColumn(labels, kLabelWidths[page]);
        for (const Row &row : kRows) {
            if (row.page == page)
                rows.addRow(row.row, QString::fromLatin1(row.label),
                            dialog.makeField(QString::fromLatin1(row.buffer),
                                             QString::fromLatin1(row.picture)),
                            row.pixels);
        }
    }
    // Called once every row of both pages exists, so the folder fits its complete contents.
    dialog.fitFolder(*folder);
    // A name cleared and left closes the dialog: nothing is saved.
    gui::EditField *name = dialog.field(QStringLiteral("ACOMUNE"));
    // A name made only of blanks counts as empty.
    const auto nameless = [name] { return name->value().text().trimmed().isEmpty(); };
    // The check always returns true, so leaving the field is never blocked; an empty name closes
    // the dialog instead. Both lambdas hold a reference to dialog, which lives until exec returns
    // below.
    name->setValid([&dialog, nameless](gui::EditField &) {
        if (nameless())
            dialog.reject();
        return true;
    });
    // A save over an empty name is refused and also closes the dialog, so no nameless municipality
    // is written.
    dialog.setSaveCheck([&dialog, nameless] {
        if (!nameless())
            return true;
        dialog.reject();
        return false;
    });
    dialog.addButtons(5.7, 1.5, 12);
    dialog.addPicture(7.1, 26.4);
    dialog.exec();
    return true;
}

void declareMunicipalities()
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = municipalityNames().prefix;
    declaration.GET = CIT_GET;
    declaration.REPL = framework::copyBuffersBack;
    // The list search of the shared framework is wrapped unchanged, as (record, key) into BRW_SRC.
    declaration.SRC = [](framework::WindowRecord &record, int key) {
        return framework::BRW_SRC(record, key);
    };
    framework::RegisterFunctions::instance().declare(declaration);
}

} // namespace masterdata
