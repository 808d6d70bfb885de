#include "setup/archive_list.h"

#include "accounts/schemas.h"
#include "costs/schemas.h"
#include "documents/schemas.h"
#include "jobs/schemas.h"
#include "masterdata/schemas.h"
#include "warehouse/schemas.h"

#include <cassert>
#include <cstring>

namespace setup {

#define TABLES(name, ...) static const ArchiveTable name[] = {__VA_ARGS__}

TABLES(kCit, {&masterdata::COMUNI, "Generazione Archivio Comuni in corso ...",
              "Ricostruzione Indice COMUNI in corso ..."});
TABLES(kCli, {&masterdata::CLIENTI, "Generazione Archivio Clienti in corso ...",
              "Ricostruzione Indice Clienti in corso ..."});
TABLES(kFor, {&masterdata::FORNITO, "Generazione archivio Fornitori in corso ...",
              "Ricostruzione Indice FORNITORI in corso ..."});
TABLES(kArt, {&masterdata::ARTICOLI, "Generazione Archivio Articoli in corso ...",
              "Ricostruzione Indice ARTICOLI in corso ..."});
TABLES(kIva, {&masterdata::CODIVA, "Generazione archivio Codici I.V.A. in corso ...",
              "Ricostruzione Indice Codici I.V.A. in corso ..."});
TABLES(kPag, {&masterdata::PAGAMENT, "Generazione archivio Codici Pagamento in corso ...",
              "Ricostruzione Indice Codici Pagamento in corso ..."});
TABLES(kEmi, {&masterdata::EMIDOC, "Generazione Archivio Emittenti Documento in corso ...",
              "Ricostruzione Indice Emittenti Documento in corso ..."});
TABLES(kRim, {&warehouse::RIMANENZ, "Generazione Archivio Rimanenze Iniziali in corso ...",
              "Ricostruzione Indice Rimanenze Iniziali in corso ..."});
TABLES(kCar, {&warehouse::CARICO, "Generazione Archivio Carico Articoli in corso ...",
              "Ricostruzione Indice Carico Articoli in corso ..."});
TABLES(kPro, {&warehouse::PRODUZIO, "Generazione Archivio Produzioni in corso ...",
              "Ricostruzione Indice Produzioni in corso ..."});
TABLES(kRet, {&warehouse::RETTIFI, "Generazione Archivio Rettifiche Giacenze in corso ...",
              "Ricostruzione Indice Rettifiche Giacenze in corso ..."});
TABLES(kSca, {&warehouse::SCARICO, "Generazione Archivio Scarico Articoli in corso ...",
              "Ricostruzione Indice Scarico Articoli in corso ..."});
TABLES(kMcli, {&accounts::CONTACLI, "Generazione Archivio Movimenti Clienti in corso ...",
               "Ricostruzione Indice Movimenti Clienti in corso ..."});
TABLES(kMfor, {&accounts::CONTAFOR, "Generazione Archivio Movimenti Fornitori in corso ...",
               "Ricostruzione Indice Movimenti Fornitori in corso ..."});
TABLES(kDdt,
       {&documents::DDT, "Generazione Archivio Testata Documenti di Trasporto in corso ...",
        "Ricostruzione Indice Testata Documenti di Trasporto in corso ..."},
       {&documents::DDT2, "Generazione Archivio Dettaglio Documenti di Trasporto in corso ...",
        "Ricostruzione Indice Dettaglio Documenti di Trasporto in corso ..."});
TABLES(kFat,
       {&documents::FATTURE, "Generazione Archivio Testata Fatture in corso ...",
        "Ricostruzione Indice Testata Fatture in corso ..."},
       {&documents::FATTURE2, "Generazione Archivio Dettaglio Fatture in corso ...",
        "Ricostruzione Indice Dettaglio Fatture in corso ..."});
TABLES(kNot,
       {&documents::NOTACRE, "Generazione Archivio Testata Note Credito in corso ...",
        "Ricostruzione Indice Testata Note Credito in corso ..."},
       {&documents::NOTACRE2, "Generazione Archivio Dettaglio Note Credito in corso ...",
        "Ricostruzione Indice Dettaglio Note Credito in corso ..."});
TABLES(kMur,
       {&jobs::MURENO, "Generazione Archivio Testata Mureno in corso ...",
        "Ricostruzione Indice Testata Mureno in corso ..."},
       {&jobs::MURENO2, "Generazione Archivio Dettaglio Mureno in corso ...",
        "Ricostruzione Indice Dettaglio Mureno in corso ..."});
TABLES(kMmur, {&jobs::CONTAMUR, "Generazione Archivio Movimenti Mureno in corso ...",
               "Ricostruzione Indice Movimenti Mureno in corso ..."});
TABLES(kPrv,
       {&documents::PREVENT, "Generazione Archivio Testata Preventivi in corso ...",
        "Ricostruzione Indice Testata Preventivi in corso ..."},
       {&documents::PREVENT2, "Generazione Archivio Dettaglio Preventivo in corso ...",
        "Ricostruzione Indice Dettaglio Preventivi in corso ..."});
TABLES(kOfr,
       {&documents::ORDFOR, "Generazione Archivio Testata Ordini Fornitori in corso ...",
        "Ricostruzione Indice Testata Ordini Fornitori in corso ..."},
       {&documents::ORDFOR2, "Generazione Archivio Dettaglio Ordini Fornitori in corso ...",
        "Ricostruzione Indice Dettaglio Ordini Fornitori in corso ..."});
TABLES(kCos, {&costs::COSTI, "Generazione archivio Costi in corso ...",
              "Ricostruzione Indice Costi in corso ..."});
TABLES(kRic, {&costs::RICAVI, "Generazione archivio Ricavi in corso ...",
              "Ricostruzione Indice Ricavi in corso ..."});
TABLES(kMcos, {&costs::MOVCOS, "Generazione Archivio Movimenti Costi in corso ...",
               "Ricostruzione Indice Movimenti Costi in corso ..."});
TABLES(kMric, {&costs::MOVRIC, "Generazione Archivio Movimenti Ricavi in corso ...",
               "Ricostruzione Indice Movimenti Ricavi in corso ..."});
TABLES(kScad,
       {&accounts::SCADEFOR, "Generazione Scadenzario Fornitori in corso ...",
        "Ricostruzione Indice Scadenzario Fornitori in corso ..."},
       {&accounts::SCADECLI, "Generazione Scadenzario Clienti in corso ...",
        "Ricostruzione Indice Scadenzario Clienti in corso ..."});

#undef TABLES

static const Archive kArchives[] = {
    {"CIT", kCit, true},   {"CLI", kCli, true},   {"FOR", kFor, true},    {"ART", kArt, true},
    {"IVA", kIva, true},   {"PAG", kPag, true},   {"EMI", kEmi, true},    {"RIM", kRim, true},
    {"CAR", kCar, true},   {"PRO", kPro, true},   {"RET", kRet, true},    {"SCA", kSca, true},
    {"MCLI", kMcli, false}, {"MFOR", kMfor, false}, {"DDT", kDdt, true},  {"FAT", kFat, true},
    {"NOT", kNot, true},   {"MUR", kMur, true},   {"MMUR", kMmur, false}, {"PRV", kPrv, true},
    {"OFR", kOfr, true},   {"COS", kCos, true},   {"RIC", kRic, true},    {"MCOS", kMcos, false},
    {"MRIC", kMric, false}, {"SCAD", kScad, false},
};

std::span<const Archive> archivesInCreationOrder()
{
    return kArchives;
}

const Archive *archive(const char *prefix)
{
    for (const Archive &entry : kArchives) {
        if (std::strcmp(entry.prefix, prefix) == 0)
            return &entry;
    }
    return nullptr;
}

const Archive &archiveWith(const char *prefix)
{
    const Archive *found = archive(prefix);
    assert(found);
    return *found;
}

std::span<const Archive *const> archivesInRebuildOrder()
{
    static const Archive *const order[] = {
        archive("CIT"),  archive("CLI"),  archive("FOR"), archive("ART"),  archive("IVA"),
        archive("PAG"),  archive("EMI"),  archive("RIM"), archive("CAR"),  archive("PRO"),
        archive("RET"),  archive("SCA"),  archive("MFOR"), archive("MCLI"), archive("DDT"),
        archive("FAT"),  archive("NOT"),  archive("MUR"), archive("MMUR"), archive("PRV"),
        archive("OFR"),  archive("COS"),  archive("RIC"), archive("MCOS"), archive("MRIC"),
        archive("SCAD"),
    };
    return order;
}

std::span<const char *const> indexFilesInTestOrder()
{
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
