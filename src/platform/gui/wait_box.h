#pragma once

#include <QStringList>
#include <QWidget>

namespace gui {

// The wait box: a captioned window without close box holding one to four centred lines, shown
// at once and not modal. The caller does its work and then deletes (or closes) it.
class WaitBox final : public QWidget
{
    Q_OBJECT
public:
    // Requires: 1 to 4 lines. Empty lines after the first take no room.
    WaitBox(QWidget *frame, const QString &caption, const QStringList &lines);
    ~WaitBox() override;

    // The texts of the non-empty lines, in order.
    QStringList lines() const;
    void close()
    {
        m_closing = true;
        QWidget::close();
    }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};

} // namespace gui
