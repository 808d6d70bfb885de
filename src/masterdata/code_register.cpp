/*
 * Provides the generic machinery for registers described by a CodeRegister value: column and name
 * building, the list window, a caption with a record count, printing, a code-availability check,
 * the picker, copy-back and the edit dialog. declareRegister binds edit, copy-back, caption, print
 * and search to the register's prefix. Its lambdas hold reg by reference, so the CodeRegister must
 * outlive the registry. The edit dialog saves the opening value of each keptUnlessChanged field in
 * an "O" buffer. copyBack compares against that buffer to decide which fields to take from the
 * record as the save re-read it.
 */
#include "masterdata/code_register.h"

#include "platform/gui/combo_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_window.h"
#include "framework/picker.h"
#include "framework/program.h"
#include "framework/register_dialog.h"
#include "framework/register_helpers.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

namespace masterdata {

namespace {

// The code index, set before every exact-match seek in codeIsFree.
constexpr int kCodeOrder = 1;

// One builder for both uses: the picker pads with one blank, the list with reg.listPad, and each
// column's width and order are picked per use. With pad 2, a right-aligned "12" becomes "12  " and
// a left-aligned "ab " becomes "  ab".
std::vector<framework::ListColumn> columns(const CodeRegister &reg, bool picker)
{
    std::vector<framework::ListColumn> list;
    const int pad = picker ? 1 : reg.listPad;
    for (const CodeRegister::Column &column : reg.columns) {
        const QString blanks(pad, QLatin1Char(' '));
        // The cell holds its own copy of the column's value function.
        auto value = column.value;
        // The two lambdas have distinct types, so one branch is wrapped in std::function to give
        // the conditional a common type.
        auto cell = column.alignRight
                        ? std::function<QString(const table::WorkArea &)>(
                              [value, blanks](const table::WorkArea &area) {
                                  return value(area) + blanks;
                              })
                        : [value, blanks](const table::WorkArea &area) {
                              // Trailing blanks are left out: the grid would mark them as cut.
                              return blanks + xbase::trimRight(value(area));
                          };
        const int pixels = int(framework::BRW_COL(picker ? column.pickerWidth : column.listWidth));
        list.push_back({column.header, cell, pixels, column.alignRight,
                        picker ? column.pickerOrder : column.listOrder});
    }
    return list;
}

// The names of the list window's records, or of the picker's.
framework::RegisterNames registerNames(const CodeRegister &reg, bool picker)
{
    // The picker falls back to the list's singular and plural when its own are empty.
    framework::RegisterNames names = framework::RegisterNames::standard(
        reg.table, reg.prefix,
        picker && !reg.pickerSingular.isEmpty() ? reg.pickerSingular : reg.singular,
        picker && !reg.pickerPlural.isEmpty() ? reg.pickerPlural : reg.plural);
    names.caption = reg.caption;
    names.registerName = reg.registerName;
    names.codeField = reg.codeField;
    names.codeRule = framework::CodeRule::Typed;
    return names;
}

// Formats the count through the grouping picture and trims the leading blanks.
QString countText(int count)
{
    return xbase::Picture(u"@E 999,999,999").format(xbase::Value(count)).trimmed();
}

} // namespace

std::vector<framework::ListColumn> listColumns(const CodeRegister &reg)
{
    return columns(reg, false);
}

std::vector<framework::ListColumn> pickerColumns(const CodeRegister &reg)
{
    return columns(reg, true);
}

// Always returns true; the window opens in reg.listOrder.
bool openList(const CodeRegister &reg)
{
    framework::ListWindowSpec spec;
    spec.names = registerNames(reg, false);
    spec.order = reg.listOrder;
    spec.columns = listColumns(reg);
    spec.font = framework::program().OELEFNT;
    framework::ListWindow::open(spec);
    return true;
}

bool setCaption(const CodeRegister &reg, framework::WindowRecord &record)
{
    // Set once, on the list window: a save neither counts again nor retitles a picker.
    auto *window = qobject_cast<framework::ListWindow *>(record.window.data());
    // A non-list window, or one that already has a title, returns true without change.
    if (!window || !window->windowTitle().isEmpty())
        return true;
    QString caption = reg.caption;
    if (reg.captionCount) {
        // Without a work area the count stays 0. For example, caption "X" with 12 records and
        // plural "Codici" gives "X - [ 12 Codici ]".
        int count = 0;
        if (table::WorkArea *area = record.area())
            count = int(area->recordCount());
        caption += QStringLiteral(" - [ ") + countText(count) + QLatin1Char(' ') + reg.plural +
                   QStringLiteral(" ]");
    }
    window->setWindowTitle(caption);
    return true;
}

// The caller registered in declareRegister ignores this result and always reports true.
bool listPrint(const CodeRegister &reg, framework::WindowRecord &record, bool preview)
{
    return framework::BRW_REPORT(record, preview, reg.printColumns);
}

bool codeIsFree(const CodeRegister &reg, double value)
{
    // A zero code is never free, and neither is one above largestCode when largestCode is
    // positive: with 999, the code 1000 is rejected without opening the table.
    if (value == 0 || (reg.largestCode > 0 && value > reg.largestCode))
        return false;
    framework::OpenTable opened = framework::APRI_DB(reg.table);
    if (!opened)
        return false;
    table::WorkArea &area = opened.area();
    if (!area.setOrder(kCodeOrder))
        return false;
    area.setSoftSeek(false);
    return !area.seek(xbase::Value(value));
}

// A number gives its whole-number text, such as 42 giving "42", or empty for 0. A text is trimmed.
QString typedCode(const gui::EditField &field)
{
    const xbase::Value value = field.value();
    if (value.isNumber())
        return value.number() == 0 ? QString() : QString::number(value.number(), 'f', 0);
    return value.text().trimmed();
}

bool selectCode(const CodeRegister &reg, framework::EditBuffers &buffers, gui::EditField *code,
                gui::EditField *description, double *chosenCode)
{
    framework::PickerSpec spec;
    spec.names = registerNames(reg, true);
    spec.columns = pickerColumns(reg);
    spec.prompt = reg.pickerPrompt.isEmpty() ? spec.names.singular + QStringLiteral(" da ricercare:")
                                             : reg.pickerPrompt;
    spec.font = gui::FontRegistry::font(QStringLiteral("Arial"), 20);
    spec.lineStyle = 6;

    framework::PickerCall call;
    if (code)
        call.typed = typedCode(*code);
    // Read before the buffers change: the code field may be bound to one of them.
    const bool codeText = code && code->value().isText();
    call.chosen = [&](const table::WorkArea &area) {
        // Each pair fills a buffer from a field; pairs whose buffer the caller lacks are skipped.
        for (const auto &[buffer, field] : reg.pickerBuffers)
            if (buffers.has(buffer))
                buffers.set(buffer, area.value(field));
        const xbase::Value value = area.value(reg.codeField);
        if (chosenCode)
            *chosenCode = value.number();
        // A text code field gets the code through pickerCodePicture if one is set, else as
        // whole-number text. A numeric field gets the value unchanged.
        if (code) {
            if (codeText && !reg.pickerCodePicture.isEmpty())
                code->assign(xbase::Value(xbase::Picture(reg.pickerCodePicture).format(value)));
            else if (codeText)
                code->assign(xbase::Value(QString::number(value.number(), 'f', 0)));
            else
                code->assign(value);
        }
        if (description)
            description->assign(area.value(reg.descriptionField));
    };
    return framework::runPicker(spec, call);
}

// reg is captured by reference, so it must stay alive as long as the registry holds these
// functions.
void declareRegister(const CodeRegister &reg)
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = reg.prefix;
    declaration.GET = [&reg](int mode, framework::WindowRecord &record) {
        return editCode(reg, mode, record);
    };
    declaration.REPL = [&reg](const QString &alias, framework::WindowRecord &record) {
        return copyBack(reg, alias, record);
    };
    declaration.INF = [&reg](framework::WindowRecord &record) { return setCaption(reg, record); };
    declaration.STA = [&reg](framework::WindowRecord &record, bool preview) {
        listPrint(reg, record, preview);
        return true;
    };
    declaration.SRC = [](framework::WindowRecord &record, int key) {
        return framework::BRW_SRC(record, key);
    };
    framework::RegisterFunctions::instance().declare(declaration);
}


namespace {

// The opening copy of a field's value lives in "O" plus the field name, e.g. DESCR to ODESCR; this
// is not derived from nameFor.
QString oldBuffer(const QString &field)
{
    return QLatin1Char('O') + field;
}

// The drop-down list of a row with choices: it shows the name of the code in the buffer and
// writes the chosen one's code and name.
gui::ComboBox *choiceList(const CodeRegister::DialogRow &row, framework::EditBuffers &buffers)
{
    // Gives a 1-based position in the one-character codes of choiceCodes, or 0 for a blank or
    // unknown code. With codes "ABC" and buffer "B", indexOf gives 1 and the position is 2.
    const auto position = [&row, &buffers] {
        const QString code = buffers.value(row.buffer).text();
        const int index = code.trimmed().isEmpty() ? -1 : int(row.choiceCodes.indexOf(code));
        return index + 1;
    };
    // Position 0 clears the name buffer. Rows without a nameBuffer write nothing.
    const auto showName = [&row, &buffers](int chosen) {
        if (!row.nameBuffer.isEmpty())
            buffers.set(row.nameBuffer,
                        xbase::Value(chosen >= 1 ? row.choices.value(chosen - 1) : QString()));
    };
    // Sets the name buffer before the list exists, so the name matches the starting code.
    showName(position());
    auto *list = new gui::ComboBox(
        row.choices,
        gui::ValueRef{[position] { return xbase::Value(position()); },
                      [&row, &buffers, showName](const xbase::Value &value) {
                          const int chosen = int(value.number());
                          // Out-of-range positions change nothing, so the buffer keeps its code.
                          if (chosen < 1 || chosen > row.choiceCodes.size())
                              return;
                          buffers.set(row.buffer, xbase::Value(row.choiceCodes.mid(chosen - 1, 1)));
                          showName(chosen);
                      }});
    list->setObjectName(row.buffer);
    return list;
}

} // namespace

bool copyBack(const CodeRegister &reg, const QString &alias, framework::WindowRecord &record)
{
    auto *dialog = qobject_cast<framework::RegisterDialog *>(record.editor.data());
    table::WorkArea *area = table::workAreas().find(alias);
    // Anything but a modify with kept fields, a work area and buffers goes through the plain
    // framework copy.
    if (!dialog || dialog->mode() != 2 || reg.keptUnlessChanged.isEmpty() || !area ||
        !record.buffers)
        return framework::copyBuffersBack(alias, record);
    // The save locked the record and read it again: a field left as the dialog showed it keeps
    // what the record holds now.
    framework::EditBuffers buffers = *record.buffers;
    for (const QString &field : reg.keptUnlessChanged) {
        const QString buffer = framework::EditBuffers::nameFor(field);
        // A field still equal to its opening value was not edited, so it takes the record's
        // current value. If the dialog showed "X" and the record now holds "Y", "Y" is stored.
        if (buffers.value(buffer) == buffers.value(oldBuffer(field)))
            buffers.set(buffer, area->value(field));
    }
    return buffers.storeTo(*area);
}

bool editCode(const CodeRegister &reg, int mode, framework::WindowRecord &record)
{
    // Returns false without opening when canEdit refuses. After the dialog runs it always returns
    // true, whatever was saved.
    if (!framework::canEdit(mode, record))
        return false;
    const CodeRegister::DialogShape &shape = reg.dialog;
    QStringList fields;
    for (const CodeRegister::DialogRow &row : shape.fields)
        fields << row.buffer.mid(1);
    framework::RegisterDialog dialog(mode, record, fields,
                                 gui::FontRegistry::shared(gui::SharedFont::Say));
    dialog.setExtent(0, 0, shape.rows, shape.columns);
    framework::EditBuffers &buffers = dialog.buffers();
    // Taken right after the dialog filled its buffers, before any widget can change them.
    for (const QString &field : reg.keptUnlessChanged) {
        const QString buffer = framework::EditBuffers::nameFor(field);
        buffers.set(oldBuffer(field), buffers.value(buffer));
    }

    auto *folder = new gui::Folder({shape.page});
    folder->setFocusPolicy(Qt::NoFocus);
    dialog.add(folder, 0.5, 1.5, shape.pageSize.width(), shape.pageSize.height());
    QWidget *page = folder->page(0);
    gui::FormRows rows(dialog, page, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    QStringList labels;
    for (const CodeRegister::DialogRow &row : shape.fields)
        labels << row.label;
    rows.setLabelColumn(labels, shape.labelWidth);
    const QString codeBuffer = framework::EditBuffers::nameFor(reg.codeField);
    gui::EditField *code = nullptr;
    std::vector<std::pair<gui::EditField *, const CodeRegister::DialogRow *>> checked;
    for (const CodeRegister::DialogRow &row : shape.fields) {
        if (!row.choices.isEmpty()) {
            gui::ComboBox *list = choiceList(row, buffers);
            // Lists are enabled for a new record, and for a modify only on modifiable rows.
            list->setEnabled(mode == 1 || (mode == 2 && row.modifiable));
            rows.addRow(row.row, row.label, list, row.pixels);
            continue;
        }
        const QString picture =
            row.programPicture ? framework::program().*row.programPicture : row.picture;
        gui::EditField *field =
            rows.addRow(row.row, row.label, dialog.makeField(row.buffer, picture), row.pixels);
        // The code field is kept for the checks below. Other non-modifiable rows become
        // display-only when modifying.
        if (row.buffer == codeBuffer)
            code = field;
        else if (mode == 2 && !row.modifiable)
            field->setDisplayOnly(true);
        // Validators are attached only when the dialog can edit. Each row is also kept for the
        // save check.
        if (row.accepts && dialog.editable()) {
            field->setValid([&row](gui::EditField &f) { return row.accepts(f.value()); });
            checked.emplace_back(field, &row);
        }
    }
    dialog.fitFolder(*folder);
    // A new code must be free; in any other mode the code is display-only.
    if (code && mode == 1)
        code->setValid([&reg](gui::EditField &f) { return codeIsFree(reg, f.value().number()); });
    else if (code)
        code->setDisplayOnly(true);

    dialog.addButtons(shape.buttonRow, 1.5, 12);
    dialog.addPicture(shape.pictureRow, shape.pictureColumn);
    // Captures the dialog by reference, which holds while exec runs in this scope. checked is
    // copied in.
    dialog.setSaveCheck([&reg, &dialog, code, checked] {
        // The code and the values are checked again whichever way the button was reached.
        if (dialog.mode() == 1 && code && !codeIsFree(reg, code->value().number())) {
            code->setFocus();
            return false;
        }
        for (const auto &[field, row] : checked) {
            // Read-only fields are skipped, so values that cannot be edited never block the save.
            if (!field->isReadOnly() && !row->accepts(field->value())) {
                field->setFocus();
                return false;
            }
        }
        return true;
    });
    if (reg.afterSave)
        dialog.setAfterSave(reg.afterSave);
    dialog.exec();
    return true;
}

} // namespace masterdata
