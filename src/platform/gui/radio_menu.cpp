/*
 * Binds an exclusive QButtonGroup to a numeric value: the button in position n has id n. A check
 * made by the user writes n to the value and emits changed(). Checks made by the code go through
 * checkQuietly, whose m_quiet flag keeps the toggle handler from writing the value back or
 * signalling.
 */
#include "platform/gui/radio_menu.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <cassert>

namespace gui {

RadioMenu::RadioMenu(ValueRef value, QObject *parent)
    : QObject(parent), m_value(std::move(value)), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    // Any way a choice is made counts: a click, the arrow keys, or a screen reader's toggle
    // (which checks the button without clicking it).
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // In an exclusive group the button being unchecked also toggles; ignoring it means each
        // switch writes the value once.
        if (!checked || m_quiet)
            return;
        m_value.set(xbase::Value(id));
        emit changed(id);
    });
}

QRadioButton *RadioMenu::addItem(const QString &text, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    m_buttons.push_back(button);
    const int number = int(m_buttons.size());
    m_group->addButton(button, number);
    // A bound value that already equals this position checks the button as soon as it is added.
    if (int(m_value.get().number()) == number)
        checkQuietly(number);
    return button;
}

int RadioMenu::choice() const
{
    // checkedId() is -1 while no button is checked, so 0 means no choice.
    return std::max(0, m_group->checkedId());
}

void RadioMenu::setChoice(int number)
{
    assert(number >= 1 && number <= count());
    checkQuietly(number);
    m_value.set(xbase::Value(number));
    emit changed(number);
}

void RadioMenu::refresh()
{
    const int number = int(m_value.get().number());
    // A value outside 1..count() leaves the current check as it is.
    if (number >= 1 && number <= count())
        checkQuietly(number);
}

void RadioMenu::checkQuietly(int number)
{
    m_quiet = true;
    m_buttons[size_t(number - 1)]->setChecked(true);
    m_quiet = false;
}

QRadioButton *RadioMenu::button(int number) const
{
    return number >= 1 && number <= count() ? m_buttons[size_t(number - 1)] : nullptr;
}

} // namespace gui
