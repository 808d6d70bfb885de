/*
 * Builds the list window of the documents that carry an accepted flag, and the functions behind
 * it, all driven by one CostedListSpec. costedListWindow starts from the shared document list
 * window, colours each row by the flag, and adds two buttons: one calls switchAccepted, the other
 * calls spec.showTotals or falls back to showAcceptedTotals. That fallback calls acceptedSums,
 * which opens the table on its own and walks it, and then acceptedTotalsText, which formats the
 * message. declareCostedList registers the caller's edit function together with printCostedList
 * and searchCostedList.
 */
#include "documents/costed_list.h"

#include "documents/document_list.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

namespace documents {

namespace {

// Text colour of rows whose accepted flag is true; every other row takes spec.pendingColour.
const QColor kAccepted{0, 128, 0};

QString programTitle()
{
    return framework::program().PRG_TIT;
}

// Each entry holds a header, a cell function reading the current record, a width in BRW_COL units,
// a flag, and a header tag. The total column gets tag 0, outside the orders 1 to 4.
std::vector<framework::ListColumn> listColumns(const CostedListSpec &spec)
{
    using framework::BRW_COL;
    return {
        {spec.partyHeader, listTextCell(spec.partyField), int(BRW_COL(36)), false, 1},
        {spec.numberHeader,
         [field = spec.numberField](const table::WorkArea &area) {
             // The number is formatted with the list's number picture and followed by one space.
             return xbase::Picture(kListNumberPicture).format(area.value(field)) +
                    QLatin1Char(' ');
         },
         int(BRW_COL(11)), true, 2},
        // The header tags are the table's orders 1 to 4 in turn: the date's orders by total.
        {spec.dateHeader, listDateCell(spec.dateField), int(BRW_COL(12)), false, 3},
        {spec.referenceHeader, listTextCell(spec.referenceField), int(BRW_COL(24)), false, 4},
        {spec.totalHeader, listTotalCell(QStringLiteral("TOTFAT")), int(BRW_COL(12)), true, 0},
    };
}

} // namespace

void declareCostedList(const CostedListSpec &spec,
                       std::function<bool(int mode, framework::WindowRecord &)> edit)
{
    // The print function captures spec by value, so the registered function keeps its own copy
    // after the caller's spec is gone.
    declareListFunctions(
        spec.names, std::move(edit),
        [spec](framework::WindowRecord &record, bool preview) {
            return printCostedList(spec, record, preview);
        },
        searchCostedList);
}

framework::ListWindowSpec costedListWindow(const CostedListSpec &spec)
{
    framework::ListWindowSpec window =
        documentListWindow(spec.names, listColumns(spec), spec.printBitmap, spec.printDocument);
    // Its documents are saved anew at the end of their table; their number names them.
    if (window.names.sameRecordFields.isEmpty()) {
        window.names.sameRecordFields = {spec.numberField};
        window.names.sameRecordOrder = 2;
    }
    // The colour function copies the field name and colour, so it does not depend on spec's
    // lifetime.
    window.colours = [field = spec.acceptedField,
                      pending = spec.pendingColour](const table::WorkArea &area) {
        gui::RowColours colours;
        // The eof check keeps the row past the last record from reading a field. Such a row gets
        // the pending colour.
        colours.foreground = !area.eof() && area.value(field).logical() ? kAccepted : pending;
        return colours;
    };
    // Both buttons are appended after those the document list window already has.
    window.buttons.push_back({QStringLiteral("CIT_BAR"), QStringLiteral("Status   "),
                              spec.statusTip,
                              [spec](framework::WindowRecord &record) {
                                  switchAccepted(spec, record);
                              }});
    window.buttons.push_back({QStringLiteral("TOT_BAR"), QStringLiteral("Totali   "),
                              spec.totalsTip, [spec](framework::WindowRecord &record) {
                                  // A list with its own totals function never reaches the
                                  // table-wide sums.
                                  if (spec.showTotals)
                                      spec.showTotals(record);
                                  else
                                      showAcceptedTotals(spec, record.window.data());
                              }});
    return window;
}

bool openCostedList(const CostedListSpec &spec)
{
    framework::ListWindow::open(costedListWindow(spec));
    return true;
}

bool printCostedList(const CostedListSpec &spec, framework::WindowRecord &record, bool preview)
{
    QPointer<gui::Grid> grid = record.grid;
    // Without a grid or an open area there is nothing to print, so no report is built.
    if (!grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    report.titles =
        QStringList{record.caption.isEmpty() ? spec.names.caption : record.caption, QString()};
    report.pageTotal = false;
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    // The text columns copy what the grid shows in its cells 0, 2 and 3. The number and the total
    // are read from their fields through listFigureColumn with their own pictures, so grid cells 1
    // and 4 are not used.
    report.columns.push_back({spec.partyHeader, 30, false, cell(0)});
    report.columns.push_back(
        listFigureColumn(record, spec.numberHeader, 8, spec.numberField, kListNumberPicture));
    report.columns.push_back({spec.dateHeader, 8, false, cell(2)});
    report.columns.push_back({spec.reportReferenceHeader, 20, false, cell(3)});
    report.columns.push_back(listFigureColumn(record, spec.reportTotalHeader,
                                              spec.reportTotalWidth, QStringLiteral("TOTFAT"),
                                              kListTotalPicture, true));
    return framework::printGridRows(record, report);
}

bool searchCostedList(framework::WindowRecord &record, int key)
{
    // Numeric keys search on order 2 and text on order 1.
    return searchList(record, key, 2, 1);
}

bool switchAccepted(const CostedListSpec &spec, framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area || area->eof())
        return false;
    const bool accepted = area->value(spec.acceptedField).logical();
    // The question depends on the flag's current value: an accepted document is asked about going
    // back to pending.
    if (!gui::msgYesNo(accepted ? spec.toPendingQuestion : spec.toAcceptedQuestion, programTitle(),
                       record.window.data()))
        return false;
    // A refused lock returns before anything is written.
    if (!framework::R_LOCK(record.alias))
        return false;
    // The record is committed and unlocked even when setValue fails, so the lock is always
    // released. The result of the write is what the function returns.
    const bool written = area->setValue(spec.acceptedField, xbase::Value(!accepted));
    area->commit();
    area->unlockRecord(area->recordNumber());
    // The grid is redrawn so the row's colour follows the new flag.
    if (record.grid)
        record.grid->refresh();
    return written;
}

AcceptedSums acceptedSums(const CostedListSpec &spec)
{
    AcceptedSums sums;
    // When the table fails to open, the sums stay at 0 and opened stays false.
    const framework::OpenTable opened = framework::APRI_DB(spec.names.table);
    if (!opened)
        return sums;
    sums.opened = true;
    table::WorkArea &area = opened.area();
    const int accepted = area.fieldIndex(spec.acceptedField);
    const int total = area.fieldIndex(QStringLiteral("TOTFAT"));
    // Order 0 walks the records in their natural order with no index, so every record is counted
    // once. For example, totals of 100 (accepted), 50 and 25 give accepted 100 and pending 75.
    area.setOrder(0);
    for (area.goTop(); !area.eof(); area.skip()) {
        if (area.value(accepted).logical())
            sums.accepted += area.value(total).number();
        else
            sums.pending += area.value(total).number();
    }
    return sums;
}

QString acceptedTotalsText(const CostedListSpec &spec, const AcceptedSums &sums)
{
    auto amount = [](double sum) {
        // trimmed drops the padding the picture adds, so the amount follows the euro sign
        // directly.
        return xbase::Picture(kListTotalPicture).format(xbase::Value(sum)).trimmed();
    };
    return spec.acceptedTotalText + QStringLiteral(" € ") + amount(sums.accepted) +
           QStringLiteral("\n\n") + spec.pendingTotalText + QStringLiteral(" € ") +
           amount(sums.pending);
}

bool showAcceptedTotals(const CostedListSpec &spec, QWidget *parent)
{
    const AcceptedSums sums = acceptedSums(spec);
    // When the table did not open, no message appears, yet the function still returns true.
    if (sums.opened)
        gui::msgInfo(acceptedTotalsText(spec, sums), programTitle(), parent);
    return true;
}

} // namespace documents
