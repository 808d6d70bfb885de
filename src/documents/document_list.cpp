#include "documents/document_list.h"

#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"

namespace documents {

namespace {

const char16_t *const kNumberPicture = u"@E 999,999";
const char16_t *const kTotalPicture = u"@E 999,999,999.99";

std::vector<framework::ListColumn> listColumns(const DocumentListSpec &spec)
{
    std::vector<framework::ListColumn> columns;
    const bool hasTotal = !spec.totalHeader.isEmpty();
    columns.push_back({spec.dateHeader,
                       [field = spec.dateField](const table::WorkArea &area) {
                           return xbase::dtoc(area.value(field).date());
                       },
                       int(framework::BRW_COL(15)), false, 1});
    columns.push_back({spec.numberHeader,
                       [spec](const table::WorkArea &area) {
                           const QString letter = area.value(spec.letterField).text().trimmed();
                           return xbase::Picture(kNumberPicture).format(area.value(spec.numberField)) +
                                  (letter.isEmpty() ? QStringLiteral("     ")
                                                    : QLatin1Char('/') + letter);
                       },
                       int(framework::BRW_COL(15)), true, spec.numberOrder});
    if (hasTotal)
        columns.push_back({spec.totalHeader,
                           [field = spec.totalField](const table::WorkArea &area) {
                               return xbase::Picture(kTotalPicture).format(area.value(field));
                           },
                           int(framework::BRW_COL(15)), true, 3});
    columns.push_back({QStringLiteral("Cliente"),
                       [](const table::WorkArea &area) { return area.value(u"DESCLI").text(); },
                       int(framework::BRW_COL(hasTotal ? 55 : 70)), false, spec.nameOrder});
    return columns;
}

} // namespace

void declareDocumentList(const DocumentListSpec &spec,
                         std::function<bool(int mode, framework::WindowRecord &)> edit)
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = spec.names.prefix;
    declaration.GET = std::move(edit);
    declaration.INF = [caption = spec.names.caption](framework::WindowRecord &record) {
        if (record.window)
            record.window->setWindowTitle(caption);
        return true;
    };
    declaration.STA = [spec](framework::WindowRecord &record, bool preview) {
        return printDocumentList(spec, record, preview);
    };
    declaration.SRC = [spec](framework::WindowRecord &record, int key) {
        return searchDocumentList(spec, record, key);
    };
    framework::RegisterFunctions::instance().declare(declaration);
}

bool openDocumentList(const DocumentListSpec &spec)
{
    framework::ListWindowSpec window;
    window.names = spec.names;
    window.order = 1;
    window.columns = listColumns(spec);
    window.standardButtons = 5;
    window.font = framework::program().OELEFNT;
    window.buttons.push_back({spec.printBitmap, QStringLiteral("Stampa   "),
                              QStringLiteral("Stampa ") + spec.names.singular,
                              [print = spec.printDocument](framework::WindowRecord &record) {
                                  print(record);
                              }});
    framework::ListWindow::open(window);
    return true;
}

bool printDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record, bool preview)
{
    QPointer<gui::Grid> grid = record.grid;
    if (!grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    // The titles are the window's caption alone.
    report.titles = QStringList{spec.names.caption, QString()};
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    report.columns.push_back({spec.dateHeader, spec.dateWidth, false, cell(0)});
    framework::ListReportColumn number;
    number.title = spec.numberHeader;
    number.width = spec.numberWidth;
    number.alignRight = true;
    number.number = framework::fieldFigure(record, spec.numberField);
    number.picture = QString::fromUtf16(kNumberPicture);
    report.columns.push_back(number);
    int nameColumn = 2;
    if (!spec.totalHeader.isEmpty()) {
        framework::ListReportColumn total;
        total.title = spec.totalHeader;
        total.width = spec.totalWidth;
        total.alignRight = true;
        total.number = framework::fieldFigure(record, spec.totalField);
        total.picture = QString::fromUtf16(kTotalPicture);
        total.total = true;
        report.columns.push_back(total);
        nameColumn = 3;
    }
    report.columns.push_back({QStringLiteral("Cliente"), spec.nameWidth, false, cell(nameColumn)});
    return framework::printGridRows(record, report);
}

bool searchDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record, int key)
{
    QString typed;
    if (!framework::askSearchText(record, key, typed))
        return true;
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    if (record.grid)
        record.grid->goTop();
    const int order = xbase::val(typed) != 0 ? spec.numberOrder : spec.nameOrder;
    area->setOrder(order);
    area->setSoftSeek(true);
    area->seek(framework::searchValue(*area, order, typed));
    if (area->eof())
        area->goBottom();
    if (record.grid)
        record.grid->refresh();
    return true;
}

} // namespace documents
