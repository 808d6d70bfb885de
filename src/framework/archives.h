#pragma once

#include "platform/table/field_spec.h"
#include "platform/table/table_error.h"
#include "platform/table/table_schema.h"
#include "platform/table/work_area.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace framework {

// One table of the data folder with the texts shown while it is created and re-indexed.
struct ArchiveTable
{
    const table::TableSchema *schema;
    const char *creationNotice;
    const char *rebuildLabel;
};

// One creator/rebuilder pair (`CLI_DB` / `CLI_IDX`): its tables, in order. Each subsystem
// describes its own; setup lists them all.
struct Archive
{
    const char *prefix; // "CLI", "DDT", ...
    std::span<const ArchiveTable> tables;
    bool countsMissingIndex; // the creator adds 1 when an index file of its tables is missing
};

// The engine's field list of a table schema: the one place schemas become field lists.
std::vector<table::FieldSpec> fieldSpecs(const table::TableSchema &schema);

// The creator of every archive (`CLI_DB`, `DDT_DB`, ...): each of its tables whose DBF is
// missing from the current folder is created empty under its notice and counts 1; an archive
// that counts its index files adds 1 more when one of them is missing. Existing tables are
// never opened, and no index file is made here (the rebuild does it).
int createArchive(const Archive &archive);

// Opens a table into area, asking "Apertura Archivio" and retrying for at most 5 seconds after
// Retry when another opening holds it: the question and limits of APRI_DB, for the openings
// APRI_DB cannot make (the rebuild's, which must not read the old index).
table::OpenResult openWithRetry(table::WorkArea &area, const QString &name, bool exclusive,
                                table::IndexUse index = table::IndexUse::Attach);

// Whether an open table has its schema's fields, in order, with their types, widths and
// decimals (a memo's width is the writer's choice and is not compared). The program reads and
// writes fields by name: a table made by something else must not be packed or indexed.
bool matchesSchema(const table::WorkArea &area, const table::TableSchema &schema);

// A table engine's fault as the user reads it: the file by its name alone, then what is wrong
// ("FORNITO.FPT: manca il file dei memo").
QString describeFault(const table::TableError &fault);

// What the rebuild did to one table.
struct TableRebuild
{
    QString name;
    bool rebuilt = false;    // false: it could not be held, or is foreign, and kept its index
    bool foreign = false;    // its fields are not its schema's: left as it was
    std::uint32_t count = 0; // records after the pack; when kept, those not deleted if readable
    bool memoRepaired = false; // its memo file's header was damaged and has been mended
    // Not empty: a fault kept it from being opened or indexed (the report showed it and the
    // user went on); this says which file and what. Its data was not written.
    QString damage;
};

// The rebuilder of every archive (`CLI_IDX`, `DDT_IDX`, ...): for each of its tables, hold it
// exclusive first, then mend a damaged memo file header, erase its index file, pack it through
// a new file, count it and create its tags in order, moving the meter in steps of
// 100 / (tags + 1). A table that cannot be held, or whose fields are not its schema's, is left
// untouched, its index file too (rebuilt = false); the others go on. A fault in one table goes
// to the error report; when the user goes on ("&CONTINUA") the next table is rebuilt and this
// one keeps the fault in damage. The tables named in kept
// are left the same way, unopened (an interrupted document save still to be finished finds its
// records there by number).
std::vector<TableRebuild> rebuildArchive(const Archive &archive, gui::MeterLabel &label,
                                         gui::Meter &meter, const QStringList &kept = {});

// A step run after the tables, with the rebuild dialog's label and meter. It returns what it
// could not do, one short Italian text per item naming the table ("Giacenze non ricalcolate:
// archivio CARICO non disponibile"); empty when all was done.
using RebuildFollowUp = std::function<QStringList(gui::MeterLabel &, gui::Meter &)>;

// The recount of the stock counters and the rebuild of the customer ledger's generated rows,
// run after the tables. Their subsystems fill these in at start-up; setup's whole rebuild
// runs them; an empty step does nothing.
struct RebuildFollowUps
{
    RebuildFollowUp VER_MAG;
    RebuildFollowUp VER_CONT;
};
RebuildFollowUps &rebuildFollowUps();

// The temporary copy of the article table that the inventory to a date recounts into: held
// exclusive from its making until the caller lets it go, so no other workstation can replace
// it (or read it half made) while the recount and the print use it.
struct TemporaryCopy
{
    std::unique_ptr<table::WorkArea> area; // "T_ARTICO" with its tags; null when not made
    QString unavailable; // when not made: the table that could not be held or read
    explicit operator bool() const { return area != nullptr; }
};

// `GEN_TEMP` as setup provides it at start-up; empty until then.
std::function<TemporaryCopy()> &temporaryArticleCopy();

} // namespace framework
