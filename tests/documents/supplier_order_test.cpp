/*
 * Tests supplier orders end to end. OCALC_IVA is checked on its own with a fixed rate lookup. The
 * fixture opens the order dialog for supplier 4, and CellScript types into its line grid while the
 * test checks costs, prices and the totals shown. saveCosted stores, updates and deletes an order
 * in ORDFOR and its lines in ORDFOR2, and seriesCounter and posted() show which counters and
 * postings moved. switchAccepted flips an order's accepted flag after a question box, and must
 * leave the flag as it was when another workstation holds the record.
 */
#include "costed_fixture.h"

#include "documents/calc_iva.h"
#include "documents/ordfor.h"
#include "framework/edit_buffers.h"
#include "framework/line_grid.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"
#include "masterdata/fornito.h"
#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "support/cell_script.h"
#include "support/document_dialog.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using documents::SaveOutcome;
using documents::supplierOrder;

class SupplierOrderTest : public CostedTest, protected DocumentEntry
{
protected:
    void SetUp() override
    {
        CostedTest::SetUp();
        // The article's sale price, 12.5, differs from its cost, 8, so a test can tell which of
        // the two an order line picked up.
        addRecord("ARTICOLI", {{"CODART", "VITE"},
                               {"DESART", "VITE 4X20"},
                               {"CODIVA", 22},
                               {"PRVEN", 12.5},
                               {"PRCOS", 8},
                               {"CONSUMO", true}});
    }

    void open(std::vector<documents::LineRow> rows = {})
    {
        // Party 4 and 15 March 2026 are fixed, and the stored rows and the shown supplier name
        // depend on them. The party, payment search, shown letter "O" and supplier data are filled
        // into the buffers before the dialog is shown, so its fields open already filled.
        state = newDocument(supplierOrder(), 4, day("15-03-2026"), std::move(rows));
        documents::readPartyAgain(supplierOrder().kind, state.buffers);
        documents::clearPaymentSearch(state.buffers);
        state.buffers.set(documents::kShownLetter, QStringLiteral("O"));
        masterdata::FOR_DATI(state.buffers);
        showDialog(supplierOrder().kind, supplierOrder().layout, 1,
                   QStringLiteral("Nuovo Ordini Fornitori"));
    }
};

TEST(SupplierOrderTotals, LabourCountsInTheTaxableAndTheTotalIsTaxablePlusVat)
{
    struct Case
    {
        std::vector<documents::VatLine> lines;
        double taxable, vat, total;
    };
    // Code 22 gives 22 %, and every other code, zero included, gives 4 %. The third case therefore
    // shows the zero-code line is skipped, not priced at 4 %.
    const documents::VatRateLookup rates = [](int code) { return code == 22 ? 22.0 : 4.0; };
    for (const Case &c : {
             // 100,00 of materials and 50,00 of labour, both at 22 %.
             Case{{{22, 100}, {22, 50}}, 150, 33, 183},
             // Two rates, each rounded on its own bucket: 10,01 at 22 % = 2,20; 3,33 at 4 % = 0,13.
             Case{{{22, 10.01}, {4, 3.33}}, 13.34, 2.33, 15.67},
             // A line without VAT code counts nowhere.
             Case{{{22, 100}, {0, 60}}, 100, 22, 122},
         }) {
        framework::EditBuffers buffers;
        // Only the three A-prefixed totals in buffers are read back, and each case uses fresh
        // buffers so no total carries over.
        documents::OCALC_IVA(c.lines, rates, buffers);
        EXPECT_DOUBLE_EQ(buffers.value("ATOTIMP").number(), c.taxable);
        EXPECT_DOUBLE_EQ(buffers.value("ATOTIVA").number(), c.vat);
        EXPECT_DOUBLE_EQ(buffers.value("ATOTFAT").number(), c.total);
    }
}

TEST_F(SupplierOrderTest, APickedArticleIsPricedAtItsCostAndATypedPriceBecomesTheCost)
{
    open();
    EXPECT_EQ(shown("NCL1"), QStringLiteral("FERRAMENTA SPA"));
    EXPECT_EQ(shown("ASERLET"), QStringLiteral("O"));
    // The article's price editor opens on its cost, 8,00; its sale price is never used.
    CellScript script(grid(), {{"vite"}, {""}, {"3"}, {""},
                               // A free line: the typed 12,00 becomes its cost.
                               {""}, {"CONSEGNA"}, {"22"}, {"2"}, {"12"},
                               {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    const documents::LineRow &article = state.rows[0];
    EXPECT_EQ(article.code.trimmed(), QStringLiteral("VITE"));
    EXPECT_EQ(article.cost, 8);
    EXPECT_EQ(article.price, 8);
    EXPECT_EQ(article.amount, 24);
    EXPECT_TRUE(article.material);
    const documents::LineRow &free = state.rows[1];
    EXPECT_EQ(free.price, 12);
    EXPECT_EQ(free.cost, 12);
    EXPECT_EQ(free.amount, 24);
    // 48,00 at 22 %.
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("48,00"));
    EXPECT_EQ(shown("ATOTIVA"), QStringLiteral("10,56"));
    EXPECT_EQ(shown("ATOTFAT"), QStringLiteral("58,56"));

    // A price typed over a costed line stays, and keeps the cost.
    grid().goTop();
    grid().setCurrentColumn(4);
    CellScript again(grid(), {{"9"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(again.run());
    EXPECT_EQ(state.rows[0].price, 9);
    EXPECT_EQ(state.rows[0].cost, 8);
    EXPECT_EQ(state.rows[0].amount, 27);
}

TEST_F(SupplierOrderTest, TheDialogSavesWithTheOrderMessageAndTheAcceptedFlag)
{
    // The last argument, true, marks MONTAGGIO as labour; it is stored with MANODOP "T". Both
    // lines are taxed at 22 %, so 24 + 40 = 64 and 64 × 0.22 = 14.08.
    open({costed("VITE", "VITE 4X20", 22, 3, 8, 8), costed("", "MONTAGGIO", 22, 1, 40, 0, true)});
    EXPECT_FALSE(dialog->findChild<QPushButton *>(QString(), Qt::FindChildrenRecursively) ==
                 nullptr);
    auto *accepted = dialog->findChild<gui::CheckBox *>(QStringLiteral("AFATTO"));
    ASSERT_NE(accepted, nullptr);
    // Ticking AFATTO is what makes the stored FATTO come out as "T".
    accepted->click();
    SeenBox saved;
    modals().answer(QStringLiteral("OK"), &saved);
    dialog->actionButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(saved.text, QStringLiteral("ORDINE FORNITORE SALVATO !"));
    // Labour in the taxable: 64,00 + 14,08.
    EXPECT_EQ(stored("ORDFOR", {"ORDNUM", "ORDDEL", "CODFOR", "DESFOR", "FATTO", "TOTIMP",
                                "TOTIVA", "TOTFAT", "RICPER"}),
              (std::vector<QStringList>{
                  {"9", "15-03-2026", "4", "FERRAMENTA SPA", "T", "64", "14.08", "78.08", "0"}}));
    EXPECT_EQ(stored("ORDFOR2", {"ORDNUM", "CODFOR", "CODART", "MANODOP", "CONSUMO", "QT", "PU",
                                 "IMP", "PRCOS"}),
              (std::vector<QStringList>{{"9", "4", "VITE", "F", "F", "3", "8", "24", "8"},
                                        {"9", "4", "", "T", "F", "1", "40", "40", "0"}}));
}

// SALVA clicked while a VAT cell's edit is open: the order is stored once and the dialog's
// run ends.
TEST_F(SupplierOrderTest, ASaveClickedWhileACellEditIsOpenEndsTheDialog)
{
    open();
    SeenBox saved;
    modals().answer(QStringLiteral("OK"), &saved);
    bool leftOpen = false;
    // The last typed cell, NOLO, is still being edited when SALVA is pressed. leftOpen reports
    // whether that edit was still open after the dialog's run ended.
    const int result = saveWhileAnEditIsOpen(
        *dialog, {{""}, {"CONSEGNA"}, {"22"}, {"2"}, {"12"}, {""}, {"NOLO"}}, leftOpen);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(leftOpen) << "an edit stayed open after the save closed the dialog";
    EXPECT_EQ(saved.text, QStringLiteral("ORDINE FORNITORE SALVATO !"));
    // CONSEGNA at 2 × 12 makes the taxable 24. NOLO has no price but is still stored as a second
    // line.
    EXPECT_EQ(stored("ORDFOR", {"ORDNUM", "TOTIMP"}), (std::vector<QStringList>{{"9", "24"}}));
    EXPECT_EQ(stored("ORDFOR2", {"ORDNUM", "DESART"}).size(), 2u);
}

TEST_F(SupplierOrderTest, SaveUpdateAndDeleteKeepTheCountersApart)
{
    documents::DocumentState state =
        newDocument(supplierOrder(), 4, day("15-03-2026"),
                    {costed("VITE", "VITE 4X20", 22, 2, 8, 8), costed("", "", 0, 0, 0, 0)});
    state.buffers.set("AORDDES", QStringLiteral("CANTIERE NORD"));
    SeenBox saved;
    ASSERT_EQ(saveCosted(supplierOrder(), 1, state, &saved), SaveOutcome::Saved);
    EXPECT_EQ(saved.text, QStringLiteral("ORDINE FORNITORE SALVATO !"));
    EXPECT_EQ(seriesCounter(3), 10);
    // Only the orders' counter, series 3, goes from 9 to 10; series 2 stays at 5.
    EXPECT_EQ(seriesCounter(2), 5) << "the quotes' counter does not move";
    EXPECT_EQ(stored("ORDFOR2", {"ORDNUM", "ORDDES", "ORDDEL", "CODART"}),
              (std::vector<QStringList>{{"9", "CANTIERE NORD", "15-03-2026", "VITE"}}))
        << "the blank row is not stored; the reference goes with every line";

    documents::DocumentState loaded = loadCosted(supplierOrder(), 9);
    EXPECT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.rows[0].cost, 8);
    // Mode 2 updates order 9 in place. The new date has to reach the lines as well, and 40 × 1.22
    // = 48.8 becomes the new total.
    loaded.buffers.set("AORDDEL", day("20-03-2026"));
    loaded.rows[0].quantity = 5;
    loaded.rows[0].amount = 40;
    ASSERT_EQ(saveCosted(supplierOrder(), 2, loaded, &saved), SaveOutcome::Saved);
    EXPECT_EQ(saved.text, QStringLiteral("ORDINE FORNITORE AGGIORNATO !"));
    EXPECT_EQ(stored("ORDFOR", {"ORDNUM", "ORDDEL", "TOTFAT"}),
              (std::vector<QStringList>{{"9", "20-03-2026", "48.8"}}));
    EXPECT_EQ(stored("ORDFOR2", {"ORDNUM", "ORDDEL", "QT"}),
              (std::vector<QStringList>{{"9", "20-03-2026", "5"}}));
    EXPECT_EQ(seriesCounter(3), 10);

    documents::DocumentState gone = loadCosted(supplierOrder(), 9);
    // Mode 3 deletes the order and its lines. The counter is not checked again here.
    ASSERT_EQ(saveCosted(supplierOrder(), 3, gone, &saved), SaveOutcome::Saved);
    EXPECT_EQ(saved.text, QStringLiteral("ORDINE FORNITORE CANCELLATO !"));
    EXPECT_TRUE(stored("ORDFOR", {"ORDNUM"}).empty());
    EXPECT_TRUE(stored("ORDFOR2", {"ORDNUM"}).empty());
    EXPECT_TRUE(posted().empty()) << "an order posts nothing";
}

TEST_F(SupplierOrderTest, TheStatusSwitchFlipsTheFlagUnlessTheRecordIsHeld)
{
    // Two orders with one line each: 100 and 50 at 22 % give totals of 122 and 61, and they are
    // numbered 9 and 10.
    for (double total : {100.0, 50.0}) {
        documents::DocumentState state = newDocument(
            supplierOrder(), 4, day("15-03-2026"), {costed("", "MERCE", 22, 1, total, total)});
        ASSERT_EQ(saveCosted(supplierOrder(), 1, state), SaveOutcome::Saved);
    }
    const framework::OpenTable list = framework::APRI_DB(QStringLiteral("ORDFOR"));
    ASSERT_TRUE(list);
    framework::WindowRecord record;
    record.alias = list.alias();
    // Order 2 with goTop puts the cursor on order 9, the record that switchAccepted reads through
    // record.alias.
    list.area().setOrder(2);
    list.area().goTop();

    SeenBox question;
    // The question is answered "Sì", so order 9 flips from "F" to "T".
    modals().answer(QStringLiteral("Sì"), &question);
    EXPECT_TRUE(documents::switchAccepted(supplierOrder().list, record));
    EXPECT_EQ(question.text, QStringLiteral("Ordine Fornitore confermato ?"));
    EXPECT_EQ(stored("ORDFOR", {"ORDNUM", "FATTO"}),
              (std::vector<QStringList>{{"9", "T"}, {"10", "F"}}));

    // The totals message counts the whole table.
    const documents::AcceptedSums sums = documents::acceptedSums(supplierOrder().list);
    EXPECT_EQ(documents::acceptedTotalsText(supplierOrder().list, sums),
              QStringLiteral("TOTALE ORDINI FORNITORI CONFERMATI € 122,00\n\n"
                             "TOTALE ORDINI FORNITORI DA CONFERMARE € 61,00"));

    // Held by another workstation: the retry is declined and the flag stays.
    ASSERT_TRUE(secondWorkstation.hold({.table = "ORDFOR", .record = 1}));
    // The first "Sì" accepts the question, which now asks to un-confirm. "Annulla" then declines
    // the retry offered because the record is held, so switchAccepted returns false.
    modals().answer(QStringLiteral("Sì"), &question).answer(QStringLiteral("Annulla"));
    EXPECT_FALSE(documents::switchAccepted(supplierOrder().list, record));
    EXPECT_EQ(question.text, QStringLiteral("Ordine Fornitore da confermare ?"));
    secondWorkstation.finish();
    EXPECT_EQ(stored("ORDFOR", {"ORDNUM", "FATTO"}),
              (std::vector<QStringList>{{"9", "T"}, {"10", "F"}}));
}

} // namespace
