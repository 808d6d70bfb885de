#include "platform/gui/date_picker.h"

#include <QLineEdit>

namespace gui {

namespace {

QDate toQDate(const xbase::Date &date)
{
    return date.isEmpty() ? QDate() : QDate(date.year(), date.month(), date.day());
}

xbase::Date fromQDate(const QDate &date)
{
    return xbase::Date::fromYmd(date.year(), date.month(), date.day());
}

} // namespace

DatePicker::DatePicker(ValueRef value, QWidget *parent)
    : QDateEdit(parent), m_value(std::move(value))
{
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    refresh();
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate &date) { m_value.set(xbase::Value(fromQDate(date))); });
}

void DatePicker::refresh()
{
    xbase::Date date = m_value.get().date();
    if (date.isEmpty()) {
        date = xbase::Date::today();
        m_value.set(xbase::Value(date));
    }
    const bool blocked = blockSignals(true);
    setDate(toQDate(date));
    blockSignals(blocked);
}

void DatePicker::setAccessibleName(const QString &name)
{
    QDateEdit::setAccessibleName(name);
    lineEdit()->setAccessibleName(name);
}

void DatePicker::showEvent(QShowEvent *event)
{
    if (lineEdit()->accessibleName() != accessibleName())
        lineEdit()->setAccessibleName(accessibleName());
    QDateEdit::showEvent(event);
}

} // namespace gui
