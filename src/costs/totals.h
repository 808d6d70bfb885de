#pragma once

#include "costs/movements.h"

#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace gui {
class Meter;
}
namespace xbase {
class Date;
}

namespace costs {

struct LedgerSide;

// One heading's line of a summary or of the balance: its code, the description stored in the
// first movement met, the sum of its movements.
struct HeadingTotal
{
    double code = 0;
    QString name;
    Cents total = 0;
};

struct SideTotals
{
    std::vector<HeadingTotal> lines; // in the order their codes were first met
    Cents total = 0;
};

// Which movements count: a test of the registration date (none: every movement).
using DateTest = std::function<bool(const xbase::Date &registered)>;

// Adds up the side's movements in date order by heading code. Only the codes in headings
// count when given (the summary leaves out deleted headings); the balance counts every code.
// The meter, when given, follows the record number (0 to 100). Nothing when the table could
// not be opened.
std::optional<SideTotals> totalByHeading(const LedgerSide &side, const DateTest &counts,
                                         const std::set<double> *headings = nullptr,
                                         gui::Meter *meter = nullptr);

// A heading of the register: its code and its description, trimmed.
struct Heading
{
    double code = 0;
    QString name;
};
// The side's headings as they are now, in code order (order 1) or description order (2).
std::vector<Heading> readHeadings(const LedgerSide &side, int order);
// The codes of the side's headings, as they are now.
std::set<double> headingCodes(const LedgerSide &side);

// The two company-name lines of the configuration, each trimmed, joined by one blank; empty
// when there is no configuration file.
QString companyLine();

} // namespace costs
