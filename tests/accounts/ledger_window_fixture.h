#pragma once

#include "ledger_fixture.h"

#include "accounts/ledger_book.h"
#include "accounts/ledgers.h"
#include "masterdata/archivi.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/meter.h"
#include "platform/table/work_areas.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/period.h"
#include "framework/program.h"
#include "framework/register_dialog.h"
#include "framework/register_functions.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

// The card period "Movimenti di" March 2011.
inline framework::Period march2011()
{
    framework::Period period = framework::Period::startingToday();
    period.NPER = framework::Period::Month;
    period.AMESE = 3;
    period.AANNO = 2011;
    return period;
}

// The ledger windows over a data folder with customers 7 ROSSI and 8 BIANCHI, suppliers 4 ACME
// and 5 DELTA, the registers and ledgers declared.
class LedgerWindowTest : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        framework::program().PC_COD = QStringLiteral("@E 999,999");
        masterdata::CLI_DB();
        masterdata::FOR_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::CLI_IDX(label, meter);
        masterdata::FOR_IDX(label, meter);
        addRecord("CLIENTI", {{"CODCLI", 7}, {"DESCLI", "ROSSI"}});
        addRecord("CLIENTI", {{"CODCLI", 8}, {"DESCLI", "BIANCHI"}});
        addRecord("FORNITO", {{"CODFOR", 4}, {"DESFOR", "ACME"}});
        addRecord("FORNITO", {{"CODFOR", 5}, {"DESFOR", "DELTA"}});
        masterdata::declareRegister(masterdata::customers());
        masterdata::declareRegister(masterdata::suppliers());
        accounts::declareLedgers();
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        modals().stop();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<framework::ListWindow *>(widget))
                delete widget;
        table::workAreas().closeAll();
        for (const char *prefix : {"CLI_", "FOR_", "MCLI_", "MFOR_", "SCLI_", "SFOR_"})
            framework::RegisterFunctions::instance().forget(QString::fromLatin1(prefix));
        framework::setListReportRunner({});
        LedgerTest::TearDown();
    }

    static const accounts::LedgerBook &customers() { return accounts::customerLedger(); }
    static const accounts::LedgerBook &suppliers() { return accounts::supplierLedger(); }

    // A row of a ledger written straight into its table.
    static void addLedgerRow(const accounts::LedgerBook &book, const QString &link,
                             const QString &registered, int party, const QString &name,
                             double credit, double paid, int protocol = 0,
                             const QString &description = {}, bool deleted = false)
    {
        addRecord(book.names.table,
                  {{"LINK", link},
                   {"DATAREG", xbase::ctod(registered)},
                   {book.partyField, party},
                   {book.partyNameField, name},
                   {"TOTDOC", credit},
                   {book.amountField, paid},
                   {"PROTNUM", protocol},
                   {"DES1", description}},
                  deleted);
    }

    // The message boxes answered since mark (a count of modals().seen).
    static std::vector<SeenBox> boxesSince(std::size_t mark)
    {
        const std::vector<SeenBox> &seen = modals().seen;
        return {seen.begin() + std::ptrdiff_t(std::min(mark, seen.size())), seen.end()};
    }

    static framework::ListWindow *activate(framework::ListWindow *window)
    {
        if (!window)
            return nullptr;
        QApplication::setActiveWindow(window);
        window->grid()->setFocus();
        QApplication::processEvents();
        return window;
    }

    static void press(framework::ListWindow *window, int key)
    {
        QTest::keyClick(window->grid()->view(), Qt::Key(key));
        QApplication::processEvents();
    }

    static QPushButton *button(QWidget &dialog, const QString &caption)
    {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }

    static QStringList buttonCaptions(QWidget &dialog)
    {
        QStringList captions;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->isVisible() && b->isEnabled())
                captions << b->text();
        return captions;
    }

    static gui::EditField *field(QWidget &dialog, const QString &buffer)
    {
        return dialog.findChild<gui::EditField *>(buffer);
    }

    // Types text into a field from its start, then leaves it with Tab.
    static void type(gui::EditField *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The rows a window's filter lets through, the table left on its row.
    static int shownRows(framework::ListWindow *window)
    {
        table::WorkArea &area = *window->record().area();
        const std::uint32_t record = area.recordNumber();
        int count = 0;
        for (area.goTop(); !area.eof(); area.skip())
            ++count;
        area.goTo(record);
        return count;
    }

    // The visible rows of a ledger table, as the window's current title sees them.
    static std::vector<std::uint32_t> liveRecords(const QString &table)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open(table, false), table::OpenResult::Opened);
        std::vector<std::uint32_t> records;
        for (area.goTop(); !area.eof(); area.skip())
            records.push_back(area.recordNumber());
        return records;
    }
};
