/*
 * Shared register code for customers and suppliers: the list and picker columns, the duplicate
 * check on VAT number and fiscal code, the list window, the list print and the framework
 * declaration of a register's GET, REPL, INF, STA and SRC functions. Each function takes the
 * PartyRegister that names the table and the code, name and notes fields, so one body serves both
 * registers. The privacy button of the list window reaches STA_PRVCY through a replaceable
 * function object held by privacyLetter().
 */
#include "masterdata/party_register.h"

#include "masterdata/party_edit_dialog.h"
#include "masterdata/privacy.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "framework/edit_buffers.h"
#include "framework/fiscal_fields.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_helpers.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"


namespace masterdata {

namespace {

// Table orders searched for an existing VAT number and fiscal code; they match the header orders
// that columns gives the Partita IVA (7) and Codice Fiscale (8) columns.
constexpr int kDuplicateOrderVat = 7;
constexpr int kDuplicateOrderFiscal = 8;

QString trimmed(const table::WorkArea &area, const QString &field)
{
    return area.value(field).text().trimmed();
}

// The code in the program's PC_COD picture, followed by one blank.
QString codeCell(const PartyRegister &reg, const table::WorkArea &area)
{
    const xbase::Picture picture(framework::program().PC_COD);
    return picture.format(area.value(reg.names.codeField)) + QLatin1Char(' ');
}

// The thirteen columns: name, code, street, town, province, postcode, VAT number, fiscal code,
// telephone, fax, mobile, e-mail, web site; header clicks set orders 2, 1, 3 to 13.
std::vector<framework::ListColumn> columns(const PartyRegister &reg, const double (&widths)[13],
                                       bool streetBlank)
{
    // Trailing blanks are left out of the cells: the grid would mark them as cut text.
    auto field = [](const char *name) {
        return [field = QString::fromLatin1(name)](const table::WorkArea &area) {
            return xbase::trimRight(area.value(field).text());
        };
    };
    // Each width goes through BRW_COL and is truncated to int.
    auto width = [&widths](int i) { return int(framework::BRW_COL(widths[i])); };
    std::vector<framework::ListColumn> list;
    // Name cell: the trimmed name and the trimmed DESAGG joined by one blank.
    list.push_back({QStringLiteral("Nominativo"),
                    [name = reg.nameField](const table::WorkArea &area) {
                        return trimmed(area, name) + QLatin1Char(' ') +
                               trimmed(area, QStringLiteral("DESAGG"));
                    },
                    width(0), false, 2});
    list.push_back({QStringLiteral("Codice"),
                    [reg](const table::WorkArea &area) { return codeCell(reg, area); }, width(1),
                    true, 1});
    // In the list window the street is shown after one leading blank; the picker shows it as
    // stored, without trailing blanks.
    list.push_back({QStringLiteral("Indirizzo"),
                    [streetBlank](const table::WorkArea &area) {
                        const QString street = xbase::trimRight(area.value(u"VIA").text());
                        return streetBlank ? QLatin1Char(' ') + street : street;
                    },
                    width(2), false, 3});
    const struct
    {
        const char *header;
        const char *field;
    } plain[] = {{"Citta'", "CITTA"},
                 {"Prov.", "PROV"},
                 {"CAP", "CAP"},
                 {"Partita IVA", "PIVA"},
                 {"Codice Fiscale", "CODFISC"},
                 {"Telefono", "TELEFONO"},
                 {"Fax", "FAX"},
                 {"Cellulare", "CELL"},
                 {"e-mail", "EMAIL"},
                 {"Sito Web", "WEB"}};
    // The ten plain columns get orders 4 to 13 and widths[3] to widths[12]; Partita IVA, for
    // example, gets order 7 and widths[6].
    int order = 4;
    for (const auto &column : plain) {
        list.push_back({QString::fromLatin1(column.header), field(column.field), width(order - 1),
                        false, order});
        ++order;
    }
    return list;
}

bool checkDuplicate(const PartyRegister &reg, gui::EditField &field, double code, bool vat)
{
    const QString text = field.value().text().trimmed();
    // The format check runs first and its result is kept; the duplicate search can replace it only
    // with the user's answer.
    bool result = vat ? framework::PIVA_CHK(field) : framework::CF_CHK(field);
    // An empty value, a table that will not open or an order that cannot be set skips the search
    // and returns the format check's result.
    if (text.isEmpty())
        return result;
    framework::OpenTable opened = framework::APRI_DB(reg.names.table);
    if (!opened)
        return result;
    table::WorkArea &area = opened.area();
    const QString column = vat ? QStringLiteral("PIVA") : QStringLiteral("CODFISC");
    if (area.setOrder(vat ? kDuplicateOrderVat : kDuplicateOrderFiscal)) {
        area.seek(xbase::Value(text));
        // A match counts only when the trimmed column equals the text exactly and the record
        // carries a different code, so the record being edited is never reported against itself.
        if (area.found() && !area.eof() && trimmed(area, column) == text &&
            area.value(reg.names.codeField).number() != code) {
            QStringList lines;
            lines << (vat ? QStringLiteral("Attenzione: Partita IVA ")
                          : QStringLiteral("Attenzione: Codice Fiscale ")) +
                         text + QStringLiteral(" già presente in archivio !");
            // Second line: the register's owner label, then the other record's code as a whole
            // number.
            lines << (vat ? reg.vatOwnerLine : reg.fiscalOwnerLine) +
                         QString::number(qint64(area.value(reg.names.codeField).number()));
            lines << trimmed(area, reg.nameField) + QLatin1Char(' ') +
                         trimmed(area, QStringLiteral("DESAGG"));
            // The street and town lines appear only when the record has them; the town line is
            // trimmed, so an empty postcode or province leaves no blanks at its ends.
            if (!trimmed(area, QStringLiteral("VIA")).isEmpty())
                lines << trimmed(area, QStringLiteral("VIA"));
            if (!trimmed(area, QStringLiteral("CITTA")).isEmpty())
                lines << (trimmed(area, QStringLiteral("CAP")) + QStringLiteral("  ") +
                          trimmed(area, QStringLiteral("CITTA")) + QStringLiteral("  ") +
                          trimmed(area, QStringLiteral("PROV")))
                             .trimmed();
            lines << QStringLiteral("Confermi ugualmente ?");
            // The lines are joined by carriage returns, and the user's answer to the No/Yes
            // question becomes the result.
            result = gui::msgNoYes(lines.join(QLatin1Char('\r')),
                                   vat ? QStringLiteral("Controllo Partita IVA")
                                       : QStringLiteral("Controllo Codice Fiscale"),
                                   &field);
        }
    }
    return result;
}

} // namespace

// Fifteen fields in a fixed order; changeParty copies only the first twelve, from the code to the
// mobile.
QStringList editedFields(const PartyRegister &reg)
{
    return {reg.names.codeField,
            reg.nameField,
            QStringLiteral("DESAGG"),
            QStringLiteral("VIA"),
            QStringLiteral("CITTA"),
            QStringLiteral("PROV"),
            QStringLiteral("CAP"),
            QStringLiteral("PIVA"),
            QStringLiteral("CODFISC"),
            QStringLiteral("TELEFONO"),
            QStringLiteral("FAX"),
            QStringLiteral("CELL"),
            QStringLiteral("EMAIL"),
            QStringLiteral("WEB"),
            reg.notesField};
}

std::vector<framework::ListColumn> listColumns(const PartyRegister &reg)
{
    // Widths of the list window's thirteen columns, in column order.
    static const double widths[13] = {40, 8, 28, 24, 5, 7, 15, 18, 40, 40, 40, 40, 40};
    return columns(reg, widths, true);
}

std::vector<framework::ListColumn> pickerColumns(const PartyRegister &reg)
{
    // The register's eight picker widths for the first columns, 40 for the last five.
    double widths[13];
    for (int i = 0; i < 13; ++i)
        widths[i] = i < 8 ? reg.pickerWidths[std::size_t(i)] : 40;
    return columns(reg, widths, false);
}

bool openList(const PartyRegister &reg)
{
    framework::ListWindowSpec spec;
    spec.names = reg.names;
    // The window opens in order 2, the order of the name column's header.
    spec.order = 2;
    spec.columns = listColumns(reg);
    spec.buttons.push_back({QStringLiteral("PRCY_BAR"), QStringLiteral("Privacy  "),
                            QStringLiteral("Stampa Privacy"),
                            [type = reg.partyType](framework::WindowRecord &record) {
                                // Does nothing when no letter function is set or the window has no
                                // table area; otherwise it passes the window's alias and the
                                // register's party type.
                                if (privacyLetter() && record.area())
                                    privacyLetter()(record.alias, type);
                            }});
    framework::ListWindow::open(spec);
    return true;
}

bool listPrint(const PartyRegister &reg, framework::WindowRecord &record, bool preview)
{
    Q_UNUSED(reg);
    QPointer<gui::Grid> grid = record.grid;
    // With no grid or no table area the print returns false and nothing is printed.
    if (!grid || !record.area())
        return false;
    const QString caption = record.window ? record.window->windowTitle() : QString();
    framework::ListReport report;
    report.titles << caption;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = caption;
    report.preview = preview;
    // Cells are read from the grid by column index: 0 name, 1 code, 2 street and 11 e-mail.
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    const QString alias = record.alias;
    report.columns.push_back({QStringLiteral("Nominativo"), 35, false, cell(0)});
    report.columns.push_back({QStringLiteral("Codice"), 5, true, cell(1)});
    report.columns.push_back({QStringLiteral("Indirizzo"), 25, false, cell(2)});
    // Telephone and mobile are joined from the alias's current record, because the grid keeps them
    // in separate columns; with no area for the alias the cell is empty.
    report.columns.push_back({QStringLiteral("Telefono/Cellulare"), 30, false, [alias] {
                                  table::WorkArea *area = framework::aliasArea(alias);
                                  if (!area)
                                      return QString();
                                  return trimmed(*area, QStringLiteral("TELEFONO")) +
                                         QLatin1Char(' ') + trimmed(*area, QStringLiteral("CELL"));
                              }});
    report.columns.push_back({QStringLiteral("E-mail"), 20, false, cell(11)});
    return framework::printGridRows(record, report);
}

bool checkVatNumber(const PartyRegister &reg, gui::EditField &field, double code)
{
    return checkDuplicate(reg, field, code, true);
}

bool checkFiscalCode(const PartyRegister &reg, gui::EditField &field, double code)
{
    return checkDuplicate(reg, field, code, false);
}

void declareRegister(const PartyRegister &reg)
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = reg.names.prefix;
    // The lambdas capture a copy of the register, so the declared functions do not depend on the
    // lifetime of the reference passed in.
    declaration.GET = [reg](int mode, framework::WindowRecord &record) {
        return editParty(reg, mode, record);
    };
    declaration.REPL = framework::copyBuffersBack;
    declaration.INF = framework::setCountCaption;
    declaration.STA = [reg](framework::WindowRecord &record, bool preview) {
        listPrint(reg, record, preview);
        return true;
    };
    // Search keys typed in the list are handed to the framework's BRW_SRC.
    declaration.SRC = [](framework::WindowRecord &record, int key) {
        return framework::BRW_SRC(record, key);
    };
    framework::RegisterFunctions::instance().declare(declaration);
}

// One static function object that calls STA_PRVCY by default; the returned reference lets it be
// replaced, and openList's button checks that it is set before calling it.
std::function<void(const QString &, const QString &)> &privacyLetter()
{
    static std::function<void(const QString &, const QString &)> letter =
        [](const QString &alias, const QString &partyType) { STA_PRVCY(alias, partyType); };
    return letter;
}

} // namespace masterdata
