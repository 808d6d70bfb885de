/*
 * Describes four archives, each holding one table with its creation and index-rebuild messages.
 * For each archive there is a creator and a rebuilder, both of which pass the archive to the
 * framework. The last Archive argument is true for costs and revenues and false for the two
 * movement archives.
 */
#include "costs/archivi.h"

#include "costs/schemas.h"

#include "framework/archives.h"

namespace costs {

constexpr framework::ArchiveTable kCosTables[] = {
    {&COSTI, "Generazione archivio Costi in corso ...", "Ricostruzione Indice Costi in corso ..."}};
constinit const framework::Archive COS_ARCHIVE{"COS", kCosTables, true};

constexpr framework::ArchiveTable kRicTables[] = {{&RICAVI,
                                                   "Generazione archivio Ricavi in corso ...",
                                                   "Ricostruzione Indice Ricavi in corso ..."}};
constinit const framework::Archive RIC_ARCHIVE{"RIC", kRicTables, true};

constexpr framework::ArchiveTable kMcosTables[] = {
    {&MOVCOS, "Generazione Archivio Movimenti Costi in corso ...",
     "Ricostruzione Indice Movimenti Costi in corso ..."}};
constinit const framework::Archive MCOS_ARCHIVE{"MCOS", kMcosTables, false};

constexpr framework::ArchiveTable kMricTables[] = {
    {&MOVRIC, "Generazione Archivio Movimenti Ricavi in corso ...",
     "Ricostruzione Indice Movimenti Ricavi in corso ..."}};
constinit const framework::Archive MRIC_ARCHIVE{"MRIC", kMricTables, false};

int COS_DB()
{
    return framework::createArchive(COS_ARCHIVE);
}

std::uint32_t COS_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // The result holds one entry per table, so with a single table front() is this table's count.
    return framework::rebuildArchive(COS_ARCHIVE, label, meter).front().count;
}

int RIC_DB()
{
    return framework::createArchive(RIC_ARCHIVE);
}

std::uint32_t RIC_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(RIC_ARCHIVE, label, meter).front().count;
}

int MCOS_DB()
{
    return framework::createArchive(MCOS_ARCHIVE);
}

std::uint32_t MCOS_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(MCOS_ARCHIVE, label, meter).front().count;
}

int MRIC_DB()
{
    return framework::createArchive(MRIC_ARCHIVE);
}

std::uint32_t MRIC_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(MRIC_ARCHIVE, label, meter).front().count;
}

} // namespace costs
