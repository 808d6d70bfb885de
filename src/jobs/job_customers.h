#pragma once

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace jobs {

// A customer that has a job card, as the job windows list it.
struct JobCustomer
{
    double code = 0; // -1: the "all customers" entry of a pre-selection
    QString name;    // trimmed
};

// Every customer that has a job card, once each (by code), in the job header table's first
// order (customer name). Nothing when the job header table could not be opened.
std::optional<std::vector<JobCustomer>> jobCustomers();

// Whether the customer pre-selection comes before the agenda and job accounting: the folder has
// no "CONFIG.MEM", or its C_MURSEL is true (a file without the setting counts as false).
bool wantsPreselection(const QString &folder);

// The texts of a customer choice: the dialog's caption, icon and picture, and the first entry
// that stands for every customer (none when empty).
struct CustomerChoice
{
    QString title;    // "AGENDA MURENO"
    QString icon;     // "MUR_ICO"
    QString bitmap;   // "MUR_GET"; none when empty
    QString allEntry; // "TUTTE LE SCHEDE MURENO" (code -1)
};

// The modal choice "SELEZIONA CLIENTE": a drop-down of the all-customers entry (when the choice
// has one) and the customers' names, the first entry preselected. "&CONFERMA" gives the entry
// chosen ({-1, allEntry} for the first); "&ESCI", Esc and a list with nothing to choose give
// nothing.
std::optional<JobCustomer> chooseCustomer(const CustomerChoice &choice,
                                          const std::vector<JobCustomer> &customers,
                                          QWidget *parent = nullptr);

// The pre-selection of `MUR_BRW` and `MMUR_BRW`: when wantsPreselection() for the current
// folder, the choice over jobCustomers(); otherwise every customer ({-1, ""}) without asking.
// Nothing when the user left the choice with "&ESCI".
std::optional<JobCustomer> preselectCustomer(const CustomerChoice &choice,
                                             QWidget *parent = nullptr);

} // namespace jobs
