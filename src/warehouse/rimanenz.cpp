/*
 * Defines the opening-stock register over table RIMANENZ and the screens that use it: SCH_RIM
 * opens its list window, RIM_STA prints every row, and declareOpeningStock registers the print and
 * search functions under the register's names. The register is built once on first use and shared
 * by all three. Each row feeds its article's stock in group I, with the row's own price and
 * amount.
 */
#include "warehouse/rimanenz.h"

#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"

#include <memory>

namespace warehouse {

namespace {

using Kind = RowField::Kind;

// amountBuffer, quantityBuffer and priceBuffer below name the edit buffers that play those roles
// in the entry dialog.
MovementRegister makeOpeningStock()
{
    MovementRegister reg;
    reg.names = framework::RegisterNames::standard(
        QStringLiteral("RIMANENZ"), QStringLiteral("RIM_"), QStringLiteral("Rimanenze Iniziali"),
        QStringLiteral("Rimanenze Iniziali"));
    reg.dialogBitmap = QStringLiteral("RIM_GET");
    reg.fields = {"CODART", "DESART", "COLLI", "QT", "PU", "IMP"};
    reg.rows = {
        {QStringLiteral("CODICE"), QStringLiteral("ACODART"), Kind::Article, QStringLiteral("@!"), 90},
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("ADESART"), Kind::Display, {}, 250},
        {QStringLiteral("QUANTITA'"), QStringLiteral("AQT"), Kind::Number, PC_QTA(), 60, true},
        {QStringLiteral("COLLI"), QStringLiteral("ACOLLI"), Kind::Number, PC_COL(), 45},
        {QString::fromUtf8("COSTO €"), QStringLiteral("APU"), Kind::Number, PC_COS(), 60, true},
        {QString::fromUtf8("IMPORTO €"), QStringLiteral("AIMP"), Kind::Display, PC_IMP(), 75},
    };
    reg.amountBuffer = QStringLiteral("AIMP");
    reg.quantityBuffer = QStringLiteral("AQT");
    reg.priceBuffer = QStringLiteral("APU");
    // Price and amount are taken as stored, with no discount applied; the goods-received register,
    // by contrast, takes a net price.
    reg.stock = [](const table::WorkArea &row) {
        StockRow stock = stockRow(row, QStringLiteral("I"));
        stock.price = row.value(u"PU").number();
        stock.amount = row.value(u"IMP").number();
        return stock;
    };
    return reg;
}

} // namespace

const MovementRegister &openingStockRows()
{
    // Built on first call; C++ guarantees that a function-local static is initialised only once,
    // even under concurrent calls.
    static const MovementRegister reg = makeOpeningStock();
    return reg;
}

bool SCH_RIM()
{
    const MovementRegister &reg = openingStockRows();
    // Cell readers for the list columns: text cells as stored, figures formatted through their
    // picture.
    auto text = [](const char *field) {
        return [field](const table::WorkArea &row) { return fieldText(row, field); };
    };
    auto figureCell = [](const char *field, QString pic) {
        return [field, pic](const table::WorkArea &row) { return figureText(row, field, pic); };
    };
    framework::ListWindowSpec spec;
    spec.names = reg.names;
    // The list opens in index order 1, the same order RIM_STA sets for its print.
    spec.order = 1;
    spec.columns = {
        {QStringLiteral("Cod.Art."), text("CODART"), int(framework::BRW_COL(15))},
        {QStringLiteral("Descrizione Articolo"), text("DESART"), int(framework::BRW_COL(45))},
        {QStringLiteral("Colli"), figureCell("COLLI", PC_COL()), int(framework::BRW_COL(6)), true},
        {QString::fromUtf8("Quantità"), figureCell("QT", PC_QTA()), int(framework::BRW_COL(9)), true},
        {QStringLiteral("Costo"), figureCell("PU", PC_COS()), int(framework::BRW_COL(11)), true},
        {QStringLiteral("Importo"), figureCell("IMP", PC_IMP()), int(framework::BRW_COL(12)), true},
    };
    spec.standardButtons = 6;
    spec.rightClickMenu = false;
    spec.caption = QStringLiteral("RIMANENZE INIZIALI");
    framework::ListWindow::open(spec);
    // Returns true whether or not the window opened.
    return true;
}

bool RIM_STA(framework::WindowRecord &record, bool preview)
{
    // Every row of the table, from its own opening: the window is not moved.
    auto opened = std::make_shared<framework::OpenTable>(framework::APRI_DB(QStringLiteral("RIMANENZ")));
    // No report is started when RIMANENZ cannot be opened.
    if (!*opened)
        return false;
    table::WorkArea &area = opened->area();
    area.setOrder(1);
    const QString title = QStringLiteral("RIMANENZE INZIALI");
    framework::ListReport report;
    report.titles << title << QString();
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = title;
    report.preview = preview;
    report.owner = record.window.data();
    // moved records whether the last goTop or skip landed on a row: 1 on a row, 0 at end of file.
    // An empty table sets it to 0 at goTop, so more is false and no rows are printed.
    auto moved = std::make_shared<int>(0);
    report.goTop = [&area, moved] {
        area.goTop();
        *moved = area.eof() ? 0 : 1;
    };
    report.skip = [&area, moved] {
        area.skip();
        *moved = area.eof() ? 0 : 1;
        return *moved;
    };
    report.more = [moved] { return *moved == 1; };
    // Columns read the current row of area when called, so they follow goTop and skip.
    auto textColumn = [&area](const char *title, int width, const char *field) {
        framework::ListReportColumn column;
        column.title = QString::fromUtf8(title);
        column.width = width;
        column.data = [&area, field] { return fieldText(area, field); };
        return column;
    };
    auto numberColumn = [&area](const char *title, int width, const char *field, QString pic,
                                bool total) {
        framework::ListReportColumn column;
        column.title = QString::fromUtf8(title);
        column.width = width;
        column.alignRight = true;
        column.number = [&area, field] { return figure(area, field); };
        column.picture = pic;
        column.total = total;
        return column;
    };
    // Quantity and amount are totalled; the unit cost is not.
    report.columns = {
        textColumn("Codice", 12, "CODART"),
        textColumn("Descrizione", 35, "DESART"),
        numberColumn("Quantità", 9, "QT", PC_QTA(), true),
        numberColumn("Costo", 9, "PU", PC_COS(), false),
        numberColumn("Importo", 10, "IMP", PC_IMP(), true),
    };
    // Positions on the first row before the runner starts, so more already answers for that row.
    report.goTop();
    const framework::ListReportRunner runner = framework::listReportRunner();
    // A missing runner counts as not started.
    const bool started = runner && runner(report);
    // The table is closed once the runner returns, whatever the runner returned.
    opened->close();
    return started;
}

void declareOpeningStock()
{
    const MovementRegister &reg = openingStockRows();
    declareMovementRegister(reg);
    framework::RegisterFunctions &functions = framework::RegisterFunctions::instance();
    functions.setListPrint(reg.names.listPrint, RIM_STA);
    // Search goes to the standard list search.
    functions.setSearch(reg.names.search, [](framework::WindowRecord &record, int key) {
        return framework::BRW_SRC(record, key);
    });
}

} // namespace warehouse
