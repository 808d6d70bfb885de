/*
 * Saves a card of customer 1 with one material and one labour line. It then checks that job
 * accounting shows the card's total as a single open item, and that DEL_MUR2 removes the card and
 * its charge but leaves the unload rows. Finally it checks that the next card still takes the
 * following number.
 */
#include "job_fixture.h"

#include "accounts/ledger_book.h"
#include "accounts/open_items.h"
#include "jobs/del_mur.h"
#include "jobs/job_accounting.h"

// A saved job card's charge as job accounting sees it, and the card's numbering after the
// deletion of the customer's jobs.
class JobChargeFlow : public JobTest
{
};

TEST_F(JobChargeFlow, TheSavedCardsChargeIsAnOpenItemAndTheCounterSurvivesTheDeletion)
{
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 25, {material("TUBO", 3, 10), labour("POSA", 2, 30)});
    ASSERT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);

    auto items = accounts::partyOpenItems(jobs::jobAccounting(), 1);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(jobs::CNT_INF(*items, 0), "Mur.        01/VI del 15-03-2026");
    // 3 × 13,33 plus 2 × 30,00 makes 99,99, and 22 % VAT adds 22,00, so the total 121,99 appears
    // here as 12199.
    EXPECT_EQ((*items)[0].credit, 12199);
    EXPECT_EQ((*items)[0].balance(), 12199);

    // The three answers are queued before DEL_MUR2 runs, because its boxes take them in the order
    // they come up.
    modals().answer("Sì");
    modals().answer("Sì");
    modals().answer("OK");
    const jobs::JobDeletion deletion = jobs::DEL_MUR2(1, "ROSSI MARIO");
    EXPECT_TRUE(deletion.confirmed);
    EXPECT_EQ(deletion.leftLocked, 0);
    EXPECT_EQ(deletion.deleted, 4) << "the header, its two lines and its charge";
    EXPECT_TRUE(accounts::partyOpenItems(jobs::jobAccounting(), 1)->empty());
    EXPECT_EQ(unloads().size(), 2u) << "the unload rows stay";
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 3);

    // A new card with no lines, saved once the old one is gone, must take number 2 and not restart
    // at 1.
    documents::DocumentState next = newCard(1, day("16-03-2026"), 0, {});
    ASSERT_EQ(saveCard(1, next), documents::SaveOutcome::Saved);
    EXPECT_EQ(next.buffers.value("AMURNUM").number(), 2) << "the counter continues";
}
