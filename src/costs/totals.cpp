/*
 * Reads the costs tables for summaries and balances. totalByHeading walks a side's movements in
 * date order and filters them by the date test and the heading set. It adds their amounts in cents
 * into one line per heading code plus a grand total. readHeadings and headingCodes list the
 * register, and companyLine builds the report's company line from the configuration.
 */
#include "costs/totals.h"

#include "costs/ledger_side.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "framework/config_file.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"

#include <QDir>

#include <unordered_map>

namespace costs {

namespace {

// The first tag of the movement tables, which is on DATAREG.
constexpr int kDateOrder = 1;

} // namespace

std::optional<SideTotals> totalByHeading(const LedgerSide &side, const DateTest &counts,
                                         const std::set<double> *headings, gui::Meter *meter)
{
    const framework::OpenTable table = framework::APRI_DB(side.movements.table);
    if (!table)
        return std::nullopt;
    table::WorkArea &area = table.area();
    area.setOrder(kDateOrder);
    const int date = area.fieldIndex(u"DATAREG");
    const int amount = area.fieldIndex(u"IMPORTO");
    const int code = area.fieldIndex(side.codeField);
    const int name = area.fieldIndex(side.nameField);
    // Read before the walk, to scale the meter's percent.
    const std::uint32_t records = area.recordCount();

    SideTotals totals;
    // Maps a heading code to the index of its line, so each code gets exactly one line, in
    // first-met order.
    std::unordered_map<double, std::size_t> lineOf;
    int shown = -1;
    if (meter)
        meter->set(0);
    for (area.goTop(); !area.eof(); area.skip()) {
        if (meter && records > 0) {
            // The meter moves once per percent; moving it lets the windows answer.
            const int percent = int(100.0 / records * area.recordNumber());
            if (percent != shown) {
                shown = percent;
                meter->set(percent);
            }
        }
        if (counts && !counts(area.value(date).date()))
            continue;
        const double heading = area.value(code).number();
        if (headings && !headings->contains(heading))
            continue;
        const Cents cents = toCents(area.value(amount).number());
        // The description comes from the first movement of each code; later movements with other
        // descriptions do not change it.
        auto [line, added] = lineOf.try_emplace(heading, totals.lines.size());
        if (added)
            totals.lines.push_back({heading, area.value(name).text().trimmed(), 0});
        totals.lines[line->second].total += cents;
        totals.total += cents;
    }
    return totals;
}

std::vector<Heading> readHeadings(const LedgerSide &side, int order)
{
    std::vector<Heading> list;
    const framework::OpenTable table = framework::APRI_DB(side.headings.table);
    // If the register cannot be opened, the list is empty, so headingCodes gives an empty set and
    // the summary then counts no movement at all.
    if (!table)
        return list;
    table::WorkArea &area = table.area();
    area.setOrder(order);
    const int code = area.fieldIndex(side.headings.codeField);
    const int name = area.fieldIndex(side.headings.descriptionField);
    for (area.goTop(); !area.eof(); area.skip())
        list.push_back({area.value(code).number(), area.value(name).text().trimmed()});
    return list;
}

std::set<double> headingCodes(const LedgerSide &side)
{
    std::set<double> codes;
    for (const Heading &heading : readHeadings(side, 1))
        codes.insert(heading.code);
    return codes;
}

QString companyLine()
{
    const QString folder = QDir::currentPath();
    // Without a configuration file the result is empty, and printSummary then puts the title alone
    // on the first line.
    if (framework::ConfigFile::existingPath(folder).isEmpty())
        return {};
    const framework::ConfigReader settings(folder);
    return settings.text(QStringLiteral("C_RAG1")).trimmed() + QLatin1Char(' ') +
           settings.text(QStringLiteral("C_RAG2")).trimmed();
}

} // namespace costs
