// Evaluating a compiled index key and filter per record, against the same work written by hand
// in C++ with the same run-time functions (the floor the evaluator can approach).

#include "platform/xbase/dates.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using xbase::Date;
using xbase::Value;

// One synthetic record; Record hands its members out by field index, so name is index 0, date is
// index 1 and number is index 2.
struct Row
{
    QString name; // 50 characters, as read from the table
    Date date;
    double number;
};

// Builds 1,000 rows whose names cycle over 97 customers, padded to 50 characters. Day numbers stay
// within 1..28, so every date exists. For example, i = 100 gives "Cliente 3", 2011-05-17 (month 1
// + 100 % 12, day 1 + 100 % 28) and 100.0.
std::vector<Row> makeRows()
{
    std::vector<Row> rows;
    for (int i = 0; i < 1000; ++i) {
        rows.push_back({xbase::padRight(QStringLiteral("Cliente %1").arg(i % 97), 50),
                        Date::fromYmd(2011, 1 + i % 12, 1 + i % 28), double(i)});
    }
    return rows;
}

// Serves as the field catalogue while an expression compiles and as the value source while it
// evaluates. row must point at a Row before fieldValue is reached.
class Record final : public xbase::ExpressionFields, public xbase::ExpressionRecord
{
public:
    const Row *row = nullptr;

    // Matches names exactly against the three known fields and gives each its index, type letter,
    // width and decimals. Any other name yields nullopt.
    std::optional<xbase::ExpressionField> field(const QString &name) const override
    {
        if (name == QLatin1String("DESCLI"))
            return xbase::ExpressionField{0, 'C', 50, 0};
        if (name == QLatin1String("DDTDEL"))
            return xbase::ExpressionField{1, 'D', 8, 0};
        if (name == QLatin1String("DDTNUM"))
            return xbase::ExpressionField{2, 'N', 6, 0};
        return std::nullopt;
    }
    // Every index other than 0 or 1 falls to the number.
    Value fieldValue(int index) const override
    {
        switch (index) {
        case 0:
            return Value(row->name);
        case 1:
            return Value(row->date);
        default:
            return Value(row->number);
        }
    }
    // There is a single record object, so it always reports itself as live and as record 1.
    bool isDeleted() const override { return false; }
    int recordNumber() const override { return 1; }
};

// The string fields are joined with '-'. handWrittenKey rebuilds the same result: the trimmed
// name, the date, the number, then the trimmed blanks moved to the end.
const char *const kKey = "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)";
// aINIZ and aFINE are not fields. compiledFilter supplies them through its lookup callback, which
// matches the upper-case names.
const char *const kFilter = "DDTDEL>=aINIZ .AND. DDTDEL<=aFINE .AND. DDTNUM<>5";

void compiledKey(benchmark::State &state)
{
    const std::vector<Row> rows = makeRows();
    Record record;
    // Compiling happens once, before the timed loop, so only evaluate is measured.
    const xbase::Expression key = xbase::Expression::compile(kKey, &record);
    for (auto _ : state) {
        for (const Row &row : rows) {
            record.row = &row;
            benchmark::DoNotOptimize(key.evaluate(record));
        }
    }
    // Items are iterations times 1,000 rows, so the reported rate is per record.
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

void handWrittenKey(benchmark::State &state)
{
    const std::vector<Row> rows = makeRows();
    for (auto _ : state) {
        for (const Row &row : rows) {
            // Takes the trailing blanks off the 50-character name and appends them after the date
            // and number, keeping the key's length independent of the name's length.
            const QString name = xbase::trimRight(row.name);
            const QString key = name + xbase::dtos(row.date) + xbase::str(row.number, 6)
                                + QString(row.name.size() - name.size(), QLatin1Char(' '));
            benchmark::DoNotOptimize(key);
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

void compiledFilter(benchmark::State &state)
{
    const std::vector<Row> rows = makeRows();
    Record record;
    const Date first = Date::fromYmd(2011, 3, 1);
    const Date last = Date::fromYmd(2011, 3, 31);
    const xbase::Expression filter = xbase::Expression::compile(
        kFilter, &record, [&](const QString &name) -> std::optional<Value> {
            if (name == QLatin1String("AINIZ"))
                return Value(first);
            if (name == QLatin1String("AFINE"))
                return Value(last);
            return std::nullopt;
        });
    for (auto _ : state) {
        for (const Row &row : rows) {
            record.row = &row;
            benchmark::DoNotOptimize(filter.evaluate(record).logical());
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

void handWrittenFilter(benchmark::State &state)
{
    const std::vector<Row> rows = makeRows();
    const Date first = Date::fromYmd(2011, 3, 1);
    const Date last = Date::fromYmd(2011, 3, 31);
    for (auto _ : state) {
        for (const Row &row : rows) {
            // Boxing each field in a Value matches the cost the evaluator pays through fieldValue.
            const Value date(row.date);
            const Value number(row.number);
            // Only March 2011 passes the date test, which is rows where i % 12 == 2.
            benchmark::DoNotOptimize(date.date() >= first && date.date() <= last
                                     && number.number() != 5);
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

BENCHMARK(compiledKey);
BENCHMARK(handWrittenKey);
BENCHMARK(compiledFilter);
BENCHMARK(handWrittenFilter);

} // namespace

BENCHMARK_MAIN();
