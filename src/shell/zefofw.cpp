/*
 * Opens tables and locks records, offering the user timed retries, and provides the wait box and
 * the search prompt. The rest is the framework shared by list windows and pickers, all driven by a
 * WindowRecord. BRW_KEY and BRW_POP (list windows) and SEL_KEY and SEL_POP (pickers) turn keys and
 * menu choices into calls of the register's functions, found by name in RegisterFunctions: prefix
 * + "GET" edits, prefix + "REPL" copies the edit buffers into the record, prefix + "INF" shows
 * information, and listPrint and search name the print and the search. BRW_REG saves, changes or
 * deletes the current record, BRW_SRC prompts and seeks, and BRW_REPORT prints the grid's rows.
 */
#include "shell/zefofw.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/gui/popup_menu.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/gui/virtual_key.h"
#include "platform/gui/wait_box.h"
#include "platform/os/wait.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"
#include "setup/config_file.h"
#include "shell/list_report.h"
#include "shell/main_frame.h"
#include "shell/program.h"
#include "shell/register_functions.h"
#include "shell/window_record.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace shell {

namespace {

// Retries last at most 5 seconds, with a try every 100 milliseconds.
constexpr int kRetryForMs = 5000;
constexpr int kRetryEveryMs = 100;

QWidget *frameWindow()
{
    return program().OMAINWIN.data();
}

} // namespace

OpenTable APRI_DB(const QString &name, int mode)
{
    table::WorkAreas &areas = workAreas();
    // Mode 1 opens exclusively; any other mode opens shared.
    const bool exclusive = mode == 1;
    auto opening = areas.open(name, exclusive);
    // Area 0 means no work area was free, which is raised as a table error rather than returned.
    if (opening.area == 0)
        throw table::TableError(name, QStringLiteral("no free work area"));
    // On "retry" the open is repeated until it is no longer refused or 5 seconds have passed.
    // After "cancel" or a timeout the result stays Refused, and the OpenTable returned reports
    // opening.isOpen().
    if (opening.result == table::OpenResult::Refused &&
        gui::msgRetryCancel(QStringLiteral("L'Archivio ") + name +
                                QStringLiteral(" è occupato da un altro utente !"),
                            QStringLiteral("Apertura Archivio"), frameWindow())) {
        // Elapsed time, not the clock: the limit holds across midnight.
        QElapsedTimer sinceRetry;
        sinceRetry.start();
        for (;;) {
            opening = areas.open(name, exclusive);
            if (opening.result != table::OpenResult::Refused || sinceRetry.elapsed() > kRetryForMs)
                break;
            os::waitKeepingEvents(kRetryEveryMs);
        }
    }
    // A missing table is raised with the path of its DBF file.
    if (opening.result == table::OpenResult::Missing)
        throw table::TableError(table::tableFilePath(name, QStringLiteral("DBF")),
                                QStringLiteral("open error: no such table"));
    return OpenTable(opening.alias, opening.isOpen());
}

bool R_LOCK(const QString &alias)
{
    // An unknown alias is raised as an error; a failed lock asks the user, and "cancel" gives
    // false with no further try.
    table::WorkArea *area = workAreas().find(alias);
    if (!area)
        throw table::TableError(alias, QStringLiteral("alias does not exist"));
    if (area->lockRecord())
        return true;
    if (!gui::msgRetryCancel(QStringLiteral("Il Record è occupato da un altro utente !"),
                             QStringLiteral("Modifica Record"), frameWindow())) {
        return false;
    }
    QElapsedTimer sinceRetry;
    sinceRetry.start();
    for (;;) {
        // Each try waits first; the wait keeps events running, so the window stays responsive.
        os::waitKeepingEvents(kRetryEveryMs);
        // The wait ran events: the area may have been closed meanwhile.
        area = workAreas().find(alias);
        if (!area)
            return false;
        if (area->lockRecord())
            return true;
        // After 5 seconds without a lock the call gives false.
        if (sinceRetry.elapsed() > kRetryForMs)
            return false;
    }
}

gui::WaitBox *BOXMSG(const QString &caption, const QString &line1, const QString &line2,
                     const QString &line3, const QString &line4)
{
    // The box is parented to the frame and shown without being modal; the caller closes it with
    // the returned pointer.
    auto *box = new gui::WaitBox(frameWindow(), caption, {line1, line2, line3, line4});
    box->show();
    return box;
}

bool MSGCERCA(const QString &caption, const QString &prompt, QString &value, const QString &bitmap,
              const QString &icon)
{
    // value is edited through a copy and is written back only when "&CERCA" is pressed; "&ANNULLA"
    // or closing the dialog leave it unchanged. The field is as wide as value, and the "@!"
    // picture upper-cases what is typed.
    gui::Dialog dialog(nullptr, gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(caption);
    if (!icon.isEmpty())
        dialog.setWindowIcon(gui::ResourceRegistry::icon(icon));
    dialog.setExtent(10, 20, 18, 63);
    dialog.add(new gui::Say(prompt), 0.5, 7, 250, 10);
    xbase::Value typed(value);
    auto *field = new gui::EditField(gui::ValueRef::of(typed), QStringLiteral("@!"), nullptr,
                                     int(value.size()));
    field->setObjectName(QStringLiteral("searchField"));
    // With the caret after the first character, typing continues after the key that opened the
    // search, which BRW_SRC puts in the first position.
    field->setCaretAfterFirst(true);
    dialog.add(field, 1.6, 5, 120, 12);
    if (!bitmap.isEmpty())
        dialog.add(new gui::Bitmap(bitmap, QSize(48, 48)), 1, 1, 48, 48);
    bool confirmed = false;
    const QFont buttons = gui::FontRegistry::font(QStringLiteral("Arial"), 16);
    dialog
        .addButton(
            QStringLiteral("&CERCA"), 2.2, 7, 37, 14,
            [&] {
                confirmed = true;
                dialog.closeAccepted();
            },
            true)
        ->setFont(buttons);
    dialog
        .addButton(
            QStringLiteral("&ANNULLA"), 2.2, 16, 37, 14, [&] { dialog.reject(); }, false, true)
        ->setFont(buttons);
    dialog.exec();
    if (confirmed)
        value = typed.text();
    return confirmed;
}

// ==== the list-window framework

namespace {

// The search buffer holds 30 characters.
constexpr int kSearchWidth = 30;

int functionKey(int n)
{
    // Function keys are taken as consecutive codes from F1, so functionKey(8) is F8.
    return gui::vk::F1 + n - 1;
}

void closeWindow(const WindowRecord &record)
{
    QWidget *window = record.window;
    if (!window)
        return;
    // Inside an MDI area the sub-window wrapper is closed, so the whole child frame goes, not just
    // its contents.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

// Chooses the picker's current row: its dialog closes accepted.
void choose(const WindowRecord &record)
{
    // Only a picker's window is a QDialog; for a list window this does nothing.
    if (auto *dialog = qobject_cast<QDialog *>(record.window.data()))
        dialog->accept();
}

void toggleOrder(WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area)
        return;
    // Switches between orders 1 and 2; any other current order becomes 2.
    area->setOrder(area->order() == 2 ? 1 : 2);
    if (record.grid)
        record.grid->refresh();
}

bool hasSearch(const WindowRecord &record)
{
    return !record.search.trimmed().isEmpty();
}

void addEditItems(gui::PopupMenu &menu, WindowRecord &record)
{
    // The mode numbers are those of GET_DES and callEdit: 1 new, 2 change, 3 delete, 4 show.
    const struct
    {
        const char *text;
        int bitmap;
        int mode;
    } items[] = {{"&Nuovo\tF1", 161, 1},
                 {"&Modifica\tF2", 162, 2},
                 {"&Cancella\tF3", 163, 3},
                 {"M&ostra\tF4", 164, 4}};
    for (const auto &item : items) {
        const int mode = item.mode;
        menu.addItem(QString::fromUtf8(item.text), item.bitmap,
                     [&record, mode] { callEdit(record, mode); });
    }
}

// Leaves a record just marked deleted: the next visible one, else the last.
void stepOffDeleted(table::WorkArea &area)
{
    // One skip forward; at end of file, the last record.
    area.skip(1);
    if (area.eof())
        area.goBottom();
}

QString programTitle()
{
    return program().PRG_TIT;
}

} // namespace

table::WorkArea *aliasArea(const QString &alias)
{
    // An empty alias gives null without a lookup.
    return alias.isEmpty() ? nullptr : workAreas().find(alias);
}

// ---- names and tips

QString GET_DES(int mode)
{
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
    switch (button) {
    case 1:
        return QStringLiteral("[F1] Nuovo ") + record.singular;
    case 2:
        return QStringLiteral("[F2] Modifica ") + record.singular;
    case 3:
        return QStringLiteral("[F3] Cancella ") + record.singular;
    case 4:
        return QStringLiteral("[F4] Mostra ") + record.singular;
    case 5:
        return QStringLiteral("[F5] Anteprima Stampa Elenco ") + record.plural;
    case 6:
        return QStringLiteral("[F6] Stampa Elenco ") + record.plural;
    case 7:
        return QStringLiteral("[F8] Ricerca ") + record.singular;
    default:
        return QString();
    }
}

// ---- calls by name

bool callEdit(WindowRecord &record, int mode)
{
    // The edit function is looked up on every call; with none registered under the name the result
    // is false.
    const EditFunction *edit = RegisterFunctions::instance().edit(record.prefix + "GET");
    return edit && (*edit)(mode, record);
}

bool callListPrint(WindowRecord &record, bool preview)
{
    // With no list print named, BRW_REPORT prints every column from 1 to columnCount; without a
    // grid the list is empty.
    if (record.listPrint.trimmed().isEmpty()) {
        // No list print of its own: every column of the grid, titled with the caption.
        std::vector<int> columns;
        for (int c = 1; record.grid && c <= record.grid->columnCount(); ++c)
            columns.push_back(c);
        return BRW_REPORT(record, preview, columns);
    }
    const ListPrintFunction *print = RegisterFunctions::instance().listPrint(record.listPrint);
    return print && (*print)(record, preview);
}

bool callSearch(WindowRecord &record, int key)
{
    const SearchFunction *search = RegisterFunctions::instance().search(record.search);
    return search && (*search)(record, key);
}

bool callInfo(WindowRecord &record)
{
    const InfoFunction *info = RegisterFunctions::instance().info(record.prefix + "INF");
    return info && (*info)(record);
}

// ---- keys and menus

bool isListKey(int key, const WindowRecord &record)
{
    // Insert, Delete, Space and F1 to F6 always belong to the window; F8 and letter or digit keys
    // only when a search is named. F7 never does.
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

bool BRW_KEY(WindowRecord &record, int key)
{
    if (key == functionKey(1) || key == gui::vk::Insert)
        callEdit(record, 1);
    else if (key == functionKey(2))
        callEdit(record, 2);
    else if (key == functionKey(3) || key == gui::vk::Delete)
        callEdit(record, 3);
    else if (key == functionKey(4))
        callEdit(record, 4);
    else if (key == functionKey(5))
        callListPrint(record, true);
    else if (key == functionKey(6))
        callListPrint(record, false);
    else if (key == functionKey(8)) {
        if (hasSearch(record))
            callSearch(record, 0);
    } else if (key == gui::vk::Space)
        toggleOrder(record);
    else if (gui::isLetterOrDigitKey(key) && hasSearch(record))
        callSearch(record, key);
    // Every key counts as handled, including ones that matched nothing.
    return true;
}

bool BRW_POP(WindowRecord &record, int row, int column, QPoint global)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    gui::PopupMenu menu(record.window);
    addEditItems(menu, record);
    menu.addSeparator();
    menu.addItem(QStringLiteral("&Anteprima\tF5"), 165, [&record] { callListPrint(record, true); });
    menu.addItem(QStringLiteral("&Stampa\tF6"), 166, [&record] { callListPrint(record, false); });
    menu.addSeparator();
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
    if (key == functionKey(1) || key == gui::vk::Insert)
        callEdit(record, 1);
    else if (key == functionKey(2))
        callEdit(record, 2);
    else if (key == functionKey(3) || key == gui::vk::Delete)
        callEdit(record, 3);
    else if (key == functionKey(4))
        callEdit(record, 4);
    else if (key == gui::vk::Space)
        toggleOrder(record);
    else if (key == gui::vk::Return) {
        choose(record);
        return true;
    } else if (gui::isLetterOrDigitKey(key) && hasSearch(record))
        callSearch(record, key);
    // Only Return reports true; every other key, handled or not, gives false.
    return false;
}

bool SEL_POP(WindowRecord &record, int row, int column, QPoint global)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    // Set only by "&Seleziona", so the result tells whether a row was chosen from the menu.
    bool chosen = false;
    gui::PopupMenu menu(record.window);
    addEditItems(menu, record);
    menu.addSeparator();
    menu.addItem(QStringLiteral("&Ricerca\tF8"), 167, [&record] { callSearch(record, 0); });
    menu.addSeparator();
    menu.addItem(QStringLiteral("&Seleziona\tINVIO"), 168, [&record, &chosen] {
        chosen = true;
        choose(record);
    });
    menu.activate(global);
    return chosen;
}

// ---- search

xbase::Value searchValue(const table::WorkArea &area, int order, const QString &typed)
{
    // An order outside 1 to orderCount gets the typed text unchanged, with no upper-casing.
    if (order < 1 || order > area.orderCount())
        return xbase::Value(typed);
    xbase::Value emptyKey;
    try {
        // The key evaluated on blank fields shows the key's type and, for text, its width.
        emptyKey = area.tagKey(order, {});
    } catch (...) {
        // A key the engine cannot evaluate on blank fields: the text as typed.
        return xbase::Value(xbase::upper(typed));
    }
    switch (emptyKey.type()) {
    case xbase::ValueType::Number:
        return xbase::Value(xbase::val(typed));
    case xbase::ValueType::Date:
        return xbase::Value(xbase::ctod(typed.trimmed()));
    case xbase::ValueType::Logical: {
        const QString first = typed.trimmed().left(1).toUpper();
        // True when the first letter is T, S or Y; anything else is false.
        return xbase::Value(first == "T" || first == "S" || first == "Y");
    }
    case xbase::ValueType::Text: {
        const QString text = xbase::upper(typed);
        // Text is cut to the key's width: for a 10-character key, the 30-character buffer gives
        // its first 10 characters in upper case.
        const int keyWidth = int(emptyKey.text().size());
        return xbase::Value(keyWidth > 0 ? text.left(keyWidth) : text);
    }
    case xbase::ValueType::Nil:
        break;
    }
    return xbase::Value(xbase::upper(typed));
}

int seekTyped(table::WorkArea &area, const QString &typed)
{
    // Input that reads as a non-zero number seeks on order 1, anything else on order 2: "123" uses
    // 1, "ROSSI" and "0" use 2.
    const int order = xbase::val(typed) != 0 ? 1 : 2;
    // If the order cannot be set, nothing is sought and 0 is returned.
    if (!area.setOrder(order))
        return 0;
    area.seek(searchValue(area, order, typed));
    // A seek that runs past the end leaves the area on its last record.
    if (area.eof())
        area.goBottom();
    return order;
}

bool BRW_SRC(WindowRecord &record, int key)
{
    // Thirty spaces, with the typed key, if any, in the first position.
    QString buffer(kSearchWidth, QLatin1Char(' '));
    if (key != 0)
        buffer[0] = QChar(key);
    // prefix + "GET" is passed as the bitmap's name. Cancelling returns true without moving the
    // grid.
    if (!MSGCERCA(QStringLiteral("Ricerca ") + record.singular,
                  record.singular + QStringLiteral(" da ricercare:"), buffer,
                  record.prefix + QStringLiteral("GET")))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    // The grid is sent to the top before the seek and refreshed after it, so it shows the record
    // found.
    if (record.grid)
        record.grid->goTop();
    seekTyped(*area, buffer);
    if (record.grid)
        record.grid->refresh();
    return true;
}

// ---- save

bool BRW_REG(int mode, WindowRecord &record)
{
    table::WorkArea *area = record.area();
    // Only modes 1 to 3 save; mode 4 (show) gives false.
    if (!area || mode < 1 || mode > 3)
        return false;
    const CopyBackFunction *copyBack =
        RegisterFunctions::instance().copyBack(record.prefix + QStringLiteral("REPL"));
    // Deleting needs no copy-back; new and changed records do.
    if (mode != 3 && !copyBack)
        return false;

    QString message;
    if (mode == 1) {
        // A new record is appended first and the buffers are copied into it; a failed append stops
        // here with a message.
        if (!workAreas().append(record.alias)) {
            gui::msgStop(QStringLiteral("Archivio occupato da un altro utente: ") +
                             record.singular + QStringLiteral(" non salvato !"),
                         programTitle(), record.window);
            return false;
        }
        (*copyBack)(record.alias, record);
        message = record.singular + QStringLiteral(" Salvato !");
    } else {
        // Changing or deleting needs a current record and its lock; R_LOCK may ask the user to
        // retry.
        if (area->eof() || !R_LOCK(record.alias))
            return false;
        if (mode == 2) {
            (*copyBack)(record.alias, record);
            message = QStringLiteral("Modifiche Salvate !");
        } else {
            area->markDeleted();
            message = record.singular + QStringLiteral(" Cancellato !");
        }
    }
    // Commit, then release all locks, then, for a delete, move off the deleted record before the
    // grid refreshes.
    area->commit();
    area->unlockAll();
    if (mode == 3)
        stepOffDeleted(*area);
    if (record.grid)
        record.grid->refresh();
    gui::msgInfo(message, programTitle(), record.window);
    return true;
}

// ---- list print

bool isNumberLiteral(const QString &text)
{
    // Accepts an optional sign with digits, digits with a fraction, or a bare fraction: "12",
    // "-3.5", "4." and ".5" match; "1,5" and "1.234,50" do not.
    static const QRegularExpression literal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return literal.match(text.trimmed()).hasMatch();
}

ListReport listReportFor(const WindowRecord &record, bool preview)
{
    const QString caption = record.window ? record.window->windowTitle() : QString();
    ListReport report;
    // With a settings file, the first title is the two company lines C_RAG1 and C_RAG2 joined by a
    // space and the second is the window caption; without one, the caption and an empty line.
    const QString config = setup::ConfigFile::existingPath(QDir::currentPath());
    if (!config.isEmpty()) {
        const setup::ConfigReader settings(QDir::currentPath());
        report.titles << (settings.text(QStringLiteral("C_RAG1")).trimmed() + QLatin1Char(' ') +
                          settings.text(QStringLiteral("C_RAG2")).trimmed())
                      << caption;
    } else {
        report.titles << caption << QString();
    }
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = caption;
    report.preview = preview;
    report.owner = record.window.data();
    return report;
}

bool printGridRows(WindowRecord &record, ListReport &report)
{
    // A QPointer, because the runner may run events, during a preview, while which the window and
    // its grid can be closed.
    QPointer<gui::Grid> grid = record.grid;
    const ListReportRunner runner = listReportRunner();
    if (!grid || !runner)
        return false;
    table::WorkArea *area = record.area();
    const QString alias = record.alias;
    // The current record number is remembered; 0 (at end of file or without an area) means it is
    // not restored.
    const std::uint32_t remembered = area && !area->eof() ? area->recordNumber() : 0;

    grid->goTop();
    // moved is shared by both callbacks: it starts at 1 when the grid has rows, and each skip
    // stores how many rows the grid really moved, so "more" turns false at the last row.
    auto moved = std::make_shared<int>(grid->source().isEmpty() ? 0 : 1);
    report.skip = [grid, moved] {
        *moved = grid ? int(grid->skip(1)) : 0;
        return *moved;
    };
    report.more = [grid, moved] { return grid && *moved == 1; };
    const bool started = runner(report);

    // The window may have closed while a preview was up: touch it only when it is still there.
    if (grid && area && aliasArea(alias) == area) {
        if (remembered)
            area->goTo(remembered);
        grid->refresh();
    }
    return started;
}

bool BRW_REPORT(WindowRecord &record, bool preview, const std::vector<int> &columns)
{
    QPointer<gui::Grid> grid = record.grid;
    if (!grid)
        return false;
    // The alignment is read from the row the grid is on before the print.
    std::vector<QString> currentCells;
    // The current row's cells are read before the print moves the grid to the top.
    for (int c = 0; c < grid->columnCount(); ++c)
        currentCells.push_back(grid->cellText(c));
    // At least 1, so widths in pixels divide into letters without dividing by zero: 120 pixels at
    // 8 per letter give 15.
    const int letter = std::max(1, grid->letterWidth());

    ListReport report = listReportFor(record, preview);
    for (int number : columns) {
        const int c = number - 1;
        ListReportColumn column;
        const bool exists = c >= 0 && c < grid->columnCount();
        // A column number beyond the grid prints as a blank column: a two-space title, width 0 and
        // empty cells.
        column.title = exists ? grid->header(c) : QStringLiteral("  ");
        column.width = exists ? grid->columnWidth(c) / letter : 0;
        column.alignRight = exists && isNumberLiteral(currentCells[std::size_t(c)]);
        column.data = [grid, c, exists] { return grid && exists ? grid->cellText(c) : QString(); };
        report.columns.push_back(std::move(column));
    }
    return printGridRows(record, report);
}

// ---- layout

double BRW_COL(double percent)
{
    // The width is that of the frame's client area, else the frame's, else the screen's available
    // width, and is handed with the percentage to gui::BRW_COL.
    int width = 0;
    if (MainFrame *frame = program().OMAINWIN)
        width = frame->client() ? frame->client()->width() : frame->width();
    if (width <= 0 && QGuiApplication::primaryScreen())
        width = QGuiApplication::primaryScreen()->availableGeometry().width();
    return gui::BRW_COL(percent, width);
}

} // namespace shell
