#pragma once

#include "platform/gui/value_ref.h"

#include <QPlainTextEdit>

namespace gui {

// A multi-line edit bound to a memo text; read-only outside the editing modes.
class MemoEdit final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoEdit(ValueRef value, QWidget *parent = nullptr);
    void refresh();
    // Read-only, it is drawn on the window's colour and still scrolls by keys.
    void setEditable(bool on);

private:
    ValueRef m_value;
};

} // namespace gui
