/*
 * Builds the non-modal progress dialog of long operations. Its label and meter are laid out on a
 * text grid measured from Arial 20, it is centred on the primary screen, and pending non-input
 * events are run so that it is drawn before the work starts. closeEvent refuses every close and
 * Esc is swallowed, so the user cannot dismiss it.
 */
#include "platform/gui/meter_dialog.h"

#include "platform/gui/dialog.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/meter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace gui {

MeterDialog::MeterDialog(QWidget *parent, const QString &caption, double rows, double columns)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // An empty caption becomes a single space rather than an empty title.
    setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
    setModal(false);
    const QFont font = FontRegistry::font(QStringLiteral("Arial"), 20);
    setFont(font);
    const DialogUnits units = DialogUnits::textGrid(font);
    m_label = new MeterLabel(this);
    // The label's texts change as the work goes on: it spans the dialog.
    QRect labelArea = readableArea(*m_label, units.rect(0.5, 1.5, 200, 10));
    // The label is widened to columns - 3 units so that it spans the dialog whatever its size.
    labelArea.setWidth(units.x(columns - 3));
    m_label->setGeometry(labelArea);
    m_meter = new Meter(this);
    m_meter->setGeometry(units.rect(2, 1, 200, 20));
    // The dialog's fixed size comes from rows x columns in text units.
    setFixedSize(units.extent(0, 0, rows, columns));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // User input stays queued while the dialog paints.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MeterDialog::closeEvent(QCloseEvent *event)
{
    // The operation closes it when it ends; the user cannot.
    event->ignore();
}

void MeterDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace gui
