#pragma once

#include "accounts/ledger_fixture.h"
#include "jobs/schemas.h"

// A job card's header.
inline void addJob(int customer, const QString &name, int number, const xbase::Date &date,
                   const QString &site, double total = 0)
{
    addRecord("MURENO", {{"CODCLI", customer},
                         {"DESCLI", name},
                         {"MURNUM", number},
                         {"MURDEL", date},
                         {"MURDES", site},
                         {"TOTFAT", total}});
}

// A job card's line.
inline void addJobLine(int customer, int number, const xbase::Date &date, const QString &article,
                       double quantity)
{
    addRecord("MURENO2", {{"CODCLI", customer},
                          {"MURNUM", number},
                          {"MURDEL", date},
                          {"CODART", article},
                          {"QT", quantity}});
}

// The charge a saved job card leaves in job accounting.
inline void addCharge(int customer, const QString &name, int number, const xbase::Date &date,
                      const QString &site, double total)
{
    addRecord("CONTAMUR", {{"LINK", QStringLiteral("X")},
                           {"DATAREG", date},
                           {"CODCLI", customer},
                           {"DESCLI", name},
                           {"DOCTIPO", QStringLiteral("L")},
                           {"DOCDEL", date},
                           {"DOCNUM", number},
                           {"DOCLET", site.left(2)},
                           {"MURDES", site},
                           {"TOTDOC", total}});
}

// A receipt typed in job accounting, registered on registered, on a job's reference when
// number is not 0.
inline void addReceipt(int customer, const QString &name, const xbase::Date &registered,
                       double amount, int number = 0, const xbase::Date &jobDate = {},
                       const QString &site = {}, const QString &description = {})
{
    addRecord("CONTAMUR", {{"DATAREG", registered},
                           {"CODCLI", customer},
                           {"DESCLI", name},
                           {"DOCTIPO", number ? QStringLiteral("L") : QString()},
                           {"DOCDEL", jobDate},
                           {"DOCNUM", number},
                           {"DOCLET", site.left(2)},
                           {"MURDES", site},
                           {"DES1", description},
                           {"INCASSO", amount}});
}

// The ledger tests' data folder with the job tables and job accounting as well.
class JobsTest : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        makeTables({&jobs::MURENO, &jobs::MURENO2, &jobs::CONTAMUR});
    }
};
