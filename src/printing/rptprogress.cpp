/*
 * Builds the modal progress dialog a report shows while it prints or previews. setPage updates the
 * page label, and the single button writes true through the caller's stop flag, then closes the
 * dialog.
 */
#include "printing/rptprogress.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace printing {

TRptProgress::TRptProgress(const QString &caption, bool preview, bool noCancel, bool *stop)
    : QDialog(QApplication::activeWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_stop(stop)
{
    setWindowTitle(caption);
    setModal(true);
    auto *layout = new QGridLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    // The icon spans both grid rows in column 0, beside the caption and page number in row 0 and
    // the button in row 1.
    layout->addWidget(icon, 0, 0, 2, 1);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(18);
    auto *label = new QLabel(preview ? QStringLiteral("Anteprima pagina")
                                     : QStringLiteral("Stampa pagina"),
                             this);
    label->setFont(big);
    m_page = new QLabel(this);
    m_page->setFont(big);
    m_page->setMinimumWidth(60);
    layout->addWidget(label, 0, 1);
    layout->addWidget(m_page, 0, 2);
    m_button = new QPushButton(preview ? QStringLiteral("ANTEPRIMA") : QStringLiteral("ANNULLA"),
                               this);
    // With noCancel the button stays visible but disabled, so the run cannot be stopped from the
    // dialog.
    m_button->setEnabled(!noCancel);
    layout->addWidget(m_button, 1, 1, 1, 2, Qt::AlignCenter);
    connect(m_button, &QPushButton::clicked, this, [this] {
        *m_stop = true;
        close();
    });
}

void TRptProgress::setPage(int page)
{
    m_page->setNum(page);
}

} // namespace printing
