/*
 * Describes the two archives of the job subsystem as lists of tables, each paired with its
 * generation and index-rebuild messages, and gives each archive a creator and a rebuilder through
 * the framework's archive routines.
 */
#include "jobs/archivi.h"

#include "jobs/schemas.h"

#include "framework/archives.h"

namespace jobs {

constexpr framework::ArchiveTable kMurTables[] = {
    {&MURENO, "Generazione Archivio Testata Mureno in corso ...",
     "Ricostruzione Indice Testata Mureno in corso ..."},
    {&MURENO2, "Generazione Archivio Dettaglio Mureno in corso ...",
     "Ricostruzione Indice Dettaglio Mureno in corso ..."}};
constinit const framework::Archive MUR_ARCHIVE{"MUR", kMurTables, true};

constexpr framework::ArchiveTable kMmurTables[] = {
    {&CONTAMUR, "Generazione Archivio Movimenti Mureno in corso ...",
     "Ricostruzione Indice Movimenti Mureno in corso ..."}};
constinit const framework::Archive MMUR_ARCHIVE{"MMUR", kMmurTables, false};

int MUR_DB()
{
    return framework::createArchive(MUR_ARCHIVE);
}

std::uint32_t MUR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // The count comes from the archive's first table, so here it is that of MURENO; front() needs
    // at least one table, which both arrays shown have.
    return framework::rebuildArchive(MUR_ARCHIVE, label, meter).front().count;
}

int MMUR_DB()
{
    return framework::createArchive(MMUR_ARCHIVE);
}

std::uint32_t MMUR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // The only table of this archive is CONTAMUR, so the count returned is CONTAMUR's.
    return framework::rebuildArchive(MMUR_ARCHIVE, label, meter).front().count;
}

} // namespace jobs
