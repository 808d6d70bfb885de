#include "platform/gui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace gui {

namespace {

QWidget *ownerOf(QWidget *parent)
{
    if (parent)
        return parent;
    // A window hidden on its way out (its deletion still to come) holds no box.
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

int run(QMessageBox::Icon icon, const QString &text, const QString &caption, QWidget *parent,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        QMessageBox::StandardButton escapeButton)
{
    QWidget *owner = ownerOf(parent);
    const QPointer<QWidget> ownerWindow = owner ? owner->window() : nullptr;
    QMessageBox box(icon, caption, messageLines(text), buttons, owner);
    // An empty caption must stay empty rather than show the application name.
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
    const struct
    {
        QMessageBox::StandardButton button;
        const char *text;
    } italian[] = {{QMessageBox::Ok, "OK"},
                   {QMessageBox::Yes, "S\u00ec"},
                   {QMessageBox::No, "No"},
                   {QMessageBox::Retry, "Riprova"},
                   {QMessageBox::Cancel, "Annulla"}};
    for (const auto &entry : italian) {
        if (QAbstractButton *button = box.button(entry.button))
            button->setText(QString::fromUtf8(entry.text));
    }
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(escapeButton);
    const int answer = box.exec();
    // The window that raised the box takes the keyboard back. Left to the window system, the
    // keys would go to whatever lies under the pointer: over the box after a click on its
    // button, anywhere after a screen reader's press.
    if (ownerWindow && ownerWindow->isVisible())
        ownerWindow->activateWindow();
    return answer;
}

} // namespace

QString messageLines(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

void msgInfo(const QString &text, const QString &caption, QWidget *parent)
{
    run(QMessageBox::Information, text, caption, parent, QMessageBox::Ok, QMessageBox::Ok,
        QMessageBox::Ok);
}

void msgAlert(const QString &text, const QString &caption, QWidget *parent)
{
    run(QMessageBox::Warning, text, caption, parent, QMessageBox::Ok, QMessageBox::Ok,
        QMessageBox::Ok);
}

void msgStop(const QString &text, const QString &caption, QWidget *parent)
{
    run(QMessageBox::Critical, text, caption, parent, QMessageBox::Ok, QMessageBox::Ok,
        QMessageBox::Ok);
}

bool msgYesNo(const QString &text, const QString &caption, QWidget *parent)
{
    return run(QMessageBox::Question, text, caption, parent, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

bool msgNoYes(const QString &text, const QString &caption, QWidget *parent)
{
    return run(QMessageBox::Question, text, caption, parent, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool msgRetryCancel(const QString &text, const QString &caption, QWidget *parent)
{
    return run(QMessageBox::Warning, text, caption, parent,
               QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
               QMessageBox::Cancel) == QMessageBox::Retry;
}

void beep()
{
    QApplication::beep();
}

} // namespace gui
