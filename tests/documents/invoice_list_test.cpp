/*
 * Tests the invoice list window that FAT_BRW opens over two invoices saved in SetUp, one for each
 * seeded customer and both on the exempt VAT code. They check the grid's columns and its
 * number-with-letter cell, the F6 list print and how it returns to the current record, and FAT_SRC
 * choosing the number order for digits and the customer-name order for text. They also check the
 * registered edit, print and search functions, and how F4 and F2 behave once another save has
 * rewritten or deleted the invoice on screen. Dialogs and message boxes are handled by answers
 * queued before the call that raises them.
 */
#include "invoice_fixture.h"
#include "list_search.h"

#include "masterdata/recorded_prints.h"
#include "support/accessible_names.h"
#include "framework/list_framework.h"
#include "framework/list_window.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/tbar.h"
#include "platform/gui/virtual_key.h"

#include <QPushButton>
#include <QTest>

namespace {

class InvoiceListTest : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        documents::declareInvoices();
        // Series F starts at 12 with letter B, so the two saves below store 12/B and 13/B.
        addSeries("F", 1, 12, "B");
        // 12/B of customer 1 (1.234,56 exempt), 13/B of customer 2 (0,01 exempt).
        documents::DocumentState first =
            newInvoice(1, day("01-03-2026"), {priced("", "OPERA", 15, 1, 1234.56, 1234.56)});
        ASSERT_EQ(save(1, first), documents::SaveOutcome::Saved);
        documents::DocumentState second =
            newInvoice(2, day("02-03-2026"), {priced("", "BOLLO", 15, 1, 0.01, 0.01)});
        ASSERT_EQ(save(1, second), documents::SaveOutcome::Saved);
    }

    framework::ListWindow *open()
    {
        // Returns the first ListWindow among the top-level widgets, or null when FAT_BRW opened
        // none.
        documents::FAT_BRW();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<framework::ListWindow *>(widget))
                return window;
        return nullptr;
    }


    int currentNumber(framework::ListWindow &window)
    {
        // FATNUM of the record the list's work area is on.
        return int(window.record().area()->value(u"FATNUM").number());
    }
};

TEST_F(InvoiceListTest, GridShowsNumberWithLetterAndTheListPrintTheNumberAndTheTotal)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("FATTURE"));
    gui::Grid &grid = *window->grid();
    grid.goTop();
    EXPECT_EQ(grid.header(1), QStringLiteral("Fattura N."));
    EXPECT_EQ(grid.cellText(0), QStringLiteral("01-03-2026"));
    EXPECT_EQ(grid.cellText(1).trimmed(), QStringLiteral("12/B"));
    EXPECT_EQ(grid.cellText(2).trimmed(), QStringLiteral("1.234,56"));
    EXPECT_EQ(grid.cellText(3).trimmed(), QStringLiteral("ROSSI MARIO"));

    // F6 prints to the printer and comes back to the record it was on.
    grid.skip(1);
    // Kept so the test can check that printing the whole list puts the area back on this record.
    const std::uint32_t before = window->record().area()->recordNumber();
    RecordedPrints prints;
    // F1 + 5 is the key code of F6.
    framework::BRW_KEY(window->record(), gui::vk::F1 + 5);
    EXPECT_EQ(window->record().area()->recordNumber(), before);
    const QStringList texts = prints.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("FATTURE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("12")));
    // The list print shows the bare number, unlike the 12/B shown in the grid.
    EXPECT_FALSE(texts.contains(QStringLiteral("12/B")));
    EXPECT_TRUE(texts.contains(QStringLiteral("13")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234,56")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0,01")));
    // 1.234,57 is the list total: 1.234,56 plus 0,01.
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234,57"))) << texts.join('|').toStdString();
}

TEST_F(InvoiceListTest, ANumberIsSoughtByNumberAndATextByCustomerName)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    answerListSearch(QStringLiteral("13"));
    // Digits only: FAT_SRC switches to order 2 and seeks the invoice number.
    documents::FAT_SRC(window->record(), 0);
    EXPECT_EQ(window->record().area()->order(), 2);
    EXPECT_EQ(currentNumber(*window), 13);

    answerListSearch(QStringLiteral("ROS"));
    // Text switches to order 4 and seeks by customer name, landing on the name that begins with
    // ROS.
    documents::FAT_SRC(window->record(), 0);
    EXPECT_EQ(window->record().area()->order(), 4);
    EXPECT_EQ(currentNumber(*window), 12);

    // Past the last name: the last record.
    answerListSearch(QStringLiteral("ZETA"));
    // In name order the second customer's invoice 12 sorts last, so a name past every stored one
    // leaves the area on it rather than at end of file.
    documents::FAT_SRC(window->record(), 0);
    EXPECT_FALSE(window->record().area()->eof());
    EXPECT_EQ(currentNumber(*window), 12);
}

TEST_F(InvoiceListTest, ItsButtonsAndEntriesAreRegistered)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    // The helper returns empty text when every control of the window has an accessible name.
    EXPECT_EQ(unnamedControls(*window), "");
    EXPECT_NE(framework::RegisterFunctions::instance().edit(QStringLiteral("FAT_GET")), nullptr);
    EXPECT_NE(framework::RegisterFunctions::instance().listPrint(QStringLiteral("FAT_STA")), nullptr);
    EXPECT_NE(framework::RegisterFunctions::instance().search(QStringLiteral("FAT_SRC")), nullptr);
    // Modify from the list opens the loaded invoice; leaving it asks the exit question.
    window->grid()->goTop();
    // Queued before callEdit, this runs once the dialog appears: it checks invoice 12 with its
    // single line plus 40 spare rows, then queues a yes for the exit question that reject raises.
    modals().then<documents::DocumentDialog>([](documents::DocumentDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modifica Fattura"));
        EXPECT_EQ(dialog.buffers().value("AFATNUM").number(), 12);
        EXPECT_EQ(dialog.rows().size(), 41u);
        modals().answer(QString::fromUtf8("S\u00ec"));
        dialog.reject();
    });
    // Mode 2 opens the invoice for modifying, as the dialog title checked above shows.
    EXPECT_TRUE(framework::callEdit(window->record(), 2));
}

// A colleague's change saves the invoice anew at the end of the table and deletes the record the
// list shows: F4 and F2 open the invoice as it now stands; only a real deletion is told as one.
TEST_F(InvoiceListTest, AColleaguesChangeOpensAsItNowStandsAndOnlyADeletionIsToldAsOne)
{
    framework::ListWindow *window = open();
    ASSERT_NE(window, nullptr);
    window->grid()->goTop();
    ASSERT_EQ(currentNumber(*window), 12);
    documents::DocumentState changed = load(12);
    changed.buffers.set("AFATDEL", day("05-03-2026"));
    changed.rows[0].description = QStringLiteral("OPERA RIFATTA");
    // This save stands in for the colleague's change while the list still sits on the old record.
    ASSERT_EQ(save(2, changed), documents::SaveOutcome::Saved);

    // The same checks run for both keys: F4 must open the rewritten invoice for viewing and F2 for
    // modifying.
    for (const auto &[key, title] :
         {std::pair{Qt::Key_F4, "Visualizza Fattura"}, std::pair{Qt::Key_F2, "Modifica Fattura"}}) {
        bool opened = false;
        modals().then<documents::DocumentDialog>([&, title = QString::fromUtf8(title)](
                                                     documents::DocumentDialog &dialog) {
            opened = true;
            EXPECT_EQ(dialog.windowTitle(), title);
            EXPECT_EQ(dialog.buffers().value("AFATNUM").number(), 12);
            EXPECT_EQ(dialog.buffers().value("AFATDEL").date(), day("05-03-2026"));
            EXPECT_EQ(dialog.rows().front().description.trimmed(), QStringLiteral("OPERA RIFATTA"));
            modals().answer(QString::fromUtf8("S\u00ec"));
            dialog.reject();
        });
        QTest::keyClick(window->grid()->view(), key);
        EXPECT_TRUE(opened) << title;
        EXPECT_EQ(currentNumber(*window), 12);
    }
    // No box appeared that the test had not answered, so the rewrite was never reported as a
    // deletion.
    EXPECT_TRUE(modals().unexpected.isEmpty());

    documents::DocumentState gone = load(12);
    // Mode 3 deletes invoice 12, so F2 now finds no current version and raises the deletion
    // notice, which told captures.
    ASSERT_EQ(save(3, gone), documents::SaveOutcome::Saved);
    SeenBox told;
    modals().answer(QStringLiteral("OK"), &told);
    QTest::keyClick(window->grid()->view(), Qt::Key_F2);
    EXPECT_EQ(told.text,
              QString::fromUtf8("Il Record \u00e8 stato cancellato da un altro utente !"));
}

} // namespace
