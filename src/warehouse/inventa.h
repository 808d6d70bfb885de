#pragma once

#include "platform/xbase/date.h"

#include <QString>

#include <array>

namespace warehouse {

// The inventory: every article in stock with its quantity on hand, a unit cost and the value,
// as it stands now or as it stood at the end of a chosen day, for all articles or one type,
// always into the print preview. The stock at a date is recounted into the temporary copy of
// the article table, never into the articles themselves.

// An article type of the drop-down, and the flag that selects it (none for "ALTRO").
struct ArticleType
{
    const char *code; // "C", "M", "A", "Z"
    const char *name; // "MATERIALI", ...
    const char *flag; // "CONSUMO", "MANODOP", "ATTREZZO"; null: none of the three set
};
// In the order of the drop-down.
const std::array<ArticleType, 4> &articleTypes();

// What the dialog leaves for the print.
struct InventoryChoice
{
    enum Period { Current = 1, AtDate = 2 };
    enum Cost { LastCost = 1, AverageCost = 2 };
    enum Articles { All = 1, OfType = 2 };

    int NPER = Current;
    xbase::Date ADATA = xbase::Date::today(); // for "Giacenze al"
    int NCOS = LastCost;
    int NART = All;
    int NTIP = 1; // position of the type in articleTypes(), 1..4
};

// `INV_ART`: the modal dialog "Inventario Magazzino"; "&CONFERMA" closes it and runs INV2_ART.
bool INV_ART();

// `INV2_ART`: recounts to the date when one is chosen, then prints the inventory into the
// preview and returns once the preview is closed. The temporary copy stays held exclusive from
// its making until then, so the recount, the pages and the preview's worksheet all read this
// inventory's figures. False, with nothing printed and the user told which table, when the copy
// or the recount could not be done or the articles could not be opened.
bool INV2_ART(const InventoryChoice &choice);

// The report's title: "INVENTARIO MAGAZZINO AL " + date, and " - " + the type's name.
QString inventoryTitle(const InventoryChoice &choice, const xbase::Date &date);

} // namespace warehouse
