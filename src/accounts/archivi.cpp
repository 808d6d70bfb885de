/*
 * Defines three archives over this subsystem's tables, and the create and rebuild functions built
 * on them. Each archive lists its tables, each with two messages: one shown while the table is
 * made and one while its index is rebuilt. The _DB functions pass an archive to
 * framework::createArchive, and the _IDX functions pass it to framework::rebuildArchive and take
 * record counts from its results, one result per table in list order.
 */
#include "accounts/archivi.h"

#include "accounts/schemas.h"

#include "framework/archives.h"

namespace accounts {

constexpr framework::ArchiveTable kMcliTables[] = {
    {&CONTACLI, "Generazione Archivio Movimenti Clienti in corso ...",
     "Ricostruzione Indice Movimenti Clienti in corso ..."}};
constinit const framework::Archive MCLI_ARCHIVE{"MCLI", kMcliTables, false};

constexpr framework::ArchiveTable kMforTables[] = {
    {&CONTAFOR, "Generazione Archivio Movimenti Fornitori in corso ...",
     "Ricostruzione Indice Movimenti Fornitori in corso ..."}};
constinit const framework::Archive MFOR_ARCHIVE{"MFOR", kMforTables, false};

constexpr framework::ArchiveTable kScadTables[] = {
    {&SCADEFOR, "Generazione Scadenzario Fornitori in corso ...",
     "Ricostruzione Indice Scadenzario Fornitori in corso ..."},
    {&SCADECLI, "Generazione Scadenzario Clienti in corso ...",
     "Ricostruzione Indice Scadenzario Clienti in corso ..."}};
constinit const framework::Archive SCAD_ARCHIVE{"SCAD", kScadTables, false};

int MCLI_DB()
{
    return framework::createArchive(MCLI_ARCHIVE);
}

std::uint32_t MCLI_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(MCLI_ARCHIVE, label, meter).front().count;
}

int MFOR_DB()
{
    return framework::createArchive(MFOR_ARCHIVE);
}

std::uint32_t MFOR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(MFOR_ARCHIVE, label, meter).front().count;
}

int SCAD_DB()
{
    return framework::createArchive(SCAD_ARCHIVE);
}

std::pair<std::uint32_t, std::uint32_t> SCAD_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    const auto counts = framework::rebuildArchive(SCAD_ARCHIVE, label, meter);
    // Index 0 is SCADEFOR and index 1 is SCADECLI, in kScadTables order. at() throws
    // std::out_of_range if fewer than two results came back.
    return {counts.at(0).count, counts.at(1).count};
}

} // namespace accounts
