#pragma once

#include "platform/gui/value_ref.h"

#include <QDateEdit>

namespace gui {

// A date picker with a calendar pop-up, "dd-mm-yyyy", bound to a date. It always holds a date
// (an empty bound date shows today's and writes it back); date fields that may be empty use an
// edit field with a date value instead.
class DatePicker final : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(ValueRef value, QWidget *parent = nullptr);
    void refresh();
    // The picker's name is its edit's too: a screen reader reaches the date there.
    void setAccessibleName(const QString &name);

protected:
    // A name given through the base class reaches the edit when the picker shows.
    void showEvent(QShowEvent *event) override;

private:
    ValueRef m_value;
};

} // namespace gui
