/*
 * Tests of saving invoices through the fixture's save() and through documents::FAT_REG, with mode
 * 1 storing a new invoice, 2 updating one and 3 deleting one. Each test checks the stored header,
 * lines, customer ledger row and series counter, as well as the message the user is shown. Refusal
 * tests take tablesHash() before the save and compare it afterwards, to prove nothing was written.
 * Tests that call FAT_REG directly first compute totals and queue the modal answers in the order
 * the boxes will appear. The two OTHER_WORKSTATION_ROLE bodies at the end run on secondWorkstation
 * when a test starts them with run().
 */
#include "invoice_fixture.h"

#include "framework/zefofw.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <functional>

using documents::SaveOutcome;

namespace {

// Every test starts with series "F" on series record 1, next number 7, letter "A". So the first
// new invoice is 7/A and seriesCounter(1) then reads 8.
class InvoiceSaveTest : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        addSeries("F", 1, 7, "A");
    }

    // Three priced lines and a text line among the spare rows: 1,5 × 12,35 = 18,53 at 22 %,
    // 2 × 10 = 20 at 22 %, 1 × 100 = 100 at 4 %.
    static documents::DocumentState threeLines(int customer, const xbase::Date &date)
    {
        // The blank LineRow among the five rows is not stored: the first test expects four lines,
        // and the text line is stored with zero quantity, price, amount and rate.
        return newInvoice(customer, date,
                          {priced("A1", "VITI", 22, 1.5, 12.35, 18.53), text("CONSEGNA IN SEDE"),
                           priced("A2", "DADI", 22, 2, 10, 20), documents::LineRow{},
                           priced("", "MONTAGGIO", 4, 1, 100, 100)});
    }
};

TEST_F(InvoiceSaveTest, NewInvoiceStoresOneHeaderItsLinesAndItsLedgerRow)
{
    documents::DocumentState state = threeLines(1, day("15-03-2026"));
    SeenBox seen;
    // A new invoice reports Saved and shows its message box, which SeenBox records: text, caption
    // and whether it appeared.
    ASSERT_EQ(save(1, state, &seen), SaveOutcome::Saved);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("FATTURA SALVATA !"));
    // The caption matches the program title that the other-workstation roles below also set to
    // "Mureno".
    EXPECT_EQ(seen.caption, QStringLiteral("Mureno"));
    // NOK reads 2 after a saved new invoice; the refusal tests expect it to stay 1.
    EXPECT_EQ(state.NOK, 2);

    // 38,53 at 22 % gives 8,48; 100 at 4 % gives 4,00: 138,53 + 12,48 = 151,01.
    EXPECT_EQ(headers(), (std::vector<StoredHeader>{
                             {7, "A", day("15-03-2026"), 1, "ROSSI MARIO", 151.01}}));
    // Each stored line carries the header's number, date and customer, so a change of date or
    // customer has to rewrite every line.
    EXPECT_EQ(lines(), (std::vector<StoredLine>{
                           {7, day("15-03-2026"), 1, "A1", "VITI", 1.5, 12.35, 18.53, 22},
                           {7, day("15-03-2026"), 1, "", "CONSEGNA IN SEDE", 0, 0, 0, 0},
                           {7, day("15-03-2026"), 1, "A2", "DADI", 2, 10, 20, 22},
                           {7, day("15-03-2026"), 1, "", "MONTAGGIO", 1, 100, 100, 4}}));
    EXPECT_EQ(posted(),
              (std::vector<PostedRow>{{"F", 7, "A", day("15-03-2026"), 1, 151.01}}));
    // The number 7 is taken, so the counter moves on to 8.
    EXPECT_EQ(seriesCounter(1), 8);
}

TEST_F(InvoiceSaveTest, LoadGivesBackWhatWasSaved)
{
    documents::DocumentState saved = threeLines(1, day("15-03-2026"));
    saved.buffers.set("ANOTEFAT", QStringLiteral("Merce resa franco destino"));
    ASSERT_EQ(save(1, saved), SaveOutcome::Saved);
    // load() reads an invoice back by number; the loaded state holds the stored key in the "O…"
    // buffers.
    const documents::DocumentState loaded = load(7);
    EXPECT_EQ(loaded.buffers.value("OFATNUM").number(), 7);
    EXPECT_EQ(loaded.buffers.value("OFATDEL").date(), day("15-03-2026"));
    EXPECT_EQ(loaded.buffers.value("OCODCLI").number(), 1);
    EXPECT_EQ(loaded.buffers.value("ANOTEFAT").text(), QStringLiteral("Merce resa franco destino"));
    // First VAT slot: 18,53 + 20 = 38,53 at 22 %, whose tax 8,4766 rounds to 8,48. The second slot
    // holds code 4 for the 100 at 4 %.
    EXPECT_EQ(loaded.buffers.value("AIIMP1").number(), 38.53);
    EXPECT_EQ(loaded.buffers.value("AIIVA1").number(), 8.48);
    EXPECT_EQ(loaded.buffers.value("AICOD2").number(), 4);
    // Four stored lines come back, followed by 40 spare rows. The blank row saved in the middle
    // does not come back.
    ASSERT_EQ(loaded.rows.size(), 4u + 40u);
    // The description is trimmed because the stored text comes back padded.
    EXPECT_EQ(loaded.rows[1].description.trimmed(), QStringLiteral("CONSEGNA IN SEDE"));
    EXPECT_EQ(loaded.rows[3].amount, 100);
}

TEST_F(InvoiceSaveTest, NewDateOrCustomerMovesHeaderLinesAndLedgerRow)
{
    documents::DocumentState first = threeLines(1, day("15-03-2026"));
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);

    // The loaded invoice 7 is edited in its "A…" buffers and saved in mode 2.
    documents::DocumentState changed = load(7);
    changed.buffers.set("AFATDEL", day("20-03-2026"));
    changed.buffers.set("ACODCLI", 2);
    SeenBox seen;
    ASSERT_EQ(save(2, changed, &seen), SaveOutcome::Saved);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("FATTURA AGGIORNATA !"));
    // The customer's address is read again at saving.
    EXPECT_EQ(headers(), (std::vector<StoredHeader>{
                             {7, "A", day("20-03-2026"), 2, "BIANCHI SRL", 151.01}}));
    // Still four lines: the update replaces the old lines rather than adding new ones.
    ASSERT_EQ(lines().size(), 4u);
    for (const StoredLine &line : lines()) {
        EXPECT_EQ(line.date, day("20-03-2026"));
        EXPECT_EQ(line.customer, 2);
    }
    EXPECT_EQ(posted(),
              (std::vector<PostedRow>{{"F", 7, "A", day("20-03-2026"), 2, 151.01}}));
    EXPECT_EQ(seriesCounter(1), 8); // an update takes no number
}

TEST_F(InvoiceSaveTest, DeleteRemovesHeaderEveryLineAndTheLedgerRow)
{
    // This invoice takes 7 and threeLines takes 8. Its total is 5 + 22 % of 5 = 6,10.
    documents::DocumentState kept = newInvoice(2, day("01-03-2026"), {priced("", "ALTRA", 22, 1, 5, 5)});
    ASSERT_EQ(save(1, kept), SaveOutcome::Saved);
    documents::DocumentState first = threeLines(1, day("15-03-2026"));
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);

    // Mode 3 deletes invoice 8. Only invoice 7, its one line and its ledger row must remain.
    documents::DocumentState doomed = load(8);
    SeenBox seen;
    ASSERT_EQ(save(3, doomed, &seen), SaveOutcome::Saved);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("FATTURA CANCELLATA !"));
    EXPECT_EQ(headers(), (std::vector<StoredHeader>{
                             {7, "A", day("01-03-2026"), 2, "BIANCHI SRL", 6.1}}));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(posted(), (std::vector<PostedRow>{{"F", 7, "A", day("01-03-2026"), 2, 6.1}}));
}

TEST_F(InvoiceSaveTest, WithholdingIsTakenOffTheSavedTotalAndTheLedgerRow)
{
    documents::DocumentState state =
        newInvoice(1, day("15-03-2026"), {priced("", "CONSULENZA", 22, 1, 1000, 1000)});
    // ARITENU is the withholding rate in percent and ARITIMP the percentage of the taxable amount
    // it applies to. Here that is 20 % of 500 = 100, taken off 1220.
    state.buffers.set("ARITENU", 20);
    state.buffers.set("ARITIMP", 50);
    ASSERT_EQ(save(1, state), SaveOutcome::Saved);
    // 1000 + 220 - 20 % of half of 1000.
    EXPECT_EQ(headers()[0].total, 1120);
    EXPECT_EQ(posted()[0].total, 1120);
}

// Every refusal writes nothing, keeps the counter and the dialog's state, and says why.
TEST_F(InvoiceSaveTest, EmptyDateIsRefused)
{
    // A default xbase::Date is empty, which the save refuses with a reason mentioning "data".
    documents::DocumentState state = threeLines(1, xbase::Date());
    const QByteArray before = tablesHash();
    SeenBox seen;
    EXPECT_EQ(save(1, state, &seen), SaveOutcome::NotSaved);
    EXPECT_EQ(tablesHash(), before);
    EXPECT_EQ(seriesCounter(1), 7);
    // A refused new invoice keeps NOK at 1, the same as before the save.
    EXPECT_EQ(state.NOK, 1);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("FATTURA NON SALVATA !")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("data")));
}

TEST_F(InvoiceSaveTest, FifthVatCodeIsRefused)
{
    // Five distinct rates: the refusal must name the fifth one, 15, which finds no place in the
    // summary.
    documents::DocumentState state = newInvoice(
        1, day("15-03-2026"),
        {priced("", "A", 22, 1, 1, 1), priced("", "B", 4, 1, 1, 1), priced("", "C", 10, 1, 1, 1),
         priced("", "D", 5, 1, 1, 1), priced("", "E", 15, 1, 1, 1)});
    const QByteArray before = tablesHash();
    SeenBox seen;
    EXPECT_EQ(save(1, state, &seen), SaveOutcome::NotSaved);
    EXPECT_EQ(tablesHash(), before);
    EXPECT_EQ(seriesCounter(1), 7);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("15"))) << seen.text.toStdString();
}

// A figure too large for its field refuses the save in the user's words, with its value and the
// field's bound (14 places with 2 decimals: 11 digits before the comma).
TEST_F(InvoiceSaveTest, AFigureTooLargeIsToldInTheUsersWordsWithItsBound)
{
    const struct
    {
        std::vector<documents::LineRow> rows;
        const char *told;
    } cases[] = {
        {{priced("", "A", 22, 999999.99, 999999.99, 999999980000.0)},
         "Il totale imponibile (999.999.980.000,00) supera il massimo ammesso di "
         "99.999.999.999,99."},
        // The total fits; the first line does not.
        {{priced("", "A", 22, 200000, 1000000, 200000000000.0),
          priced("", "B", 22, -200000, 1000000, -200000000000.0)},
         "L'importo del rigo 1 (200.000.000.000,00) supera il massimo ammesso di "
         "99.999.999.999,99."},
        {{priced("", "A", 22, 1, 1, 1), priced("", "B", 22, -20000, 1000000, -20000000000.0)},
         "Il totale imponibile (-19.999.999.999,00) è sotto il minimo ammesso di "
         "-9.999.999.999,99."},
    };
    for (const auto &c : cases) {
        documents::DocumentState state = newInvoice(1, day("15-03-2026"), c.rows);
        const QByteArray before = tablesHash();
        SeenBox seen;
        EXPECT_EQ(save(1, state, &seen), SaveOutcome::NotSaved);
        EXPECT_EQ(tablesHash(), before);
        ASSERT_TRUE(seen.shown);
        // The whole text is checked: the refusal heading, a blank line, then the reason with the
        // value and the bound in Italian number format.
        EXPECT_EQ(seen.text.toStdString(), std::string("FATTURA NON SALVATA !\n\n") + c.told);
    }
}

TEST_F(InvoiceSaveTest, DuplicateKeyIsRefusedOnUpdate)
{
    documents::DocumentState first = threeLines(1, day("15-03-2026"));
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);
    documents::DocumentState second = threeLines(2, day("15-03-2026"));
    // Customer 2 on the same day gets number 8, since the counter moved to 8.
    ASSERT_EQ(save(1, second), SaveOutcome::Saved); // number 8 for customer 2

    // Invoice 8 brought onto the key of invoice 7 (a series rewound by hand gives this).
    documents::DocumentState clash = load(8);
    // Number 7, customer 1 and the same date reproduce invoice 7's key. The update must refuse and
    // mention "stessa data".
    clash.buffers.set("AFATNUM", 7);
    clash.buffers.set("ACODCLI", 1);
    const QByteArray before = tablesHash();
    SeenBox seen;
    EXPECT_EQ(save(2, clash, &seen), SaveOutcome::NotSaved);
    EXPECT_EQ(tablesHash(), before);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("FATTURA NON AGGIORNATA !")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("stessa data")));
}

TEST_F(InvoiceSaveTest, WithoutAnInvoiceSeriesNoInvoiceIsStoredAsNumberZero)
{
    // A new data folder's series table: empty.
    table::workAreas().closeAll();
    // Work areas are closed first so the series files can be removed and rebuilt as an empty
    // table.
    QFile::remove(path("EMIDOC.DBF"));
    QFile::remove(path("EMIDOC.CDX"));
    makeTable(masterdata::EMIDOC);
    const QByteArray before = tablesHash();
    // Neither the first invoice of the day nor one of another day.
    for (const char *date : {"15-03-2026", "16-03-2026"}) {
        documents::DocumentState invoice = threeLines(1, day(date));
        SeenBox seen;
        EXPECT_EQ(save(1, invoice, &seen), SaveOutcome::NotSaved) << date;
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.text.startsWith(QStringLiteral("FATTURA NON SALVATA !")))
            << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(QStringLiteral("\"Archivio\" > \"Emittenti Documento\"")))
            << seen.text.toStdString();
    }
    EXPECT_EQ(tablesHash(), before);
    // No header or ledger row exists, so no invoice was written under number zero.
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(InvoiceSaveTest, OldLineLockedElsewhereRefusesTheUpdate)
{
    documents::DocumentState first = threeLines(1, day("15-03-2026"));
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);
    documents::DocumentState changed = load(7);
    changed.rows[0].description = QStringLiteral("VITI INOX");
    // The other workstation holds record 3 of FATTURE2, so the update meets a locked old line.
    ASSERT_TRUE(secondWorkstation.hold({.table = "FATTURE2", .record = 3}));
    const QByteArray before = tablesHash();

    // FAT_REG is called without save(), so totals are computed here. The answers are queued in
    // order: "Annulla" to the lock question, then "OK" to the refusal, whose text goes to refusal.
    documents::invoiceKind().totals(changed.rows, changed.buffers);
    // The lock question answered "Annulla" ends the wait at once.
    SeenBox refusal;
    modals().answer(QStringLiteral("Annulla")).answer(QStringLiteral("OK"), &refusal);
    EXPECT_EQ(documents::FAT_REG(2, changed).outcome, SaveOutcome::NotSaved);
    EXPECT_EQ(tablesHash(), before);
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("FATTURE2"))) << refusal.text.toStdString();
    // After the other workstation lets go, the stored line still has its old description and there
    // is still one ledger row.
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_EQ(lines()[0].description, QStringLiteral("VITI"));
    EXPECT_EQ(posted().size(), 1u);
}

TEST_F(InvoiceSaveTest, SeriesHeldElsewhereRefusesTheNewInvoice)
{
    // Record 1 of EMIDOC is the series record, so the new invoice cannot take its number.
    ASSERT_TRUE(secondWorkstation.hold({.table = "EMIDOC", .record = 1}));
    documents::DocumentState state = threeLines(1, day("15-03-2026"));
    const QByteArray before = tablesHash();
    documents::invoiceKind().totals(state.rows, state.buffers);
    SeenBox refusal;
    modals().answer(QStringLiteral("Annulla")).answer(QStringLiteral("OK"), &refusal);
    EXPECT_EQ(documents::FAT_REG(1, state).outcome, SaveOutcome::NotSaved);
    EXPECT_EQ(tablesHash(), before);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("FATTURA NON SALVATA !")));
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_EQ(seriesCounter(1), 7);
    EXPECT_EQ(state.NOK, 1);
}

// A save refused after it held the number gives it back untouched: the next invoice gets it,
// and the series keeps no gap.
TEST_F(InvoiceSaveTest, ASaveRefusedAfterItHeldTheNumberTakesNone)
{
    // spoil damages the state before totals are computed. appendHeldElsewhere makes the other
    // workstation hold FATTURE's append lock instead.
    struct Case
    {
        const char *what;
        std::function<void(documents::DocumentState &)> spoil;
        bool appendHeldElsewhere = false;
    };
    // 123456 does not fit the withholding field. A quantity of 1e12 makes the first line's amount
    // overflow once totals run.
    const std::vector<Case> cases = {
        {"a header value that does not fit",
         [](documents::DocumentState &state) { state.buffers.set("ARITENU", 123456.0); }},
        {"a line value that does not fit",
         [](documents::DocumentState &state) { state.rows[0].quantity = 1e12; }},
        {"the invoice table held by another workstation", [](documents::DocumentState &) {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        documents::DocumentState state = threeLines(1, day("15-03-2026"));
        c.spoil(state);
        documents::invoiceKind().totals(state.rows, state.buffers);
        if (c.appendHeldElsewhere) {
            ASSERT_TRUE(secondWorkstation.hold({.table = "FATTURE", .appendLock = true}));
            // "Annulla" is queued before the "OK" at 303, because the append-lock question comes
            // before the refusal.
            modals().answer(QStringLiteral("Annulla"));
        }
        const QByteArray before = tablesHash();
        SeenBox refusal;
        modals().answer(QStringLiteral("OK"), &refusal);
        EXPECT_EQ(documents::FAT_REG(1, state).outcome, SaveOutcome::NotSaved);
        if (c.appendHeldElsewhere) {
            ASSERT_TRUE(secondWorkstation.finish());
        }
        EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("FATTURA NON SALVATA !")))
            << refusal.text.toStdString();
        EXPECT_EQ(tablesHash(), before);
        EXPECT_EQ(seriesCounter(1), 7);
    }
    // After three refused saves, a good one still gets 7 and moves the counter only to 8.
    documents::DocumentState good = threeLines(1, day("15-03-2026"));
    SeenBox seen;
    ASSERT_EQ(save(1, good, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("FATTURA SALVATA !"));
    ASSERT_EQ(headers().size(), 1u);
    EXPECT_EQ(headers()[0].number, 7);
    EXPECT_EQ(seriesCounter(1), 8);
}

// Both dialogs show 7/A: the first saved keeps it, the second gets 8/A and is told so under
// its saved message.
TEST_F(InvoiceSaveTest, TheSecondOfTwoInvoicesShowingOneNumberIsToldTheNumberItGot)
{
    // threeLines already shows 7. The other workstation saves its own invoice with the same shown
    // 7 before this one is saved.
    documents::DocumentState ours = threeLines(1, day("15-03-2026"));
    EXPECT_EQ(ours.buffers.value("AFATNUM").number(), 7);
    ASSERT_TRUE(secondWorkstation.run(QStringLiteral("saveShownInvoice"), {}, false));
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_EQ(secondWorkstation.told(), QStringLiteral("7|FATTURA SALVATA !"));

    SeenBox seen;
    ASSERT_EQ(save(1, ours, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("FATTURA SALVATA !\n\nNumero assegnato: 8/A (il numero "
                                        "7/A mostrato era già stato usato)."));
    // The save writes the number it actually got back into the state's AFATNUM.
    EXPECT_EQ(ours.buffers.value("AFATNUM").number(), 8);
    std::vector<int> numbers;
    for (const StoredHeader &header : headers())
        numbers.push_back(header.number);
    EXPECT_EQ(numbers, (std::vector<int>{7, 8}));
    EXPECT_EQ(seriesCounter(1), 9);
}

// A counter set back by hand under an invoice of the same customer and day: the number in use
// is passed over (it is no gap) and the user is told the one the invoice got.
TEST_F(InvoiceSaveTest, ANumberInUseUnderTheSameKeyIsPassedOverAndTold)
{
    documents::DocumentState first = threeLines(1, day("15-03-2026"));
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);
    // The counter is set back to 7 while invoice 7 of customer 1 on that day exists. The save
    // passes 7 over, takes 8 and leaves the counter at 9.
    setSeriesCounter(1, 7);
    documents::DocumentState second = threeLines(1, day("15-03-2026"));
    SeenBox seen;
    ASSERT_EQ(save(1, second, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("FATTURA SALVATA !\n\nNumero assegnato: 8/A (il numero "
                                        "7/A mostrato era già stato usato)."));
    EXPECT_EQ(seriesCounter(1), 9);
}

TEST_F(InvoiceSaveTest, TwoWorkstationsSavingAtOnceGetTwoNumbers)
{
    // Each workstation saves 15 invoices, so numbers 7 to 36 must each appear once.
    constexpr int kEach = 15;
    ASSERT_TRUE(secondWorkstation.run(QStringLiteral("saveInvoices"), {QString::number(kEach)},
                                      false));
    // Either workstation may find the other holding the series record or a lock for a moment:
    // "Riprova" then, as a user would, and "OK" to the saved message.
    modals().always<QMessageBox>([](QMessageBox &box) { box.buttons().first()->click(); });
    for (int i = 0; i < kEach; ++i) {
        documents::DocumentState state =
            newInvoice(1, day("15-03-2026"), {priced("", "QUI", 22, 1, 10, 10)});
        documents::invoiceKind().totals(state.rows, state.buffers);
        ASSERT_EQ(documents::FAT_REG(1, state).outcome, SaveOutcome::Saved);
    }
    ASSERT_TRUE(secondWorkstation.finish(60000));
    std::vector<int> numbers;
    for (const StoredHeader &header : headers())
        numbers.push_back(header.number);
    // The two workstations interleave, so numbers are sorted before checking that there is no
    // duplicate and no gap.
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), std::size_t(2 * kEach));
    for (int i = 0; i < 2 * kEach; ++i)
        EXPECT_EQ(numbers[std::size_t(i)], 7 + i);
    EXPECT_EQ(posted().size(), std::size_t(2 * kEach));
    EXPECT_EQ(seriesCounter(1), 7 + 2 * kEach);
}

} // namespace

// The other workstation's new invoice: customer 2, one line of 10,00 at 22 %, with its totals.
static documents::DocumentState otherWorkstationInvoice()
{
    documents::DocumentState state;
    // startBlank fills the buffers for a new invoice of this kind. The customer, the date and the
    // single row are then set over it.
    documents::startBlank(documents::invoiceKind(), state);
    state.buffers.set("ACODCLI", 2);
    state.buffers.set("AFATDEL", day("15-03-2026"));
    documents::LineRow row;
    row.description = QStringLiteral("LA'");
    row.vatCode = 22;
    row.amount = 10;
    state.rows = {row};
    // FAT_REG expects the totals already in the buffers, as in the tests that call it directly.
    documents::invoiceKind().totals(state.rows, state.buffers);
    return state;
}

// The other workstation of the test above: saves n invoices of customer 2, as fast as it can.
OTHER_WORKSTATION_ROLE(saveInvoices)
{
    // The role sets the caption and the 22 % rate its line uses before saving.
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    masterdata::IVA_PUB().append({22, 22, QStringLiteral("IVA 22%")});
    // The presser lives to the end of the role and answers each box with its first button.
    const FirstButtonPresser answer; // "Riprova" when busy, "OK" when saved
    // The invoice count comes from the first argument, "15" in the test above.
    const int count = otherWorkstation().arguments().value(0).toInt();
    for (int i = 0; i < count; ++i) {
        documents::DocumentState state = otherWorkstationInvoice();
        ASSERT_EQ(documents::FAT_REG(1, state).outcome, SaveOutcome::Saved);
    }
}

// The other workstation of the two-number test: one invoice of customer 2 saved with the number
// its dialog showed; tells the number it got and the message it saw.
OTHER_WORKSTATION_ROLE(saveShownInvoice)
{
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    masterdata::IVA_PUB().append({22, 22, QStringLiteral("IVA 22%")});
    documents::DocumentState state = otherWorkstationInvoice();
    // EMI_PRG gives the number the series would show now, which is put into the invoice the way
    // its dialog would show it.
    const masterdata::SeriesNumber shown = masterdata::EMI_PRG(QStringLiteral("F"));
    state.buffers.set("AFATNUM", shown.number);
    state.buffers.set("AFATLET", shown.letter);
    SeenBox seen;
    modals().answer(QStringLiteral("OK"), &seen);
    ASSERT_EQ(documents::FAT_REG(1, state).outcome, SaveOutcome::Saved);
    // Queued answers stop before the result is told back.
    modals().stop();
    // The test reads this as "number|message", expecting "7|FATTURA SALVATA !".
    otherWorkstation().tell(QString::number(int(state.buffers.value("AFATNUM").number())) +
                            QLatin1Char('|') + seen.text);
}
