// An invoice saved while "Movimenti Clienti" is open: the window shows the invoice's ledger row
// as soon as it repaints or gets the focus back.

#include "invoice_fixture.h"

#include "accounts/ledger_book.h"
#include "accounts/ledger_windows.h"
#include "accounts/ledgers.h"
#include "support/list_windows.h"

namespace {

class LedgerWindowAfterSave : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        framework::program().PC_COD = QStringLiteral("@E 999,999");
        addSeries("F", 1, 7, "A");
        accounts::declareLedgers();
    }
    void TearDown() override
    {
        closeListWindows();
        forgetRegisterFunctions({"MCLI_", "MFOR_", "SCLI_", "SFOR_"});
        InvoiceTest::TearDown();
    }

    // A new invoice of one line, saved as the invoice dialog saves it.
    static void saveInvoice(int customer, const char *date, double amount)
    {
        documents::DocumentState state =
            newInvoice(customer, day(date), {priced("A1", "VITI", 22, 1, amount, amount)});
        ASSERT_EQ(save(1, state), documents::SaveOutcome::Saved);
    }

    // The references of the rows on screen, top to bottom, joined by "|".
    static QString references(framework::ListWindow *window)
    {
        QStringList shown;
        const QAbstractItemModel *model = window->grid()->view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 4).data().toString().trimmed();
        return shown.join(QLatin1Char('|'));
    }
};

TEST_F(LedgerWindowAfterSave, TheNewLedgerRowShowsWhenTheWindowRepaintsOrGetsTheFocusBack)
{
    saveInvoice(1, "10-03-2026", 100);
    framework::ListWindow *window =
        activate(accounts::openMovements(accounts::customerLedger(), {}));
    ASSERT_TRUE(window);
    ASSERT_EQ(references(window), "F 07/A del 10-03-2026");

    saveInvoice(2, "12-03-2026", 200);
    window->grid()->view()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(references(window), "F 07/A del 10-03-2026|F 08/A del 12-03-2026");

    // The invoice dialog took the focus; the list gets it back.
    QWidget invoiceDialog;
    invoiceDialog.show();
    QApplication::setActiveWindow(&invoiceDialog);
    QApplication::processEvents();
    saveInvoice(1, "14-03-2026", 300);
    activate(window);
    EXPECT_EQ(references(window),
              "F 07/A del 10-03-2026|F 08/A del 12-03-2026|F 09/A del 14-03-2026");
}

} // namespace
