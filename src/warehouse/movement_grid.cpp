/*
 * Builds the editable line grid that the warehouse dialogs use for movement rows, and the helpers
 * that save such rows. movementColumns turns a MovementGridRules into column definitions whose
 * getters read, and whose confirm hooks write, the caller's rows vector by index, so rows and the
 * article buffers must outlive the grid. Each confirm hook returns the next column or row, and
 * that return value fixes the Enter order. makeMovementGrid wraps those columns in a LineGrid. On
 * save, firstMisfitCode checks the records against the table before holdMovementAppend takes the
 * lock, and appendMovements then writes, commits and releases every lock.
 */
#include "warehouse/movement_grid.h"

#include "framework/field_checks.h"
#include "framework/program.h"
#include "framework/register_helpers.h"
#include "framework/register_names.h"
#include "platform/table/work_area.h"
#include "masterdata/articoli.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/layout.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"

namespace warehouse {

namespace {

using framework::LineColumn;
using framework::LineEdit;
using framework::LineStep;
using xbase::Value;

// Formats through an xbase picture and trims the result, so cells carry none of the picture's
// padding.
QString shown(double value, const QString &picture)
{
    return xbase::Picture(picture).format(Value(value)).trimmed();
}

} // namespace

// Sums every row's amount, blank rows included (they hold 0), and rounds once at the end to 2
// decimals, so 0.1 + 0.2 gives 0.3 rather than the binary sum; an empty vector gives 0.
double amountTotal(const std::vector<MovementRow> &rows)
{
    double total = 0;
    for (const MovementRow &row : rows)
        total += row.amount;
    return xbase::round(total, 2);
}

void addArticleBuffers(framework::EditBuffers &buffers)
{
    // Text buffers start as blanks of the field width (15 for the code, 50 for the description)
    // and the numbers start at 0. Before any pick, the code therefore reads blank and the factor
    // reads 0, which the confirm hook treats as no conversion.
    buffers.set(QStringLiteral("ACODART"), Value(QString(15, QLatin1Char(' '))));
    buffers.set(QStringLiteral("ADESART"), Value(QString(50, QLatin1Char(' '))));
    buffers.set(QStringLiteral("AQTCF"), Value(0.0));
    buffers.set(QStringLiteral("APRCOS"), Value(0.0));
}

std::vector<MovementRow> emptyRows(int count)
{
    // count default rows: empty code and description, and every number 0.
    return std::vector<MovementRow>(size_t(count));
}

std::vector<LineColumn> movementColumns(std::vector<MovementRow> &rows,
                                        const MovementGridRules &rules,
                                        framework::EditBuffers &articleBuffers)
{
    const auto &program = framework::program();
    // Display-order indices used as LineStep targets; they hold because the code and description
    // columns are pushed first. The amount column ends up at 5 without the discount and at 6 with
    // it.
    const int packagesColumn = 2;
    const int quantityColumn = 3;
    const int priceColumn = 4;
    const int discountColumn = 5;
    // A column with no entry in rules.widths gets 80 as it stands; given widths go through
    // DLG_COL.
    auto width = [&rules](size_t column) {
        return column < rules.widths.size() ? int(gui::DLG_COL(rules.widths[column])) : 80;
    };
    // Every getter and hook reaches its row by index through this reference to the caller's
    // vector, so the grid sees in place any change made to rows, and the vector must outlive the
    // grid.
    auto at = [&rows](int row) -> MovementRow & { return rows[size_t(row)]; };
    std::vector<LineColumn> columns;

    // The code is shown and edited padded to its 15 characters.
    LineEdit code{QStringLiteral("@K!"), 15, -1,
                  [at](int row) { return Value(at(row).code.leftJustified(15)); }};
    code.insist = rules.codeRequired ? LineEdit::Insist::WhileEmpty : LineEdit::Insist::No;
    // Resetting the shared buffers each time the code edit opens keeps an earlier pick, possibly
    // made in the other grid of the same dialog, from filling this row.
    code.prepare = [&articleBuffers](int) { addArticleBuffers(articleBuffers); };
    // Only a picked article is taken: an exact code at once, else the list.
    code.validation = [&articleBuffers](gui::EditField &field, int) {
        return masterdata::ART_SEL(articleBuffers, &field, nullptr, true);
    };
    // Copies the picked article into the row. With a packaging factor, the quantity becomes
    // packages times factor: 3 packages at factor 12 give 36. With factor 0 the quantity is left
    // as it was. A price already typed (non-zero at 2 decimals) is kept, and only a zero price
    // takes the article's cost. Enter then goes to packages.
    code.confirm = [at, &articleBuffers, packagesColumn](int row, const Value &) {
        MovementRow &line = at(row);
        line.code = articleBuffers.value(QStringLiteral("ACODART")).text().trimmed();
        line.description = articleBuffers.value(QStringLiteral("ADESART")).text().trimmed();
        const double factor = articleBuffers.value(QStringLiteral("AQTCF")).number();
        if (factor != 0)
            line.quantity = xbase::round(line.packages * factor, 2);
        if (xbase::round(line.price, 2) == 0)
            line.price = articleBuffers.value(QStringLiteral("APRCOS")).number();
        return LineStep::to(packagesColumn);
    };
    columns.push_back({QStringLiteral("Cod.Art."), width(0), false,
                       [at](int row) { return at(row).code; }, code});
    columns.push_back({QStringLiteral("Descrizione"), width(1), false,
                       [at](int row) { return at(row).description; }, std::nullopt});

    // Builds the edit of a double member of MovementRow. Required fields refuse 0, and confirm
    // stores the number, then lets after update derived values and choose the next step.
    auto numberEdit = [at](const QString &picture, double MovementRow::*field, bool required,
                           std::function<LineStep(MovementRow &)> after) {
        LineEdit edit{picture, -1, -1, [at, field](int row) { return Value(at(row).*field); }};
        edit.insist = required ? LineEdit::Insist::WhileZero : LineEdit::Insist::No;
        edit.confirm = [at, field, after](int row, const Value &value) {
            MovementRow &line = at(row);
            line.*field = value.number();
            return after(line);
        };
        return edit;
    };
    // Number columns display with the display picture but edit with the separate picture given to
    // numberEdit; pass std::nullopt for a read-only column.
    auto numberColumn = [&](const QString &header, size_t column, const QString &display,
                            double MovementRow::*field, std::optional<LineEdit> edit) {
        columns.push_back({header, width(column), true,
                           [at, field, display](int row) { return shown(at(row).*field, display); },
                           std::move(edit)});
    };

    numberColumn(QStringLiteral("Colli"), 2, program.PZ_COL, &MovementRow::packages,
                 numberEdit(program.PC_COL, &MovementRow::packages, rules.packagesRequired,
                            [quantityColumn](MovementRow &) { return LineStep::to(quantityColumn); }));
    // Quantity refuses 0 in every grid, matching MovementRow::qualifies, which drops rows with
    // quantity 0.
    numberColumn(QString::fromUtf8("Quantit\u00e0"), 3, program.PZ_QTA, &MovementRow::quantity,
                 numberEdit(program.PC_QTA, &MovementRow::quantity, true,
                            [priceColumn](MovementRow &) { return LineStep::to(priceColumn); }));
    // The amount follows only a confirmed price or discount.
    const bool discount = rules.discount;
    numberColumn(QStringLiteral("Prezzo"), 4, program.PZ_COS, &MovementRow::price,
                 numberEdit(program.PC_COS, &MovementRow::price, rules.priceRequired,
                            [discount, discountColumn](MovementRow &line) {
                                // The amount is recomputed here from the row's current quantity,
                                // price and discount, so editing the quantity alone leaves the
                                // earlier amount in place.
                                line.amount = rowAmount(line.quantity, line.price, line.discount);
                                return discount ? LineStep::to(discountColumn) : LineStep::nextRow();
                            }));
    // Column index for the optional discount; after the increment, next names the amount column.
    size_t next = 5;
    if (discount) {
        const QString picture = QStringLiteral("@ZE 9999.99");
        LineEdit edit = numberEdit(picture, &MovementRow::discount, false, [](MovementRow &line) {
            line.amount = rowAmount(line.quantity, line.price, line.discount);
            return LineStep::nextRow();
        });
        // The discount goes through checkPercent before it is accepted.
        edit.validation = [](gui::EditField &field, int) {
            return framework::checkPercent(field, discountSubject());
        };
        numberColumn(QStringLiteral("Sc.%"), next++, picture, &MovementRow::discount, edit);
    }
    // The amount has no edit; it changes only through the price or discount hooks.
    numberColumn(QStringLiteral("Importo"), next, program.PZ_IMP, &MovementRow::amount, std::nullopt);
    return columns;
}

} // namespace warehouse

namespace warehouse {

framework::LineGrid *makeMovementGrid(std::vector<MovementRow> &rows, const MovementGridRules &rules,
                                      framework::EditBuffers &articleBuffers,
                                      const QString &deleteCaption, std::function<void()> aroundKey)
{
    // The columns are built now, and rules is read only during this call; rows and articleBuffers
    // stay referenced afterwards.
    auto *grid = new framework::LineGrid(framework::LineRows::over(rows),
                                         movementColumns(rows, rules, articleBuffers));
    // The narrow number columns of these grids need a smaller face than the lists'.
    grid->setFont(gui::FontRegistry::font(QStringLiteral("Arial"), 16));
    // Names the inner grid widget, apart from any name the caller gives the LineGrid itself.
    grid->grid().setName(QStringLiteral("Righi"));
    grid->setDeleteCaption(deleteCaption);
    // Runs around every key; the dialogs use it to recompute their totals.
    grid->setAroundKey(std::move(aroundKey));
    return grid;
}

} // namespace warehouse

namespace warehouse {

// Stops at the first record that has a misfit field, so later records are not checked; an empty
// records vector gives an empty string.
QString firstMisfitCode(const std::vector<framework::EditBuffers> &records, const table::WorkArea &area)
{
    for (const framework::EditBuffers &record : records) {
        if (!record.firstMisfit(area).isEmpty())
            return record.value(QStringLiteral("ACODART")).text().trimmed();
    }
    return {};
}

// Only the table name is filled in; the rest of RegisterNames stays at its defaults.
bool holdMovementAppend(table::WorkArea &area, const QString &table, QWidget *parent)
{
    framework::RegisterNames names;
    names.table = table;
    return framework::holdAppendLock(area, names, parent);
}

// Requires the append lock from holdMovementAppend. Each record gets a freshly appended row that
// it then fills. One commit covers all of the rows, and only after it are the append lock and
// every other lock of the area released.
void appendMovements(table::WorkArea &area, const std::vector<framework::EditBuffers> &records)
{
    for (const framework::EditBuffers &record : records) {
        area.append();
        record.storeTo(area);
    }
    area.commit();
    area.unlockAppend();
    area.unlockAll();
}

} // namespace warehouse
