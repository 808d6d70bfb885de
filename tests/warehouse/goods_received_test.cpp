/*
 * Drives the goods-received dialog CarMagDialog as a user would and checks what a save leaves in
 * the CARICO table and in the article counters. The fixture fills a fixed header, types rows into
 * the line grid with CellScript steps and saves with CAR_REG. Every message box the code raises is
 * answered by an entry queued on modals() beforehand, so each answer must be queued before the
 * call that shows the box. storeTwoRows saves a load first, and callUp opens the same header and
 * calls the load up with CHK_CAR; after that replacing() is true and a save replaces the stored
 * rows.
 */
#include "entry_fixture.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/list_dialog.h"
#include "support/date_entry.h"
#include "support/focus_walk.h"
#include "support/list_windows.h"
#include "support/party_registers.h"
#include "warehouse/carico.h"
#include "warehouse/carico_dialog.h"

using warehouse::CarMagDialog;
using warehouse::LoadHeader;
using warehouse::MovementRow;

namespace {

// The label of the affirmative button in the dialog's yes/no questions; answering with it confirms
// the row deletions below.
const QString kYes = QString::fromUtf8("S\u00ec");

class GoodsReceived : public EntryTest
{
protected:
    // A dialog whose header names supplier 7, document "DDT 5" of 3 March 2026 and invoice
    // "F 9" of 4 March 2026, loaded on 5 March 2026.
    std::unique_ptr<CarMagDialog> openDialog(const QString &invoice = QStringLiteral("F 9"))
    {
        auto dialog = std::make_unique<CarMagDialog>();
        dialog->field("ADATAREG")->assign(xbase::Value(day(2026, 3, 5)));
        // The supplier code is right-aligned in six characters, and the text fields below are
        // padded with spaces to 50 and 15 characters, as every header text in these tests is.
        dialog->field("ACODFOR")->assign(xbase::Value(QStringLiteral("     7")));
        dialog->field("ADESFOR")->assign(xbase::Value(QStringLiteral("FERRAMENTA ROSSI").leftJustified(50)));
        dialog->field("ACARNUM")->assign(xbase::Value(QStringLiteral("DDT 5").leftJustified(15)));
        dialog->field("ACARDEL")->assign(xbase::Value(day(2026, 3, 3)));
        dialog->field("AFATNUM")->assign(xbase::Value(invoice.leftJustified(15)));
        dialog->field("AFATDEL")->assign(xbase::Value(day(2026, 3, 4)));
        // Shows the dialog and its grid before returning, so the key clicks and focus changes in
        // the tests reach shown widgets.
        present(*dialog, dialog->lineGrid().grid());
        return dialog;
    }

    // Types a row from its code: code, packages, quantity, price, discount; Esc on the next
    // row's code.
    void typeRow(CarMagDialog &dialog, int row, const QString &code, const QString &packages,
                 const QString &quantity, const QString &price, const QString &discount)
    {
        // The grid columns used in these tests are 0 code, 2 packages, 3 quantity and 5 discount.
        // The script shows that confirming the code moves the edit straight to packages, then to
        // quantity, price and discount, and the final Esc lands on the next row's code.
        place(dialog.lineGrid(), row, 0);
        CellScript script(dialog.lineGrid().grid(), {{code}, {packages}, {quantity}, {price},
                                                     {discount}, {"", Qt::Key_Escape}});
        // An ASSERT inside a helper only returns from the helper, so the calling test goes on
        // after a failed script.
        ASSERT_TRUE(script.run());
    }

    // Saves, answering the saved message; true when the dialog closed.
    bool save(CarMagDialog &dialog, SeenBox &seen)
    {
        // The answer is queued before CAR_REG because the saved message is modal and would
        // otherwise wait for a click.
        modals().answer("OK", &seen);
        dialog.CAR_REG();
        // A completed save hides the dialog; a refused one, as in the lock test, leaves it
        // visible.
        return !dialog.isVisible();
    }

    // A stored load of two rows: A1 10 at 2, B12 24 at 1.
    void storeTwoRows(const QString &invoice = QStringLiteral("F 9"))
    {
        auto dialog = openDialog(invoice);
        // Row fields in order are packages, code, description, quantity, price, discount and
        // amount. The amounts are set by hand as quantity times price (10 x 2 = 20, 24 x 1 = 24),
        // since nothing is typed that would compute them.
        dialog->rows()[0] = {0, "A1", "ARTICOLO A1", 10, 2, 0, 20};
        dialog->rows()[1] = {2, "B12", "ARTICOLO B12", 24, 1, 0, 24};
        SeenBox seen;
        ASSERT_TRUE(save(*dialog, seen));
    }

    // Calls the load up as the user does: the document date is left with its value.
    std::unique_ptr<CarMagDialog> callUp(const QString &invoice = QStringLiteral("F 9"))
    {
        auto dialog = openDialog(invoice);
        // Passing false leaves the document date as it was typed; the true form, used further
        // down, fills the header from the stored load instead.
        dialog->CHK_CAR(false);
        return dialog;
    }
};

TEST_F(GoodsReceived, ADiscountedLoadStoresTheNetCostToTheCent)
{
    auto dialog = openDialog();
    // Typed in lowercase, the code is stored as A1 and its description is looked up. 1000 x 1,2345
    // = 1234,50, less 12,5% gives 1080,1875, which is kept as 1080,19 to the cent.
    typeRow(*dialog, 0, "a1", "", "1000", "1,2345", "12,5");
    const MovementRow &row = dialog->rows()[0];
    EXPECT_EQ(row.code, "A1");
    EXPECT_EQ(row.description, "ARTICOLO A1");
    EXPECT_DOUBLE_EQ(row.amount, 1080.19);
    EXPECT_DOUBLE_EQ(dialog->total(), 1080.19);
    SeenBox seen;
    ASSERT_TRUE(save(*dialog, seen));
    EXPECT_EQ(seen.text, "CARICO MAGAZZINO SALVATO !");
    EXPECT_EQ(seen.caption, "Mureno");

    // These checks read the rows the save wrote to CARICO, not the dialog's own rows.
    const auto rows = liveRows("CARICO");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].at("IMP").number(), 1080.19);
    EXPECT_DOUBLE_EQ(rows[0].at("PU").number(), 1.2345);
    EXPECT_DOUBLE_EQ(rows[0].at("SCO").number(), 12.5);
    EXPECT_EQ(rows[0].at("DATAREG").date(), day(2026, 3, 5));
    // The supplier code typed as six characters with leading spaces is stored as the number 7.
    EXPECT_EQ(rows[0].at("CODFOR").number(), 7);
    EXPECT_EQ(rows[0].at("CARNUM").text().trimmed(), "DDT 5");
    // The counters take the net unit cost 1,2345 x 0,875 = 1,0801875, held to four decimals as
    // 1,0802. The average cost comes out the same for this single load.
    const Counters a1 = article("A1");
    EXPECT_DOUBLE_EQ(a1.CARQT, 1000);
    EXPECT_DOUBLE_EQ(a1.PRCOS, 1.0802) << "the net price, not the price as typed";
    EXPECT_DOUBLE_EQ(a1.IMPCOS, 1080.19);
    EXPECT_DOUBLE_EQ(a1.MEDCOS, 1.0802);
    EXPECT_EQ(a1.ULTCAR, day(2026, 3, 3)) << "the document date";
}

// A discount takes 0 to 100: above, the amount and the last cost would turn negative. A refused
// one keeps its edit open (Esc then leaves the row as the price left it).
TEST_F(GoodsReceived, TheDiscountIsBoundedToOneHundred)
{
    // Each case gives the typed discount, whether a refusal box is expected, and the amount the
    // row ends with. That is 10 x 2 = 20 untouched when the discount is refused, 0 at 100%, and 20
    // x 0,875 = 17,5 at 12,5%.
    struct Case
    {
        const char *typed;
        bool refused;
        double amount;
    };
    // Every box raised in the loop is answered OK, so a refusal does not block the script.
    modals().answerEveryBox("OK");
    for (const Case &c : {Case{"150", true, 20}, Case{"100,01", true, 20}, Case{"100", false, 0},
                          Case{"12,5", false, 17.5}}) {
        SCOPED_TRACE(c.typed);
        auto dialog = openDialog();
        // Only boxes counted from this mark belong to the current case.
        const std::size_t mark = modals().seen.size();
        place(dialog->lineGrid(), 0, 0);
        // Esc leaves the refused edit, or the next row's code after a confirmed one.
        CellScript script(dialog->lineGrid().grid(),
                          {{"A1"}, {""}, {"10"}, {"2"}, {c.typed}, {"", Qt::Key_Escape}});
        ASSERT_TRUE(script.run());
        const std::vector<SeenBox> told = boxesSince(mark);
        if (c.refused) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, "Lo sconto (Sc.%) deve essere tra 0 e 100 %");
            // The refused value is not kept, so the discount stays at 0.
            EXPECT_EQ(dialog->rows()[0].discount, 0);
        } else {
            EXPECT_TRUE(told.empty());
        }
        EXPECT_DOUBLE_EQ(dialog->rows()[0].amount, c.amount);
        EXPECT_DOUBLE_EQ(dialog->total(), c.amount);
        dialog->closeAccepted();
    }
}

TEST_F(GoodsReceived, APickedCodeTakesThePackagesTimesTheFactorAndTheLastCost)
{
    auto dialog = openDialog();
    // Before any code is typed, row 0 is given 3 packages and row 1 a price of 4.
    dialog->rows()[0].packages = 3;
    dialog->rows()[1].price = 4;
    place(dialog->lineGrid(), 0, 0);
    CellScript first(dialog->lineGrid().grid(), {{"B12"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(first.run());
    // 3 packages times B12's factor give 36, so the factor is 12. Row 0's price of 0 is then
    // replaced by B12's last cost.
    EXPECT_EQ(dialog->rows()[0].quantity, 36);
    EXPECT_EQ(dialog->rows()[0].price, 0.8) << "price 0 takes the last cost";

    // Packages 0: the quantity is 0 and its edit insists, until Esc; packages confirmed alone
    // recompute nothing.
    place(dialog->lineGrid(), 1, 0);
    // The steps are the code, an empty packages value, 0 for the quantity and Esc. With no
    // packages the quantity is 0, and Enter on it is refused, so Esc meets the quantity edit
    // again.
    CellScript second(dialog->lineGrid().grid(), {{"B12"}, {""}, {"0"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(second.run());
    EXPECT_EQ(second.stepsTyped(), 4u) << "the quantity edit came back after Enter on 0";
    EXPECT_EQ(dialog->rows()[1].quantity, 0);
    EXPECT_EQ(dialog->rows()[1].price, 4) << "a row that has a price keeps it";

    // Column 2 is packages. Confirming it alone leaves the quantity at 0 and does not recompute
    // packages times the factor.
    place(dialog->lineGrid(), 1, 2);
    CellScript packages(dialog->lineGrid().grid(), {{"5"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(packages.run());
    EXPECT_EQ(dialog->rows()[1].packages, 5);
    EXPECT_EQ(dialog->rows()[1].quantity, 0);
}

TEST_F(GoodsReceived, AQuantityChangedAfterThePriceKeepsTheAmountUntilPriceOrDiscountIsConfirmed)
{
    auto dialog = openDialog();
    typeRow(*dialog, 0, "A1", "", "10", "2", "");
    EXPECT_DOUBLE_EQ(dialog->rows()[0].amount, 20);
    // Column 3 is quantity. Changing it to 15 after the price was confirmed leaves the amount at
    // 10 x 2 = 20.
    place(dialog->lineGrid(), 0, 3);
    CellScript quantity(dialog->lineGrid().grid(), {{"15"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(quantity.run());
    EXPECT_EQ(dialog->rows()[0].quantity, 15);
    EXPECT_DOUBLE_EQ(dialog->rows()[0].amount, 20);
    EXPECT_DOUBLE_EQ(dialog->total(), 20);

    // Confirming the discount, even with an empty value, recomputes the amount as 15 x 2 = 30, and
    // the total with it.
    place(dialog->lineGrid(), 0, 5);
    CellScript discount(dialog->lineGrid().grid(), {{""}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(discount.run());
    EXPECT_DOUBLE_EQ(dialog->rows()[0].amount, 30);
    EXPECT_DOUBLE_EQ(dialog->total(), 30);
}

TEST_F(GoodsReceived, AReplacedLoadMovesTheStockByTheDifferenceOnly)
{
    storeTwoRows();
    auto dialog = callUp();
    ASSERT_TRUE(dialog->replacing());
    ASSERT_EQ(dialog->rows().size(), 22u) << "the two rows and 20 spare ones";
    EXPECT_EQ(dialog->rows()[1].code, "B12");
    EXPECT_DOUBLE_EQ(dialog->total(), 44);
    // The quantity is set directly on the row, so the amount stays at 20, because no price or
    // discount is confirmed.
    dialog->rows()[0].quantity = 15;
    SeenBox seen;
    ASSERT_TRUE(save(*dialog, seen));
    EXPECT_EQ(liveRows("CARICO").size(), 2u);
    // Stock is 15, not 10 + 15: the stored load's 10 are taken back and the new 15 are added.
    EXPECT_DOUBLE_EQ(article("A1").CARQT, 15);
    EXPECT_DOUBLE_EQ(article("A1").IMPCOS, 20) << "the amount was not confirmed again";
    EXPECT_DOUBLE_EQ(article("B12").CARQT, 24);
    // By the same difference rule, B12's two packages are counted once, not twice.
    EXPECT_DOUBLE_EQ(article("B12").CARCOL, 2);
}

TEST_F(GoodsReceived, AHeaderChangedAfterTheCallUpStoresANewLoadBesideTheOld)
{
    storeTwoRows();
    auto dialog = callUp();
    ASSERT_TRUE(dialog->replacing());
    // Changing the invoice number after the call-up makes the header differ from the stored load's
    // header.
    dialog->field("AFATNUM")->assign(xbase::Value(QStringLiteral("F 10").leftJustified(15)));
    SeenBox seen;
    ASSERT_TRUE(save(*dialog, seen));
    // The two old rows stay and two new ones are added, so A1 counts 10 + 10 = 20 and supplier 7
    // has two loads.
    EXPECT_EQ(liveRows("CARICO").size(), 4u);
    EXPECT_DOUBLE_EQ(article("A1").CARQT, 20);
    EXPECT_EQ(warehouse::supplierLoads(7).size(), 2u);
}

TEST_F(GoodsReceived, ALoadWhoseRowsWereAllRemovedIsDeletedWithItsStock)
{
    storeTwoRows();
    auto dialog = callUp();
    auto &grid = dialog->lineGrid().grid();
    for (int i = 0; i < 2; ++i) {
        SeenBox seen;
        modals().answer(kYes, &seen);
        // After the first deletion B12 moves up to row 0, so both deletions are made at row 0.
        place(dialog->lineGrid(), 0, 0);
        QTest::keyClick(grid.view(), Qt::Key_Delete);
        EXPECT_EQ(seen.text, "Cancellare Rigo ?");
        EXPECT_EQ(seen.caption, "Carico Magazzino");
    }
    EXPECT_EQ(dialog->rows()[0].code, QString());
    EXPECT_DOUBLE_EQ(dialog->total(), 0);
    SeenBox seen;
    // Saving the load with no rows deletes its stored rows and takes their quantities and amounts
    // off the articles.
    ASSERT_TRUE(save(*dialog, seen));
    EXPECT_EQ(seen.text, "CARICO MAGAZZINO SALVATO !");
    EXPECT_TRUE(liveRows("CARICO").empty());
    // A1 ends equal to a record holding only the last cost 2 and the document date, with every
    // other counter back at zero.
    EXPECT_EQ(article("A1"), (Counters{.PRCOS = 2, .ULTCAR = day(2026, 3, 3)}))
        << "a minus operation leaves the last cost and the last load date";
    EXPECT_EQ(article("B12").CARQT, 0);
    EXPECT_EQ(article("B12").IMPCOS, 0);
}

TEST_F(GoodsReceived, AStoredRowLockedElsewhereRefusesTheWholeSave)
{
    storeTwoRows();
    const Counters before = article("A1");
    // Record 2 of CARICO is held by the second workstation, so the save cannot rewrite every
    // stored row.
    ASSERT_TRUE(secondWorkstation.hold({.table = "CARICO", .record = 2}));
    auto dialog = callUp();
    dialog->rows()[0].quantity = 15;
    // Annulla declines the lock's retry question, and OK answers the refusal that follows.
    modals().answer("Annulla").answer("OK");
    dialog->CAR_REG();
    const auto &seen = modals().seen;
    // The seen list also holds the saved message from storeTwoRows, which is why three boxes are
    // counted.
    ASSERT_EQ(seen.size(), 3u) << "the saved message, the lock's retry question, the refusal";
    EXPECT_TRUE(seen[2].text.contains("occupata da un altro utente")) << seen[2].text.toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    const auto rows = liveRows("CARICO");
    ASSERT_EQ(rows.size(), 2u);
    // The stored rows keep quantity 10 and A1 keeps its counters, so the refused save left nothing
    // half written.
    EXPECT_EQ(rows[0].at("QT").number(), 10);
    EXPECT_EQ(article("A1"), before);
}

TEST_F(GoodsReceived, TwoLoadsDifferingOnlyInTheInvoiceAreListedAndCalledUpApart)
{
    storeTwoRows("F 9");
    {
        // A second load with the same supplier, document number and date, differing only in
        // invoice F 90, with one row of 3 x 2 = 6.
        auto dialog = openDialog("F 90");
        dialog->rows()[0] = {0, "A1", "ARTICOLO A1", 3, 2, 0, 6};
        SeenBox seen;
        ASSERT_TRUE(save(*dialog, seen));
    }
    const auto loads = warehouse::supplierLoads(7);
    ASSERT_EQ(loads.size(), 2u);

    auto dialog = openDialog();
    // With the invoice blanked, RCH_CAR lists both loads of supplier 7.
    dialog->field("AFATNUM")->assign(xbase::Value(QString(15, ' ')));
    // The list: the second entry picked with Down and Enter.
    QString caption;
    int entries = 0;
    // The handler is queued before RCH_CAR opens the list. It records the caption and the number
    // of entries, then picks the second entry.
    modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
        caption = list.windowTitle();
        entries = list.grid()->rowsOnScreen();
        QTest::keyClick(list.grid()->view(), Qt::Key_Down);
        QTest::keyClick(list.grid()->view(), Qt::Key_Return);
    });
    ASSERT_TRUE(dialog->RCH_CAR());
    EXPECT_EQ(caption, "Elenco Carichi - FERRAMENTA ROSSI");
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(dialog->replacing());
    // Equal document dates and numbers: the second entry is the load stored second.
    EXPECT_EQ(dialog->header().invoiceNumber, "F 90");
    EXPECT_EQ(dialog->rows()[0].quantity, 3);
    EXPECT_EQ(dialog->rows()[1].code, QString()) << "one row and the spare ones";
}

TEST_F(GoodsReceived, TheDocumentNumberFillsTheRestOfTheHeader)
{
    storeTwoRows();
    // Only the supplier and the document number are set, and CHK_CAR(true) looks the load up from
    // them.
    auto dialog = std::make_unique<CarMagDialog>();
    dialog->field("ACODFOR")->assign(xbase::Value(QStringLiteral("     7")));
    dialog->field("ACARNUM")->assign(xbase::Value(QStringLiteral("DDT 5").leftJustified(15)));
    dialog->CHK_CAR(true);
    const LoadHeader header = dialog->header();
    EXPECT_EQ(header.documentDate, day(2026, 3, 3));
    EXPECT_EQ(header.invoiceNumber, "F 9");
    EXPECT_EQ(header.invoiceDate, day(2026, 3, 4));
    EXPECT_EQ(header.loadDate, day(2026, 3, 5));
    EXPECT_FALSE(dialog->replacing()) << "the rows come with the document date";

    // An unknown document number clears only the document date.
    dialog->field("ACARNUM")->assign(xbase::Value(QStringLiteral("DDT 6").leftJustified(15)));
    dialog->CHK_CAR(true);
    EXPECT_TRUE(dialog->header().documentDate.isEmpty());
    EXPECT_EQ(dialog->header().invoiceNumber, "F 9") << "the other fields keep their values";
}

// The document date left forwards calls the load up and the grid takes the keyboard, found or
// not; a click elsewhere keeps it where the user put it.
TEST_F(GoodsReceived, TheDocumentDateLeftForwardsGivesTheKeyboardToTheGrid)
{
    storeTwoRows();
    // Both keys are tried with two dates each. 3 March matches the stored load and calls it up,
    // while 9 March matches none; the grid gets the keyboard in all four cases.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const xbase::Date date : {day(2026, 3, 3), day(2026, 3, 9)}) {
            auto dialog = openDialog();
            gui::EditField *documentDate = dialog->field("ACARDEL");
            documentDate->assign(xbase::Value(date));
            ASSERT_TRUE(keyboardTo(documentDate));
            QTest::keyClick(documentDate, key);
            EXPECT_EQ(dialog->replacing(), date == day(2026, 3, 3));
            EXPECT_EQ(QApplication::focusWidget(), dialog->lineGrid().grid().view())
                << "key " << key << " date " << xbase::dtoc(date).toStdString();
        }
    }
    auto dialog = openDialog();
    gui::EditField *documentDate = dialog->field("ACARDEL");
    ASSERT_TRUE(keyboardTo(documentDate));
    gui::EditField *invoice = dialog->field("AFATNUM");
    // The date field is left by a mouse click on the invoice field instead of a key.
    QTest::mouseClick(invoice, Qt::LeftButton);
    EXPECT_TRUE(dialog->replacing()) << "the load is called up all the same";
    // qWaitFor and processEvents let any queued focus change run before the final check, so a late
    // move to the grid would show up in it.
    EXPECT_TRUE(QTest::qWaitFor([invoice] { return QApplication::focusWidget() == invoice; }));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), invoice) << "the click is where the keys go";
}

// Tab from the invoice date: the grid, the save button, the header, and from the document date
// the grid again; Shift+Tab from the grid goes back through every field and "Elenco carichi".
TEST_F(GoodsReceived, TabGoesThroughTheHeaderTheGridAndTheSaveButton)
{
    // Only boxes shown after the mark below count in the final check. Tab here passes through a
    // supplier that exists in FORNITO.
    makePartyRegisters();
    addRecord("FORNITO", {{"CODFOR", 7.0}, {"DESFOR", "FERRAMENTA ROSSI"}});
    storeTwoRows(); // the document number finds its date, and the date its load
    const std::size_t mark = modals().seen.size();
    auto dialog = openDialog();
    gui::EditField *invoiceDate = dialog->field("AFATDEL");
    ASSERT_TRUE(keyboardTo(invoiceDate));
    // focusSteps presses Tab the given number of times and names each widget reached; "lines" is
    // the line grid.
    EXPECT_EQ(focusSteps(7), (QStringList{"lines", "REGISTRA CARICO", "ADATAREG", "ACODFOR",
                                          "ACARNUM", "ACARDEL", "lines"}));
    EXPECT_TRUE(dialog->replacing());
    // The true argument makes the steps Shift+Tab, starting from the grid where the forward walk
    // ended.
    EXPECT_EQ(focusSteps(9, true),
              (QStringList{"AFATDEL", "AFATNUM", "Elenco carichi", "ACARDEL", "ACARNUM", "ACODFOR",
                           "ADATAREG", "REGISTRA CARICO", "lines"}));
    EXPECT_TRUE(boxesSince(mark).empty()) << "no Tab saved or asked anything";
}

TEST_F(GoodsReceived, NoLoadIsStoredWithADateThatDoesNotExist)
{
    // Every refusal box in the loops is answered OK.
    modals().answerEveryBox("OK");
    for (const char *buffer : {"ADATAREG", "ACARDEL", "AFATDEL"}) {
        for (DatePress way : everyPress()) {
            // Which impossible date is used depends on how the field is left.
            const TypedDate &date = impossibleDates()[way == DatePress::Tab ? 2 : 6];
            auto dialog = openDialog();
            dialog->rows()[0] = {0, "A1", "ARTICOLO A1", 10, 2, 0, 20};
            QPushButton *save = button(*dialog, "&REGISTRA CARICO");
            const std::size_t before = modals().seen.size();
            typeDateThenPress(dialog->field(buffer), date.typed, way, save);
            EXPECT_TRUE(dialog->isVisible()) << buffer << ' ' << testing::PrintToString(way);
            // After the refusal, the field shows the text expected for that impossible date.
            EXPECT_EQ(dialog->field(buffer)->text(), date.shown) << buffer;
            const std::vector<SeenBox> told = boxesSince(before);
            ASSERT_EQ(told.size(), 1u) << buffer << ' ' << testing::PrintToString(way);
            EXPECT_TRUE(toldImpossibleDate(told[0], date)) << told[0].text.toStdString();
        }
    }
    // After every attempt, no load has been stored.
    EXPECT_TRUE(liveRows("CARICO").empty());
}

TEST_F(GoodsReceived, LeavingUnsavedAsksAndAnEmptySaveStillTells)
{
    auto dialog = openDialog();
    SeenBox seen;
    modals().answer("No", &seen);
    // reject asks before leaving, and the answer No keeps the dialog open.
    dialog->reject();
    EXPECT_EQ(seen.text, "Uscire da Carico Magazzino ?");
    EXPECT_TRUE(dialog->isVisible());

    ASSERT_TRUE(save(*dialog, seen)) << "no row: nothing stored, the message all the same";
    EXPECT_EQ(seen.text, "CARICO MAGAZZINO SALVATO !");
    EXPECT_TRUE(liveRows("CARICO").empty());
}

TEST_F(GoodsReceived, APickedSupplierStoresItsCodeAndListsOnlyItsOwnLoads)
{
    makePartyRegisters();
    addRecord("FORNITO", {{"CODFOR", 1.0}, {"DESFOR", "FERRAMENTA ROSSI"}});
    addRecord("FORNITO", {{"CODFOR", 2.0}, {"DESFOR", "EDILIZIA BIANCHI"}});
    // The supplier as the user picks it: its code typed and the field left.
    auto pickSupplier = [this](const QString &code) {
        auto dialog = std::make_unique<CarMagDialog>();
        present(*dialog, dialog->lineGrid().grid());
        gui::EditField *supplier = dialog->field("ACODFOR");
        // The focus is set first so the typed keys and the Tab go to the supplier field.
        supplier->setFocus();
        QTest::keyClicks(supplier, code);
        QTest::keyClick(supplier, Qt::Key_Tab);
        return dialog;
    };

    {
        // Supplier 2 is found by its code, and its name fills the header.
        auto dialog = pickSupplier("2");
        EXPECT_EQ(dialog->header().supplierName, "EDILIZIA BIANCHI");
        dialog->field("ACARNUM")->assign(xbase::Value(QStringLiteral("DDT 5").leftJustified(15)));
        dialog->field("ACARDEL")->assign(xbase::Value(day(2026, 3, 3)));
        dialog->rows()[0] = {0, "A1", "ARTICOLO A1", 10, 2, 0, 20};
        SeenBox seen;
        ASSERT_TRUE(save(*dialog, seen));
    }
    const auto stored = liveRows("CARICO");
    ASSERT_EQ(stored.size(), 1u);
    // The stored load carries the picked supplier's code and name.
    EXPECT_EQ(stored[0].at("CODFOR").number(), 2);
    EXPECT_EQ(stored[0].at("DESFOR").text().trimmed(), "EDILIZIA BIANCHI");

    auto other = pickSupplier("1");
    SeenBox none;
    modals().answer("OK", &none);
    // Supplier 1's list would be empty, so RCH_CAR shows the message and returns false.
    EXPECT_FALSE(other->RCH_CAR()) << "supplier 1 has no load";
    EXPECT_EQ(none.text, "Nessun carico trovato !");
    other->field("ACARNUM")->assign(xbase::Value(QStringLiteral("DDT 5").leftJustified(15)));
    other->field("ACARDEL")->assign(xbase::Value(day(2026, 3, 3)));
    other->CHK_CAR(false);
    EXPECT_FALSE(other->replacing()) << "supplier 2's load is not called up for supplier 1";

    auto own = pickSupplier("2");
    int entries = 0;
    // Only supplier 2's single load is listed, and Enter picks it.
    modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
        entries = list.grid()->rowsOnScreen();
        QTest::keyClick(list.grid()->view(), Qt::Key_Return);
    });
    ASSERT_TRUE(own->RCH_CAR());
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(own->replacing());
}

} // namespace
