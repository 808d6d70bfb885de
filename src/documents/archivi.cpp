/*
 * Defines the five archives of the documents subsystem: transport documents, invoices, credit
 * notes, quotes and supplier orders. Each archive is a header table and a detail table, each with
 * the messages shown while it is created and reindexed. The _DB and _IDX functions pass one
 * archive to the framework's create and rebuild routines. The rebuilders report the record count
 * of the header table, which is first in each list.
 */
#include "documents/archivi.h"

#include "documents/schemas.h"

#include "framework/archives.h"

namespace documents {

// The order in each list matters: the header table comes first, and its record count is the one
// the matching _IDX function returns.
constexpr framework::ArchiveTable kDdtTables[] = {
    {&DDT, "Generazione Archivio Testata Documenti di Trasporto in corso ...",
     "Ricostruzione Indice Testata Documenti di Trasporto in corso ..."},
    {&DDT2, "Generazione Archivio Dettaglio Documenti di Trasporto in corso ...",
     "Ricostruzione Indice Dettaglio Documenti di Trasporto in corso ..."}};
// constinit forces constant initialisation, so other files can use the archive during static
// initialisation without depending on file order.
constinit const framework::Archive DDT_ARCHIVE{"DDT", kDdtTables, true};

constexpr framework::ArchiveTable kFatTables[] = {
    {&FATTURE, "Generazione Archivio Testata Fatture in corso ...",
     "Ricostruzione Indice Testata Fatture in corso ..."},
    {&FATTURE2, "Generazione Archivio Dettaglio Fatture in corso ...",
     "Ricostruzione Indice Dettaglio Fatture in corso ..."}};
constinit const framework::Archive FAT_ARCHIVE{"FAT", kFatTables, true};

constexpr framework::ArchiveTable kNotTables[] = {
    {&NOTACRE, "Generazione Archivio Testata Note Credito in corso ...",
     "Ricostruzione Indice Testata Note Credito in corso ..."},
    {&NOTACRE2, "Generazione Archivio Dettaglio Note Credito in corso ...",
     "Ricostruzione Indice Dettaglio Note Credito in corso ..."}};
constinit const framework::Archive NOT_ARCHIVE{"NOT", kNotTables, true};

constexpr framework::ArchiveTable kPrvTables[] = {
    {&PREVENT, "Generazione Archivio Testata Preventivi in corso ...",
     "Ricostruzione Indice Testata Preventivi in corso ..."},
    {&PREVENT2, "Generazione Archivio Dettaglio Preventivo in corso ...",
     "Ricostruzione Indice Dettaglio Preventivi in corso ..."}};
constinit const framework::Archive PRV_ARCHIVE{"PRV", kPrvTables, true};

constexpr framework::ArchiveTable kOfrTables[] = {
    {&ORDFOR, "Generazione Archivio Testata Ordini Fornitori in corso ...",
     "Ricostruzione Indice Testata Ordini Fornitori in corso ..."},
    {&ORDFOR2, "Generazione Archivio Dettaglio Ordini Fornitori in corso ...",
     "Ricostruzione Indice Dettaglio Ordini Fornitori in corso ..."}};
constinit const framework::Archive OFR_ARCHIVE{"OFR", kOfrTables, true};

int DDT_DB()
{
    // Each creator and rebuilder pair differs only in the archive it passes.
    return framework::createArchive(DDT_ARCHIVE);
}

std::uint32_t DDT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(DDT_ARCHIVE, label, meter).front().count;
}

int FAT_DB()
{
    return framework::createArchive(FAT_ARCHIVE);
}

std::uint32_t FAT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(FAT_ARCHIVE, label, meter).front().count;
}

int NOT_DB()
{
    return framework::createArchive(NOT_ARCHIVE);
}

std::uint32_t NOT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(NOT_ARCHIVE, label, meter).front().count;
}

int PRV_DB()
{
    return framework::createArchive(PRV_ARCHIVE);
}

std::uint32_t PRV_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(PRV_ARCHIVE, label, meter).front().count;
}

int OFR_DB()
{
    return framework::createArchive(OFR_ARCHIVE);
}

std::uint32_t OFR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // Counts the supplier-order headers in ORDFOR, not their detail lines.
    return framework::rebuildArchive(OFR_ARCHIVE, label, meter).front().count;
}

} // namespace documents
