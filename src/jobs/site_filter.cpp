/*
 * Asks for a site filter, turns a customer code and a site prefix into a row test that a work area
 * filters with, and builds the window titles that show the filter.
 */
#include "jobs/site_filter.h"

#include "framework/zefofw.h"
#include "platform/table/work_area.h"

namespace jobs {

namespace {

constexpr int kSiteWidth = 30;

} // namespace

std::optional<QString> askSiteFilter()
{
    // The buffer starts as 30 blanks, so the prompt's field is 30 characters wide; the result is
    // trimmed, so an all-blank entry gives an empty site.
    QString typed(kSiteWidth, QLatin1Char(' '));
    if (!framework::promptText(QStringLiteral("Filtro Cantiere"), QStringLiteral("CANTIERE"), typed,
                               QStringLiteral("NUMCOPIE"), QString(), QStringLiteral("&CONFERMA")))
        return std::nullopt;
    return typed.trimmed();
}

framework::RowTest JobFilter::bind(const table::WorkArea &area) const
{
    // The field indexes are looked up once, outside the test. The test captures copies of customer
    // and site, so changing this filter later does not alter a test already bound.
    const int customerIndex = area.fieldIndex(customerField);
    const int siteIndex = area.fieldIndex(siteField);
    return [customer = customer, site = site, customerIndex,
            siteIndex](const table::WorkArea &row) {
        if (customer > 0 && row.value(customerIndex).number() != customer)
            return false;
        return site.isEmpty() || row.value(siteIndex).text().startsWith(site);
    };
}

void JobFilter::apply(table::WorkArea &area) const
{
    if (isEmpty())
        area.clearFilter();
    else
        area.setFilter(bind(area));
    area.goTop();
}

QString customerTitlePart(double code, const QString &name)
{
    return QLatin1Char('[') + QString::number(qint64(code)) + QStringLiteral("] ") + name.trimmed();
}

QString siteFilterTitle(const QString &base, const QString &site)
{
    return site.isEmpty() ? base : base + QStringLiteral(" - Filtro: ") + site;
}

} // namespace jobs
