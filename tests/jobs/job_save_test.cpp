/*
 * Exercises saving, updating and deleting job cards through MUR_REG. Each test checks what the
 * call leaves in the job tables, the unloads, the charges, the articles' unloaded quantities and
 * the customers' counters. Refusals are checked against the fixture's table hash taken beforehand,
 * so a refused save must change no byte, counter included. Modal boxes are answered in advance
 * through modals(), in the order the save shows them. The last test runs a second workstation
 * process, whose role ends the file, saving cards for the same customer at the same time.
 */
#include "job_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using documents::SaveOutcome;

namespace {

class JobSaveTest : public JobTest
{
};

TEST_F(JobSaveTest, CounterZeroGivesNumberOneAndLeavesTwo)
{
    // Mark-up 25 prices TUBO at 13,33, so materials are 3 x 13,33 = 39,99 and labour is 2 x 30,00
    // = 60,00. VAT is 22 % of 99,99, rounded to 22,00, and the total is 121,99.
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 25, {material("TUBO", 3, 10), labour("POSA", 2, 30)});
    SeenBox seen;
    ASSERT_EQ(saveCard(1, card, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("MURENO SALVATO !"));
    // In these tests NOK reads 2 after a successful save and stays 1 after a refused one.
    EXPECT_EQ(card.NOK, 2);
    EXPECT_EQ(card.buffers.value("AMURNUM").number(), 1);
    EXPECT_EQ(jobCounter(1), 2);

    documents::DocumentState stored = loadCard(1);
    EXPECT_EQ(stored.buffers.value("ADESCLI").text().trimmed(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(stored.buffers.value("AMURDES").text().trimmed(), QStringLiteral("VIA ROMA"));
    EXPECT_DOUBLE_EQ(stored.buffers.value("ATOTIMP").number(), 39.99);
    EXPECT_DOUBLE_EQ(stored.buffers.value("ATOTMAN").number(), 60.00);
    EXPECT_DOUBLE_EQ(stored.buffers.value("ATOTIVA").number(), 22.00);
    EXPECT_DOUBLE_EQ(stored.buffers.value("ATOTFAT").number(), 121.99);
    ASSERT_GE(stored.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(stored.rows[0].price, 13.33);
    EXPECT_DOUBLE_EQ(stored.rows[0].cost, 10.00);
    EXPECT_TRUE(stored.rows[0].material);
    EXPECT_TRUE(stored.rows[1].labour);

    // In the unloads' date and code order.
    EXPECT_EQ(unloads(), (std::vector<UnloadRow>{{"POSA", 2, 1, day("15-03-2026"), 1},
                                                 {"TUBO", 3, 1, day("15-03-2026"), 1}}));
    // Labour with a code is unloaded too: POSA's 2 counts like a material's quantity.
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 3);
    EXPECT_DOUBLE_EQ(unloaded("POSA"), 2);
    // Each card gives one charge carrying the card's total.
    EXPECT_EQ(charges(), (std::vector<ChargeRow>{{1, "VI", day("15-03-2026"), 1, 121.99}}));

    // The next card of the customer takes the next number.
    documents::DocumentState second = newCard(1, day("15-03-2026"), 0, {});
    // A card with no lines still takes the next number, 2, leaving the counter at 3.
    ASSERT_EQ(saveCard(1, second), SaveOutcome::Saved);
    EXPECT_EQ(second.buffers.value("AMURNUM").number(), 2);
    EXPECT_EQ(jobCounter(1), 3);
}

TEST_F(JobSaveTest, AnUpdateReplacesTheUnloadsAndTheCharge)
{
    // Counter 7 makes this card number 7; 5 TUBO at mark-up 25 are priced at 13,33 each.
    setJobCounter(1, 7);
    documents::DocumentState card = newCard(1, day("15-03-2026"), 25, {material("TUBO", 5, 10)});
    ASSERT_EQ(saveCard(1, card), SaveOutcome::Saved);
    ASSERT_DOUBLE_EQ(unloaded("TUBO"), 5);

    // Quantity 5 -> 3, and a new date: the old rows go by the old key.
    documents::DocumentState changed = loadCard(7);
    // The reloaded card keeps number 7 and customer 1; only the quantity, date and site change.
    changed.rows[0].quantity = 3;
    changed.buffers.set("AMURDEL", day("20-03-2026"));
    changed.buffers.set("AMURDES", QStringLiteral("CORSO PO"));
    // Repricing gives 3 x 13,33 = 39,99 plus 22 % VAT of 8,80, the 48,79 charge expected below.
    reprice(changed);
    SeenBox seen;
    ASSERT_EQ(saveCard(2, changed, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("MURENO AGGIORNATO !"));
    // The row under the old date is gone and one under 20-03 replaces it. The article drops from 5
    // to 3 rather than adding up to 8.
    EXPECT_EQ(unloads(), (std::vector<UnloadRow>{{"TUBO", 3, 7, day("20-03-2026"), 1}}));
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 3);
    EXPECT_EQ(charges(), (std::vector<ChargeRow>{{7, "CO", day("20-03-2026"), 1, 48.79}}));
    EXPECT_EQ(count("MURENO"), 1);
    EXPECT_EQ(count("MURENO2"), 1);
    // An update takes no new number, so the counter stays at 8.
    EXPECT_EQ(jobCounter(1), 8);
}

TEST_F(JobSaveTest, NoLinesGiveAHeaderAndAChargeOfZero)
{
    documents::DocumentState card = newCard(2, day("15-03-2026"), 0, {});
    ASSERT_EQ(saveCard(1, card), SaveOutcome::Saved);
    EXPECT_EQ(count("MURENO"), 1);
    // No line records are written, not even for the 40 spare rows.
    EXPECT_EQ(count("MURENO2"), 0);
    EXPECT_TRUE(unloads().empty());
    // Customer 2's first card is also number 1, because counters are kept per customer.
    EXPECT_EQ(charges(), (std::vector<ChargeRow>{{1, "VI", day("15-03-2026"), 2, 0}}));
}

TEST_F(JobSaveTest, ATextLineUnloadsNothingACodedLabourLineDoes)
{
    // This line has only a code and a description and is flagged as neither material nor labour.
    documents::LineRow text;
    text.code = QStringLiteral("TUBO");
    text.description = QStringLiteral("COME DA ACCORDI");
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 0, {text, labour("POSA", 4, 30), labour("", 1, 50)});
    ASSERT_EQ(saveCard(1, card), SaveOutcome::Saved);
    // All three lines are stored, but only the coded labour line is unloaded. The uncoded labour
    // line and the text line are not, even though the text line carries TUBO's code.
    EXPECT_EQ(count("MURENO2"), 3);
    EXPECT_EQ(unloads(), (std::vector<UnloadRow>{{"POSA", 4, 1, day("15-03-2026"), 1}}));
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 0);
    EXPECT_DOUBLE_EQ(unloaded("POSA"), 4);
}

TEST_F(JobSaveTest, DeleteAnsweredNoKeepsUnloadsAndChargeYesRemovesThem)
{
    // Card 1 unloads 2 TUBO and card 2 unloads 1, so 3 are unloaded in all.
    documents::DocumentState first = newCard(1, day("15-03-2026"), 25, {material("TUBO", 2, 10)});
    ASSERT_EQ(saveCard(1, first), SaveOutcome::Saved);
    documents::DocumentState second = newCard(1, day("16-03-2026"), 25, {material("TUBO", 1, 10)});
    ASSERT_EQ(saveCard(1, second), SaveOutcome::Saved);
    ASSERT_DOUBLE_EQ(unloaded("TUBO"), 3);

    documents::DocumentState kept = loadCard(1);
    SeenBox question;
    SeenBox done;
    // A delete shows a question and then its message, and the answers are queued in that order.
    modals().answer(QStringLiteral("No"), &question).answer(QStringLiteral("OK"), &done);
    ASSERT_EQ(jobs::MUR_REG(3, kept), SaveOutcome::Saved);
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("ELIMINARE GLI ARTICOLI SCARICATI")));
    EXPECT_EQ(done.text, QStringLiteral("MURENO CANCELLATO !"));
    // Answering No still removes the card but keeps its unload row, its charge and the article's
    // quantity.
    EXPECT_EQ(count("MURENO"), 1);
    EXPECT_EQ(unloads().size(), 2u);
    EXPECT_EQ(charges().size(), 2u);
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 3);

    documents::DocumentState removed = loadCard(2);
    modals().answer(QStringLiteral("Sì")).answer(QStringLiteral("OK"));
    ASSERT_EQ(jobs::MUR_REG(3, removed), SaveOutcome::Saved);
    EXPECT_EQ(count("MURENO"), 0);
    // Yes removes card 2's unload row and charge and takes its 1 off the article: 3 - 1 = 2.
    EXPECT_EQ(unloads(), (std::vector<UnloadRow>{{"TUBO", 2, 1, day("15-03-2026"), 1}}));
    EXPECT_EQ(charges().size(), 1u);
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 2);
}

TEST_F(JobSaveTest, AFifthVatCodeIsRefusedAtSave)
{
    // Five labour lines carry five different VAT codes: 22, 4, 10, 5 and 15.
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 0,
                {labour("", 1, 1, 22), labour("", 1, 1, 4), labour("", 1, 1, 10),
                 labour("", 1, 1, 5), labour("", 1, 1, 15)});
    const QByteArray before = jobTablesHash();
    SeenBox refusal;
    ASSERT_EQ(saveCard(1, card, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("MURENO NON SALVATO !")));
    EXPECT_EQ(jobTablesHash(), before);
}

TEST_F(JobSaveTest, AFigureTooLargeIsToldInTheUsersWords)
{
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 0, {labour("", 999999.99, 999999.99)});
    const QByteArray before = jobTablesHash();
    SeenBox refusal;
    ASSERT_EQ(saveCard(1, card, &refusal), SaveOutcome::NotSaved);
    EXPECT_EQ(refusal.text.toStdString(),
              "MURENO NON SALVATO !\n\nIl totale manodopera (999.999.980.000,00) supera il "
              "massimo ammesso di 99.999.999.999,99.");
    EXPECT_EQ(jobTablesHash(), before);
}

TEST_F(JobSaveTest, ACustomerNoLongerThereGetsNoCard)
{
    // No customer 9 exists in the customer table, so the save is refused, nothing is written and
    // NOK stays 1.
    documents::DocumentState card = newCard(9, day("15-03-2026"), 0, {material("TUBO", 1, 10)});
    const QByteArray before = jobTablesHash();
    SeenBox refusal;
    ASSERT_EQ(saveCard(1, card, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("non è più nell'archivio Clienti")))
        << refusal.text.toStdString();
    EXPECT_EQ(jobTablesHash(), before);
    EXPECT_EQ(card.NOK, 1);
}

TEST_F(JobSaveTest, AMoveOntoAnotherCardsKeyIsRefused)
{
    // Each customer's first card is number 1 on the same date, so the two cards differ only by
    // customer.
    documents::DocumentState first = newCard(1, day("15-03-2026"), 0, {material("TUBO", 1, 10)});
    ASSERT_EQ(saveCard(1, first), SaveOutcome::Saved);
    documents::DocumentState other = newCard(2, day("15-03-2026"), 0, {material("TUBO", 2, 10)});
    ASSERT_EQ(saveCard(1, other), SaveOutcome::Saved);
    ASSERT_EQ(other.buffers.value("AMURNUM").number(), 1);

    // The second customer's card 1 moved to the first customer: the same date and number.
    documents::DocumentState moved = loadCard(1);
    // OCODCLI holds the customer the card was loaded with. The new customer is whichever of 1 and
    // 2 it is not, so the card lands on the other card's date-and-number key.
    moved.buffers.set("ACODCLI", moved.buffers.value("OCODCLI").number() == 1 ? 2 : 1);
    const QByteArray before = jobTablesHash();
    SeenBox refusal;
    ASSERT_EQ(saveCard(2, moved, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("MURENO NON AGGIORNATO !")));
    EXPECT_EQ(jobTablesHash(), before);
}

// The card the customer's counter would number next was moved to him from another customer: the
// new card shown as 3 is saved as 4 (3 is in use, so passing it is no gap) and the user is told.
TEST_F(JobSaveTest, ACardWhoseShownNumberIsInUseIsSavedUnderTheNextAndTold)
{
    // Customer 2's card is numbered 3 and then moved to customer 1. Customer 1's counter is then
    // set to 3, so the next new card shows a number already taken.
    setJobCounter(2, 3);
    documents::DocumentState theirs = newCard(2, day("15-03-2026"), 0, {material("TUBO", 1, 10)});
    ASSERT_EQ(saveCard(1, theirs), SaveOutcome::Saved);
    documents::DocumentState moved = loadCard(3);
    moved.buffers.set("ACODCLI", 1);
    ASSERT_EQ(saveCard(2, moved), SaveOutcome::Saved);
    setJobCounter(1, 3);

    documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 2, 10)});
    // The shown number comes from MUR_PRG when the card is built, before any save.
    EXPECT_EQ(card.buffers.value("AMURNUM").number(), 3);
    SeenBox seen;
    ASSERT_EQ(saveCard(1, card, &seen), SaveOutcome::Saved);
    // The save moves on to 4, tells the user and leaves the counter at 5. The two charges are 1
    // and 2 TUBO at 10,00 plus 22 % VAT: 12,20 and 24,40.
    EXPECT_EQ(seen.text, QStringLiteral("MURENO SALVATO !\n\nNumero assegnato: 4 (il numero 3 "
                                        "mostrato era già stato usato)."));
    EXPECT_EQ(card.buffers.value("AMURNUM").number(), 4);
    EXPECT_EQ(jobCounter(1), 5);
    EXPECT_EQ(charges(), (std::vector<ChargeRow>{{3, "VI", day("15-03-2026"), 1, 12.2},
                                                 {4, "VI", day("15-03-2026"), 1, 24.4}}));
}

// A refusal after the customer's number was held leaves the counter as it was.
TEST_F(JobSaveTest, ARefusedNewCardTakesNoNumber)
{
    // The counter is 6 before the refused new card and must still read 6 after it.
    setJobCounter(1, 6);
    documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 2, 10)});
    card.rows[0].quantity = 1e12; // does not fit the line
    const QByteArray before = jobTablesHash();
    SeenBox refusal;
    ASSERT_EQ(saveCard(1, card, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("MURENO NON SALVATO !")));
    EXPECT_EQ(jobTablesHash(), before);
    EXPECT_EQ(jobCounter(1), 6);
}

TEST_F(JobSaveTest, AnUnloadRowLockedElsewhereWritesNothing)
{
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 25, {material("TUBO", 2, 10), material("TUBO", 1, 10)});
    ASSERT_EQ(saveCard(1, card), SaveOutcome::Saved);
    documents::DocumentState changed = loadCard(1);
    changed.rows[0].quantity = 5;
    reprice(changed);
    ASSERT_TRUE(secondWorkstation.hold({.table = "SCARICO", .record = 2}));
    const QByteArray before = jobTablesHash();

    SeenBox refusal;
    // The first answer gives up on the lock box and the second takes the refusal message.
    modals().answer(QStringLiteral("Annulla")).answer(QStringLiteral("OK"), &refusal);
    EXPECT_EQ(jobs::MUR_REG(2, changed), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("SCARICO"))) << refusal.text.toStdString();
    EXPECT_EQ(jobTablesHash(), before);
    EXPECT_EQ(changed.NOK, 1);
    ASSERT_TRUE(secondWorkstation.finish());
    // The article stays at the saved 3, not the 6 the changed card would have given.
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 3);
}

TEST_F(JobSaveTest, AnOpenCustomerListDoesNotBlockTheNumber)
{
    // The customer list open on the other workstation: the table shared, no record locked.
    ASSERT_TRUE(secondWorkstation.hold({.table = "CLIENTI"}));
    documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 1, 10)});
    ASSERT_EQ(saveCard(1, card), SaveOutcome::Saved);
    // With only the table open elsewhere, the card still takes number 1.
    EXPECT_EQ(card.buffers.value("AMURNUM").number(), 1);
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_EQ(jobCounter(1), 2);
}

TEST_F(JobSaveTest, TheCustomersRecordLockedElsewhereRefusesTheNewCard)
{
    // Customer 1's record itself is locked elsewhere, so the card cannot take a number; the lock
    // box is cancelled and the refusal confirmed.
    ASSERT_TRUE(secondWorkstation.hold({.table = "CLIENTI", .record = 1}));
    documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 1, 10)});
    const QByteArray before = jobTablesHash();
    SeenBox refusal;
    modals().answer(QStringLiteral("Annulla")).answer(QStringLiteral("OK"), &refusal);
    EXPECT_EQ(jobs::MUR_REG(1, card), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("MURENO NON SALVATO !")));
    EXPECT_EQ(jobTablesHash(), before);
    ASSERT_TRUE(secondWorkstation.finish());
}

TEST_F(JobSaveTest, TwoWorkstationsNumberOneCustomersCardsApart)
{
    constexpr int kEach = 10;
    // The other workstation starts its ten saves before this loop starts ten of its own, so the
    // two overlap.
    ASSERT_TRUE(secondWorkstation.run(QStringLiteral("saveJobCards"), {QString::number(kEach)},
                                      false));
    // Either workstation may find the other holding the customer record for a moment: "Riprova"
    // then, as a user would, and "OK" to the saved message.
    modals().always<QMessageBox>([](QMessageBox &box) { box.buttons().first()->click(); });
    for (int i = 0; i < kEach; ++i) {
        documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {});
        ASSERT_EQ(jobs::MUR_REG(1, card), SaveOutcome::Saved);
    }
    // A longer wait is given here because the other process saves ten cards.
    ASSERT_TRUE(secondWorkstation.finish(60000));
    std::vector<int> numbers;
    for (const ChargeRow &charge : charges())
        numbers.push_back(charge.number);
    // Sorted, the twenty card numbers must be exactly 1 to 20, with none given twice and none
    // skipped; the counter then reads 21.
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), std::size_t(2 * kEach));
    for (int i = 0; i < 2 * kEach; ++i)
        EXPECT_EQ(numbers[std::size_t(i)], 1 + i);
    EXPECT_EQ(jobCounter(1), 1 + 2 * kEach);
}

} // namespace

// The other workstation of the test above: saves n cards of customer 1, as fast as it can.
OTHER_WORKSTATION_ROLE(saveJobCards)
{
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    const FirstButtonPresser answer; // "Riprova" when busy, "OK" when saved
    const int count = otherWorkstation().arguments().value(0).toInt();
    for (int i = 0; i < count; ++i) {
        // Each card is built without newCard: no number is set, no rows are added and no mark-up
        // is applied, only the totals. The card takes whatever number the save assigns.
        documents::DocumentState state;
        documents::startBlank(jobs::jobCardKind(), state);
        state.buffers.set("ACODCLI", 1);
        state.buffers.set("AMURDEL", day("15-03-2026"));
        state.buffers.set("AMURDES", QStringLiteral("ALTRO"));
        jobs::jobCardKind().totals(state.rows, state.buffers);
        // The role stops at the first refused save, which the other side then sees as fewer than
        // twenty charges.
        ASSERT_EQ(jobs::MUR_REG(1, state), SaveOutcome::Saved);
    }
}
