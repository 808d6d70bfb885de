/*
 * Binds the check box to its value both ways: a toggle writes the logical back, and refresh reads
 * it in.
 */
#include "platform/gui/check_box.h"

namespace gui {

CheckBox::CheckBox(const QString &text, ValueRef value, QWidget *parent)
    : QCheckBox(text, parent), m_value(std::move(value))
{
    refresh();
    connect(this, &QCheckBox::toggled, this, [this](bool on) { m_value.set(xbase::Value(on)); });
}

void CheckBox::setTextColour(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::ButtonText, colour);
    setPalette(colours);
}

void CheckBox::refresh()
{
    // Blocks signals so that loading the value does not fire toggled and write it straight back.
    const bool blocked = blockSignals(true);
    setChecked(m_value.get().logical());
    blockSignals(blocked);
}

} // namespace gui
