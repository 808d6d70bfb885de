/*
 * Shows a caption and one to four centred lines in a white tool window that refuses the window
 * manager's close, centred on the primary screen and painted before the constructor returns, so it
 * appears while the caller keeps the event loop busy. Each shown line is a label named "line0",
 * "line1" and so on in order, which lines() reads back until a name is missing.
 */
#include "platform/gui/wait_box.h"

#include "platform/gui/dialog_units.h"
#include "platform/gui/font_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cassert>

namespace gui {

WaitBox::WaitBox(QWidget *frame, const QString &caption, const QStringList &lines)
    : QWidget(frame, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Precondition: one to four lines.
    assert(!lines.isEmpty() && lines.size() <= 4);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QFont font = FontRegistry::font(QStringLiteral("Arial"), 22);
    setFont(font);
    // The box is measured in the standard dialog units; its lines span its width.
    const DialogUnits units = DialogUnits::forFont(FontRegistry::dialogFont());
    const QSize lineSize(0, QFontMetrics(font).height() + 4);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    // Height in rows: 4 for the first line plus 1.8 for each later line that is not blank; blank
    // later lines get no label. E.g. three lines with a blank second one give 4 + 1.8 = 5.8 rows,
    // scaled by 1.84 below.
    double rows = 4;
    int shown = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines[i].trimmed().isEmpty())
            continue;
        if (i > 0)
            rows += 1.8;
        auto *label = new QLabel(lines[i], this);
        label->setObjectName(QStringLiteral("line%1").arg(shown++));
        label->setAlignment(Qt::AlignCenter);
        // Width 0 for now: the labels are widened once the box has its size.
        label->setGeometry(QRect(QPoint(0, units.y(0.35 + 1.8 * i)), lineSize));
    }
    const QSize extent = units.extent(0, 0, rows * 1.84, 80);
    resize(extent);
    for (QLabel *label : findChildren<QLabel *>())
        label->resize(width(), label->height());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Paints and handles pending events while holding back user input, so the box appears without
    // the user reaching other windows through it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitBox::~WaitBox() = default;

QStringList WaitBox::lines() const
{
    QStringList texts;
    // Stops at the first missing name.
    for (int i = 0;; ++i) {
        auto *label = findChild<QLabel *>(QStringLiteral("line%1").arg(i));
        if (!label)
            break;
        texts << label->text();
    }
    return texts;
}

void WaitBox::closeEvent(QCloseEvent *event)
{
    // Only the caller closes it: the window manager's close request is refused.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

} // namespace gui
