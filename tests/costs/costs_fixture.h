/*
 * Builds the shared starting state for the costs tests. SetUp creates the cost and revenue tables
 * with their movement tables, sets the program's title and number pictures, saves the start date,
 * registers the subsystem's entries and clears the list report runner. TearDown undoes the window
 * and date changes before the base teardown. The helpers write heading and movement records
 * through a LedgerSide, so one call fills either the cost or the revenue side.
 */
#pragma once

#include "costs/entries.h"
#include "costs/ledger_side.h"
#include "costs/schemas.h"
#include "framework/list_report.h"
#include "framework/program.h"
#include "support/data_folder.h"
#include "support/day.h"
#include "support/list_windows.h"
#include "support/modal_answerer.h"
#include "support/schema_tables.h"

// A data folder with the four tables of costs and revenues and their tags, the program's
// pictures and month names, the subsystem's functions declared.
class CostsTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeTables({&costs::COSTI, &costs::RICAVI, &costs::MOVCOS, &costs::MOVRIC});
        framework::Program &state = framework::program();
        state.PRG_TIT = QStringLiteral("Mureno");
        state.PC_IMP = QStringLiteral("@E 999,999,999.99");
        state.PZ_IMP = QStringLiteral("@ZE 999,999,999.99");
        state.PC_COD = QStringLiteral("@E 999,999");
        // Saved so a test may move PRG_DATA freely; TearDown puts it back, otherwise the next test
        // would start on another day.
        m_startDate = state.PRG_DATA;
        costs::registerEntries();
        // A default-constructed runner, so no runner installed by an earlier test to capture a
        // list print carries over.
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        // Windows left open by a test are closed before the base class tears the data folder down.
        closeListWindows();
        framework::program().PRG_DATA = m_startDate;
        DataFolderTest::TearDown();
    }

    static const costs::LedgerSide &costSide() { return costs::costSide(); }
    static const costs::LedgerSide &revenueSide() { return costs::revenueSide(); }

    static void addHeading(const costs::LedgerSide &side, int code, const QString &name)
    {
        // The code goes in the side's code field and the name in its name field, so the same call
        // fills COSTI or RICAVI.
        addRecord(side.headings.table, {{side.codeField, code}, {side.nameField, name}});
    }

    static void addMovement(const costs::LedgerSide &side, const char *date, int code,
                            const QString &heading, double amount,
                            const QString &description = {})
    {
        // The date passes through day(), so callers give it as text like "01-03-2011". The heading
        // name is stored on the movement too, and an omitted description is stored empty.
        addRecord(side.movements.table, {{"DATAREG", day(date)},
                                         {side.codeField, code},
                                         {side.nameField, heading},
                                         {"IMPORTO", amount},
                                         {"DES1", description}});
    }

private:
    xbase::Date m_startDate;
};
