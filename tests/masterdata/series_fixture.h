#pragma once

#include "party_fixture.h"

#include "masterdata/archivi.h"
#include "masterdata/emidoc.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "support/other_workstation.h"

#include <map>
#include <vector>

// One numbering series as the tests write it.
struct Series
{
    const char *type;
    int code;
    int next;
    const char *letter = "";
    const char *description = "";
    bool deleted = false;
};

// A data folder with the numbering-series table made by its creator and rebuilder.
class SeriesTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        framework::program().PC_COD = QStringLiteral("@E 999,999");
        makeTables();
        masterdata::declareRegister(masterdata::numberingSeries());
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        closeListWindows();
        forgetRegisterFunctions({"EMI_"});
        DataFolderTest::TearDown();
    }

    virtual void makeTables()
    {
        masterdata::EMI_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::EMI_IDX(label, meter);
    }

    static void addSeries(const std::vector<Series> &rows)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open(QStringLiteral("EMIDOC"), false), table::OpenResult::Opened);
        for (const Series &row : rows) {
            ASSERT_TRUE(area.append());
            ASSERT_TRUE(area.setValue(u"TIPDOC", xbase::Value(QString::fromLatin1(row.type))));
            ASSERT_TRUE(area.setValue(u"CODDOC", xbase::Value(row.code)));
            ASSERT_TRUE(
                area.setValue(u"DESDOC", xbase::Value(QString::fromLatin1(row.description))));
            ASSERT_TRUE(area.setValue(u"INIDOC", xbase::Value(row.next)));
            ASSERT_TRUE(area.setValue(u"LETDOC", xbase::Value(QString::fromLatin1(row.letter))));
            if (row.deleted)
                area.markDeleted();
            area.commit();
            area.unlockAll();
        }
        area.close();
    }

    // The stored counter of every series by code, deleted ones included.
    static std::map<int, int> counters()
    {
        std::map<int, int> result;
        table::WorkArea area;
        if (area.open(QStringLiteral("EMIDOC"), false) != table::OpenResult::Opened)
            return result;
        for (std::uint32_t record = 1; record <= area.recordCount(); ++record) {
            area.goTo(record);
            result[int(area.value(u"CODDOC").number())] = int(area.value(u"INIDOC").number());
        }
        return result;
    }

    static framework::ListWindow *openedList() { return activate(lastShownListWindow()); }

    // Types text into the dialog's field over buffer as the first keys there: a number
    // replaces the value, a text overwrites from the start.
    static void typeInto(QWidget &dialog, const QString &buffer, const QString &text)
    {
        auto *field = dialog.findChild<gui::EditField *>(buffer);
        ASSERT_TRUE(field) << buffer.toStdString();
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // The test's modal answerer.
    ModalAnswerer *script = &modals();
    // Another workstation on the folder (its role takeInvoiceNumbers is in series_child.cpp).
    OtherWorkstation secondWorkstation{folder()};
};
