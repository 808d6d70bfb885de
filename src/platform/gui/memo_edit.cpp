#include "platform/gui/memo_edit.h"

#include "platform/gui/colours.h"

namespace gui {

MemoEdit::MemoEdit(ValueRef value, QWidget *parent)
    : QPlainTextEdit(parent), m_value(std::move(value))
{
    setTabChangesFocus(true);
    refresh();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Read-only, the text can still be written through a screen reader's text interface:
        // it is given back rather than shown and not stored.
        if (isReadOnly())
            refresh();
        else
            m_value.set(xbase::Value(toPlainText()));
    });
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
