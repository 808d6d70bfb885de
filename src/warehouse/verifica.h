#pragma once

#include <QString>

namespace framework {
struct WindowRecord;
}

namespace warehouse {

// The stock check: after the access password, a list of the articles with their quantity on
// hand, where a counted quantity and count of packages are written as adjustment rows.

// Opens the window; false when the password was wrong or cancelled.
bool VER_GIA();
// The window's keys: Enter the adjustment, F8 and letters or digits the article search, Space
// the other order. True when the key was one of them.
bool XRET_KEY(framework::WindowRecord &record, int key);
// The adjustment dialog for the current article; false without a dialog at the end of the table.
bool RET_GIA(framework::WindowRecord &record);

// What the adjustment dialog read when it opened, and what was counted.
struct StockCount
{
    QString code;
    QString description;
    double onHandQuantity = 0;
    double onHandPackages = 0;
    double countedQuantity = 0;
    double countedPackages = 0;
};
// Writes the adjustment: a packages row, then a quantity row, each only when its figure
// differs from the one read, with the stock moved by the difference; the window's grid is
// refreshed; "Giacenze aggiornate !" when a row was written. Returns the rows written (0, 1, 2).
int RET_REG(framework::WindowRecord &record, const StockCount &count);

} // namespace warehouse
