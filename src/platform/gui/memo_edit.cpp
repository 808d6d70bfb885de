#include "platform/gui/memo_edit.h"

namespace gui {

MemoEdit::MemoEdit(ValueRef value, QWidget *parent)
    : QPlainTextEdit(parent), m_value(std::move(value))
{
    setTabChangesFocus(true);
    refresh();
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { m_value.set(xbase::Value(toPlainText())); });
}

void MemoEdit::refresh()
{
    const bool blocked = blockSignals(true);
    setPlainText(m_value.get().text());
    blockSignals(blocked);
}

} // namespace gui
