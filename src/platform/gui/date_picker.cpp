#include "platform/gui/date_picker.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QToolButton>

namespace gui {

namespace {

QDate toQDate(const xbase::Date &date)
{
    return date.isEmpty() ? QDate() : QDate(date.year(), date.month(), date.day());
}

xbase::Date fromQDate(const QDate &date)
{
    return date.isValid() ? xbase::Date::fromYmd(date.year(), date.month(), date.day())
                          : xbase::Date();
}

// The arrow of a drop-down list: the calendar drops below the field as a list would.
QIcon dropArrow(const QColor &colour)
{
    QPixmap arrow(12, 12);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
    return QIcon(arrow);
}

} // namespace

DatePicker::DatePicker(ValueRef value, QWidget *parent)
    : EditField(value, QString(), parent), m_bound(std::move(value))
{
    fillEmpty();
    setValid([](EditField &field) { return !field.value().date().isEmpty(); });
    QAction *open =
        addAction(dropArrow(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Calendario"));
    connect(open, &QAction::triggered, this, &DatePicker::showCalendar);
    // The button the field makes for it is named too: a screen reader reaches it on its own.
    for (QToolButton *button : findChildren<QToolButton *>())
        button->setAccessibleName(open->toolTip());
}

DatePicker::~DatePicker()
{
    // An open calendar goes first: its closing must not reach a picker being destroyed.
    if (m_calendar) {
        m_calendar->disconnect(this);
        delete m_calendar;
    }
}

void DatePicker::fillEmpty()
{
    if (m_bound.get().date().isEmpty()) {
        m_bound.set(xbase::Value(xbase::Date::today()));
        EditField::refresh();
    }
}

void DatePicker::refresh()
{
    EditField::refresh();
    fillEmpty();
}

QDate DatePicker::date() const
{
    return toQDate(value().date());
}

void DatePicker::setDate(const QDate &date)
{
    assign(xbase::Value(fromQDate(date)));
    fillEmpty();
    emit edited();
}

void DatePicker::showCalendar()
{
    if (isReadOnly() || !isEnabled() || m_calendar)
        return;
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setAttribute(Qt::WA_DeleteOnClose);
    m_calendar->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setAccessibleName(accessibleName() + QStringLiteral(": calendario"));
    // A date typed halfway is not a date: the calendar opens on today's month then.
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    auto choose = [this](const QDate &chosen) {
        setDate(chosen);
        m_calendar->close();
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
    connect(m_calendar, &QObject::destroyed, this, [this] {
        m_calendar = nullptr;
        setFocus(Qt::PopupFocusReason);
    });
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (opens && !isReadOnly()) {
        showCalendar();
        return;
    }
    EditField::keyPressEvent(event);
}

} // namespace gui
