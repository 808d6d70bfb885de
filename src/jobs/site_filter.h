#pragma once

#include "framework/period.h"

#include <QString>

#include <optional>

namespace table {
class WorkArea;
}

namespace jobs {

// `MUR_FIL`, `MMUR_FIL`'s prompt: the modal "Filtro Cantiere" with its 30-character "CANTIERE"
// field. The typed text, trimmed, on "&CONFERMA" (empty: no site condition); nothing on
// "&ANNULLA", Esc or the close box.
std::optional<QString> askSiteFilter();

// The job windows' filter, every value bound as a value (no typed text becomes expression
// text): the customer's rows when customer is above 0, and among them those whose site field
// begins with site exactly (its first characters, as many as site has). An empty site and no
// customer pass every row.
struct JobFilter
{
    double customer = 0;
    QString site;
    QString siteField = QStringLiteral("MURDES");
    QString customerField = QStringLiteral("CODCLI");

    bool isEmpty() const { return customer <= 0 && site.isEmpty(); }
    // The row test over area's fields (looked up once here).
    framework::RowTest bind(const table::WorkArea &area) const;
    // Replaces any earlier filter of area (none at all when empty) and goes to the top.
    void apply(table::WorkArea &area) const;
};

// "[12] ROSSI MARIO": the customer as the job windows' titles show it.
QString customerTitlePart(double code, const QString &name);
// A title with the site filter's part: base + " - Filtro: " + site, or base alone when site is
// empty.
QString siteFilterTitle(const QString &base, const QString &site);

} // namespace jobs
