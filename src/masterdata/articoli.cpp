/*
 * Wires the article register into the framework: its names, list and picker columns, row colours
 * by type flag, search, print, code check, picker, and the copy-back of edited fields. ART_BRW
 * opens the list window with an extra code-change button. declareArticles registers the edit
 * dialog, copy-back, caption, print and search under the "ART_" prefix, so list windows reach them
 * by prefix. The list and the picker share one column builder and differ only in widths. The stock
 * column and the print total both go through ESI_QT, which is quantityOnHand on the area's current
 * record.
 */
#include "masterdata/articoli.h"

#include "masterdata/article_code_change.h"
#include "masterdata/article_dialog.h"
#include "masterdata/article_stock.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/picker.h"
#include "framework/program.h"
#include "framework/register_helpers.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

namespace masterdata {

namespace {

const QString kTable = QStringLiteral("ARTICOLI");
const QString kPrefix = QStringLiteral("ART_");
const QString kSingular = QStringLiteral("Articolo");
const QString kPlural = QStringLiteral("Articoli");

// Starts from the framework's standard names for this table, prefix, singular and plural, then
// sets the caption, the register name and CODART as the code field. Codes are text and follow the
// Typed rule.
framework::RegisterNames articleNames()
{
    framework::RegisterNames names = framework::RegisterNames::standard(kTable, kPrefix, kSingular, kPlural);
    names.caption = QStringLiteral("ARCHIVIO ARTICOLI");
    names.registerName = kPlural;
    names.codeField = QStringLiteral("CODART");
    names.textCodes = true;
    names.codeRule = framework::CodeRule::Typed;
    return names;
}
// Index orders passed to setOrder. The code and description columns carry them as their orders;
// the unit and stock columns carry 0.
constexpr int kCodeOrder = 1;
constexpr int kDescriptionOrder = 2;
// The search prompt edits a text this many characters wide.
constexpr int kSearchWidth = 30;
// A search text longer than this that is no code is looked for among the descriptions.
constexpr int kShortSearch = 4;

// Formats the stock with the program's PC_QTA picture. The trailing blank keeps the right-aligned
// figure off the cell edge.
QString stockCell(const table::WorkArea &area)
{
    return xbase::Picture(framework::program().PC_QTA).format(xbase::Value(ESI_QT(area))) +
           QLatin1Char(' ');
}

// The four columns with their widths in pixels.
std::vector<framework::ListColumn> columns(const int (&widths)[4])
{
    return {
        {QStringLiteral("Codice"),
         [](const table::WorkArea &area) { return xbase::trimRight(area.value(u"CODART").text()); },
         widths[0], false, kCodeOrder},
        {QStringLiteral("Descrizione"),
         [](const table::WorkArea &area) { return xbase::trimRight(area.value(u"DESART").text()); },
         widths[1], false, kDescriptionOrder},
        {QStringLiteral("U.M."),
         [](const table::WorkArea &area) {
             return QLatin1Char(' ') + xbase::trimRight(area.value(u"UM").text());
         },
         widths[2], false, 0},
        {QStringLiteral("Giacenza"), stockCell, widths[3], true, 0},
    };
}

// Skips buffer names the caller's buffers lack, so a dialog with fewer buffers gets only the ones
// it has.
void setIfPresent(framework::EditBuffers &buffers, const QString &name, const xbase::Value &value)
{
    if (buffers.has(name))
        buffers.set(name, value);
}

} // namespace

double ESI_QT(const table::WorkArea &area)
{
    return quantityOnHand(area);
}

QColor typeColour(bool labour, bool material, bool consumables)
{
    if (labour)
        return QColor(0, 0, 128);
    if (material)
        return QColor(0, 128, 0);
    if (consumables)
        return QColor(128, 0, 0);
    return QColor(0, 0, 0);
}

gui::RowColours typeColours(const table::WorkArea &area)
{
    gui::RowColours colours;
    // The flags go in as MANODOP, CONSUMO, ATTREZZO, so that is the order in which they win. For
    // example, a record with both MANODOP and CONSUMO set shows navy.
    colours.foreground = typeColour(area.value(u"MANODOP").logical(),
                                    area.value(u"CONSUMO").logical(),
                                    area.value(u"ATTREZZO").logical());
    return colours;
}

std::vector<framework::ListColumn> articleListColumns()
{
    // Widths 20, 60, 5 and 14 go through BRW_COL; the picker passes pixel widths straight.
    const int widths[4] = {int(framework::BRW_COL(20)), int(framework::BRW_COL(60)),
                           int(framework::BRW_COL(5)), int(framework::BRW_COL(14))};
    return columns(widths);
}

std::vector<framework::ListColumn> articlePickerColumns()
{
    return columns({170, 525, 40, 100});
}

// ART_REPL writes each of these through its buffer name from EditBuffers::nameFor. A name added
// here is saved too.
QStringList articleEditedFields()
{
    return {QStringLiteral("CONSUMO"), QStringLiteral("MANODOP"), QStringLiteral("ATTREZZO"),
            QStringLiteral("CODART"),  QStringLiteral("DESART"),  QStringLiteral("UM"),
            QStringLiteral("QTCF"),    QStringLiteral("CODIVA"),  QStringLiteral("PRVEN"),
            QStringLiteral("PRCOS"),   QStringLiteral("ULTCAR"),  QStringLiteral("ULTSCA")};
}

// Each buffer is "A" plus a field name. ART_SEL drops the first character to read the field, so
// ACODART is filled from CODART.
QStringList articlePickerBuffers()
{
    return {QStringLiteral("ACONSUMO"), QStringLiteral("AMANODOP"), QStringLiteral("AATTREZZO"),
            QStringLiteral("ACODART"),  QStringLiteral("ADESART"),  QStringLiteral("AQTCF"),
            QStringLiteral("AUM"),      QStringLiteral("ACODIVA"),  QStringLiteral("APRCOS"),
            QStringLiteral("APRVEN")};
}

// Opens the list in description order and always returns true. The extra button calls ART_CHG with
// the window's record.
bool ART_BRW()
{
    framework::ListWindowSpec spec;
    spec.names = articleNames();
    spec.order = kDescriptionOrder;
    spec.columns = articleListColumns();
    spec.font = framework::program().OELEFNT;
    spec.colours = typeColours;
    spec.buttons.push_back({QStringLiteral("328"), QStringLiteral("Cod. Art."),
                            QStringLiteral("Cambio Codice Articolo"),
                            [](framework::WindowRecord &record) { ART_CHG(record); }});
    framework::ListWindow::open(spec);
    return true;
}

bool ART_INF(framework::WindowRecord &record)
{
    return framework::setCountCaption(record);
}

bool ART_REPL(const QString &alias, framework::WindowRecord &record)
{
    // Returns false when the alias has no work area or the record has no buffers.
    table::WorkArea *area = framework::aliasArea(alias);
    if (!area || !record.buffers)
        return false;
    bool stored = true;
    // The write comes before "&& stored", so every field is written even after a failed one. The
    // result is false if any write failed.
    for (const QString &field : articleEditedFields())
        stored = area->setValue(field, record.buffers->value(framework::EditBuffers::nameFor(field))) &&
                 stored;
    return stored;
}

bool ART_SRC(framework::WindowRecord &record, int key)
{
    // Starts as blanks. A non-zero key becomes the first character, so the prompt opens with the
    // key the user pressed.
    QString typed(kSearchWidth, QLatin1Char(' '));
    if (key != 0)
        typed[0] = QChar(key);
    // When the prompt returns false, nothing is searched and the function still returns true.
    if (!framework::MSGCERCA(QStringLiteral("Ricerca ") + kSingular,
                         kSingular + QStringLiteral(" da ricercare:"), typed,
                         kPrefix + QStringLiteral("GET")))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    if (record.grid)
        record.grid->goTop();
    const QString text = typed.trimmed();
    area->setOrder(kCodeOrder);
    // Seeks the padded text in code order. It counts as a code only when a record was found, it is
    // not at end of file, and its trimmed code starts with the upper-cased text. For example,
    // "ab1" matches "AB10".
    area->seek(framework::searchValue(*area, kCodeOrder, typed));
    const bool code = area->found() && !area->eof() &&
                      area->value(u"CODART").text().trimmed().startsWith(xbase::upper(text));
    // Only texts longer than kShortSearch fall back to descriptions. "vite" (4 characters) stays
    // where the code seek left it, while "viteria" (7) seeks in description order. The area keeps
    // whichever order was set last.
    if (!code && text.size() > kShortSearch) {
        area->setOrder(kDescriptionOrder);
        area->seek(framework::searchValue(*area, kDescriptionOrder, typed));
    }
    // A seek that ran past the end leaves the last record current instead.
    if (area->eof())
        area->goBottom();
    if (record.grid)
        record.grid->refresh();
    return true;
}

bool ART_STA(framework::WindowRecord &record, bool preview)
{
    QPointer<gui::Grid> grid = record.grid;
    // Returns false when the grid is gone or the window has no table.
    if (!grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    // The first three print columns take the text of grid cells 0 to 2 as shown.
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    report.columns.push_back({QStringLiteral("Codice"), 15, false, cell(0)});
    report.columns.push_back({QStringLiteral("Descrizione"), 50, false, cell(1)});
    report.columns.push_back({QStringLiteral("U.M."), 3, false, cell(2)});
    framework::ListReportColumn stock;
    stock.title = QStringLiteral("Giacenza");
    stock.width = 11;
    stock.alignRight = true;
    // The stock itself, not the cell read back: a figure too wide for the picture still counts.
    stock.number = [alias = record.alias] {
        const table::WorkArea *area = framework::aliasArea(alias);
        return area ? ESI_QT(*area) : 0.0;
    };
    stock.picture = framework::program().PC_QTA;
    stock.total = true;
    // The total uses its own wider picture, since the sum can outgrow the column's picture.
    stock.totalPicture = QStringLiteral("@E 999,999,999.99");
    report.columns.push_back(stock);
    return framework::printGridRows(record, report);
}

// Returns false when the text is blank, the table cannot be opened or the code order cannot be
// set. Otherwise it returns true only when no exact match exists.
bool ART_CHK(gui::EditField &code)
{
    const QString text = code.value().text();
    if (text.trimmed().isEmpty())
        return false;
    framework::OpenTable opened = framework::APRI_DB(kTable);
    if (!opened)
        return false;
    table::WorkArea &area = opened.area();
    if (!area.setOrder(kCodeOrder))
        return false;
    // With soft seek off, seek succeeds only on an exact key, so a nearby code does not count as
    // taken.
    area.setSoftSeek(false);
    // The code as typed, blanks included: "A1" is not "A10".
    return !area.seek(framework::searchValue(area, kCodeOrder, text.leftJustified(15, u' ')));
}

// The typed code is trimmed before the picker gets it. With required false, an empty code is
// accepted. The result is runPicker's.
bool ART_SEL(framework::EditBuffers &buffers, gui::EditField *code, gui::EditField *description,
             bool required)
{
    framework::PickerSpec spec;
    spec.names = articleNames();
    spec.columns = articlePickerColumns();
    spec.prompt = QStringLiteral("Articolo da ricercare:");
    spec.size = QSize(870, 397);
    spec.font = gui::FontRegistry::font(QStringLiteral("Arial"), 20);
    spec.lineStyle = 3;
    spec.colours = typeColours;

    framework::PickerCall call;
    if (code)
        call.typed = code->value().text().trimmed();
    call.acceptEmpty = !required;
    // Captures by reference; runPicker calls it before this function returns. It fills the buffers
    // the caller has, then the code and description fields if given.
    call.chosen = [&](const table::WorkArea &area) {
        for (const QString &buffer : articlePickerBuffers())
            setIfPresent(buffers, buffer, area.value(buffer.mid(1)));
        if (code)
            code->assign(area.value(u"CODART"));
        if (description)
            description->assign(area.value(u"DESART"));
    };
    return framework::runPicker(spec, call);
}

// Unlike the generic code registers, GET is editArticle itself and SRC is ART_SRC rather than the
// framework's BRW_SRC.
void declareArticles()
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = kPrefix;
    declaration.GET = editArticle;
    declaration.REPL = ART_REPL;
    declaration.INF = ART_INF;
    declaration.STA = ART_STA;
    declaration.SRC = ART_SRC;
    framework::RegisterFunctions::instance().declare(declaration);
}

} // namespace masterdata
