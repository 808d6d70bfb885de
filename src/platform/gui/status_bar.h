#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

namespace gui {

// The message bar at the foot of the frame: fixed-width text items from the left, then the
// keyboard indicators (Caps, Num, Ins), the date and the clock. Bar buttons write their
// message into it while the mouse is over them (Qt's status tips).
class StatusBar final : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a text item of a fixed width in pixels; returns its label (a child).
    QLabel *addItem(const QString &text, int width);
    // Shows the keyboard indicators, the date and the clock after the items.
    void addClock();

    // The indicators follow the key presses the application sees: Caps and Num toggle on their
    // keys (no portable way asks the keyboard), Ins on the Insert key as edit fields do.
    void setIndicators(bool caps, bool num, bool insert);
    bool insertOn() const { return m_insert; }
    QString dateText() const;
    QString clockText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();
    void showIndicators();

    QLabel *m_caps = nullptr; // children
    QLabel *m_num = nullptr;
    QLabel *m_ins = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_clock = nullptr;
    QTimer *m_timer = nullptr;
    bool m_capsOn = false;
    bool m_numOn = false;
    bool m_insert = false;
};

} // namespace gui
