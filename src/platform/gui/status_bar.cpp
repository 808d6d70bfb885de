/*
 * Builds the message bar at the foot of the frame: sunken fixed-width text items from the left,
 * and, once addClock runs, permanent Caps, Num and Ins indicators followed by date and clock
 * labels. A one-second timer refreshes the date and clock through tick. An application-wide event
 * filter flips the indicator flags on key presses, and showIndicators shows each flag as an
 * enabled or disabled label. Before addClock none of these labels exist, so showIndicators only
 * keeps the flags.
 */
#include "platform/gui/status_bar.h"

#include "platform/xbase/dates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTime>
#include <QTimer>

namespace gui {

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

QLabel *StatusBar::addItem(const QString &text, int width)
{
    auto *label = new QLabel(text, this);
    // A negative width becomes zero.
    label->setFixedWidth(std::max(0, width));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    addWidget(label);
    return label;
}

void StatusBar::addClock()
{
    // m_clock also marks that the clock was added, so a second call cannot add another set of
    // labels, timer and filter.
    if (m_clock)
        return;
    auto indicator = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        // Sized to the sample text plus 12 pixels, so "00-00-0000" and "00:00:00" fix the widths
        // before real values arrive.
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(text) + 12);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(label);
        return label;
    };
    m_caps = indicator(QStringLiteral("Caps"));
    m_num = indicator(QStringLiteral("Num"));
    m_ins = indicator(QStringLiteral("Ins"));
    m_date = indicator(QStringLiteral("00-00-0000"));
    m_clock = indicator(QStringLiteral("00:00:00"));
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &StatusBar::tick);
    m_timer->start(1000);
    // Sees every object's events; eventFilter counts only presses sent to the focus widget, so a
    // press passed on to its parents is not counted again.
    qApp->installEventFilter(this);
    // Fills the date and clock at once instead of showing the samples for a second.
    tick();
    showIndicators();
}

void StatusBar::setIndicators(bool caps, bool num, bool insert)
{
    m_capsOn = caps;
    m_numOn = num;
    m_insert = insert;
    showIndicators();
}

void StatusBar::showIndicators()
{
    if (!m_caps)
        return;
    m_caps->setEnabled(m_capsOn);
    m_num->setEnabled(m_numOn);
    m_ins->setEnabled(m_insert);
}

QString StatusBar::dateText() const
{
    return xbase::dtoc(xbase::Date::today());
}

QString StatusBar::clockText() const
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

void StatusBar::tick()
{
    m_date->setText(dateText());
    m_clock->setText(clockText());
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_CapsLock:
            m_capsOn = !m_capsOn;
            showIndicators();
            break;
        case Qt::Key_NumLock:
            m_numOn = !m_numOn;
            showIndicators();
            break;
        case Qt::Key_Insert:
            // Shift+Insert pastes and Ctrl+Insert copies: neither switches the insert mode.
            if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                break;
            m_insert = !m_insert;
            showIndicators();
            break;
        default:
            break;
        }
    }
    // Never consumes the event: the key still reaches its widget.
    return QStatusBar::eventFilter(watched, event);
}

} // namespace gui
