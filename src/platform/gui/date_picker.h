#pragma once

#include "platform/gui/edit_field.h"

#include <QDate>

class QCalendarWidget;

namespace gui {

// A date that must be given, "dd-mm-yyyy", typed as every date field is (a date that does not
// exist is refused with a message) or chosen on a calendar pop-up: the button at the field's
// right, Alt+Down or F4. An empty bound date shows today's and writes it back; a field emptied
// by the user keeps the focus until it holds a date again.
class DatePicker final : public EditField
{
    Q_OBJECT
public:
    explicit DatePicker(ValueRef value, QWidget *parent = nullptr);
    ~DatePicker() override;

    // Reads the bound date again (today's when it is empty).
    void refresh();
    QDate date() const;
    // Writes date into the bound value and shows it, as a choice on the calendar does.
    void setDate(const QDate &date);
    // The calendar pop-up over the field's date; null while it is closed.
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillEmpty();

    ValueRef m_bound;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace gui
