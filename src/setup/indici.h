#pragma once

#include "documents/save_journal.h"
#include "framework/program.h"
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

// framework::rebuildArchive for the archive with this prefix ("CLI"): the count of its first
// table, 0 when it could not be held. Requires: the archive exists.
std::uint32_t rebuildArchive(const char *prefix, gui::MeterLabel &label, gui::Meter &meter);

// A table that a fault kept from being opened or indexed, and the fault
// ("FORNITO.FPT: manca il file dei memo").
struct DamagedTable
{
    QString name;
    QString fault;
    friend bool operator==(const DamagedTable &, const DamagedTable &) = default;
};

// The outcome of a whole rebuild: record counts by table name (every table), the tables kept
// as they were because another workstation held them, those left alone because their fields
// are not the program's, what the follow-up steps could not do, the tables whose memo file
// had a damaged header that the rebuild mended, and those a fault kept from being opened or
// indexed (the user was shown the fault and went on).
struct RebuildOutcome
{
    documents::Recovery recovery; // the interrupted document saves it finished first
    std::map<QString, std::uint32_t> counts;
    QStringList notRebuilt;
    QStringList foreign;
    QStringList notDone;
    QStringList memoRepaired;
    std::vector<DamagedTable> damaged;
};

// The whole rebuild with its progress dialog "Verifica Archivi" over parent: first the document
// saves cut short are finished (and told), then every archive in rebuild order, then VER_MAG and
// VER_CONT. A fault in one table or step shows the error report; when the user goes on, so does
// the rebuild (a step stopped by a table already found damaged is not reported again). Tables
// that could not be held or were found damaged and what the follow-up steps could not do are
// named to the user in one message at the end. While it runs the file named by rebuildMarker()
// stands in the folder, so a rebuild cut short by a crash is run again at the next start; it
// stays too when a fault stopped a table or step.
RebuildOutcome rebuildAll(QWidget *parent);

// Tells the user what a recovery of interrupted saves did (nothing when it did nothing), then
// forgets the saves it finished.
void tellRecovery(const documents::Recovery &recovery, QWidget *parent);

// "VERIFICA.TMP": present only while a rebuild runs or after one was cut short.
QString rebuildMarker();

// `GEN_CDX`: the whole rebuild, without question or summary. Returns true.
bool GEN_CDX();

// `IND_DBF`, "Verifica Archivi": asks, closes the child windows, rebuilds and shows the summary.
// Returns true.
bool IND_DBF();

// Closes every child window of the frame before "Verifica Archivi" (each closes its tables).
using framework::childWindowCloser;

// The summary shown at the end of "Verifica Archivi".
QString rebuildSummary(const std::map<QString, std::uint32_t> &counts, qint64 elapsedSeconds);
// Elapsed seconds as "hh:mm:ss".
QString elapsedText(qint64 seconds);
// The message naming the tables that kept their old index.
QString notRebuiltMessage(const QStringList &tables);
// The message naming the tables whose fields are not the program's, left as they were.
QString foreignTablesMessage(const QStringList &tables);
// The message naming the tables whose memo file header was damaged and has been mended.
QString memoRepairedMessage(const QStringList &tables);
// The message naming the tables a fault kept from being opened or indexed, and what to do.
QString damagedTablesMessage(const std::vector<DamagedTable> &tables);
// The closing message of a rebuild that left something undone or found damage: the tables left
// alone for their fields, those that kept their old index, what the follow-up steps could not
// do, the mended memo files and the damaged tables (any list may be empty, not all).
QString rebuildProblemsMessage(const QStringList &notRebuilt, const QStringList &notDone,
                               const QStringList &foreign = {},
                               const QStringList &memoRepaired = {},
                               const std::vector<DamagedTable> &damaged = {});

// The tables of the folder whose fields are not their schema's (a table held exclusive
// elsewhere is not read).
QStringList foreignTables();

} // namespace setup
