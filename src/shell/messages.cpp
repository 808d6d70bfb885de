/*
 * Shows modal two-button question boxes with Italian captions. Each function decides its result by
 * comparing the clicked button with the affirmative one.
 */
#include "shell/messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace shell {

bool askYesNo(QWidget *parent, const QString &caption, const QString &text)
{
    // NoButton leaves only the two buttons added below.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("&Sì"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // The escape button makes Esc and the close box count as a click on No, so the result is
    // false.
    box.setEscapeButton(no);
    box.exec();
    // With custom buttons, exec returns an opaque value, so the pointer of the clicked button is
    // compared instead.
    return box.clickedButton() == yes;
}

bool askRetryCancel(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    QPushButton *retry = box.addButton(QStringLiteral("&Riprova"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("&Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(cancel);
    box.exec();
    // Esc and the close box count as "Annulla" here, giving false.
    return box.clickedButton() == retry;
}

} // namespace shell
