/*
 * Shared fixture for the master-data tests: a data folder with the customer and supplier registers
 * declared, helpers that append party rows directly to a register's table, and a helper that opens
 * a register's list window. SetUp declares the registers and clears any list report runner.
 * TearDown closes list windows and forgets the CLI_ and FOR_ register functions before the data
 * folder is taken down.
 */
#pragma once

#include "masterdata/archivi.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "framework/list_report.h"
#include "masterdata/party_edit_dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "support/data_folder.h"
#include "support/list_windows.h"
#include "support/modal_answerer.h"
#include "support/party_registers.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One party row as the tests write it.
struct Party
{
    // Only code and name have no defaults. Every later text defaults to empty, so a brace list may
    // stop after any field, as the supplier rows in the picker tests do.
    int code;
    const char *name;
    const char *second = "";
    const char *street = "";
    const char *town = "";
    const char *province = "";
    const char *postcode = "";
    const char *vat = "";
    const char *fiscal = "";
    const char *phone = "";
    const char *mobile = "";
    const char *email = "";
};

// A data folder with the customer and supplier tables made by their creators and rebuilders,
// the registers declared and the list prints going to the report builder.
class PartyTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makePartyRegisters();
        // An empty runner replaces any runner that an earlier test left installed.
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        closeListWindows();
        // Runs after the list windows are closed, so the functions are not forgotten while a
        // window still uses them.
        forgetRegisterFunctions({"CLI_", "FOR_"});
        DataFolderTest::TearDown();
    }

    // Opens the register's table, appends one row, sets the code and then the text fields,
    // optionally marks the row deleted, then commits, unlocks and closes. The name field comes
    // from the register; the other field names are the same for both registers. An ASSERT failing
    // here returns only from addParty, not from the calling test.
    static void addParty(const masterdata::PartyRegister &reg, const Party &p, bool deleted = false)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open(reg.names.table, false), table::OpenResult::Opened);
        ASSERT_TRUE(area.append());
        const std::pair<QString, const char *> texts[] = {
            {reg.nameField, p.name}, {"DESAGG", p.second}, {"VIA", p.street}, {"CITTA", p.town},
            {"PROV", p.province},    {"CAP", p.postcode},  {"PIVA", p.vat},   {"CODFISC", p.fiscal},
            {"TELEFONO", p.phone},   {"CELL", p.mobile},   {"EMAIL", p.email}};
        ASSERT_TRUE(area.setValue(reg.names.codeField, xbase::Value(p.code)));
        for (const auto &[field, text] : texts)
            ASSERT_TRUE(area.setValue(field, xbase::Value(QString::fromUtf8(text))));
        if (deleted)
            area.markDeleted();
        area.commit();
        area.unlockAll();
        area.close();
    }
    static void addCustomers(const std::vector<Party> &parties)
    {
        for (const Party &p : parties)
            addParty(masterdata::customers(), p);
    }

    // Opens the register's list window and gives it.
    framework::ListWindow *openList(const masterdata::PartyRegister &reg)
    {
        // The window that masterdata::openList shows is taken as the last shown list window and
        // activated before it is returned.
        masterdata::openList(reg);
        return activate(lastShownListWindow());
    }

    // The test's modal answerer.
    ModalAnswerer *script = &modals();
};
