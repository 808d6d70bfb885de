#include "platform/gui/memo_edit.h"

#include "platform/gui/colours.h"

namespace gui {

MemoEdit::MemoEdit(ValueRef value, QWidget *parent)
    : QPlainTextEdit(parent), m_value(std::move(value))
{
    setTabChangesFocus(true);
    refresh();
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { m_value.set(xbase::Value(toPlainText())); });
}

void MemoEdit::setEditable(bool on)
{
    setReadOnly(!on);
    showReadOnlyLook(*this, !on);
}

void MemoEdit::refresh()
{
    const bool blocked = blockSignals(true);
    setPlainText(m_value.get().text());
    blockSignals(blocked);
}

} // namespace gui
