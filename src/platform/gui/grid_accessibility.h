#pragma once

#include <QPointer>
#include <QWidget>

namespace gui {

class Grid;

// Where an in-place editor stands while a cell of a grid is edited: over the cell of the grid's
// selected row in a column, the editor filling it. A screen reader finds it as that cell of the
// grid's table with the editor as the cell's content, and the table tells the editor as its
// focused object. The editor is named after the cell's column and line ("Cod.Art., rigo 2"):
// while typing, the reader hears the editor only.
class EditedCell final : public QWidget
{
    Q_OBJECT
public:
    EditedCell(Grid &grid, int column);
    ~EditedCell() override;
    EditedCell(const EditedCell &) = delete;
    EditedCell &operator=(const EditedCell &) = delete;

    // Takes editor in: it fills the cell, is named after it and shown; the screen reader is
    // told of the cell then.
    void hold(QWidget *editor);
    QWidget *editor() const { return m_editor; }
    Grid *grid() const { return m_grid; }
    int row() const { return m_row; } // on screen, 0-based
    int column() const { return m_column; }
    // The column's header and the line: the grid's source's record number (an array's row,
    // counted from 1).
    QString name() const { return m_name; }

private:
    QPointer<Grid> m_grid;
    QPointer<QWidget> m_editor;
    int m_row = -1;
    int m_column = -1;
    QString m_name;
};

// Makes screen readers read the table of every grid as it shows, the edited cell included.
// A grid calls it before it builds its view.
void installGridAccessibility();

} // namespace gui
