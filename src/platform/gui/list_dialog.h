#pragma once

#include "platform/gui/dialog.h"
#include "platform/gui/grid_column.h"

#include <vector>

namespace gui {

class Grid;
class RecordSource;

// A modal list: a grid over a table or an array filling a dialog of a size in pixels, centred.
// Enter (when the grid's key handler leaves it) and a double click choose the current row and
// close; Esc and the close box close without a choice. The pickers, the loads list and the
// open-items lists are made of it.
class ListDialog final : public Dialog
{
    Q_OBJECT
public:
    ListDialog(QWidget *parent, const QString &caption, QSize size, RecordSource &source,
               std::vector<GridColumn> columns, const QFont &font);

    Grid *grid() const { return m_grid; } // a child
    // Chooses the current row and closes the dialog.
    void choose();
    bool hasChosen() const { return m_chosen; }
    // Runs the dialog; true when a row was chosen (the source then stands on it).
    bool ask();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Grid *m_grid = nullptr;
    bool m_chosen = false;
};

} // namespace gui
