#pragma once

#include "framework/edit_buffers.h"
#include "framework/line_grid.h"
#include "warehouse/movement_card.h"

#include <QString>

#include <memory>
#include <vector>

namespace warehouse {

// One line of a goods-received or production grid.
struct MovementRow
{
    double packages = 0;
    QString code;
    QString description;
    double quantity = 0;
    double price = 0;
    double discount = 0; // goods received only
    double amount = 0;

    // Only lines with an article code and a quantity are stored.
    bool qualifies() const { return !code.trimmed().isEmpty() && quantity != 0; }
};

// The sum of the amounts of the rows.
double amountTotal(const std::vector<MovementRow> &rows);

// How the grid of a warehouse entry dialog edits its rows. The columns are the code,
// description, packages, quantity, price, (discount,) amount; Enter runs code (the article
// picker) → packages → quantity (refused while 0) → price (→ discount) → the next row's code.
struct MovementGridRules
{
    bool discount = false;     // the discount column (goods received)
    bool codeRequired = false; // the code edit opens again while it is empty (production)
    bool packagesRequired = false;
    bool priceRequired = true; // refused while 0
    // Widths of the columns in hundredths of 1024 pixels, in display order.
    std::vector<double> widths;
};

// The columns of such a grid over rows. The article picker writes into articleBuffers
// (ACODART, ADESART, AQTCF, APRCOS), which must outlive the grid.
std::vector<framework::LineColumn> movementColumns(std::vector<MovementRow> &rows,
                                                   const MovementGridRules &rules,
                                                   framework::EditBuffers &articleBuffers);

// The buffers the article picker fills for these grids.
void addArticleBuffers(framework::EditBuffers &buffers);

// Rows as the dialogs start them: count empty rows.
std::vector<MovementRow> emptyRows(int count);

} // namespace warehouse

namespace warehouse {

// The line grid over rows in the warehouse dialogs' look, "Cancellare Rigo ?" captioned
// deleteCaption, afterKey (the total) run around every key.
framework::LineGrid *makeMovementGrid(std::vector<MovementRow> &rows, const MovementGridRules &rules,
                                      framework::EditBuffers &articleBuffers,
                                      const QString &deleteCaption, std::function<void()> aroundKey);

} // namespace warehouse

namespace table {
class WorkArea;
}
class QWidget;

namespace warehouse {

// The code ("ACODART") of the first of records that its field would refuse; empty when all fit.
QString firstMisfitCode(const std::vector<framework::EditBuffers> &records, const table::WorkArea &area);
// Holds the append lock of the movement table under the wait rule; false when it was not had.
bool holdMovementAppend(table::WorkArea &area, const QString &table, QWidget *parent);
// Appends the records (the append lock held), commits and releases every lock of the area.
void appendMovements(table::WorkArea &area, const std::vector<framework::EditBuffers> &records);

} // namespace warehouse
