#pragma once

#include "platform/gui/value_ref.h"

#include <QComboBox>

namespace gui {

// A drop-down list of fixed items bound to the position of the choice (1..n; 0 = none chosen,
// shown as no preselection). onChange may also write a code and a name of the choice.
// A screen reader hears it by its label (its accessible name, or the label it is the buddy
// of) and the item chosen as its value.
class ComboBox final : public QComboBox
{
    Q_OBJECT
public:
    ComboBox(const QStringList &items, ValueRef position, QWidget *parent = nullptr);
    int position() const { return currentIndex() + 1; }
    void refresh();

private:
    ValueRef m_position;
};

} // namespace gui
