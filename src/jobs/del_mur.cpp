/*
 * Deletes one customer's job data after a password, a choice among the customers that have a job
 * header, and two confirmations. DEL_MUR picks the customer and hands it to DEL_MUR2. DEL_MUR2
 * closes the child windows, shows a meter dialog and runs deleteCustomerRows over MURENO2, then
 * CONTAMUR, then MURENO, adding every pass's counts into one JobDeletion. deletionMessage turns
 * that outcome into the closing info or alert text.
 */
#include "jobs/del_mur.h"

#include "framework/program.h"
#include "framework/startup_steps.h"
#include "framework/zefofw.h"
#include "jobs/job_customers.h"
#include "platform/gui/message_box.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/table/work_area.h"

#include <QMainWindow>

#include <memory>

namespace jobs {

namespace {

const QString kCaption = QStringLiteral("Elimina Schede Mureno e Contabilita' Mureno Cliente");

// Marks deleted every record of the customer in table, from its first record in record order,
// each locked first; a record whose lock is refused stays and is counted.
void deleteCustomerRows(const QString &tableName, double code, JobDeletion &outcome)
{
    const framework::OpenTable opened = framework::APRI_DB(tableName);
    // A table that cannot be opened is only recorded; none of its records is touched, and a
    // non-empty notOpened later stops the header pass.
    if (!opened) {
        outcome.notOpened << tableName;
        return;
    }
    table::WorkArea &area = opened.area();
    area.setOrder(0);
    const int customer = area.fieldIndex(u"CODCLI");
    // Every record is read and its CODCLI compared, so the scan does not depend on any index keyed
    // by customer.
    for (area.goTop(); !area.eof(); area.skip()) {
        if (area.value(customer).number() != code)
            continue;
        // A refused lock leaves that record in place and the loop goes on, so one busy record does
        // not stop the deletion of the rest.
        if (!framework::R_LOCK(opened.alias())) {
            ++outcome.leftLocked;
            continue;
        }
        // The deletion mark is committed while the lock is still held, and only then is that
        // record number unlocked.
        area.markDeleted();
        area.commit();
        area.unlockRecord(area.recordNumber());
        ++outcome.deleted;
    }
}

} // namespace

QString deletionMessage(const QString &name, const JobDeletion &outcome)
{
    // The success text needs both no refused lock and no unopened table; a kept-headers outcome
    // always has one of the two, so it never reaches here.
    if (outcome.leftLocked == 0 && outcome.notOpened.isEmpty())
        return QStringLiteral("TUTTE LE SCHEDE MURENO E CONTABILITA' MURENO DI\r") + name +
               QStringLiteral("\rSONO STATE CANCELLATE !");
    QString text = QStringLiteral("SCHEDE MURENO E CONTABILITA' MURENO DI\r") + name +
                   QStringLiteral("\rCANCELLAZIONE NON COMPLETA !");
    // Example: leftLocked 3 with cardsKept set gives the "3 RECORD ... NON SONO STATI CANCELLATI."
    // line, then the kept-cards line, then the closing line asking to repeat.
    if (outcome.leftLocked == 1)
        text += QStringLiteral("\r1 RECORD IN USO SU UN'ALTRA POSTAZIONE NON E' STATO CANCELLATO.");
    else if (outcome.leftLocked > 1)
        text += QStringLiteral("\r%1 RECORD IN USO SU UN'ALTRA POSTAZIONE NON SONO STATI CANCELLATI.")
                    .arg(outcome.leftLocked);
    if (outcome.cardsKept)
        text += QStringLiteral("\rLE SCHEDE MURENO DEL CLIENTE SONO RIMASTE.");
    if (!outcome.notOpened.isEmpty())
        text += QStringLiteral("\rARCHIVI NON APERTI: ") + outcome.notOpened.join(QStringLiteral(", ")) +
                QLatin1Char('.');
    return text + QStringLiteral("\rRIPETERE LA CANCELLAZIONE PER COMPLETARLA.");
}

bool DEL_MUR()
{
    // A refused password ends the function quietly and still returns true.
    if (!framework::askPassword())
        return true;
    // A MURENO that cannot be read gives an empty list, so the dialog opens with no customers and
    // nothing can be confirmed.
    const std::vector<JobCustomer> customers = jobCustomers().value_or(std::vector<JobCustomer>{});
    const std::optional<JobCustomer> chosen = chooseCustomer(
        {kCaption, QStringLiteral("XMUR_ICO"), QStringLiteral("XMUR_GET"), {}}, customers,
        framework::program().OMAINWIN.data());
    if (chosen)
        DEL_MUR2(chosen->code, chosen->name);
    return true;
}

JobDeletion DEL_MUR2(double code, const QString &name)
{
    JobDeletion outcome;
    QWidget *frame = framework::program().OMAINWIN.data();
    const QString trimmed = name.trimmed();
    // Either No returns the default outcome, with confirmed still false and nothing deleted.
    if (!gui::msgYesNo(QStringLiteral("CONFERMI CANCELLAZIONE MURENO\r") + trimmed +
                           QStringLiteral(" ?"),
                       kCaption, frame))
        return outcome;
    if (!gui::msgYesNo(QStringLiteral("SEI SICURO ?"), kCaption, frame))
        return outcome;
    outcome.confirmed = true;
    // Child windows are closed before any record is deleted, but only when a closer has been set.
    if (framework::childWindowCloser())
        framework::childWindowCloser()();

    auto progress = std::make_unique<gui::MeterDialog>(frame, kCaption, 8, 55);
    progress->show();
    gui::Meter &meter = *progress->meter();
    meter.set(0);
    // The headers go last, and only when nothing else of the customer stayed: while a record
    // stays, the customer keeps a job card and can be chosen again to finish the deletion.
    progress->label()->say(QStringLiteral("Elimina Schede Mureno Cliente"));
    meter.set(25);
    deleteCustomerRows(QStringLiteral("MURENO2"), code, outcome);
    progress->label()->say(QStringLiteral("Elimina Contabilita' Mureno Cliente"));
    meter.set(50);
    deleteCustomerRows(QStringLiteral("CONTAMUR"), code, outcome);
    progress->label()->say(QStringLiteral("Elimina Schede Mureno Cliente"));
    meter.set(75);
    // Example: one CONTAMUR row locked elsewhere gives leftLocked 1, so MURENO is skipped,
    // cardsKept is set and the alert form of the message is shown.
    if (outcome.leftLocked == 0 && outcome.notOpened.isEmpty())
        deleteCustomerRows(QStringLiteral("MURENO"), code, outcome);
    else
        outcome.cardsKept = true;
    meter.set(100);
    // The progress dialog is destroyed before the message box opens, so it does not stay on screen
    // behind it.
    progress.reset();
    const QString message = deletionMessage(trimmed, outcome);
    if (outcome.leftLocked == 0 && outcome.notOpened.isEmpty())
        gui::msgInfo(message, framework::program().PRG_TIT, frame);
    else
        gui::msgAlert(message, framework::program().PRG_TIT, frame);
    return outcome;
}

} // namespace jobs
