/*
 * runPicker turns a code the caller typed, or one asked for with a search prompt, into a chosen
 * record of a register's table. It first applies the empty-text rules. Then it opens the table and
 * tries an exact hit with seekTypedCode. If there is no hit, it shows a PickerDialog over the same
 * work area, so the list starts where the failed seek left the table. A record chosen either way
 * is copied into the caller's buffers and passed to its callback while the table is still open.
 * The dialog's grid sends keys, right clicks and double clicks to the list functions through its
 * WindowRecord.
 */
#include "framework/picker.h"

#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/keyboard_return.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/virtual_key.h"
#include "platform/gui/work_area_source.h"
#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace framework {

namespace {

// The search prompt starts from a value of this many spaces.
constexpr int kPromptWidth = 30;

// Step 3 of the shape: true when the typed text hit a code exactly; otherwise the table stays
// where the soft seek left it (the last record past the end).
bool seekTypedCode(const PickerSpec &spec, table::WorkArea &area, const QString &text)
{
    // This is -1 when the table has no such field, and then no hit is possible on the code paths.
    const int codeIndex = area.fieldIndex(spec.names.codeField);
    bool hit = false;
    // The text is already trimmed by runPicker, so only the field's value needs trimming here.
    if (spec.exactHit) {
        const int field = area.fieldIndex(spec.exactHit->field);
        if (area.setOrder(spec.exactHit->order)) {
            area.seek(searchValue(area, spec.exactHit->order, text));
            hit = !area.eof() && field >= 0 && area.value(field).text().trimmed() == text;
        }
    } else if (spec.names.textCodes) {
        // For text codes, order 1 is tried for an exact code. On a miss, a soft seek on order 2
        // places the list near the typed text instead.
        if (area.setOrder(1)) {
            area.seek(searchValue(area, 1, text));
            hit = !area.eof() && codeIndex >= 0 &&
                  area.value(codeIndex).text().trimmed() == text.trimmed();
        }
        if (!hit && area.setOrder(2))
            area.seek(searchValue(area, 2, text));
    } else {
        // A text that is not a number, or is 0, gives 0 and goes straight to order 2. For example,
        // "12" seeks order 1 and is a hit only if the code is 12, while "ROSSI" gives 0 and seeks
        // order 2. If order 1 cannot be set, order 2 is used as well.
        const double number = xbase::val(text);
        if (number != 0 && area.setOrder(1)) {
            area.seek(searchValue(area, 1, text));
            hit = !area.eof() && codeIndex >= 0 && area.value(codeIndex).number() == number;
        } else if (area.setOrder(2)) {
            area.seek(searchValue(area, 2, text));
        }
    }
    // A seek past the last key leaves the table at end of file; going to the bottom makes the list
    // open on the last record instead.
    if (!hit && area.eof())
        area.goBottom();
    return hit;
}

} // namespace

PickerDialog::PickerDialog(const PickerSpec &spec, const QString &alias, QWidget *parent)
    : QDialog(parent)
{
    gui::returnKeyboardOnClose(*this);
    setWindowTitle(QStringLiteral("Archivio ") + spec.names.registerName +
                   QStringLiteral(" - F1=Ins - F2=Mod - F3=Can"));
    setWindowIcon(gui::ResourceRegistry::icon(spec.names.icon));
    setFont(spec.font ? *spec.font : gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    resize(spec.size);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(spec.size.width() / 2, spec.size.height() / 2));
    }

    // The grid reads the work area runPicker opened, so its current record is the one
    // seekTypedCode left.
    table::WorkArea &area = *aliasArea(alias);
    m_source = std::make_unique<gui::WorkAreaSource>(area);
    m_grid =
        new gui::Grid(*m_source, gridColumns(spec.columns, area, [this] { return m_grid; }), this);
    m_grid->setLineStyle(spec.lineStyle);
    m_grid->setName(spec.names.plural);
    if (spec.colours) {
        auto colours = spec.colours;
        // Capturing the area by reference holds because the dialog is destroyed inside runPicker's
        // block, before the table closes.
        m_grid->setRowColours([colours, &area] { return colours(area); });
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // The list functions below (SEL_KEY, SEL_POP, chooseCurrentRow) find the window, table and
    // grid through this record.
    m_record.window = this;
    m_record.alias = alias;
    m_record.grid = m_grid;
    m_record.names = spec.names;

    // The return value tells the grid whether the key was consumed: F1 to F4, Insert, Delete,
    // Space, Return, letters and digits. Any other key moves the grid.
    m_grid->setKeyHandler([this](int key) {
        SEL_KEY(m_record, key);
        // Keys of the list are taken here; the grid moves on the others, and Esc closes.
        return key == gui::vk::F1 || key == gui::vk::F1 + 1 || key == gui::vk::F1 + 2 ||
               key == gui::vk::F1 + 3 || key == gui::vk::Insert || key == gui::vk::Delete ||
               key == gui::vk::Space || key == gui::vk::Return || gui::isLetterOrDigitKey(key);
    });
    m_grid->setRightClickHandler(
        [this](int row, int column, QPoint global) { SEL_POP(m_record, row, column, global); });
    m_grid->setDoubleClickHandler([this] { chooseCurrentRow(m_record); });
    setFocusProxy(m_grid);
}

PickerDialog::~PickerDialog()
{
    // The grid reads m_source, which as a member is destroyed before QDialog's destructor would
    // delete its children. Deleting the grid here makes it go first.
    delete m_grid;
    m_grid = nullptr;
}

bool runPicker(const PickerSpec &spec, const PickerCall &call)
{
    QString text;
    if (call.typed) {
        text = call.typed->trimmed();
    } else {
        // Reached only when no text was given. Cancelling the prompt chooses nothing.
        QString value(kPromptWidth, QLatin1Char(' '));
        if (!MSGCERCA(QStringLiteral("Seleziona ") + spec.names.singular, spec.prompt, value,
                      spec.names.prefix + QStringLiteral("GET")))
            return false;
        text = value.trimmed();
    }
    if (text.isEmpty() && call.acceptEmpty)
        return true;
    // A save checking a field nobody typed into opens no list over its empty text: an optional
    // value passes, a required code is refused (the field tells why).
    if (text.isEmpty() && call.typed && gui::Dialog::checkingUntouchedField())
        return !gui::Dialog::checkingRequiredField();

    // Taken before the list opens, so that both the list and the alert are placed over the window
    // that asked.
    QWidget *caller = QApplication::activeWindow();
    bool listClosedUnchosen = false;
    {
        // The table stays open only inside this block, so loading the buffers and running
        // call.chosen must happen before the block ends.
        OpenTable table = APRI_DB(spec.names.table);
        if (!table)
            return false;
        const QString alias = table.alias();
        table::WorkArea *area = &table.area();

        bool chosen = seekTypedCode(spec, *area, text);
        if (!chosen) {
            {
                PickerDialog dialog(spec, alias, caller);
                // Accepting at end of file chooses nothing. The inner block destroys the dialog
                // before the table closes.
                chosen = dialog.exec() == QDialog::Accepted && !area->eof();
            }
            listClosedUnchosen = !chosen;
        }
        if (chosen) {
            if (call.buffers)
                call.buffers->loadFrom(*area);
            if (call.chosen)
                call.chosen(*area);
            return true;
        }
    }
    // A button pressed over a typed text that names nothing did nothing: say why.
    if (listClosedUnchosen && !call.typedTextStays && call.typed && !text.isEmpty() &&
        gui::Dialog::checkingForAButton()) {
        // The text is shown in upper case and named with the register, over the calling window.
        gui::msgAlert(QStringLiteral("\"%1\" non è un codice dell'archivio %2 e dall'elenco non "
                                     "è stato scelto nulla.\nScrivere un codice esistente o "
                                     "sceglierlo dall'elenco.")
                          .arg(text.toUpper(), spec.names.registerName),
                      program().PRG_TIT, caller);
    }
    return false;
}

} // namespace framework
