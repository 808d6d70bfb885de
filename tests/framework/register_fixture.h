/*
 * Creates a five-record table with a memo field and five index tags in each test's own data
 * folder. Tests then open the table themselves through their own work areas. SetUp runs the base
 * folder setup first, sets the program title and then builds the table. TearDown stops the modal
 * answerer, closes the open work areas and drops the register functions registered under the VOC_
 * prefix, and only then lets the base fixture remove the folder. A second workstation on the same
 * folder can be made to hold either record 2's lock or the table's append lock.
 */
#pragma once

#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/zefofw.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/other_workstation.h"

#include <gtest/gtest.h>

#include <memory>

// A small register made for the tests: table "VOCI" (alias "VOC_n") in its own data folder,
// with codes 7, 10, 12, 15, 20 and five orders: code, name, town, date, town + name.
class RegisterFixture : public DataFolderTest
{
protected:
    struct Row
    {
        int code;
        const char *name;
        const char *town;
        const char *date;
    };

    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The tests expect this title as the caption of the save message boxes.
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        createTable();
    }

    void TearDown() override
    {
        modals().stop();
        table::workAreas().closeAll();
        // The registry is a single instance, so hooks that a test sets under the VOC_ prefix would
        // otherwise still be active in the next test.
        framework::RegisterFunctions::instance().forget(QStringLiteral("VOC_"));
        DataFolderTest::TearDown();
    }

    // The rows are listed in append order, not code order. Code 7 is appended last and becomes
    // record 5, so record 2 holds code 12, which is the record the lock tests move to.
    static std::vector<Row> rows()
    {
        return {{10, "BIANCHI", "MILANO", "20260301"},
                {12, "ROSSI", "ROMA", "20260115"},
                {15, "VERDI", "ROMA", "20251231"},
                {20, "NERI", "TORINO", "20260630"},
                {7, "ABATE", "ROMA", "20260210"}};
    }

    void createTable()
    {
        table::WorkArea::create(QStringLiteral("VOCI"), {{QStringLiteral("CODICE"), 'N', 6, 0},
                                                         {QStringLiteral("NOME"), 'C', 30, 0},
                                                         {QStringLiteral("CITTA"), 'C', 20, 0},
                                                         {QStringLiteral("DATA"), 'D', 8, 0},
                                                         {QStringLiteral("NOTE"), 'M', 10, 0}});
        table::WorkArea area;
        // An ASSERT in a void function only returns from createTable, and SetUp goes on
        // regardless. This is why derived fixtures check HasFatalFailure before using the table.
        ASSERT_EQ(area.open(QStringLiteral("VOCI"), true), table::OpenResult::Opened);
        // The tests use order 1 for the code, 2 for the name and 4 for the date, which matches the
        // order in which the tags are created here.
        area.createTag(QStringLiteral("CODICE1"), QStringLiteral("CODICE"));
        area.createTag(QStringLiteral("NOME2"), QStringLiteral("NOME"));
        area.createTag(QStringLiteral("CITTA3"), QStringLiteral("CITTA"));
        area.createTag(QStringLiteral("DATA4"), QStringLiteral("DATA"));
        area.createTag(QStringLiteral("CITNOM5"), QStringLiteral("CITTA+NOME"));
        for (const Row &row : rows()) {
            ASSERT_TRUE(area.append());
            area.setValue(u"CODICE", xbase::Value(row.code));
            area.setValue(u"NOME", xbase::Value(row.name));
            area.setValue(u"CITTA", xbase::Value(row.town));
            // The row text is in year-month-day form and goes through stod before it is stored in
            // the date field.
            area.setValue(u"DATA", xbase::Value(xbase::stod(QString::fromLatin1(row.date))));
            // Each append is committed and its locks are dropped before the next row, so no lock
            // is still held when the area closes.
            area.commit();
            area.unlockAll();
        }
        area.close();
    }

    // The other workstation on the folder, holding a lock on VOCI: record 2, or the append lock.
    OtherWorkstation secondWorkstation{folder()};
    static Hold recordTwoLocked() { return {.table = "VOCI", .record = 2}; }
    static Hold appendLocked(int forMs = 0)
    {
        return {.table = "VOCI", .appendLock = true, .forMs = forMs};
    }
};
