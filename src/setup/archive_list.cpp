/*
 * Lists the program's archive descriptions: a fixed creation order copied from each subsystem,
 * lookup by prefix, a rebuild order built from those lookups, and the index file names in test
 * order.
 */
#include "setup/archive_list.h"

#include "accounts/archivi.h"
#include "costs/archivi.h"
#include "documents/archivi.h"
#include "jobs/archivi.h"
#include "masterdata/archivi.h"
#include "warehouse/archivi.h"

#include <cassert>
#include <cstring>

namespace setup {

namespace {

// Copied at first use from the subsystems' own descriptions.
std::span<const framework::Archive> archives()
{
    // The array is built once, on the first call, and later calls return views of that same
    // storage.
    static const framework::Archive list[] = {
        masterdata::CIT_ARCHIVE, masterdata::CLI_ARCHIVE, masterdata::FOR_ARCHIVE,
        masterdata::ART_ARCHIVE, masterdata::IVA_ARCHIVE, masterdata::PAG_ARCHIVE,
        masterdata::EMI_ARCHIVE, warehouse::RIM_ARCHIVE,  warehouse::CAR_ARCHIVE,
        warehouse::PRO_ARCHIVE,  warehouse::RET_ARCHIVE,  warehouse::SCA_ARCHIVE,
        accounts::MCLI_ARCHIVE,  accounts::MFOR_ARCHIVE,  documents::DDT_ARCHIVE,
        documents::FAT_ARCHIVE,  documents::NOT_ARCHIVE,  jobs::MUR_ARCHIVE,
        jobs::MMUR_ARCHIVE,      documents::PRV_ARCHIVE,  documents::OFR_ARCHIVE,
        costs::COS_ARCHIVE,      costs::RIC_ARCHIVE,      costs::MCOS_ARCHIVE,
        costs::MRIC_ARCHIVE,     accounts::SCAD_ARCHIVE,
    };
    return list;
}

} // namespace

std::span<const framework::Archive> archivesInCreationOrder()
{
    return archives();
}

const framework::Archive *archive(const char *prefix)
{
    // The search is linear, compares the whole prefix with strcmp and returns null when nothing
    // matches.
    for (const framework::Archive &entry : archives()) {
        if (std::strcmp(entry.prefix, prefix) == 0)
            return &entry;
    }
    return nullptr;
}

const framework::Archive &archiveWith(const char *prefix)
{
    const framework::Archive *found = archive(prefix);
    // The assert checks for a missing prefix only in builds without NDEBUG.
    assert(found);
    return *found;
}

std::span<const framework::Archive *const> archivesInRebuildOrder()
{
    // The rebuild order is the creation order except that MFOR comes before MCLI. The pointers
    // point into the static creation list, so they stay valid for the whole run.
    static const framework::Archive *const order[] = {
        archive("CIT"),  archive("CLI"), archive("FOR"),  archive("ART"),  archive("IVA"),
        archive("PAG"),  archive("EMI"), archive("RIM"),  archive("CAR"),  archive("PRO"),
        archive("RET"),  archive("SCA"), archive("MFOR"), archive("MCLI"), archive("DDT"),
        archive("FAT"),  archive("NOT"), archive("MUR"),  archive("MMUR"), archive("PRV"),
        archive("OFR"),  archive("COS"), archive("RIC"),  archive("MCOS"), archive("MRIC"),
        archive("SCAD"),
    };
    return order;
}

std::span<const char *const> indexFilesInTestOrder()
{
    // Thirty-three index file names, in the order the tests expect. Some archives appear with two
    // files, such as DDT.CDX and DDT2.CDX.
    static const char *const files[] = {
        "COMUNI.CDX",   "CLIENTI.CDX",  "FORNITO.CDX",  "ARTICOLI.CDX", "CODIVA.CDX",
        "PAGAMENT.CDX", "EMIDOC.CDX",   "RIMANENZ.CDX", "CONTAMUR.CDX", "CARICO.CDX",
        "RETTIFI.CDX",  "PRODUZIO.CDX", "SCARICO.CDX",  "DDT.CDX",      "DDT2.CDX",
        "FATTURE.CDX",  "FATTURE2.CDX", "NOTACRE.CDX",  "NOTACRE2.CDX", "CONTACLI.CDX",
        "CONTAFOR.CDX", "COSTI.CDX",    "RICAVI.CDX",   "MOVCOS.CDX",   "MOVRIC.CDX",
        "PREVENT.CDX",  "PREVENT2.CDX", "MURENO.CDX",   "MURENO2.CDX",  "ORDFOR.CDX",
        "ORDFOR2.CDX",  "SCADEFOR.CDX", "SCADECLI.CDX",
    };
    return files;
}

} // namespace setup
