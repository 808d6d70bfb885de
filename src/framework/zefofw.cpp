/*
 * Opens tables into work areas, locks records, and shows the wait box and the one-field text
 * prompt. APRI_DB opens through openRetryingWhileBusy, which throws TableError for a missing table
 * or when no work area is free, and retries while another workstation refuses the opening. An
 * out-of-date index is caught there and turned into a message and a refused OpenTable, unless an
 * OutOfDateTablesThrown guard is alive, in which case it is rethrown. R_LOCK waits under the same
 * retry rule and finds the alias again on each try. promptText edits a copy of the value in a
 * modal dialog and hands it back only on confirmation.
 */
#include "framework/zefofw.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/busy_wait.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/gui/wait_box.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/work_areas.h"
#include "framework/program.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

namespace framework {

namespace {

QWidget *frameWindow()
{
    return program().OMAINWIN.data();
}

// Number of OutOfDateTablesThrown guards alive; counting rather than a flag lets guards nest.
int g_outOfDateThrown = 0;

// The alias the next opening of name gets (the lowest free work area).
QString nextAlias(const QString &name)
{
    // The areas are scanned from 1 up to kCount and the first empty one gives the alias; when none
    // is free, area 0 is used in the alias.
    const table::WorkAreas &areas = table::workAreas();
    for (int number = 1; number <= table::WorkAreas::kCount; ++number)
        if (!areas.area(number))
            return table::WorkAreas::aliasFor(name, number);
    return table::WorkAreas::aliasFor(name, 0);
}

QString generalOutOfDateWords(const QString &table)
{
    return QStringLiteral("L'archivio ") + table +
           QStringLiteral(" non si può aprire ora: il suo indice non è aggiornato (un "
                          "salvataggio è stato interrotto, o un altro programma ha aggiunto "
                          "record).\n\nLo rifà \"Utility\" > \"Verifica Archivi\", da eseguire "
                          "quando nessun altro usa gli archivi.");
}

// The opening with its retry while another workstation holds the table.
OpenTable openRetryingWhileBusy(const QString &name, int mode)
{
    table::WorkAreas &areas = table::workAreas();
    // Mode 1 opens the table exclusive; every other mode opens it shared.
    const bool exclusive = mode == 1;
    auto opening = areas.open(name, exclusive);
    // Area 0 is the opening's sign that no work area was free.
    if (opening.area == 0)
        throw table::TableError(name, QStringLiteral("nessuna area di lavoro libera"));
    if (opening.result == table::OpenResult::Refused) {
        // The retry's own answer is not used: opening keeps the result of the last attempt, so a
        // user who gives up leaves it Refused, and isOpen() decides what the caller sees.
        gui::retryWhileBusy(
            [&] {
                opening = areas.open(name, exclusive);
                return opening.result != table::OpenResult::Refused;
            },
            {QStringLiteral("L'Archivio ") + name +
                 QStringLiteral(" è occupato da un altro utente !"),
             QStringLiteral("Apertura Archivio"), frameWindow()});
    }
    // Checked after the retries, on the last attempt's result.
    if (opening.result == table::OpenResult::Missing)
        throw table::TableError(table::tableFilePath(name, QStringLiteral("DBF")),
                                QStringLiteral("l'archivio non esiste"));
    return OpenTable(opening.alias, opening.isOpen());
}

} // namespace

std::function<QString(const QString &table)> &outOfDateTableWords()
{
    static std::function<QString(const QString &)> words;
    return words;
}

OutOfDateTablesThrown::OutOfDateTablesThrown()
{
    ++g_outOfDateThrown;
}

OutOfDateTablesThrown::~OutOfDateTablesThrown()
{
    --g_outOfDateThrown;
}

OpenTable APRI_DB(const QString &name, int mode)
{
    // The alias is worked out before opening, so a refused result can still carry it.
    const QString alias = nextAlias(name);
    try {
        return openRetryingWhileBusy(name, mode);
    } catch (const table::IndexOutOfDate &) {
        // With a guard alive the caller tells the error in its own words, so it is rethrown
        // untouched.
        if (g_outOfDateThrown > 0)
            throw;
    }
    // Nothing of the opening is left: the window or operation that asked ends, the others
    // keep what they hold.
    const QString table = table::tableBaseName(name).toUpper();
    QString words;
    // The registered words come first; an unset function or an empty answer falls back to the
    // general words.
    if (const auto &wordsFor = outOfDateTableWords())
        words = wordsFor(table);
    if (words.isEmpty())
        words = generalOutOfDateWords(table);
    gui::msgAlert(words, QStringLiteral("Apertura Archivio"), QApplication::activeWindow());
    // The result carries the alias computed before the opening and counts as already told, so
    // callers show no second message.
    return OpenTable::refusedAndTold(alias);
}

bool R_LOCK(const QString &alias)
{
    // Checked before the wait, so a wrong alias throws at once instead of being retried.
    if (!table::workAreas().find(alias))
        throw table::TableError(alias, QStringLiteral("l'alias non esiste"));
    bool closed = false;
    const bool locked = gui::retryWhileBusy(
        [&] {
            // The waits run events: the area may have been closed meanwhile.
            table::WorkArea *area = table::workAreas().find(alias);
            // A closed area ends the retry as though it had succeeded, and the final test then
            // turns it into false.
            closed = !area;
            return closed || area->lockRecord();
        },
        {QStringLiteral("Il Record è occupato da un altro utente !"),
         QStringLiteral("Modifica Record"), frameWindow()});
    // True only when the lock was taken and the area was still open at that moment.
    return locked && !closed;
}

gui::WaitBox *BOXMSG(const QString &caption, const QString &line1, const QString &line2,
                     const QString &line3, const QString &line4)
{
    // Shown at once, before returning; nothing here deletes it.
    auto *box = new gui::WaitBox(frameWindow(), caption, {line1, line2, line3, line4});
    box->show();
    return box;
}

bool MSGCERCA(const QString &caption, const QString &prompt, QString &value, const QString &bitmap,
              const QString &icon)
{
    // The same prompt as promptText, with "&CERCA" as the confirming button.
    return promptText(caption, prompt, value, bitmap, icon, QStringLiteral("&CERCA"));
}

bool promptText(const QString &caption, const QString &prompt, QString &value,
                const QString &bitmap, const QString &icon, const QString &confirmCaption)
{
    gui::Dialog dialog(nullptr, gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(caption);
    if (!icon.isEmpty())
        dialog.setWindowIcon(gui::ResourceRegistry::icon(icon));
    dialog.setTextExtent(10, 20, 18, 63);
    dialog.add(new gui::Say(prompt), 0.5, 7, 250, 10);
    // The field edits this copy, so value stays untouched unless the prompt is confirmed.
    xbase::Value typed(value);
    auto *field = new gui::EditField(gui::ValueRef::of(typed), QStringLiteral("@!"), nullptr,
                                     int(value.size()));
    field->setObjectName(QStringLiteral("searchField"));
    // A screen reader names the field by the label beside it (the caption when there is none).
    QString name = prompt.trimmed();
    // "Codice:" gives the accessible name "Codice".
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    field->setAccessibleName(name.isEmpty() ? caption : name.trimmed());
    field->setCaretAfterFirst(true);
    dialog.add(field, 1.6, 5, 120, 12);
    if (!bitmap.isEmpty())
        dialog.add(new gui::Bitmap(bitmap, QSize(48, 48)), 1, 1, 48, 48);
    // Set only by the confirming button; "&ANNULLA" and the close box both leave it false.
    bool confirmed = false;
    dialog.setButtonFont(gui::FontRegistry::font(QStringLiteral("Arial"), 16));
    dialog.addButton(
        confirmCaption, 2.2, 7, 37, 14,
        [&] {
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    dialog.addButton(
        QStringLiteral("&ANNULLA"), 2.2, 16, 37, 14, [&] { dialog.reject(); }, false, true);
    dialog.exec();
    if (confirmed)
        value = typed.text();
    return confirmed;
}

} // namespace framework
