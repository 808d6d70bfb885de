#include "masterdata/code_register.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "shell/edit_buffers.h"
#include "shell/list_framework.h"
#include "shell/list_window.h"
#include "shell/picker.h"
#include "shell/program.h"
#include "shell/register_functions.h"
#include "shell/window_record.h"
#include "shell/zefofw.h"

namespace masterdata {

namespace {

constexpr int kCodeOrder = 1;

std::vector<shell::ListColumn> columns(const CodeRegister &reg, bool picker)
{
    std::vector<shell::ListColumn> list;
    const int pad = picker ? 1 : reg.listPad;
    for (const CodeRegister::Column &column : reg.columns) {
        const QString blanks(pad, QLatin1Char(' '));
        auto value = column.value;
        auto cell = column.alignRight
                        ? std::function<QString(const table::WorkArea &)>(
                              [value, blanks](const table::WorkArea &area) {
                                  return value(area) + blanks;
                              })
                        : [value, blanks](const table::WorkArea &area) {
                              // Trailing blanks are left out: the grid would mark them as cut.
                              return blanks + xbase::trimRight(value(area));
                          };
        const int pixels = int(shell::BRW_COL(picker ? column.pickerWidth : column.listWidth));
        list.push_back({column.header, cell, pixels, column.alignRight,
                        picker ? column.pickerOrder : column.listOrder});
    }
    return list;
}

QString countText(int count)
{
    return xbase::Picture(u"@E 999,999,999").format(xbase::Value(count)).trimmed();
}

} // namespace

std::vector<shell::ListColumn> listColumns(const CodeRegister &reg)
{
    return columns(reg, false);
}

std::vector<shell::ListColumn> pickerColumns(const CodeRegister &reg)
{
    return columns(reg, true);
}

bool openList(const CodeRegister &reg)
{
    shell::ListWindowSpec spec;
    spec.names = shell::RegisterNames::standard(reg.table, reg.prefix, reg.singular, reg.plural);
    spec.order = reg.listOrder;
    spec.columns = listColumns(reg);
    spec.font = shell::program().OELEFNT;
    shell::ListWindow::open(spec);
    return true;
}

bool setCaption(const CodeRegister &reg, shell::WindowRecord &record)
{
    QString caption = reg.caption;
    if (reg.captionCount) {
        int count = 0;
        if (table::WorkArea *area = record.area())
            count = int(area->recordCount());
        caption += QStringLiteral(" - [ ") + countText(count) + QLatin1Char(' ') + reg.plural +
                   QStringLiteral(" ]");
    }
    if (record.window)
        record.window->setWindowTitle(caption);
    return true;
}

bool listPrint(const CodeRegister &reg, shell::WindowRecord &record, bool preview)
{
    return shell::BRW_REPORT(record, preview, reg.printColumns);
}

bool codeIsFree(const CodeRegister &reg, double value)
{
    if (value == 0)
        return false;
    shell::OpenTable opened = shell::APRI_DB(reg.table);
    if (!opened)
        return false;
    table::WorkArea &area = opened.area();
    if (!area.setOrder(kCodeOrder))
        return false;
    area.setSoftSeek(false);
    return !area.seek(xbase::Value(value));
}

QString typedCode(const gui::EditField &field)
{
    const xbase::Value value = field.value();
    if (value.isNumber())
        return value.number() == 0 ? QString() : QString::number(value.number(), 'f', 0);
    return value.text().trimmed();
}

bool selectCode(const CodeRegister &reg, shell::EditBuffers &buffers, gui::EditField *code,
                gui::EditField *description, double *chosenCode)
{
    shell::PickerSpec spec;
    spec.names = shell::RegisterNames::standard(
        reg.table, reg.prefix, reg.pickerSingular.isEmpty() ? reg.singular : reg.pickerSingular,
        reg.pickerPlural.isEmpty() ? reg.plural : reg.pickerPlural);
    spec.names.codeField = reg.codeField;
    spec.names.registerName = reg.registerName;
    spec.columns = pickerColumns(reg);
    spec.prompt = spec.names.singular + QStringLiteral(" da ricercare:");
    spec.font = gui::FontRegistry::font(QStringLiteral("Arial"), 20);
    spec.lineStyle = 6;

    shell::PickerCall call;
    if (code)
        call.typed = typedCode(*code);
    // Read before the buffers change: the code field may be bound to one of them.
    const bool codeText = code && code->value().isText();
    call.chosen = [&](const table::WorkArea &area) {
        for (const auto &[buffer, field] : reg.pickerBuffers)
            if (buffers.has(buffer))
                buffers.set(buffer, area.value(field));
        const xbase::Value value = area.value(reg.codeField);
        if (chosenCode)
            *chosenCode = value.number();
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
    return shell::runPicker(spec, call);
}

void declareRegister(const CodeRegister &reg,
                     std::function<bool(int mode, shell::WindowRecord &record)> edit)
{
    shell::RegisterDeclaration declaration;
    declaration.prefix = reg.prefix;
    declaration.GET = std::move(edit);
    declaration.REPL = [](const QString &alias, shell::WindowRecord &record) {
        table::WorkArea *area = shell::aliasArea(alias);
        return area && record.buffers && record.buffers->storeTo(*area);
    };
    declaration.INF = [reg](shell::WindowRecord &record) { return setCaption(reg, record); };
    declaration.STA = [reg](shell::WindowRecord &record, bool preview) {
        listPrint(reg, record, preview);
        return true;
    };
    declaration.SRC = [](shell::WindowRecord &record, int key) {
        return shell::BRW_SRC(record, key);
    };
    shell::RegisterFunctions::instance().declare(declaration);
}

} // namespace masterdata
