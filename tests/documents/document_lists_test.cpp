/*
 * Tests the credit-note and delivery-note list windows from one table of cases. Each ListCase
 * holds what differs between the two lists: window title, entry prefix, number field, open and
 * search functions, expected columns and first row, and the orders that header clicks and name
 * searches set. SetUp creates both kinds' tables, declares the kinds and stores two documents of
 * each, 12/B for customer 1 and 13/B for customer 2. Every test loops over listCases(), opens the
 * window with open() and closes it before the next case. The tests cover columns and header
 * clicks, the printed list, number and name search, and the menu entries with Modify.
 */
#include "invoice_fixture.h"
#include "list_search.h"

#include "documents/ddt.h"
#include "documents/entries.h"
#include "documents/notacre.h"
#include "masterdata/recorded_prints.h"
#include "support/accessible_names.h"
#include "framework/entry_registry.h"
#include "framework/list_framework.h"
#include "framework/list_window.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/virtual_key.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// What tells the credit-note list from the delivery-note list.
struct ListCase
{
    // The window caption that open() matches among top-level widgets; the print test also expects
    // it in the printed texts.
    const char *title;
    // Joined with GET, STA and SRC to name the registered functions; the print test tells the
    // credit list by "NOT_".
    const char *prefix;
    // The field read from the work area after a search to see which document it landed on.
    const char *numberField;
    std::function<bool()> open;
    std::function<bool(framework::WindowRecord &, int)> search;
    QStringList headers;
    QStringList firstRow; // cells of 12/B, trimmed
    // The work-area order expected after clicking each header, by column; the credit list has one
    // more entry because it has the extra "Totale N.C." column.
    std::vector<int> headerOrders;
    // The order a text search switches to, which is the customer-name order: 4 for credit notes, 3
    // for delivery notes.
    int nameOrder;
};

const std::vector<ListCase> &listCases()
{
    // Built on the first call and shared by every test, so the reference returned and the index
    // loop in the menu test stay valid.
    static const std::vector<ListCase> cases = {
        {"NOTE CREDITO", "NOT_", "NOTNUM", documents::NOT_BRW, documents::NOT_SRC,
         {"N.C. del", "N.C. N.", "Totale N.C.", "Cliente"},
         {"01-03-2026", "12/B", "1.234,56", "ROSSI MARIO"},
         {1, 2, 3, 4},
         4},
        {"DOCUMENTI DI TRASPORTO", "DDT_", "DDTNUM", documents::DDT_BRW, documents::DDT_SRC,
         {"D.D.T. del", "D.D.T. N.", "Cliente"},
         {"01-03-2026", "12/B", "ROSSI MARIO"},
         {1, 2, 3},
         3},
    };
    return cases;
}

class DocumentListsTest : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        // Both tables of each kind must exist before the kinds are declared and documents are
        // saved into them.
        for (const table::TableSchema *schema : {&documents::NOTACRE, &documents::NOTACRE2,
                                                 &documents::DDT, &documents::DDT2})
            makeTable(*schema);
        documents::declareCreditNotes();
        documents::declareDeliveryNotes();
        addSeries("N", 2, 12, "B");
        addSeries("D", 3, 12, "B");
        // 12/B of customer 1 and 13/B of customer 2 of each kind; the credit notes of
        // 1.234,56 and 0,01 exempt.
        save(documents::creditNoteKind(), 1, day("01-03-2026"), priced("", "RESO", 15, 1, 1234.56, 1234.56));
        save(documents::creditNoteKind(), 2, day("02-03-2026"), priced("", "BOLLO", 15, 1, 0.01, 0.01));
        save(documents::deliveryNoteKind(), 1, day("01-03-2026"), goods("VITI", 3));
        save(documents::deliveryNoteKind(), 2, day("02-03-2026"), goods("DADI", 4));
    }

    // Only description and quantity are set; every other field keeps the LineRow default, so the
    // delivery notes carry no price.
    static documents::LineRow goods(const char *description, double quantity)
    {
        documents::LineRow row;
        row.description = QString::fromLatin1(description);
        row.quantity = quantity;
        return row;
    }

    // Fills a blank document the way the dialog would and stores it. The totals run before the
    // save so the stored header total matches the row. The "OK" answer is queued first because the
    // save shows a modal box that would otherwise block.
    static void save(const documents::DocumentKind &kind, int customer, const xbase::Date &date,
                     const documents::LineRow &row)
    {
        documents::DocumentState state;
        documents::startBlank(kind, state);
        state.buffers.set("ACODCLI", customer);
        // The date buffer's name comes from the kind's date field, so one helper serves both
        // kinds.
        state.buffers.set(framework::EditBuffers::nameFor(kind.dateField), date);
        state.rows = {row};
        kind.totals(state.rows, state.buffers);
        modals().answer(QStringLiteral("OK"));
        ASSERT_EQ(documents::saveDocument(kind, 1, state), documents::SaveOutcome::Saved);
    }

    // The list's open function only creates the window, so it is found by its caption. Returns
    // nullptr when no window has that caption, and every caller asserts against that.
    static framework::ListWindow *open(const ListCase &list)
    {
        list.open();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<framework::ListWindow *>(widget))
                if (window->windowTitle() == QLatin1String(list.title))
                    return window;
        return nullptr;
    }

};

// For each list: there are no unnamed controls, there are as many columns as headers, and each
// header and first-row cell is right after goTop. Clicking header i then sets order
// headerOrders[i].
TEST_F(DocumentListsTest, ColumnsShowTheNotesAndHeaderClicksSetTheOrders)
{
    for (const ListCase &list : listCases()) {
        framework::ListWindow *window = open(list);
        ASSERT_NE(window, nullptr) << list.title;
        EXPECT_EQ(unnamedControls(*window), "") << list.title;
        gui::Grid &grid = *window->grid();
        grid.goTop();
        ASSERT_EQ(grid.view()->model()->columnCount(), list.headers.size()) << list.title;
        for (int column = 0; column < list.headers.size(); ++column) {
            EXPECT_EQ(grid.header(column), list.headers[column]) << list.title;
            EXPECT_EQ(grid.cellText(column).trimmed(), list.firstRow[column]) << list.title;
        }
        for (std::size_t column = 0; column < list.headerOrders.size(); ++column) {
            // The header signal is emitted directly rather than through a mouse click; the list's
            // handler alone decides the order.
            grid.view()->horizontalHeader()->sectionClicked(int(column));
            EXPECT_EQ(window->record().area()->order(), list.headerOrders[column])
                << list.title << " column " << column;
        }
        window->close();
    }
}

// The current record is moved to 13/B, and F1 + 5 prints the list without moving it. Numbers print
// without their letter: "12" appears but not "12/B". Only the credit list prints a total: 1234,56
// + 0,01 = 1.234,57.
TEST_F(DocumentListsTest, ListPrintsNumbersWithoutLetterAndTotalTheCreditNotesToTheCent)
{
    for (const ListCase &list : listCases()) {
        framework::ListWindow *window = open(list);
        ASSERT_NE(window, nullptr) << list.title;
        window->grid()->goTop();
        window->grid()->skip(1);
        const std::uint32_t before = window->record().area()->recordNumber();
        RecordedPrints prints;
        framework::BRW_KEY(window->record(), gui::vk::F1 + 5);
        EXPECT_EQ(window->record().area()->recordNumber(), before) << list.title;
        const QStringList texts = prints.texts();
        EXPECT_TRUE(texts.contains(QLatin1String(list.title))) << list.title;
        for (const char *header : {"12", "13", "ROSSI MARIO", "BIANCHI SRL"})
            EXPECT_TRUE(texts.contains(QLatin1String(header))) << list.title << ' ' << header;
        EXPECT_FALSE(texts.contains(QStringLiteral("12/B"))) << list.title;
        const bool credit = QLatin1String(list.prefix) == QLatin1String("NOT_");
        EXPECT_EQ(texts.contains(QStringLiteral("1.234,57")), credit)
            << list.title << ": " << texts.join('|').toStdString();
        EXPECT_EQ(texts.contains(QStringLiteral("Totale N.C.")), credit) << list.title;
        window->close();
    }
}

// A digit-only answer searches by number in order 2 and lands on 13. "ROS" searches by customer
// name in the list's name order and lands on 12, the ROSSI MARIO document.
TEST_F(DocumentListsTest, ANumberIsSoughtByNumberAndATextByCustomerName)
{
    for (const ListCase &list : listCases()) {
        framework::ListWindow *window = open(list);
        ASSERT_NE(window, nullptr) << list.title;
        table::WorkArea &area = *window->record().area();
        answerListSearch(QStringLiteral("13"));
        list.search(window->record(), 0);
        EXPECT_EQ(area.order(), 2) << list.title;
        EXPECT_EQ(area.value(QString::fromLatin1(list.numberField)).number(), 13) << list.title;

        answerListSearch(QStringLiteral("ROS"));
        list.search(window->record(), 0);
        EXPECT_EQ(area.order(), list.nameOrder) << list.title;
        EXPECT_EQ(area.value(QString::fromLatin1(list.numberField)).number(), 12) << list.title;
        window->close();
    }
}

// Registers the menu entries and checks that the GET, STA and SRC functions exist for both
// prefixes. It then opens the first document of each list with Modify and checks the dialog's
// caption and loaded number.
TEST_F(DocumentListsTest, TheMenuEntriesOpenTheDialogsAndTheLists)
{
    documents::registerEntries();
    for (const char *entry : {"NOT_GET 1", "DDT_GET 1", "NOT_BRW", "DDT_BRW"})
        EXPECT_TRUE(framework::hasEntry(QLatin1String(entry))) << entry;
    for (const ListCase &list : listCases()) {
        EXPECT_NE(framework::RegisterFunctions::instance().edit(QLatin1String(list.prefix) + "GET"),
                  nullptr);
        EXPECT_NE(framework::RegisterFunctions::instance().listPrint(QLatin1String(list.prefix) + "STA"),
                  nullptr);
        EXPECT_NE(framework::RegisterFunctions::instance().search(QLatin1String(list.prefix) + "SRC"),
                  nullptr);
    }
    // Modify from each list opens its loaded note under its own caption.
    const std::vector<std::pair<QString, QString>> opened = {
        {"Modifica Nota Credito", "ANOTNUM"}, {"Modifica Documento di Trasporto", "ADDTNUM"}};
    // Index i pairs each list with its row in opened, so the two vectors must stay in the same
    // order, credit notes first.
    for (std::size_t i = 0; i < listCases().size(); ++i) {
        framework::ListWindow *window = open(listCases()[i]);
        ASSERT_NE(window, nullptr);
        window->grid()->goTop();
        // The handler runs when the dialog is shown; callEdit returns only after the dialog
        // closes.
        modals().then<documents::DocumentDialog>([&](documents::DocumentDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), opened[i].first);
            EXPECT_EQ(dialog.buffers().value(opened[i].second).number(), 12);
            // Queued before reject so that the leave question reject may ask is answered yes.
            modals().answer(QString::fromUtf8("S\u00ec"));
            dialog.reject();
        });
        EXPECT_TRUE(framework::callEdit(window->record(), 2));
        window->close();
    }
}

} // namespace
