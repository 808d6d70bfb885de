/*
 * Builds the modal progress dialog of a report and runs the report's work inside the dialog's own
 * event loop. run queues the work on a zero timer and calls exec; the timer fires once the dialog
 * is shown, and accept ends exec when the work returns. While the work runs, setPage and pump
 * process every event, so a press of the button can set m_cancelled; the work reads it through
 * isCancelled, and run returns its negation. Until m_finished is set, closeEvent refuses every
 * close.
 */
#include "platform/gui/report_progress_dialog.h"

#include "platform/gui/dialog.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/keyboard_return.h"
#include "platform/gui/resource_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace gui {

ReportProgressDialog::ReportProgressDialog(QWidget *parent, const QString &reportName,
                                           Target target, bool cancellable)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(reportName);
    setModal(true);
    returnKeyboardOnClose(*this);
    const QFont font = FontRegistry::font(QStringLiteral("Arial"), 18);
    setFont(font);
    const DialogUnits units = DialogUnits::textGrid(font);
    auto *picture = new QLabel(this);
    picture->setGeometry(units.rect(1, 1.2, 28, 28));
    // The picture is scaled to the label's size.
    picture->setPixmap(ResourceRegistry::pixmap(QStringLiteral("FW_REPORT"), picture->size()));
    auto *what = new QLabel(target == Target::Printer ? QStringLiteral("Stampa pagina")
                                                      : QStringLiteral("Anteprima pagina"),
                            this);
    what->setObjectName(QStringLiteral("what"));
    what->setGeometry(readableArea(*what, units.rect(1.3, 8, 80, 10)));
    // The page number: room for five digits, clear of the text before it.
    m_page = new QLabel(QStringLiteral("99999"), this);
    m_page->setObjectName(QStringLiteral("page"));
    QRect pageArea = readableArea(*m_page, units.rect(1.3, 20, 20, 10));
    // If the text before it is wider than planned, the page label moves right to half a unit past
    // that text.
    pageArea.moveLeft(std::max(pageArea.left(), what->geometry().right() + units.x(0.5)));
    m_page->setGeometry(pageArea);
    m_page->clear();
    m_button = new QPushButton(
        target == Target::Printer ? QStringLiteral("ANNULLA") : QStringLiteral("ANTEPRIMA"), this);
    m_button->setGeometry(readableArea(*m_button, units.rect(2.5, 9, 52, 14)));
    // With cancellable false the button never becomes enabled, so the run cannot be stopped.
    m_button->setEnabled(cancellable);
    connect(m_button, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        // Disabling the button after its first press makes the cancellation happen once; the work
        // sees it at its next isCancelled check.
        m_button->setEnabled(false);
    });
    QSize extent = units.extent(0, 0, 9, 41);
    // The 9 x 41 unit size grows where needed to hold the page label and the button, with a
    // margin.
    extent = extent.expandedTo(QSize(m_page->geometry().right() + units.x(2),
                                     m_button->geometry().bottom() + units.y(0.5)));
    setFixedSize(extent);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool ReportProgressDialog::run(QWidget *parent, const QString &reportName, Target target,
                               const std::function<void(ReportProgressDialog &)> &work,
                               bool cancellable)
{
    ReportProgressDialog dialog(parent, reportName, target, cancellable);
    // Capturing by reference is valid here: exec below does not return before the timer has run
    // the work and called accept.
    QTimer::singleShot(0, &dialog, [&dialog, &work] {
        work(dialog);
        dialog.m_finished = true;
        // m_finished is set before accept, so closeEvent lets this close through.
        dialog.accept();
    });
    dialog.exec();
    return !dialog.m_cancelled;
}

void ReportProgressDialog::setPage(int page)
{
    m_page->setText(QString::number(page));
    pump();
}

void ReportProgressDialog::pump()
{
    // Unlike the meter, this lets user input through, so the button can be clicked during the
    // work.
    QApplication::processEvents(QEventLoop::AllEvents);
}

void ReportProgressDialog::closeEvent(QCloseEvent *event)
{
    // Any close before the work has returned is refused.
    if (m_finished)
        event->accept();
    else
        event->ignore();
}

void ReportProgressDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc would close a dialog: here only the button stops the run.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace gui
