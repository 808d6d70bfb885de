#pragma once

#include "accounts/ledger_window_fixture.h"
#include "jobs/job_accounting.h"
#include "jobs_fixture.h"

// The job-accounting windows over the ledger windows' folder (customers 7 ROSSI and 8
// BIANCHI), with the job tables and job accounting, its functions declared.
class JobAccountingTest : public LedgerWindowTest
{
protected:
    void SetUp() override
    {
        LedgerWindowTest::SetUp();
        makeTables({&jobs::MURENO, &jobs::MURENO2, &jobs::CONTAMUR});
        jobs::declareJobAccounting();
    }

    void TearDown() override
    {
        modals().stop();
        forgetRegisterFunctions({"MMUR_", "SMUR_"});
        LedgerWindowTest::TearDown();
    }

    static const accounts::LedgerBook &book() { return jobs::jobAccounting(); }

    // Runs the site filter of the window with text typed (nothing typed: cleared).
    static void filterOnSite(framework::ListWindow *window, const QString &text)
    {
        modals().then([text](QWidget &dialog) {
            if (!text.isEmpty())
                QTest::keyClicks(QApplication::focusWidget(), text);
            button(dialog, "&CONFERMA")->click();
        });
        jobs::MMUR_FIL(window->record());
    }
};
