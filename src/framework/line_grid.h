#pragma once

#include "platform/gui/array_source.h"
#include "platform/xbase/value.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace gui {
class EditField;
class Grid;
} // namespace gui

namespace framework {

// Where the entry goes after a confirmed cell edit.
struct LineStep
{
    enum class Kind { Stay, Column, NextRow };
    Kind kind = Kind::Stay;
    int column = 0;

    // The cursor stays; no edit opens.
    static LineStep stay() { return {}; }
    // Another column of the same row, whose edit opens by itself.
    static LineStep to(int column) { return {Kind::Column, column}; }
    // The first column of the next row (an empty row is appended after the last one), whose
    // edit opens by itself.
    static LineStep nextRow() { return {Kind::NextRow, 0}; }
};

// The in-place edit of one column of a line grid.
struct LineEdit
{
    enum class Insist { No, WhileZero, WhileEmpty };

    // The edit's picture; width and decimals of the value when the picture has no template.
    QString picture;
    int width = -1;
    int decimals = -1;
    // The value the edit starts from.
    std::function<xbase::Value(int row)> value;
    // Runs before the edit opens (a picker's buffers loaded from the row).
    std::function<void(int row)> prepare;
    // Runs on Enter; while it answers false the edit stays open (pickers live here).
    std::function<bool(gui::EditField &field, int row)> validation;
    // Refused while 0 (or blank): the edit opens again after Enter on 0, until a value or Esc.
    Insist insist = Insist::No;
    // With insist, the documents' stricter rule: a first Esc on a cell that holds 0 opens the
    // edit once more too, and only an Esc on a repeated edit leaves the cell as it was.
    bool reopensOnFirstEscape = false;
    // Stores the confirmed value into the row and says where the entry goes next.
    std::function<LineStep(int row, const xbase::Value &value)> confirm;
};

// One column of a line grid: its look, and its edit (none: Enter does nothing there).
struct LineColumn
{
    QString header;
    int width = 100;
    bool alignRight = false;
    std::function<QString(int row)> text;
    std::optional<LineEdit> edit;
};

// The rows a line grid shows and changes, held by its dialog.
struct LineRows
{
    std::function<int()> count;
    std::function<void(int row)> remove;
    std::function<void()> appendEmpty;

    template <class Row> static LineRows over(std::vector<Row> &rows)
    {
        return {[&rows] { return int(rows.size()); },
                [&rows](int row) { rows.erase(rows.begin() + row); },
                [&rows] { rows.push_back(Row{}); }};
    }
};

// The line grid of the entry dialogs (documents, loads, productions, job cards): a grid over an
// array of rows whose cells are edited in place. Enter opens the edit of the current cell; an
// edit is taken only when it ends with Enter, then the column's confirm moves the entry on and
// the next edit opens by itself (the Enter is queued on the grid, never a call from inside the
// handler). Del asks "Cancellare Rigo ?" and removes the row, leaving one empty row when it was
// the only one. The totals run before and after every key. Esc brings the cursor back to the
// first column and goes on to the dialog (its exit question). An edit whose focus the user took
// elsewhere in the dialog (a click on another grid, a field, a button) stores nothing, opens no
// more and leaves the keyboard where the user put it.
class LineGrid final : public QWidget
{
    Q_OBJECT
public:
    LineGrid(LineRows rows, std::vector<LineColumn> columns, QWidget *parent = nullptr);
    ~LineGrid() override;

    gui::Grid &grid() const { return *m_grid; }
    // The current row, 0-based; -1 when there is none.
    int row() const { return m_source.row(); }

    // The name screen readers give the grid and its table: the heading it stands under, where a
    // dialog has more than one.
    void setName(const QString &name);
    // Caption of the "Cancellare Rigo ?" box.
    void setDeleteCaption(const QString &caption) { m_deleteCaption = caption; }
    // Runs before and after every key the grid handles (the dialog's totals).
    void setAroundKey(std::function<void()> around) { m_around = std::move(around); }
    // Keys of the dialog's own (F5, Backspace...), tried after the first totals; true when
    // handled.
    void setExtraKeys(std::function<bool(int key, int row)> keys) { m_extraKeys = std::move(keys); }
    // Off (modes 3 and 4): the grid only moves between rows and cells.
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }

    // After the rows were replaced: back to the first row, read again.
    void reload();
    // Reads the rows on screen again.
    void refresh();

    // The key handler (also what a queued key reaches). True when the grid must not move.
    bool handleKey(int key);

private:
    // The edit of the current cell with the insist rule.
    void editCell(int column);
    void deleteRow();
    void go(const LineStep &step);

    LineRows m_rows;
    std::vector<LineColumn> m_columns;
    gui::ArraySource m_source;
    gui::Grid *m_grid = nullptr; // child
    QString m_deleteCaption;
    std::function<void()> m_around;
    std::function<bool(int, int)> m_extraKeys;
    bool m_editable = true;
    bool m_escaped = false;    // the last edit ended with Esc
    bool m_focusTaken = false; // a click took the keyboard elsewhere during the last edit
};

} // namespace framework
