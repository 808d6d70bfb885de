/*
 * Describes the layouts of the five warehouse tables: opening stock, goods received, production,
 * adjustments and unloads. Each layout pairs a field list with a list of index tags, and a
 * TableSchema joins the two under the table's name. The schemas are exposed through schemas.h.
 */
#include "warehouse/schemas.h"

namespace warehouse {

using table::FieldSchema;
using table::TagSchema;

// Each field gives its name, type letter, width and, for numbers with a fractional part, the
// decimals. For example, QT 'N',10,2 holds quantities to two places and PU 'N',12,4 prices to
// four.
static constexpr FieldSchema kRimanenzFields[] = {
    {"CODART", 'C', 15}, {"DESART", 'C', 50}, {"COLLI", 'N', 8},
    {"QT", 'N', 10, 2},  {"PU", 'N', 12, 4},  {"IMP", 'N', 14, 2},
};
static constexpr TagSchema kRimanenzTags[] = {{"RIMUNO1", "CODART"}, {"RIMDUE2", "DESART"}};
const table::TableSchema RIMANENZ{"RIMANENZ", kRimanenzFields, kRimanenzTags};

static constexpr FieldSchema kCaricoFields[] = {
    {"DATAREG", 'D', 8},  {"CODART", 'C', 15}, {"DESART", 'C', 50}, {"COLLI", 'N', 8},
    {"QT", 'N', 10, 2},   {"PU", 'N', 12, 4},  {"SCO", 'N', 8, 3},  {"IMP", 'N', 14, 2},
    {"CARNUM", 'C', 15},  {"CARDEL", 'D', 8},  {"FATNUM", 'C', 15}, {"FATDEL", 'D', 8},
    {"CODFOR", 'N', 6},   {"DESFOR", 'C', 50},
};
// Each tag key joins fields with "-". DTOS makes a date sortable as text, and Str(CODFOR,6) pads
// the number to its field width, so keys compare column by column. The first tag, date then code,
// is the order in which loads are read when stock is recounted.
static constexpr TagSchema kCaricoTags[] = {
    {"CARUNO1", "DTOS(DATAREG)-CODART"},
    {"CARDUE2", "DESFOR-DTOS(CARDEL)-CARNUM"},
    {"CARTRE3", "DTOS(CARDEL)-CODART"},
    {"RICFOR4", "CODFOR"},
    {"RICCAR5", "Str(CODFOR,6)-DTOS(CARDEL)-CARNUM-DTOS(FATDEL)-FATNUM"},
};
const table::TableSchema CARICO{"CARICO", kCaricoFields, kCaricoTags};

static constexpr FieldSchema kProduzioFields[] = {
    {"MOV", 'C', 1},    {"DATAREG", 'D', 8}, {"CODART", 'C', 15}, {"DESART", 'C', 50},
    {"COLLI", 'N', 8},  {"QT", 'N', 10, 2},  {"PU", 'N', 12, 4},  {"IMP", 'N', 14, 2},
    {"NOTEPRO", 'C', 50},
};
static constexpr TagSchema kProduzioTags[] = {
    {"PROUNO1", "DTOS(DATAREG)-CODART"},
    {"PRODUE2", "DESART"},
};
const table::TableSchema PRODUZIO{"PRODUZIO", kProduzioFields, kProduzioTags};

static constexpr FieldSchema kRettifiFields[] = {
    {"MOV", 'C', 1},    {"DATAREG", 'D', 8}, {"CODART", 'C', 15},
    {"DESART", 'C', 50}, {"COLLI", 'N', 8},  {"QT", 'N', 10, 2},
};
static constexpr TagSchema kRettifiTags[] = {{"CARUNO1", "DTOS(DATAREG)-CODART"}};
const table::TableSchema RETTIFI{"RETTIFI", kRettifiFields, kRettifiTags};

static constexpr FieldSchema kScaricoFields[] = {
    {"DATAREG", 'D', 8}, {"CODART", 'C', 15}, {"DESART", 'C', 50}, {"COLLI", 'N', 8},
    {"QT", 'N', 10, 2},  {"PU", 'N', 12, 4},  {"IMP", 'N', 14, 2}, {"MANODOP", 'L', 1},
    {"CONSUMO", 'L', 1}, {"DOCTIP", 'C', 1},  {"DOCNUM", 'N', 9},  {"DOCLET", 'C', 2},
    {"DOCDEL", 'D', 8},  {"CODCLI", 'N', 6},  {"DESCLI", 'C', 50}, {"MURNUM", 'N', 6},
    {"MURDEL", 'D', 8},
};
// SCAUNO1 comes first because unloads are also read in date-then-code order. SCADOC3 and SCAMUR6
// group rows by document and by job, each with the customer last.
static constexpr TagSchema kScaricoTags[] = {
    {"SCAUNO1", "DTOS(DATAREG)-CODART"},
    {"SCADUE2", "DESCLI-DTOS(DOCDEL)-Str(DOCNUM,9)"},
    {"SCADOC3", "DOCTIP-DTOS(DOCDEL)-Str(DOCNUM,9)-Str(CODCLI,6)"},
    {"RICLOT4", "DESART"},
    {"RICCLI5", "CODCLI"},
    {"SCAMUR6", "DTOS(MURDEL)-Str(MURNUM,6)-Str(CODCLI,6)"},
};
const table::TableSchema SCARICO{"SCARICO", kScaricoFields, kScaricoTags};

} // namespace warehouse
