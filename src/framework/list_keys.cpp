/*
 * Turns keys and right-click menus of list and picker windows into actions on their WindowRecord.
 * F1 to F4 and Ins/Del go through editForKey to callEdit, F5 and F6 go to callListPrint, F8 and
 * letter or digit keys go to callSearch, and Space goes to switchOrder. In pickers, Return goes to
 * chooseCurrentRow. The edit, info, search and list-print functions are looked up by name in
 * RegisterFunctions, using the record's names (prefix + "GET", prefix + "INF", names.search,
 * names.listPrint). Before any edit other than a new one, and before a choice, readCurrentAgain
 * rereads the current record. That way a record deleted or saved again by another user is caught
 * and the grid is redrawn.
 */
#include "framework/list_framework.h"

#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/gui/popup_menu.h"
#include "platform/gui/virtual_key.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace framework {

namespace {

int functionKey(int n)
{
    // Relies on the virtual-key codes from F1 onward being consecutive: n = 1 gives F1, and n = 8
    // gives F1 + 7, the code used as F8.
    return gui::vk::F1 + n - 1;
}

void closeWindow(const WindowRecord &record)
{
    QWidget *window = record.window;
    if (!window)
        return;
    // An MDI child is closed through its QMdiSubWindow frame, so the frame goes with it; a
    // top-level window or dialog is closed itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

bool hasSearch(const WindowRecord &record)
{
    // A search name that is blank or only spaces counts as no search. F8, the letter and digit
    // keys and the browse menu's search item are then off.
    return !record.names.search.trimmed().isEmpty();
}

void addEditItems(gui::PopupMenu &menu, WindowRecord &record)
{
    const struct
    {
        const char *text;
        int bitmap;
        int mode;
    } items[] = {{"&Nuovo\tF1", 161, 1},
                 {"&Modifica\tF2", 162, 2},
                 {"&Cancella\tF3", 163, 3},
                 {"M&ostra\tF4", 164, 4}};
    // Each item's mode is copied into its lambda, while record is captured by reference, so the
    // record must outlive the menu's actions.
    for (const auto &item : items) {
        const int mode = item.mode;
        menu.addItem(QString::fromUtf8(item.text), item.bitmap,
                     [&record, mode] { callEdit(record, mode); });
    }
}

// The newer save of the deleted record the area is on: the live record after it that holds
// the same values of the fields that name it across saves. 0 when there is none, and when
// those fields are blank (a document without a number names no other).
std::uint32_t newerSaveOf(table::WorkArea &area, const RegisterNames &names)
{
    // These early returns leave the area untouched: no fields named, an order number outside
    // 1..orderCount, or a named field the table lacks.
    if (names.sameRecordFields.isEmpty() || names.sameRecordOrder <= 0 ||
        names.sameRecordOrder > area.orderCount())
        return 0;
    std::vector<std::pair<QString, xbase::Value>> same;
    for (const QString &field : names.sameRecordFields) {
        if (area.fieldIndex(field) < 0)
            return 0;
        same.emplace_back(field, area.value(field));
    }
    const xbase::Value &first = same.front().second;
    // Only the first field is tested for blank: text made only of spaces, or a number equal to 0.
    if (first.isText() ? first.text().trimmed().isEmpty() : first.number() == 0)
        return 0;
    // The current order and soft seek are saved here and restored below. The caller's view of the
    // table then differs only in the record it lands on.
    const std::uint32_t deleted = area.recordNumber();
    const int order = area.order();
    const bool softSeek = area.softSeek();
    area.setOrder(names.sameRecordOrder);
    area.setSoftSeek(false);
    std::uint32_t newer = 0;
    // The seek key is built from the first field alone. The loop walks every record sharing that
    // key, checks all fields with holds, and keeps the highest live record number above the
    // deleted one. Example: if record 12 was deleted and records 9, 15 and 20 match and are live,
    // the result is 20.
    if (area.seek(area.tagKey(names.sameRecordOrder, {same.front()}))) {
        const std::string key = area.currentKey();
        for (; !area.eof() && area.currentKey() == key; area.skip()) {
            const bool sameRecord = std::all_of(same.begin(), same.end(), [&](const auto &field) {
                return area.holds(field.first, field.second);
            });
            if (sameRecord && !area.isDeleted() && area.recordNumber() > deleted)
                newer = std::max(newer, area.recordNumber());
        }
    }
    area.setSoftSeek(softSeek);
    area.setOrder(order);
    // The area ends on the newer save when one was found, otherwise back on the deleted record.
    area.goTo(newer != 0 ? newer : deleted);
    return newer;
}

} // namespace

// Returns true when the row can be used: there is no area, the area is at end of file, the record
// is still live, or a newer save was found. It returns false only after telling the user that
// another user deleted the record.
bool readCurrentAgain(WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area || area->eof())
        return true;
    // Moving to its own record number is how the current record is read again from the file.
    area->goTo(area->recordNumber());
    if (!area->isDeleted()) {
        if (record.grid)
            record.grid->refreshCurrentRow();
        return true;
    }
    // A document saved again meanwhile: its old record went, the new one is at the end.
    if (newerSaveOf(*area, record.names) != 0) {
        if (record.grid)
            record.grid->refresh();
        return true;
    }
    if (record.grid)
        record.grid->refresh(); // the row goes, the next one is current
    gui::msgStop(QStringLiteral("Il Record è stato cancellato da un altro utente !"),
                 program().PRG_TIT, record.window);
    return false;
}

bool chooseCurrentRow(WindowRecord &record)
{
    // A row that another user deleted is not chosen, and the dialog stays open.
    if (!readCurrentAgain(record))
        return false;
    // Only a picker shown as a QDialog is closed, with accept; any other window just gets true.
    if (auto *dialog = qobject_cast<QDialog *>(record.window.data()))
        dialog->accept();
    return true;
}

void switchOrder(WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area)
        return;
    // Toggles between orders 1 and 2; any other current order goes to 2.
    area->setOrder(area->order() == 2 ? 1 : 2);
    if (record.grid)
        record.grid->refresh();
}

table::WorkArea *aliasArea(const QString &alias)
{
    // An empty alias gives null without a lookup in the work areas.
    return alias.isEmpty() ? nullptr : table::workAreas().find(alias);
}

// ---- names and tips

QString GET_DES(int mode)
{
    // Modes 1 to 4 are new, modify, delete and view, as passed to callEdit; any other mode gives
    // an empty string.
    switch (mode) {
    case 1:
        return QStringLiteral("Nuovo");
    case 2:
        return QStringLiteral("Modifica");
    case 3:
        return QStringLiteral("Cancella");
    case 4:
        return QStringLiteral("Visualizza");
    default:
        return QString();
    }
}

QString TIPS(int button, const WindowRecord &record)
{
    // Buttons 1 to 6 match F1 to F6. Button 7 is the search button and its tip names F8. Any other
    // button gives an empty tip.
    switch (button) {
    case 1:
        return QStringLiteral("[F1] Nuovo ") + record.names.singular;
    case 2:
        return QStringLiteral("[F2] Modifica ") + record.names.singular;
    case 3:
        return QStringLiteral("[F3] Cancella ") + record.names.singular;
    case 4:
        return QStringLiteral("[F4] Mostra ") + record.names.singular;
    case 5:
        return QStringLiteral("[F5] Anteprima Stampa Elenco ") + record.names.plural;
    case 6:
        return QStringLiteral("[F6] Stampa Elenco ") + record.names.plural;
    case 7:
        return QStringLiteral("[F8] Ricerca ") + record.names.singular;
    default:
        return QString();
    }
}

// ---- calls by name

bool callEdit(WindowRecord &record, int mode)
{
    // Without an edit function registered under the prefix plus GET, nothing runs and false is
    // returned.
    const EditFunction *edit = RegisterFunctions::instance().edit(record.names.prefix + "GET");
    if (!edit)
        return false;
    // A change, a deletion or a view starts from the record as the file holds it now.
    if (mode != 1 && !readCurrentAgain(record))
        return false;
    return (*edit)(mode, record);
}

bool callListPrint(WindowRecord &record, bool preview)
{
    // With no list-print name, the grid's own columns are printed by gridListPrint. A name with no
    // registered function gives false.
    if (record.names.listPrint.trimmed().isEmpty())
        return gridListPrint(record, preview);
    const ListPrintFunction *print = RegisterFunctions::instance().listPrint(record.names.listPrint);
    return print && (*print)(record, preview);
}

bool callSearch(WindowRecord &record, int key)
{
    const SearchFunction *search = RegisterFunctions::instance().search(record.names.search);
    return search && (*search)(record, key);
}

bool callInfo(WindowRecord &record)
{
    // A caption that is set wins: it becomes the window title, and the info function is not
    // called.
    if (!record.caption.isEmpty()) {
        if (record.window)
            record.window->setWindowTitle(record.caption);
        return true;
    }
    const InfoFunction *info = RegisterFunctions::instance().info(record.names.prefix + "INF");
    return info && (*info)(record);
}

// ---- keys and menus

bool isListKey(int key, const WindowRecord &record)
{
    // Mirrors BRW_KEY: Ins, Del, Space and F1 to F6 always count. F8 and letter or digit keys
    // count only when the record has a search. F7 and every other key do not.
    if (key == gui::vk::Insert || key == gui::vk::Delete || key == gui::vk::Space)
        return true;
    for (int n = 1; n <= 6; ++n) {
        if (key == functionKey(n))
            return true;
    }
    if (key == functionKey(8) || gui::isLetterOrDigitKey(key))
        return hasSearch(record);
    return false;
}

// The edit keys lists and pickers share: F1 or Ins new, F2 modify, F3 or Del delete, F4 show.
// False when the key is not one of them.
static bool editForKey(WindowRecord &record, int key)
{
    // mode stays 0 for any other key. For the edit keys, callEdit's result is dropped and the key
    // counts as handled either way.
    int mode = 0;
    if (key == functionKey(1) || key == gui::vk::Insert)
        mode = 1;
    else if (key == functionKey(2))
        mode = 2;
    else if (key == functionKey(3) || key == gui::vk::Delete)
        mode = 3;
    else if (key == functionKey(4))
        mode = 4;
    if (mode == 0)
        return false;
    callEdit(record, mode);
    return true;
}

bool BRW_KEY(WindowRecord &record, int key)
{
    if (editForKey(record, key))
        return true;
    if (key == functionKey(5))
        callListPrint(record, true);
    else if (key == functionKey(6))
        callListPrint(record, false);
    else if (key == functionKey(8)) {
        if (hasSearch(record))
            callSearch(record, 0);
    } else if (key == gui::vk::Space)
        switchOrder(record);
    else if (gui::isLetterOrDigitKey(key) && hasSearch(record))
        callSearch(record, key);
    // BRW_KEY returns true for every key, whether or not it did anything.
    return true;
}

bool BRW_POP(WindowRecord &record, int row, int column, QPoint global)
{
    // Row and column are ignored; every item acts on the record the grid is currently on.
    Q_UNUSED(row);
    Q_UNUSED(column);
    gui::PopupMenu menu(record.window);
    addEditItems(menu, record);
    menu.addSeparator();
    menu.addItem(QStringLiteral("&Anteprima\tF5"), 165, [&record] { callListPrint(record, true); });
    menu.addItem(QStringLiteral("&Stampa\tF6"), 166, [&record] { callListPrint(record, false); });
    menu.addSeparator();
    // The search item, and the separator after it, appear only when the record has a search.
    if (hasSearch(record)) {
        menu.addItem(QStringLiteral("&Ricerca\tF8"), 167, [&record] { callSearch(record, 0); });
        menu.addSeparator();
    }
    menu.addItem(QStringLiteral("Chi&udi\tCTRL+F4"), 169, [&record] { closeWindow(record); });
    menu.activate(global);
    return true;
}

bool SEL_KEY(WindowRecord &record, int key)
{
    // SEL_KEY returns false for every key except Return, which gives chooseCurrentRow's result:
    // true when the row was chosen.
    if (editForKey(record, key))
        return false;
    if (key == gui::vk::Space)
        switchOrder(record);
    else if (key == gui::vk::Return)
        return chooseCurrentRow(record);
    else if (gui::isLetterOrDigitKey(key) && hasSearch(record))
        callSearch(record, key);
    return false;
}

bool SEL_POP(WindowRecord &record, int row, int column, QPoint global)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    // chosen is set through a reference capture by the select item's action and returned after
    // activate. It stays false when any other item, or none, is picked. Unlike BRW_POP, the search
    // item is always added here.
    bool chosen = false;
    gui::PopupMenu menu(record.window);
    addEditItems(menu, record);
    menu.addSeparator();
    menu.addItem(QStringLiteral("&Ricerca\tF8"), 167, [&record] { callSearch(record, 0); });
    menu.addSeparator();
    menu.addItem(QStringLiteral("&Seleziona\tINVIO"), 168,
                 [&record, &chosen] { chosen = chooseCurrentRow(record); });
    menu.activate(global);
    return chosen;
}

// ---- layout

double BRW_COL(double percent)
{
    // The width falls back from the main window's central widget to the main window itself, then
    // to the primary screen's available width, before it goes with percent to gui::BRW_COL.
    int width = 0;
    if (QMainWindow *frame = program().OMAINWIN)
        width = frame->centralWidget() ? frame->centralWidget()->width() : frame->width();
    if (width <= 0 && QGuiApplication::primaryScreen())
        width = QGuiApplication::primaryScreen()->availableGeometry().width();
    return gui::BRW_COL(percent, width);
}

} // namespace framework
