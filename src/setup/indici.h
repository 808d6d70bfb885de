#pragma once

#include "platform/table/work_area.h"
#include "setup/archive_list.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace setup {

// Opens a table into area, asking "Apertura Archivio" and retrying for at most 5 seconds after
// Retry when another opening holds it: the question and limits of APRI_DB, for the openings
// APRI_DB cannot make (the rebuild's, which must not read the old index).
table::OpenResult openWithRetry(table::WorkArea &area, const QString &name, bool exclusive,
                                table::IndexUse index = table::IndexUse::Attach);

// What the rebuild did to one table.
struct TableRebuild
{
    QString name;
    bool rebuilt = false;    // false: it could not be held and kept its old index
    std::uint32_t count = 0; // records after the pack; when kept, those not deleted if readable
};

// The rebuilder of every archive (`CLI_IDX`, `DDT_IDX`, ...): for each of its tables, hold it
// exclusive first, then erase its index file, pack it through a new file, count it and create
// its tags in order, moving the meter in steps of 100 / (tags + 1). A table that cannot be held
// keeps its index untouched and is left out (rebuilt = false); the others go on.
std::vector<TableRebuild> rebuildArchive(const Archive &archive, gui::MeterLabel &label,
                                         gui::Meter &meter);
// The same for the archive with this prefix ("CLI"): the count of its first table, 0 when it
// could not be held. Requires: the archive exists.
std::uint32_t rebuildArchive(const char *prefix, gui::MeterLabel &label, gui::Meter &meter);

// A step run after the tables, with the rebuild dialog's label and meter. It returns what it
// could not do, one short Italian text per item naming the table ("Giacenze non ricalcolate:
// archivio CARICO non disponibile"); empty when all was done.
using RebuildFollowUp = std::function<QStringList(gui::MeterLabel &, gui::Meter &)>;

// The recount of the stock counters and the rebuild of the customer ledger's generated rows,
// run after the tables. Their subsystems fill these in; an empty step does nothing.
struct RebuildFollowUps
{
    RebuildFollowUp VER_MAG;
    RebuildFollowUp VER_CONT;
};
RebuildFollowUps &rebuildFollowUps();

// The outcome of a whole rebuild: record counts by table name (every table), the tables kept
// as they were and what the follow-up steps could not do.
struct RebuildOutcome
{
    std::map<QString, std::uint32_t> counts;
    QStringList notRebuilt;
    QStringList notDone;
};

// The whole rebuild with its progress dialog "Verifica Archivi" over parent: every archive in
// rebuild order, then VER_MAG and VER_CONT. Tables that could not be held and what the
// follow-up steps could not do are named to the user in one message at the end. While it runs the file named by rebuildMarker() stands in the
// folder, so a rebuild cut short by a crash is run again at the next start.
RebuildOutcome rebuildAll(QWidget *parent);

// "VERIFICA.TMP": present only while a rebuild runs or after one was cut short.
QString rebuildMarker();

// `GEN_CDX`: the whole rebuild, without question or summary. Returns true.
bool GEN_CDX();

// `IND_DBF`, "Verifica Archivi": asks, closes the child windows, rebuilds and shows the summary.
// Returns true.
bool IND_DBF();

// Closes every child window of the frame before "Verifica Archivi" (each closes its tables).
// By default the frame's child-window area closes them all.
std::function<void()> &childWindowCloser();

// The summary shown at the end of "Verifica Archivi".
QString rebuildSummary(const std::map<QString, std::uint32_t> &counts, qint64 elapsedSeconds);
// Elapsed seconds as "hh:mm:ss".
QString elapsedText(qint64 seconds);
// The message naming the tables that kept their old index.
QString notRebuiltMessage(const QStringList &tables);
// The closing message of a rebuild that left something undone: the tables that kept their old
// index and what the follow-up steps could not do (either list may be empty, not both).
QString rebuildProblemsMessage(const QStringList &notRebuilt, const QStringList &notDone);

} // namespace setup
