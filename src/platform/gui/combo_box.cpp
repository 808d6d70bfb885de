#include "platform/gui/combo_box.h"

namespace gui {

ComboBox::ComboBox(const QStringList &items, ValueRef position, QWidget *parent)
    : QComboBox(parent), m_position(std::move(position))
{
    setEditable(false);
    addItems(items);
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_position.set(xbase::Value(index + 1)); });
}

void ComboBox::refresh()
{
    const bool blocked = blockSignals(true);
    const int number = int(m_position.get().number());
    setCurrentIndex(number >= 1 && number <= count() ? number - 1 : -1);
    blockSignals(blocked);
}

} // namespace gui
