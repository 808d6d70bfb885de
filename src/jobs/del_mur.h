#pragma once

#include <QString>
#include <QStringList>

namespace jobs {

// `DEL_MUR`: "Elimina Schede Mureno e Contabilita' Mureno Cliente". The access password first,
// then the choice of a customer that has a job card, then `DEL_MUR2`. True.
bool DEL_MUR();

// What a deletion did: records marked deleted and records left in place because another
// workstation kept them locked.
struct JobDeletion
{
    bool confirmed = false;
    int deleted = 0;
    int leftLocked = 0;
    QStringList notOpened; // tables another workstation held: none of their records was reached
    bool cardsKept = false; // the headers kept, as something else stayed
};

// `DEL_MUR2`: asks twice; then closes every child window and, under a progress dialog, marks
// deleted every job line, job-accounting row and job header of the customer, each record
// locked first; the headers only when nothing else stayed, so that the customer can be chosen
// again to finish. The unload rows, the stock counters and the customer's job counter stay as
// they are. Ends with the message of what was done; when records stayed (locked, or a table
// held elsewhere) it says so, and that the deletion can be run again. Nothing when either
// answer was No.
JobDeletion DEL_MUR2(double code, const QString &name);

// The closing message: the success text only when every record of the customer was deleted.
QString deletionMessage(const QString &name, const JobDeletion &outcome);

} // namespace jobs
