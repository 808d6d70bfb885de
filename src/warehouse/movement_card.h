#pragma once

#include "framework/list_column.h"
#include "framework/period.h"
#include "framework/register_names.h"
#include "platform/xbase/date.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace table {
class WorkArea;
}
namespace framework {
struct WindowRecord;
}

namespace warehouse {

// The single-row movement registers of the warehouse (the opening stock and the four cards)
// share one shape, described here as data: the row dialog's fields, how a row moves the stock
// counters, the window's columns and the list print's columns.

// One row of a movement table as it moves the stock counters.
struct StockRow
{
    QString group; // "I", "C", "S"; a blank movement moves nothing
    QString code;
    double quantity = 0;
    double packages = 0;
    double price = 0;  // the last cost a "+" sets (0: none)
    double amount = 0; // the cost amount (0: none)
    xbase::Date loadDate;
    xbase::Date unloadDate;
};

// The row's article, quantity and packages moved in group; the rest is the caller's.
StockRow stockRow(const table::WorkArea &row, const QString &group);

// The display pictures of the program state, or their values at start-up while it has none.
QString PC_COL();
QString PC_QTA();
QString PC_COS();
QString PC_PU();
QString PC_IMP();

// A field of a row dialog.
struct RowField
{
    enum class Kind
    {
        Date,         // a date that may be empty
        RequiredDate, // a date that must not be empty
        Movement,     // drop-down "CARICO" / "SCARICO" over the movement letter
        Article,      // the article code: the picker must choose an article
        Number,       // a figure under picture
        Discount,     // a discount under picture, from 0 to 100
        Text,         // a text under picture
        Supplier,     // drop-down of the supplier names: sets ACODFOR and ADESFOR
        Display,      // shown, never edited
    };
    QString label;  // "" for a field beside the previous one without a label of its own
    QString buffer; // "ADATAREG"
    Kind kind = Kind::Text;
    QString picture;
    double pixels = 60;
    bool recomputes = false; // leaving it recomputes the amount
    bool beside = false;     // on the row of the previous field, after it
    QString besideLabel;     // the label before a field beside the previous one ("DEL", "/")
};

// A movement register: its table and names, its row dialog, and how a row moves the stock.
struct MovementRegister
{
    framework::RegisterNames names; // table, prefix, icon, list print, search, captions
    QString dialogBitmap;           // the row dialog's picture ("CAR_GET")
    QStringList fields;             // the fields the row dialog edits and the copy-back writes
    std::vector<RowField> rows;
    QString amountBuffer;   // "AIMP": recomputed from quantity, price and discount buffers
    QString quantityBuffer; // "AQT"
    QString priceBuffer;    // "APU"
    QString discountBuffer; // "ASCO", or empty
    // The row of the current record, as it moves the stock counters.
    std::function<StockRow(const table::WorkArea &row)> stock;
    // A row that opens only in show mode whatever was asked, with its own title (an unload
    // derived from a document); empty when none.
    std::function<QString(const table::WorkArea &row)> showOnly;
};

// The amount of a row: ROUND(quantity × (price − price × discount ÷ 100), 2).
double rowAmount(double quantity, double price, double discount);
// The net unit price: ROUND(price − price × discount ÷ 100, 4).
double netPrice(double price, double discount);
// The discount's name in the message that refuses it outside 0..100.
QString discountSubject();

// Applies the operations of a saved row to the counters: mode 1 the new row's "+", mode 2 the
// old row's "-" then the new row's "+", mode 3 the old row's "-". Tells once, after all of
// them, which articles were left behind. False when one was.
bool applyStockChange(int mode, const StockRow &oldRow, const StockRow &newRow,
                      QWidget *parent = nullptr);

// The row dialog of a movement register in mode 1 to 4 over the current record of the window
// (false without a dialog when the window's table has no current record in modes 2 to 4). The
// save runs through BRW_REG; the copy-back and the delete hook read the stored row under the
// save's lock, so a reversal takes the values the row had then, not those the dialog opened
// with; the counters move only when the row was saved.
bool editMovement(const MovementRegister &reg, int mode, framework::WindowRecord &record);

// Declares the register's functions (prefix + GET, REPL, the delete hook; the list print and
// the search are the caller's).
void declareMovementRegister(const MovementRegister &reg);

// A column of a card window: header, the cell of the current row, percent of the frame's
// client width, right alignment.
struct CardColumn
{
    QString header;
    std::function<QString(const table::WorkArea &row)> cell;
    double percent = 10;
    bool alignRight = false;
};

// A column of a card's list print: a text, or a figure of the row under picture with an
// optional total (summed from the figures themselves, never read back from the cells).
struct CardPrintColumn
{
    QString title;
    int width = 10;
    std::function<QString(const table::WorkArea &row)> text;
    std::function<double(const table::WorkArea &row)> number;
    QString picture;
    bool total = false;
};

// A warehouse movement card: its selection dialog, window and list print.
struct MovementCard
{
    const MovementRegister *movements = nullptr;
    QString selectionCaption; // "Scheda Carico"
    QString selectionBitmap;  // the selection dialog's picture
    QString title;            // "SCHEDA CARICO"
    bool supplierGroup = false;
    std::vector<CardColumn> columns;
    std::vector<CardPrintColumn> print;
    // The text colour of a row, on the selected row too (none: the list's). The selected row
    // stands on the list's silver, the others on its white, in every card.
    std::function<QColor(const table::WorkArea &row)> textColour;
};

// What the selection dialog leaves for the card window.
struct CardChoice
{
    framework::Period period;
    QString articleCode; // blank: every article
    QString articleName;
    double supplierCode = 0; // 0: every supplier
    QString supplierName;
};

// The card's selection (supplier, article, period, in that order) and its title.
framework::CardSelection cardSelection(const MovementCard &card, const CardChoice &choice);

// The selection dialog (SCH_...): true when confirmed, with the choice made.
bool selectCard(const MovementCard &card, CardChoice &choice);
// The card window (SCH2_...) over the choice.
bool openCard(const MovementCard &card, const CardChoice &choice);
// The card's list print: the rows of the window as they stand, each figure from the row itself.
bool printCard(const MovementCard &card, framework::WindowRecord &record, bool preview);

// Cell and print helpers shared by the cards.
QString fieldText(const table::WorkArea &row, const char *field);
QString dateText(const table::WorkArea &row, const char *field);
QString figureText(const table::WorkArea &row, const char *field, const QString &picture);
double figure(const table::WorkArea &row, const char *field);
// "CARICO" for "C", "SCARICO" for "S", blank otherwise.
QString movementWord(const table::WorkArea &row);

} // namespace warehouse
