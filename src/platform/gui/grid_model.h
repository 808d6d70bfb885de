#pragma once

#include "platform/gui/grid_column.h"
#include "platform/gui/record_source.h"

#include <QAbstractTableModel>

#include <vector>

namespace gui {

// The rows on screen of a grid, read once when the grid fills its window of rows. The model
// never reads the source itself: Qt may ask for data at any moment, and the source's cursor
// must stay where the grid put it.
class GridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Row
    {
        RecordSource::RecordNumber record = 0;
        QStringList cells;
        RowColours colours;
    };

    explicit GridModel(const std::vector<GridColumn> &columns, QObject *parent = nullptr);

    void setRows(std::vector<Row> rows);
    void replaceRow(int row, Row data);
    const std::vector<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<GridColumn> &m_columns; // owned by the grid
    std::vector<Row> m_rows;
};

} // namespace gui
