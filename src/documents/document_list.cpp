/*
 * Builds what the document lists share: cell formatters over a work area, the register functions
 * declared under a prefix, the list window with its print button, the list print and the search.
 * declareDocumentList captures the spec by value in the print and search callbacks, so they stay
 * valid after the caller's spec is gone. openDocumentList turns the spec into grid columns and
 * opens the window. printDocumentList then reads the grid's cells by column index, so its column
 * order must stay that of listColumns.
 */
#include "documents/document_list.h"

#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/window_record.h"

namespace documents {

std::function<QString(const table::WorkArea &)> listDateCell(const QString &field)
{
    return [field](const table::WorkArea &area) { return xbase::dtoc(area.value(field).date()); };
}

std::function<QString(const table::WorkArea &)> listTextCell(const QString &field)
{
    return [field](const table::WorkArea &area) { return area.value(field).text(); };
}

std::function<QString(const table::WorkArea &)> listTotalCell(const QString &field)
{
    return [field](const table::WorkArea &area) {
        return xbase::Picture(kListTotalPicture).format(area.value(field));
    };
}

void declareListFunctions(const framework::RegisterNames &names, framework::EditFunction edit,
                          framework::ListPrintFunction print, framework::SearchFunction search)
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = names.prefix;
    declaration.GET = std::move(edit);
    // The caption is captured by copy, so the declaration keeps it after names is gone. The
    // record's own caption wins when it is not empty, and the result is true even when there is no
    // window to title.
    declaration.INF = [caption = names.caption](framework::WindowRecord &record) {
        if (record.window)
            record.window->setWindowTitle(record.caption.isEmpty() ? caption : record.caption);
        return true;
    };
    declaration.STA = std::move(print);
    declaration.SRC = std::move(search);
    framework::RegisterFunctions::instance().declare(declaration);
}

framework::ListWindowSpec documentListWindow(
    const framework::RegisterNames &names, std::vector<framework::ListColumn> columns,
    const QString &printBitmap, std::function<bool(framework::WindowRecord &)> printDocument)
{
    framework::ListWindowSpec window;
    window.names = names;
    window.order = 1;
    window.columns = std::move(columns);
    window.standardButtons = 5;
    window.font = framework::program().OELEFNT;
    // The print callback is moved into the button's lambda. Its result is ignored, and nothing
    // prints when the current record cannot be read again.
    window.buttons.push_back({printBitmap, QStringLiteral("Stampa   "),
                              QStringLiteral("Stampa ") + names.singular,
                              [print = std::move(printDocument)](framework::WindowRecord &record) {
                                  // The document as saved now, not as the grid last read it.
                                  if (framework::readCurrentAgain(record))
                                      print(record);
                              }});
    return window;
}

framework::ListReportColumn listFigureColumn(const framework::WindowRecord &record,
                                             const QString &title, int width,
                                             const QString &field, const char16_t *picture,
                                             bool total)
{
    framework::ListReportColumn column;
    column.title = title;
    column.width = width;
    column.alignRight = true;
    column.number = framework::fieldFigure(record, field);
    column.picture = QString::fromUtf16(picture);
    column.total = total;
    return column;
}

bool searchList(framework::WindowRecord &record, int key, int numberOrder, int nameOrder)
{
    QString typed;
    // A cancelled prompt still returns true and leaves the position as it was.
    if (!framework::askSearchText(record, key, typed))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    if (record.grid)
        record.grid->goTop();
    // val decides the order: "15" gives 15 and is sought on numberOrder, while "ROSSI", and also
    // "0", give 0 and are sought on nameOrder.
    const int order = xbase::val(typed) != 0 ? numberOrder : nameOrder;
    area->setOrder(order);
    area->setSoftSeek(true);
    area->seek(framework::searchValue(*area, order, typed));
    // Soft seek stops at the next higher key when the typed one is missing. Past the last key it
    // ends at end of file, and the list shows the last record instead.
    if (area->eof())
        area->goBottom();
    if (record.grid)
        record.grid->refresh();
    return true;
}

namespace {

std::vector<framework::ListColumn> listColumns(const DocumentListSpec &spec)
{
    std::vector<framework::ListColumn> columns;
    // hasTotal sets both the total column and the name width, so the grid keeps a width of 100:
    // 15+15+15+55 with a total, 15+15+70 without.
    const bool hasTotal = !spec.totalHeader.isEmpty();
    columns.push_back({spec.dateHeader, listDateCell(spec.dateField),
                       int(framework::BRW_COL(15)), false, 1});
    columns.push_back({spec.numberHeader,
                       [spec](const table::WorkArea &area) {
                           // The number cell is the number in the list picture plus "/" and the
                           // trimmed letter. For example, number 15 with letter " A" ends in "/A",
                           // and with no letter five spaces follow instead.
                           const QString letter = area.value(spec.letterField).text().trimmed();
                           return xbase::Picture(kListNumberPicture)
                                      .format(area.value(spec.numberField)) +
                                  (letter.isEmpty() ? QStringLiteral("     ")
                                                    : QLatin1Char('/') + letter);
                       },
                       int(framework::BRW_COL(15)), true, spec.numberOrder});
    if (hasTotal)
        columns.push_back({spec.totalHeader, listTotalCell(spec.totalField),
                           int(framework::BRW_COL(15)), true, 3});
    columns.push_back({QStringLiteral("Cliente"), listTextCell(QStringLiteral("DESCLI")),
                       int(framework::BRW_COL(hasTotal ? 55 : 70)), false, spec.nameOrder});
    return columns;
}

} // namespace

void declareDocumentList(const DocumentListSpec &spec,
                         std::function<bool(int mode, framework::WindowRecord &)> edit)
{
    declareListFunctions(
        spec.names, std::move(edit),
        [spec](framework::WindowRecord &record, bool preview) {
            return printDocumentList(spec, record, preview);
        },
        [spec](framework::WindowRecord &record, int key) {
            return searchDocumentList(spec, record, key);
        });
}

bool openDocumentList(const DocumentListSpec &spec)
{
    framework::ListWindowSpec window =
        documentListWindow(spec.names, listColumns(spec), spec.printBitmap, spec.printDocument);
    // Its documents are saved anew at the end of their table; series and number name them.
    window.names.sameRecordFields = {spec.numberField, spec.letterField};
    window.names.sameRecordOrder = spec.numberOrder;
    framework::ListWindow::open(window);
    return true;
}

bool printDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record, bool preview)
{
    // The guarded pointer is null when the grid was destroyed. In that case, or without a work
    // area, no report starts and the result is false.
    QPointer<gui::Grid> grid = record.grid;
    if (!grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    // The titles are the window's caption alone.
    report.titles = QStringList{spec.names.caption, QString()};
    // Date and name are copied from the grid's shown cells, while number and total are read from
    // their fields for each printed row.
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    report.columns.push_back({spec.dateHeader, spec.dateWidth, false, cell(0)});
    report.columns.push_back(listFigureColumn(record, spec.numberHeader, spec.numberWidth,
                                              spec.numberField, kListNumberPicture));
    // Mirrors listColumns: date is column 0, number 1 and total 2 when there is one, so the name
    // is column 3, else 2.
    int nameColumn = 2;
    if (!spec.totalHeader.isEmpty()) {
        report.columns.push_back(listFigureColumn(record, spec.totalHeader, spec.totalWidth,
                                                  spec.totalField, kListTotalPicture, true));
        nameColumn = 3;
    }
    report.columns.push_back({QStringLiteral("Cliente"), spec.nameWidth, false, cell(nameColumn)});
    return framework::printGridRows(record, report);
}

bool searchDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record, int key)
{
    // The spec supplies both orders, so each kind searches on its own number and name orders.
    return searchList(record, key, spec.numberOrder, spec.nameOrder);
}

} // namespace documents
