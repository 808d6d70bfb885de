#include "platform/gui/cell_editor.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/grid_accessibility.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>

namespace gui {

namespace {

// Ends the edit on Esc, which the edit field itself leaves to its owner.
class EscapeWatcher final : public QObject
{
public:
    explicit EscapeWatcher(std::function<void()> onEscape) : m_onEscape(std::move(onEscape)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_onEscape();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEscape;
};

// Ends the edit when the focus goes to another control of the editor's window: a click on
// another grid, field or button, or a button's Alt+letter. Nothing of the edit is kept, so the
// field is not asked to check it on its way out (a refusal would pull the keyboard back).
class FocusWatcher final : public QObject
{
public:
    explicit FocusWatcher(std::function<void()> onTaken) : m_onTaken(std::move(onTaken)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return QObject::eventFilter(watched, event);
        // Another window taking the focus (a picker, a message, a menu) is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool toAnotherWindow = reason == Qt::ActiveWindowFocusReason ||
                                     reason == Qt::PopupFocusReason ||
                                     reason == Qt::MenuBarFocusReason;
        const auto *editor = static_cast<QWidget *>(watched);
        const QWidget *next = QApplication::focusWidget();
        if (toAnotherWindow || !next || next == editor || next->window() != editor->window())
            return QObject::eventFilter(watched, event);
        m_onTaken();
        return true;
    }

private:
    std::function<void()> m_onTaken;
};

// Ends the edit when the grid's window is closed or hidden by the program (a save that closed
// the dialog): the edit's loop would otherwise keep the closed dialog alive under it.
class WindowWatcher final : public QObject
{
public:
    explicit WindowWatcher(std::function<void()> onHidden) : m_onHidden(std::move(onHidden)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_onHidden();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onHidden;
};

} // namespace

CellEdit CellEditor::edit(Grid &grid, int column, const xbase::Value &value, const QString &picture,
                          std::function<bool(EditField &)> validation, int width, int decimals)
{
    CellEdit result{value, EndKey::None};
    if (grid.selectedRow() < 0)
        return result;
    QWidget *window = grid.window();
    if (!window->isVisible()) {
        result.key = EndKey::Escape; // its dialog was closed: nothing is edited any more
        return result;
    }
    grid.setCurrentColumn(column);
    QTableView *view = grid.view();
    // The editor stands in the cell, where a screen reader finds it.
    QPointer<EditedCell> cell = new EditedCell(grid, column);

    xbase::Value current = value;
    QPointer<EditField> editor =
        new EditField(ValueRef::of(current), picture, cell, width, decimals);
    editor->setFont(view->font());
    cell->hold(editor);
    editor->setValid([validation = std::move(validation)](EditField &field) {
        return field.endKey() != EndKey::Enter || !validation || validation(field);
    });

    QEventLoop loop;
    QPointer<Grid> guard(&grid);
    EndKey ended = EndKey::None;
    auto finish = [&](EndKey key) {
        if (ended != EndKey::None)
            return;
        ended = key;
        loop.quit();
    };
    EscapeWatcher watcher([&] { finish(EndKey::Escape); });
    editor->installEventFilter(&watcher);
    FocusWatcher focusWatcher([&] { finish(EndKey::Click); });
    editor->installEventFilter(&focusWatcher);
    WindowWatcher windowWatcher([&] { finish(EndKey::Escape); });
    QPointer<QWidget> watchedWindow(window);
    window->installEventFilter(&windowWatcher);
    QObject::connect(editor, &EditField::left, &loop, [&](EndKey key) { finish(key); });
    QObject::connect(&grid, &QObject::destroyed, &loop, [&] { finish(EndKey::Escape); });
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    loop.exec();

    if (watchedWindow)
        watchedWindow->removeEventFilter(&windowWatcher);
    // The grid takes the keyboard back from its editor (or from nowhere), never from the
    // control a click gave it to.
    const QWidget *focused = QApplication::focusWidget();
    result.focusTaken = focused && focused != editor.data() && focused->window() == watchedWindow;
    if (editor) {
        editor->removeEventFilter(&focusWatcher);
        editor->removeEventFilter(&watcher);
        editor->hide();
        delete editor.data();
    }
    delete cell.data();
    result.key = ended;
    if (ended == EndKey::Enter)
        result.value = current;
    if (guard && !result.focusTaken)
        view->setFocus(Qt::OtherFocusReason);
    return result;
}

} // namespace gui
