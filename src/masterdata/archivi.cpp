/*
 * Defines an archive for each of seven master-data tables, each naming one table with its two
 * progress messages, and a create and a rebuild entry point per archive that hand it to the
 * framework. Each archive holds a single table, so the count a rebuilder reports from the first
 * table is that table's count.
 */
#include "masterdata/archivi.h"

#include "masterdata/schemas.h"

#include "framework/archives.h"

namespace masterdata {

// The first message is shown while the table is created, the second while its index tags are
// rebuilt.
constexpr framework::ArchiveTable kCitTables[] = {{&COMUNI,
                                                   "Generazione Archivio Comuni in corso ...",
                                                   "Ricostruzione Indice COMUNI in corso ..."}};
// constinit requires constant initialisation, so the archive is ready before any dynamic
// initialiser that might reach it; the table's address is a constant expression.
constinit const framework::Archive CIT_ARCHIVE{"CIT", kCitTables, true};

constexpr framework::ArchiveTable kCliTables[] = {{&CLIENTI,
                                                   "Generazione Archivio Clienti in corso ...",
                                                   "Ricostruzione Indice Clienti in corso ..."}};
constinit const framework::Archive CLI_ARCHIVE{"CLI", kCliTables, true};

constexpr framework::ArchiveTable kForTables[] = {{&FORNITO,
                                                   "Generazione archivio Fornitori in corso ...",
                                                   "Ricostruzione Indice FORNITORI in corso ..."}};
constinit const framework::Archive FOR_ARCHIVE{"FOR", kForTables, true};

constexpr framework::ArchiveTable kArtTables[] = {{&ARTICOLI,
                                                   "Generazione Archivio Articoli in corso ...",
                                                   "Ricostruzione Indice ARTICOLI in corso ..."}};
constinit const framework::Archive ART_ARCHIVE{"ART", kArtTables, true};

constexpr framework::ArchiveTable kIvaTables[] = {
    {&CODIVA, "Generazione archivio Codici I.V.A. in corso ...",
     "Ricostruzione Indice Codici I.V.A. in corso ..."}};
constinit const framework::Archive IVA_ARCHIVE{"IVA", kIvaTables, true};

constexpr framework::ArchiveTable kPagTables[] = {
    {&PAGAMENT, "Generazione archivio Codici Pagamento in corso ...",
     "Ricostruzione Indice Codici Pagamento in corso ..."}};
constinit const framework::Archive PAG_ARCHIVE{"PAG", kPagTables, true};

constexpr framework::ArchiveTable kEmiTables[] = {
    {&EMIDOC, "Generazione Archivio Emittenti Documento in corso ...",
     "Ricostruzione Indice Emittenti Documento in corso ..."}};
constinit const framework::Archive EMI_ARCHIVE{"EMI", kEmiTables, true};

int CIT_DB()
{
    // Returns framework::createArchive's result for the archive unchanged; every _DB function
    // below follows the same pattern.
    return framework::createArchive(CIT_ARCHIVE);
}

std::uint32_t CIT_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // front() reads the result for the archive's single table, so the count returned is that
    // table's record count after the rebuild.
    return framework::rebuildArchive(CIT_ARCHIVE, label, meter).front().count;
}

int CLI_DB()
{
    return framework::createArchive(CLI_ARCHIVE);
}

std::uint32_t CLI_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(CLI_ARCHIVE, label, meter).front().count;
}

int FOR_DB()
{
    return framework::createArchive(FOR_ARCHIVE);
}

std::uint32_t FOR_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(FOR_ARCHIVE, label, meter).front().count;
}

int ART_DB()
{
    return framework::createArchive(ART_ARCHIVE);
}

std::uint32_t ART_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(ART_ARCHIVE, label, meter).front().count;
}

int IVA_DB()
{
    return framework::createArchive(IVA_ARCHIVE);
}

std::uint32_t IVA_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(IVA_ARCHIVE, label, meter).front().count;
}

int PAG_DB()
{
    return framework::createArchive(PAG_ARCHIVE);
}

std::uint32_t PAG_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(PAG_ARCHIVE, label, meter).front().count;
}

int EMI_DB()
{
    return framework::createArchive(EMI_ARCHIVE);
}

std::uint32_t EMI_IDX(gui::MeterLabel &label, gui::Meter &meter)
{
    // As in the other rebuilders, the label and meter are only passed through, for the framework
    // to show progress while packing and rebuilding tags.
    return framework::rebuildArchive(EMI_ARCHIVE, label, meter).front().count;
}

} // namespace masterdata
