/*
 * Hands a side's headings register to the shared code-register functions for the list window, the
 * free-code check and the lookup. It adds its own list print, which takes the code and description
 * from the grid's first two columns. declareHeadings registers that print with the framework.
 */
#include "costs/headings.h"

#include "costs/ledger_side.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "masterdata/code_register.h"

namespace costs {

bool openHeadings(const LedgerSide &side)
{
    return masterdata::openList(side.headings);
}

bool headingCodeIsFree(const LedgerSide &side, const gui::EditField &code)
{
    // The field's text is judged by its numeric value, so the check works on a number and not on
    // the typed text.
    return masterdata::codeIsFree(side.headings, code.value().number());
}

bool selectHeading(const LedgerSide &side, framework::EditBuffers &buffers, gui::EditField *code,
                   gui::EditField *description)
{
    return masterdata::selectCode(side.headings, buffers, code, description);
}

bool printHeadings(const LedgerSide &side, framework::WindowRecord &record, bool preview)
{
    QPointer<gui::Grid> grid = record.grid;
    // If the grid is gone or no table is open, no report is built and the call fails.
    if (!grid || !record.area())
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    // The caption is the only title: no company line.
    report.titles = QStringList{report.name, QString()};
    report.pageTotal = false;
    // The cells are read from the grid as shown, so column 0 gives the code and column 1 gives the
    // description.
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    report.columns.push_back({QStringLiteral("Codice"), 10, true, cell(0)});
    report.columns.push_back(
        {QStringLiteral("Descrizione ") + side.headings.singular, 65, false, cell(1)});
    return framework::printGridRows(record, report);
}

void declareHeadings(const LedgerSide &side)
{
    masterdata::declareRegister(side.headings);
    // The function is registered under the register's prefix plus "STA", for example "COS_STA".
    framework::RegisterFunctions::instance().setListPrint(
        side.headings.prefix + QStringLiteral("STA"),
        [&side](framework::WindowRecord &record, bool preview) {
            printHeadings(side, record, preview);
            // The framework always gets true, whatever the print returned.
            return true;
        });
}

} // namespace costs
