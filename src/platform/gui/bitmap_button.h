#pragma once

#include <QToolButton>

namespace gui {

// A button with a picture by resource name, an optional caption beside it and a tooltip. Its
// message goes to the status bar while the mouse is over it. Picture and tooltip may change;
// the tooltip is also the button's accessible name (a screen reader says what it does).
class BitmapButton final : public QToolButton
{
    Q_OBJECT
public:
    BitmapButton(const QString &resourceName, const QString &caption, const QString &tooltip,
                 QWidget *parent = nullptr);
    void setPicture(const QString &resourceName);
    const QString &pictureName() const { return m_picture; }
    // The status-bar message (the tooltip unless set).
    void setMessage(const QString &message) { setStatusTip(message); }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_picture;
};

} // namespace gui
