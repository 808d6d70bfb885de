#include "platform/gui/date_picker.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

// The calendar button of a picker is named after its date ("Calendario DALLA DATA"): a window
// with two or three dates would otherwise have as many buttons all called "Calendario". The name
// follows the picker's, which its label may give it only when the dialog shows.
class CalendarButtonAccessible final : public QAccessibleWidget
{
public:
    explicit CalendarButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {}

    QString text(QAccessible::Text kind) const override
    {
        const QString tip = widget()->toolTip();
        if (kind == QAccessible::Description)
            return widget()->accessibleDescription(); // the tip is in the name already
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        QAccessibleInterface *picker =
            QAccessible::queryAccessibleInterface(widget()->parentWidget());
        const QString date = picker ? picker->text(QAccessible::Name) : QString();
        return date.isEmpty() ? tip : tip + QLatin1Char(' ') + date;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<QToolButton *>(widget())->click();
    }
};

QAccessibleInterface *calendarButtonInterface(const QString &className, QObject *object)
{
    // Asked once, for the button's own class (Qt's line-edit button).
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *button = qobject_cast<QToolButton *>(object);
    return button && qobject_cast<DatePicker *>(button->parentWidget())
               ? new CalendarButtonAccessible(button)
               : nullptr;
}

} // namespace

DatePicker::DatePicker(ValueRef value, QWidget *parent)
    : EditField(value, QString(), parent), m_bound(std::move(value))
{
    static const bool installed = [] {
        QAccessible::installFactory(&calendarButtonInterface);
        return true;
    }();
    (void)installed;
    fillEmpty();
    setValid([](EditField &field) { return !field.value().date().isEmpty(); });
    QAction *open =
        addAction(dropArrow(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Calendario"));
    connect(open, &QAction::triggered, this, &DatePicker::showCalendar);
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
