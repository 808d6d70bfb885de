/*
 * Builds the editable line grid: a gui::Grid over an ArraySource counted by the dialog's LineRows,
 * each column's text read for the source's current row. Keys reach handleKey, which runs the
 * totals hook before and after each key, passes Delete to deleteRow and Return to editCell. go
 * carries out a confirmed edit's LineStep, moving the cursor and queuing another Return so the
 * next edit opens from the key loop. m_escaped and m_focusTaken carry the outcome of the last edit
 * from editCell back to handleKey.
 */
#include "framework/line_grid.h"

#include "platform/gui/cell_editor.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/gui/virtual_key.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

#include <cassert>

namespace framework {

namespace {

// Whether a value still counts as not entered under the column's insist rule; with No nothing is
// blank.
bool isBlank(LineEdit::Insist insist, const xbase::Value &value)
{
    switch (insist) {
    case LineEdit::Insist::WhileZero:
        return value.number() == 0;
    case LineEdit::Insist::WhileEmpty:
        return value.text().trimmed().isEmpty();
    case LineEdit::Insist::No:
        break;
    }
    return false;
}

} // namespace

LineGrid::LineGrid(LineRows rows, std::vector<LineColumn> columns, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows)), m_columns(std::move(columns)),
      m_source(m_rows.count)
{
    // The grid counts, removes and appends rows through these three callbacks without testing them
    // again.
    assert(m_rows.count && m_rows.remove && m_rows.appendEmpty);
    std::vector<gui::GridColumn> gridColumns;
    gridColumns.reserve(m_columns.size());
    for (const LineColumn &column : m_columns) {
        gridColumns.push_back({column.header,
                               [this, text = column.text] {
                                   const int row = m_source.row();
                                   return text && row >= 0 ? text(row) : QString();
                               },
                               column.width, column.alignRight, {}});
    }
    m_grid = new gui::Grid(m_source, std::move(gridColumns), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    setFocusProxy(m_grid);
    // Each key goes to handleKey first, and a true result keeps the grid from also acting on it.
    m_grid->setKeyHandler([this](int key) { return handleKey(key); });
}

LineGrid::~LineGrid()
{
    // The grid reads the source, a member that dies before QWidget deletes the children.
    delete std::exchange(m_grid, nullptr);
}

void LineGrid::setName(const QString &name)
{
    setAccessibleName(name);
    m_grid->setName(name);
}

void LineGrid::reload()
{
    m_grid->goTop();
}

void LineGrid::refresh()
{
    m_grid->refresh();
}

bool LineGrid::handleKey(int key)
{
    if (!m_editable)
        return false;
    // The dialog may destroy this widget during a box or an edit opened below; the pointer tells
    // afterwards.
    QPointer<LineGrid> alive(this);
    m_grid->setCellSelection(true);
    if (m_around)
        m_around();
    m_escaped = false;
    m_focusTaken = false;
    bool handled = false;
    const int row = m_source.row();
    // The dialog's own keys come first and need a current row; Delete and Return are handled only
    // when those keys decline.
    if (m_extraKeys && row >= 0 && m_extraKeys(key, row)) {
        handled = true;
    } else if (key == gui::vk::Delete) {
        deleteRow();
        handled = true;
    } else if (key == gui::vk::Return) {
        const int column = m_grid->currentColumn();
        // Return counts as handled even on a column without an edit, so the grid does not move on
        // it.
        if (row >= 0 && column >= 0 && column < int(m_columns.size()) && m_columns[size_t(column)].edit)
            editCell(column);
        handled = true;
    }
    // Once this widget or its grid is gone, nothing more is touched.
    if (!alive || !m_grid)
        return true;
    if (m_around)
        m_around();
    // Esc, or an edit that ended with Esc, puts the cursor back on column 0; Esc stays unhandled
    // unless the dialog's keys took it, so it goes on to the dialog.
    if (m_escaped || key == gui::vk::Escape)
        m_grid->setCurrentColumn(0);
    m_grid->setCellSelection(false);
    m_grid->refreshCurrentRow();
    // The keyboard stays where a click took it; it comes back here after the grid's own keys.
    const bool keyboardElsewhere = m_focusTaken && QApplication::focusWidget();
    if (m_grid->isVisible() && !keyboardElsewhere)
        m_grid->view()->setFocus(Qt::OtherFocusReason);
    return handled;
}

void LineGrid::editCell(int column)
{
    const LineEdit &edit = *m_columns[size_t(column)].edit;
    const int row = m_source.row();
    // Watches the grid, which a closing dialog may delete while the cell editor is open.
    QPointer<gui::Grid> grid(m_grid);
    bool repeated = false;
    // Each pass runs prepare again and reopens the edit from a fresh start value.
    for (;;) {
        if (edit.prepare)
            edit.prepare(row);
        const xbase::Value start = edit.value ? edit.value(row) : xbase::Value();
        std::function<bool(gui::EditField &)> validation;
        if (edit.validation)
            validation = [&edit, row](gui::EditField &field) { return edit.validation(field, row); };
        const gui::CellEdit result = gui::CellEditor::edit(*m_grid, column, start, edit.picture,
                                                           std::move(validation), edit.width,
                                                           edit.decimals);
        if (!grid)
            return;
        const bool escaped = result.key == gui::EndKey::Escape;
        // repeated is set once the edit has been reopened, so with reopensOnFirstEscape only the
        // first Esc on a blank value reopens it.
        const bool escapeAsksAgain = escaped && edit.reopensOnFirstEscape && !repeated;
        // With WhileZero: Enter on 0 reopens the edit, Enter on 5 goes on, and Esc on 0 leaves the
        // cell unless the column reopens on a first Esc. A click elsewhere never reopens it.
        if (!result.focusTaken && isBlank(edit.insist, result.value) &&
            (result.confirmed() || escapeAsksAgain)) {
            repeated = true;
            continue;
        }
        // handleKey reads these after the edit: Esc sends the cursor to column 0, and a taken
        // focus is left where the click put it.
        m_escaped = escaped;
        m_focusTaken = result.focusTaken;
        // An edit that ends with Esc or a taken focus stores nothing.
        if (!result.confirmed())
            return;
        // Without a confirm the value is not stored and the cursor stays.
        const LineStep step = edit.confirm ? edit.confirm(row, result.value) : LineStep::stay();
        m_grid->refreshCurrentRow();
        go(step);
        return;
    }
}

void LineGrid::go(const LineStep &step)
{
    switch (step.kind) {
    case LineStep::Kind::Stay:
        return;
    case LineStep::Kind::Column:
        m_grid->setCurrentColumn(step.column);
        break;
    case LineStep::Kind::NextRow:
        // On the last row an empty row is appended and the grid refreshed, so that skip can move
        // onto it.
        if (m_source.row() >= m_rows.count() - 1) {
            m_rows.appendEmpty();
            m_grid->refresh();
        }
        m_grid->skip(1);
        m_grid->setCurrentColumn(0);
        break;
    }
    // The next edit opens from a queued Return once this handler has returned, instead of editCell
    // calling itself; Stay returns before this.
    m_grid->queueKey(gui::vk::Return);
}

void LineGrid::deleteRow()
{
    const int row = m_source.row();
    if (row < 0)
        return;
    // Nothing is removed unless the user answers Yes.
    if (!gui::msgYesNo(QStringLiteral("Cancellare Rigo ?"), m_deleteCaption, window()))
        return;
    m_rows.remove(row);
    // The grid keeps at least one row to edit.
    if (m_rows.count() == 0)
        m_rows.appendEmpty();
    m_grid->refresh();
}

} // namespace framework
