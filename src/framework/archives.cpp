/*
 * Creates an archive's missing tables and rebuilds its tables' indexes, reporting what happened to
 * each one. createArchive turns each schema into field specs through fieldSpecs and makes only the
 * tables whose DBF file is absent. rebuildArchive runs rebuildTable for each table inside a
 * guarded step that records faults. rebuildTable either counts a kept table, rebuilds a held one
 * with rebuildHeld, or flags one that matchesSchema rejects. Two function-local statics hold the
 * rebuild follow-ups and the temporary-copy maker as single program-wide instances.
 */
#include "framework/archives.h"

#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/busy_wait.h"
#include "platform/gui/meter.h"
#include "platform/gui/user_action.h"
#include "platform/gui/wait_box.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <memory>

namespace framework {

namespace {

// True when the table's file with this extension exists, its path formed by tableFilePath from the
// bare table name.
bool fileExists(const QString &name, const char *extension)
{
    return QFileInfo::exists(table::tableFilePath(name, QString::fromLatin1(extension)));
}

// Rebuilds one table already held exclusive (its old index not attached) into outcome.
void rebuildHeld(table::WorkArea &area, const ArchiveTable &entry, gui::MeterLabel &label,
                 gui::Meter &meter, TableRebuild &outcome)
{
    // Mended first, on the table already held exclusive; the flag stays in the outcome even if a
    // later step throws.
    outcome.memoRepaired = area.repairMemoFile();
    // Held: no other workstation can be using the index we erase now.
    const QString cdx = table::siblingFilePath(area.path(), QStringLiteral("CDX"));
    // An absent index is not an error. One that exists and cannot be removed throws before
    // anything is packed, and rebuildArchive records it as this table's damage.
    if (QFileInfo::exists(cdx) && !QFile::remove(cdx))
        throw table::TableError(cdx, QStringLiteral("impossibile cancellare il file indice"));
    label.say(QString::fromUtf8(entry.rebuildLabel));
    meter.set(0);
    // Packing comes before the count, so count holds the records left once deleted ones are
    // dropped.
    area.pack();
    outcome.count = area.recordCount();
    const auto &tags = entry.schema->tags;
    // One share per tag plus one for the pack: with 3 tags step is 25, so the meter reads 25 once
    // the pack is done; with no tags step is 100.
    const double step = 100.0 / double(tags.size() + 1);
    meter.set(step);
    // Every tag in one pass over the records; the meter moves as each is written.
    std::vector<table::TagDefinition> definitions;
    for (const table::TagSchema &tag : tags)
        definitions.push_back({QString::fromLatin1(tag.name), QString::fromLatin1(tag.key),
                               tag.condition ? QString::fromLatin1(tag.condition) : QString()});
    area.createTags(definitions, [&](int built) {
        // The formula treats built as the zero-based index of the tag just written. With 3 tags,
        // built 0 gives 50, built 1 gives 75, and built 2 is the last tag and gives exactly 100.
        // The last tag is pinned to 100 because with 6 tags step is 100/7, and the product can
        // fall short of 100 by rounding.
        meter.set(std::size_t(built) + 1 == tags.size() ? 100.0 : step * double(built + 2));
    });
    // Closing ends the exclusive hold taken by rebuildTable.
    area.close();
    // Set last, so a throw in any step above leaves rebuilt false.
    outcome.rebuilt = true;
}

// Rebuilds one table into outcome, or leaves it as it was when it cannot be held, is named in
// kept or is not the program's.
void rebuildTable(const ArchiveTable &entry, gui::MeterLabel &label, gui::Meter &meter,
                  const QStringList &kept, TableRebuild &outcome)
{
    // The caller has filled the name; every other field is set here or in rebuildHeld.
    const QString &name = outcome.name;
    // Held before anything is erased: a refused table keeps the index others are using.
    table::WorkArea area;
    // Kept tables are opened shared and only counted, and their index is never touched; when even
    // that opening fails, count stays 0.
    if (kept.contains(name, Qt::CaseInsensitive)) {
        if (area.open(name, false, QString(), table::IndexUse::Ignore) == table::OpenResult::Opened)
            outcome.count = area.visibleCount();
    } else if (openWithRetry(area, name, true, table::IndexUse::Ignore) ==
               table::OpenResult::Opened) {
        // Held exclusive with the old index ignored. Only now are the fields compared, so a
        // foreign table is counted but never packed.
        if (matchesSchema(area, *entry.schema)) {
            rebuildHeld(area, entry, label, meter, outcome);
        } else {
            outcome.foreign = true; // neither packed nor indexed: named to the user
            outcome.count = area.visibleCount();
        }
    } else if (area.open(name, false, QString(), table::IndexUse::Ignore) ==
               table::OpenResult::Opened) {
        // Kept as it was; the records not deleted are what the summary can say of it.
        outcome.count = area.visibleCount();
    }
}

} // namespace

// The engine's message loses a leading copy of the full path plus ": ", then the bare file name
// goes in front. A fault on /dati/T.DBF whose message is "/dati/T.DBF: msg" becomes "T.DBF: msg".
// A message without that prefix is kept whole.
QString describeFault(const table::TableError &fault)
{
    QString what = QString::fromStdString(fault.what());
    const QString prefix = fault.file() + QStringLiteral(": ");
    if (what.startsWith(prefix))
        what.remove(0, prefix.size());
    return QFileInfo(fault.file()).fileName() + QStringLiteral(": ") + what;
}

// Keeps the schema's field order, which matchesSchema relies on when it compares fields by
// position.
std::vector<table::FieldSpec> fieldSpecs(const table::TableSchema &schema)
{
    std::vector<table::FieldSpec> fields;
    fields.reserve(schema.fields.size());
    for (const table::FieldSchema &field : schema.fields) {
        // Dates take 8 bytes whatever width the schema gives them.
        const int width = field.type == 'D' ? 8 : field.width;
        fields.push_back({QString::fromLatin1(field.name), field.type, width, field.decimals});
    }
    return fields;
}

// Counts are compared first, so the loop never indexes past the end of expected, and names match
// ignoring case. Widths come from fieldSpecs, so a date field must be 8 wide whatever width the
// schema gives it.
bool matchesSchema(const table::WorkArea &area, const table::TableSchema &schema)
{
    const std::vector<table::FieldSpec> expected = fieldSpecs(schema);
    if (area.fieldCount() != int(expected.size()))
        return false;
    for (int index = 0; index < area.fieldCount(); ++index) {
        const table::FieldSpec &found = area.field(index).spec();
        const table::FieldSpec &wanted = expected[size_t(index)];
        if (found.name.compare(wanted.name, Qt::CaseInsensitive) != 0 || found.type != wanted.type)
            return false;
        if (wanted.type != 'M' && (found.length != wanted.length || found.decimals != wanted.decimals))
            return false;
    }
    return true;
}

// The index check runs before the DBF check, so a table that already exists still marks a missing
// index. Example: three tables, one DBF absent with its CDX, and countsMissingIndex set give 1 for
// the table plus 1 for the index, 2 in all. The index adds at most 1, however many are missing.
int createArchive(const Archive &archive)
{
    int missing = 0;
    bool indexMissing = false;
    for (const ArchiveTable &entry : archive.tables) {
        const QString name = QString::fromLatin1(entry.schema->name);
        if (!fileExists(name, "CDX"))
            indexMissing = true;
        if (fileExists(name, "DBF"))
            continue;
        // The box is owned here and deleted at the end of the iteration, so it shows only while
        // this table is being created.
        std::unique_ptr<gui::WaitBox> box(
            BOXMSG(program().PRG_TIT, QString::fromLatin1(entry.creationNotice)));
        table::WorkArea::create(name, fieldSpecs(*entry.schema));
        ++missing;
    }
    if (archive.countsMissingIndex && indexMissing)
        ++missing;
    return missing;
}

table::OpenResult openWithRetry(table::WorkArea &area, const QString &name, bool exclusive,
                                table::IndexUse index)
{
    // The first try asks nothing. Only a Refused result leads to the retry question; any other
    // result is returned as it is.
    table::OpenResult result = area.open(name, exclusive, QString(), index);
    if (result != table::OpenResult::Refused)
        return result;
    // The lambda stores each attempt's result, so the return value is the last try's: still
    // Refused when the user stopped before the table came free.
    gui::retryWhileBusy(
        [&] {
            result = area.open(name, exclusive, QString(), index);
            return result != table::OpenResult::Refused;
        },
        {QStringLiteral("L'Archivio ") + name + QStringLiteral(" \u00e8 occupato da un altro utente !"),
         QStringLiteral("Apertura Archivio"), program().OMAINWIN});
    return result;
}

std::vector<TableRebuild> rebuildArchive(const Archive &archive, gui::MeterLabel &label,
                                         gui::Meter &meter, const QStringList &kept)
{
    std::vector<TableRebuild> done;
    for (const ArchiveTable &entry : archive.tables) {
        const QString name = QString::fromLatin1(entry.schema->name);
        // Every table yields one outcome, pushed in archive order whether or not its step
        // finished.
        TableRebuild outcome{name};
        const bool finished = gui::runStepGuarded([&] {
            // Reset inside the step, so a run of it never inherits fields left by an earlier run.
            outcome = TableRebuild{name};
            try {
                rebuildTable(entry, label, meter, kept, outcome);
            } catch (const table::TableError &fault) {
                outcome.damage = describeFault(fault);
                throw;
            } catch (const std::exception &fault) {
                outcome.damage = QString::fromUtf8(fault.what());
                throw;
            }
        });
        if (!finished) {
            // Whatever it had done is not a rebuild: the table counts as kept.
            outcome.rebuilt = false;
            // A fault that is not a std::exception leaves damage empty, so a generic text marks
            // it.
            if (outcome.damage.isEmpty())
                outcome.damage = QStringLiteral("errore imprevisto");
        }
        done.push_back(outcome);
    }
    return done;
}

// One shared instance, made on first call; a step left empty is the "do nothing" case.
RebuildFollowUps &rebuildFollowUps()
{
    static RebuildFollowUps steps;
    return steps;
}

// Empty until assigned; invoking it while empty throws std::bad_function_call.
std::function<TemporaryCopy()> &temporaryArticleCopy()
{
    static std::function<TemporaryCopy()> maker;
    return maker;
}

} // namespace framework
