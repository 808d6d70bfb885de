/*
 * Describes the four tables of the costs subsystem: the cost and revenue heading registers and
 * their two movement tables. The revenue schemas are built from the cost ones by renaming CODCOS
 * to CODRIC and DESCOS to DESRIC, so both sides keep the same field types, widths and order; only
 * the tags are written out separately.
 */
#include "costs/schemas.h"

namespace costs {

using table::FieldSchema;
using table::Rename;
using table::TagSchema;

static constexpr std::array<FieldSchema, 2> kCostiFields{{{"CODCOS", 'N', 6}, {"DESCOS", 'C', 50}}};
// Order 1 is by code and order 2 by description: readHeadings picks its order by these positions.
static constexpr TagSchema kCostiTags[] = {{"CODCOS1", "CODCOS"}, {"DESCOS2", "DESCOS"}};
const table::TableSchema COSTI{"COSTI", kCostiFields, kCostiTags};

static constexpr std::array<Rename, 2> kRevenueNames{{{"CODCOS", "CODRIC"}, {"DESCOS", "DESRIC"}}};

static constexpr auto kRicaviFields = table::renameFields(kCostiFields, kRevenueNames);
static constexpr TagSchema kRicaviTags[] = {{"CODRIC1", "CODRIC"}, {"DESRIC2", "DESRIC"}};
const table::TableSchema RICAVI{"RICAVI", kRicaviFields, kRicaviTags};

// Amounts are signed: nothing restricts their sign.
static constexpr std::array<FieldSchema, 6> kMovcosFields{{
    {"DATAREG", 'D', 8},
    {"DES1", 'C', 50},
    {"DES2", 'C', 50},
    {"IMPORTO", 'N', 14, 2},
    {"CODCOS", 'N', 6},
    {"DESCOS", 'C', 50},
}};
// The date tag comes first because totalByHeading selects order 1 to walk the movements in date
// order.
static constexpr TagSchema kMovcosTags[] = {
    {"DATAREG1", "DATAREG"},
    {"DESCOSN2", "DESCOS"},
    {"DES1DES3", "DES1"},
    {"IMPCOST4", "IMPORTO"},
};
const table::TableSchema MOVCOS{"MOVCOS", kMovcosFields, kMovcosTags};

static constexpr auto kMovricFields = table::renameFields(kMovcosFields, kRevenueNames);
static constexpr TagSchema kMovricTags[] = {
    {"DATAREG1", "DATAREG"},
    {"DESRICN2", "DESRIC"},
    {"DES1DES3", "DES1"},
    {"IMPROCA4", "IMPORTO"},
};
const table::TableSchema MOVRIC{"MOVRIC", kMovricFields, kMovricTags};

} // namespace costs
