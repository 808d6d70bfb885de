/*
 * Holds a grid's rows as already read text and colours and gives them to the view by row and
 * column. setRows keeps the view's cursor when the number of rows stays the same, and resets the
 * view otherwise.
 */
#include "platform/gui/grid_model.h"

namespace gui {

GridModel::GridModel(const std::vector<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns)
{}

void GridModel::setRows(std::vector<Row> rows)
{
    // Same count: the rows are replaced in place and announced as changed, so the view keeps its
    // current cell and selection; two empty lists announce nothing.
    const bool sameShape = rows.size() == m_rows.size();
    if (sameShape) {
        m_rows = std::move(rows);
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
        return;
    }
    // A different count resets the model, and the view forgets its current cell.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void GridModel::replaceRow(int row, Row data)
{
    // A row outside the rows is ignored.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[size_t(row)] = std::move(data);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no cell has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A row with fewer texts than columns shows the rest as empty.
        return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (m_columns[size_t(index.column())].alignRight ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        // An invalid colour gives no value, leaving the view's own colour.
        return row.colours.foreground.isValid() ? QVariant(row.colours.foreground) : QVariant();
    case Qt::BackgroundRole:
        return row.colours.background.isValid() ? QVariant(row.colours.background) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column headers have data; row headers are empty.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (m_columns[size_t(section)].alignRight ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

} // namespace gui
