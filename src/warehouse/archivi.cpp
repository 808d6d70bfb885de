/*
 * Defines the five warehouse archives (RIMANENZ, CARICO, PRODUZIO, RETTIFI, SCARICO) and, for each
 * one, an entry point that creates it and another that rebuilds it. Each archive pairs one table
 * schema with two progress texts: one for generating the archive and one for rebuilding its index.
 * Every entry point forwards to framework::createArchive or framework::rebuildArchive with its
 * archive. The entry points share no state and can be called in any order.
 */
#include "warehouse/archivi.h"

#include "warehouse/schemas.h"

#include "framework/archives.h"

namespace warehouse {

constexpr framework::ArchiveTable kRimTables[] = {
    {&RIMANENZ, "Generazione Archivio Rimanenze Iniziali in corso ...",
     "Ricostruzione Indice Rimanenze Iniziali in corso ..."}};
// constinit makes the archive a compile-time constant, so code that runs during static
// initialisation in other files already finds it complete.
constinit const framework::Archive RIM_ARCHIVE{"RIM", kRimTables, true};

constexpr framework::ArchiveTable kCarTables[] = {
    {&CARICO, "Generazione Archivio Carico Articoli in corso ...",
     "Ricostruzione Indice Carico Articoli in corso ..."}};
constinit const framework::Archive CAR_ARCHIVE{"CAR", kCarTables, true};

constexpr framework::ArchiveTable kProTables[] = {{&PRODUZIO,
                                                   "Generazione Archivio Produzioni in corso ...",
                                                   "Ricostruzione Indice Produzioni in corso ..."}};
constinit const framework::Archive PRO_ARCHIVE{"PRO", kProTables, true};

constexpr framework::ArchiveTable kRetTables[] = {
    {&RETTIFI, "Generazione Archivio Rettifiche Giacenze in corso ...",
     "Ricostruzione Indice Rettifiche Giacenze in corso ..."}};
constinit const framework::Archive RET_ARCHIVE{"RET", kRetTables, true};

constexpr framework::ArchiveTable kScaTables[] = {
    {&SCARICO, "Generazione Archivio Scarico Articoli in corso ...",
     "Ricostruzione Indice Scarico Articoli in corso ..."}};
constinit const framework::Archive SCA_ARCHIVE{"SCA", kScaTables, true};

int RIM_DB()
{
    return framework::createArchive(RIM_ARCHIVE);
}

std::uint32_t RIM_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // Each archive here lists exactly one table, so the first result is the whole result.
    return framework::rebuildArchive(RIM_ARCHIVE, label, meter).front().count;
}

int CAR_DB()
{
    return framework::createArchive(CAR_ARCHIVE);
}

std::uint32_t CAR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(CAR_ARCHIVE, label, meter).front().count;
}

int PRO_DB()
{
    return framework::createArchive(PRO_ARCHIVE);
}

std::uint32_t PRO_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(PRO_ARCHIVE, label, meter).front().count;
}

int RET_DB()
{
    return framework::createArchive(RET_ARCHIVE);
}

std::uint32_t RET_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(RET_ARCHIVE, label, meter).front().count;
}

int SCA_DB()
{
    return framework::createArchive(SCA_ARCHIVE);
}

std::uint32_t SCA_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(SCA_ARCHIVE, label, meter).front().count;
}

} // namespace warehouse
