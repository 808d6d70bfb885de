/*
 * Defines the master-data table layouts. Each table has a field list (name, xBase type letter such
 * as C character, N numeric, M memo, L logical or D date, length and decimals where given) and a
 * tag list (tag name, key field, optional filter expression). Both lists are bundled into an
 * exported TableSchema. Fields are read by name elsewhere, so renaming a column affects every
 * reader of it.
 */
#include "masterdata/schemas.h"

namespace masterdata {

using table::FieldSchema;
using table::TagSchema;

// Every column here is character, codes included, so a tag over a code orders it as text. There is
// one tag per field.
static constexpr FieldSchema kComuniFields[] = {
    {"CODICE", 'C', 4}, {"COMUNE", 'C', 30}, {"PROV", 'C', 2},  {"CAP", 'C', 5},
    {"CODREG", 'C', 2}, {"CODPRV", 'C', 3},  {"CODCOM", 'C', 3},
};
static constexpr TagSchema kComuniTags[] = {
    {"CODCIT1", "CODICE"}, {"DESCIT2", "COMUNE"}, {"PROVIN3", "PROV"},  {"CODCAP4", "CAP"},
    {"CODREG5", "CODREG"}, {"CODPRV6", "CODPRV"}, {"CODCOM7", "CODCOM"},
};
const table::TableSchema COMUNI{"COMUNI", kComuniFields, kComuniTags};

// Customer codes are numeric with 6 digits. DARE, AVERE and SALDO carry 2 decimals. The 13 tags
// cover the code and the contact fields but not DESAGG, PRGMUR, the notes memo or the balances.
static constexpr FieldSchema kClientiFields[] = {
    {"PRGMUR", 'N', 6},    {"CODCLI", 'N', 6},   {"DESCLI", 'C', 50},  {"DESAGG", 'C', 50},
    {"VIA", 'C', 50},      {"CITTA", 'C', 30},   {"PROV", 'C', 2},     {"CAP", 'C', 5},
    {"PIVA", 'C', 11},     {"CODFISC", 'C', 16}, {"TELEFONO", 'C', 50}, {"FAX", 'C', 50},
    {"CELL", 'C', 50},     {"EMAIL", 'C', 50},   {"WEB", 'C', 50},     {"NOTECLI", 'M', 10},
    {"DARE", 'N', 14, 2},  {"AVERE", 'N', 14, 2}, {"SALDO", 'N', 14, 2},
};
static constexpr TagSchema kClientiTags[] = {
    {"CODCLI1", "CODCLI"}, {"DESCLI2", "DESCLI"},  {"VIACLI3", "VIA"},   {"CITCLI4", "CITTA"},
    {"PRVCLI5", "PROV"},   {"CAPCLI6", "CAP"},     {"PIVACL7", "PIVA"},  {"CFCLIE8", "CODFISC"},
    {"TELCLI9", "TELEFONO"}, {"FAXCL10", "FAX"},   {"CELCL11", "CELL"},  {"EMAIL12", "EMAIL"},
    {"WEBCL13", "WEB"},
};
const table::TableSchema CLIENTI{"CLIENTI", kClientiFields, kClientiTags};

// This table shares the customer column names apart from the code, name and notes columns and the
// absent PRGMUR. The privacy letter relies on that by reading both tables through the same names.
static constexpr FieldSchema kFornitoFields[] = {
    {"CODFOR", 'N', 6},   {"DESFOR", 'C', 50},  {"DESAGG", 'C', 50},   {"VIA", 'C', 50},
    {"CITTA", 'C', 30},   {"PROV", 'C', 2},     {"CAP", 'C', 5},       {"PIVA", 'C', 11},
    {"CODFISC", 'C', 16}, {"TELEFONO", 'C', 50}, {"FAX", 'C', 50},     {"CELL", 'C', 50},
    {"EMAIL", 'C', 50},   {"WEB", 'C', 50},     {"NOTEFOR", 'M', 10},  {"DARE", 'N', 14, 2},
    {"AVERE", 'N', 14, 2}, {"SALDO", 'N', 14, 2},
};
static constexpr TagSchema kFornitoTags[] = {
    {"CODFOR1", "CODFOR"}, {"DESFOR2", "DESFOR"},  {"VIAFOR3", "VIA"},   {"CITFOR4", "CITTA"},
    {"PRVFOR5", "PROV"},   {"CAPFOR6", "CAP"},     {"PIVAFR7", "PIVA"},  {"CFFORE8", "CODFISC"},
    {"TELFOR9", "TELEFONO"}, {"FAXFR10", "FAX"},   {"CELFR11", "CELL"},  {"EMALR12", "EMAIL"},
    {"WEBFR13", "WEB"},
};
const table::TableSchema FORNITO{"FORNITO", kFornitoFields, kFornitoTags};

// The two dates are declared with length 10; the engine stores dates in 8 bytes.
static constexpr FieldSchema kArticoliFields[] = {
    {"CONSUMO", 'L', 1},   {"MANODOP", 'L', 1},   {"ATTREZZO", 'L', 1},  {"CODART", 'C', 15},
    {"DESART", 'C', 50},   {"UM", 'C', 2},        {"QTCF", 'N', 8, 3},   {"CODIVA", 'N', 3},
    {"PRVEN", 'N', 12, 4}, {"PRCOS", 'N', 12, 4}, {"MEDCOS", 'N', 12, 4}, {"IMPCOS", 'N', 14, 2},
    {"INIQT", 'N', 12, 2}, {"CARQT", 'N', 12, 2}, {"SCAQT", 'N', 12, 2}, {"INICOL", 'N', 8},
    {"CARCOL", 'N', 8},    {"SCACOL", 'N', 8},    {"ULTCAR", 'D', 10},   {"ULTSCA", 'D', 10},
    {"INIQT2", 'N', 12, 2}, {"CARQT2", 'N', 12, 2}, {"SCAQT2", 'N', 12, 2}, {"INICOL2", 'N', 8},
    {"CARCOL2", 'N', 8},   {"SCACOL2", 'N', 8},
};
// INVENT3 orders by description and keeps only records where none of MANODOP, CONSUMO and ATTREZZO
// is true.
static constexpr TagSchema kArticoliTags[] = {
    {"CODART1", "CODART"},
    {"DESART2", "DESART"},
    {"INVENT3", "DESART", "!MANODOP .AND. !CONSUMO .AND. !ATTREZZO"},
};
const table::TableSchema ARTICOLI{"ARTICOLI", kArticoliFields, kArticoliTags};

// The rate and the deductibility columns have no decimals. LOAD_IVA reads CODIVA, ALIQUOTA and
// DESIVA as integers and text.
static constexpr FieldSchema kCodivaFields[] = {
    {"CODIVA", 'N', 3}, {"ALIQUOTA", 'N', 2}, {"DESIVA", 'C', 50}, {"INDEDU", 'N', 3},
};
// LOAD_IVA selects its order by number (2), so reordering these tags changes the order the VAT
// table loads in.
static constexpr TagSchema kCodivaTags[] = {
    {"CODIVA1", "CODIVA"}, {"DESIVA2", "DESIVA"}, {"ALIQUO3", "ALIQUOTA"}, {"INDEDU4", "INDEDU"},
};
const table::TableSchema CODIVA{"CODIVA", kCodivaFields, kCodivaTags};

// Four 50-character BON text columns follow the description.
static constexpr FieldSchema kPagamentFields[] = {
    {"CODPAG", 'N', 3}, {"DESPAG", 'C', 50}, {"BON1", 'C', 50},
    {"BON2", 'C', 50},  {"BON3", 'C', 50},   {"BON4", 'C', 50},
};
static constexpr TagSchema kPagamentTags[] = {{"CODPAG1", "CODPAG"}, {"DESPAG2", "DESPAG"}};
const table::TableSchema PAGAMENT{"PAGAMENT", kPagamentFields, kPagamentTags};

// TIPDOC is one character and LETDOC two; INIDOC is a 6-digit number.
static constexpr FieldSchema kEmidocFields[] = {
    {"TIPDOC", 'C', 1}, {"CODDOC", 'N', 2}, {"DESDOC", 'C', 50}, {"INIDOC", 'N', 6},
    {"LETDOC", 'C', 2},
};
static constexpr TagSchema kEmidocTags[] = {{"CODDOC1", "CODDOC"}, {"DESDOC2", "DESDOC"}};
const table::TableSchema EMIDOC{"EMIDOC", kEmidocFields, kEmidocTags};

} // namespace masterdata
