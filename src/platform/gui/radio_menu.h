#pragma once

#include "platform/gui/value_ref.h"

#include <QObject>

#include <vector>

class QButtonGroup;
class QRadioButton;
class QWidget;

namespace gui {

// A group of radio buttons bound to a number 1..n (the position of the chosen one). The
// buttons are placed one by one where the dialog wants them; changed() lets the dialog
// re-evaluate its "when" conditions.
class RadioMenu final : public QObject
{
    Q_OBJECT
public:
    RadioMenu(ValueRef value, QObject *parent = nullptr);
    // Adds the next choice (number = its position from 1) as a child of parent.
    QRadioButton *addItem(const QString &text, QWidget *parent);
    int choice() const;
    void setChoice(int number);
    void refresh(); // reads the bound value again
    int count() const { return int(m_buttons.size()); }
    QRadioButton *button(int number) const;

signals:
    void changed(int number);

private:
    // Checks a button without writing the value or telling changed().
    void checkQuietly(int number);

    ValueRef m_value;
    bool m_quiet = false;
    QButtonGroup *m_group = nullptr;
    std::vector<QRadioButton *> m_buttons; // children of the dialog
};

} // namespace gui
