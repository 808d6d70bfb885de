#include "platform/gui/edit_field.h"

#include "platform/gui/message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace gui {

namespace {
const char *const kSkipsValidation = "skipsValidation";
const char *const kChecksPendingFields = "checksPendingFields";
}

EditField::EditField(ValueRef value, const QString &picture, QWidget *parent, int width,
                     int decimals)
    : QLineEdit(parent), m_value(std::move(value)), m_picture(picture), m_width(width),
      m_decimals(decimals)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    restart();
}

void EditField::markSkipsValidation(QWidget *widget)
{
    widget->setProperty(kSkipsValidation, true);
}

void EditField::markChecksPendingFields(QWidget *widget)
{
    widget->setProperty(kChecksPendingFields, true);
}

void EditField::setPassword(bool on)
{
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void EditField::setDisplayOnly(bool on)
{
    setReadOnly(on);
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void EditField::setColours(const QColor &text, const QColor &background)
{
    QPalette colours = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (text.isValid())
            colours.setColor(group, QPalette::Text, text);
        if (background.isValid())
            colours.setColor(group, QPalette::Base, background);
    }
    setPalette(colours);
}

void EditField::restart()
{
    xbase::Value start = m_value.get();
    if (start.isNil() || start.isLogical())
        start = xbase::Value(QString());
    m_state.emplace(m_picture, start, m_width, m_decimals);
    showState();
}

void EditField::refresh()
{
    restart();
}

void EditField::assign(const xbase::Value &value)
{
    if (m_value.set)
        m_value.set(value);
    restart();
}

void EditField::showState()
{
    const bool blocked = blockSignals(true);
    setText(m_state->text());
    setCursorPosition(m_state->cursor());
    blockSignals(blocked);
}

bool EditField::tryLeave(EndKey key)
{
    m_endKey = key;
    if (!m_valid || isReadOnly()) {
        m_pending = false;
        return true;
    }
    m_validating = true;
    const bool ok = m_valid(*this);
    m_validating = false;
    // The validation may have written this field's buffer (a picker's choice).
    if (m_value.get() != m_state->value())
        restart();
    if (ok)
        m_pending = false;
    return ok;
}

bool EditField::event(QEvent *event)
{
    // Tab must reach keyPressEvent: leaving by Tab runs the validation first.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    EndKey leaving = EndKey::None;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        leaving = EndKey::Enter;
        break;
    case Qt::Key_Tab:
        leaving = event->modifiers() & Qt::ShiftModifier ? EndKey::BackTab : EndKey::Tab;
        break;
    case Qt::Key_Backtab:
        leaving = EndKey::BackTab;
        break;
    case Qt::Key_Up:
        leaving = EndKey::Up;
        break;
    case Qt::Key_Down:
        leaving = EndKey::Down;
        break;
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        break;
    }
    if (leaving != EndKey::None) {
        if (tryLeave(leaving))
            emit left(leaving);
        return;
    }
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore(); // mnemonics and shortcuts
        return;
    }
    const xbase::Value before = m_state->value();
    switch (event->key()) {
    case Qt::Key_Left:
        m_state->press(xbase::EditKey::Left);
        break;
    case Qt::Key_Right:
        m_state->press(xbase::EditKey::Right);
        break;
    case Qt::Key_Home:
        m_state->press(xbase::EditKey::Home);
        break;
    case Qt::Key_End:
        m_state->press(xbase::EditKey::End);
        break;
    case Qt::Key_Backspace:
        m_state->press(xbase::EditKey::Backspace);
        break;
    case Qt::Key_Delete:
        m_state->press(xbase::EditKey::Delete);
        break;
    case Qt::Key_Insert:
        m_state->press(xbase::EditKey::Insert);
        break;
    default: {
        const QString typed = event->text();
        if (typed.isEmpty() || !typed[0].isPrint()) {
            event->ignore();
            return;
        }
        for (QChar ch : typed) {
            if (!m_state->type(ch))
                beep();
        }
        break;
    }
    }
    showState();
    const xbase::Value after = m_state->value();
    if (after != before || m_value.get() != after) {
        m_value.set(after);
        m_pending = true;
        emit edited();
    }
}

void EditField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    m_state->setCursor(cursorPosition());
    showState();
}

void EditField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    deselect();
    setCursorPosition(m_state->cursor());
}

void EditField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_caretAfterFirst && !m_state->text().trimmed().isEmpty())
        m_state->setCursor(1);
    deselect();
    setCursorPosition(m_state->cursor());
}

void EditField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Keys that leave the field were checked in keyPressEvent; a click elsewhere is checked
    // here. Focus lost to another window (a picker opened by the validation) is not leaving.
    if (event->reason() != Qt::MouseFocusReason || m_validating || isReadOnly())
        return;
    QWidget *next = QApplication::focusWidget();
    if (next && next->property(kSkipsValidation).toBool())
        return;
    if (next && next->window() != window())
        return;
    if (next && next->property(kChecksPendingFields).toBool())
        return; // the button's press checks this field before it acts
    if (!tryLeave(EndKey::Click)) {
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    emit left(EndKey::Click);
}

} // namespace gui
