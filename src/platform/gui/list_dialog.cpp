/*
 * Builds a dialog filled by a grid and reports whether a row was chosen. Choosing sets a flag and
 * accepts the dialog; ask clears it and runs the dialog.
 */
#include "platform/gui/list_dialog.h"

#include "platform/gui/grid.h"

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace gui {

ListDialog::ListDialog(QWidget *parent, const QString &caption, QSize size, RecordSource &source,
                       std::vector<GridColumn> columns, const QFont &font)
    : Dialog(parent, font)
{
    setWindowTitle(caption);
    m_grid = new Grid(source, std::move(columns), this);
    m_grid->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_grid);
    // A double click on the grid chooses like Enter.
    m_grid->setDoubleClickHandler([this] { choose(); });
    resize(size);
    centreOnScreen();
    m_grid->setFocus();
}

void ListDialog::choose()
{
    // With no row selected, nothing is chosen and the dialog stays open.
    if (m_grid->selectedRow() < 0)
        return;
    m_chosen = true;
    closeAccepted();
}

void ListDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter that the grid's key handler left alone chooses the row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    Dialog::keyPressEvent(event);
}

bool ListDialog::ask()
{
    // Cleared first, so a dialog asked again does not report an earlier choice.
    m_chosen = false;
    exec();
    return m_chosen;
}

} // namespace gui
