#pragma once

#include "platform/gui/value_ref.h"

#include <QCheckBox>

namespace gui {

// A check box bound to a logical, with an optional text colour.
class CheckBox final : public QCheckBox
{
    Q_OBJECT
public:
    CheckBox(const QString &text, ValueRef value, QWidget *parent = nullptr);
    void setTextColour(const QColor &colour);
    void refresh();

private:
    ValueRef m_value;
};

} // namespace gui
