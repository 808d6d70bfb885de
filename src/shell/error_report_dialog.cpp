/*
 * Builds the fixed-size "Report Errore" dialog from one ErrorInfo: the formatted error line, a
 * button that opens errore.log from the current folder, the stack lines and one button per
 * permitted answer. Each answer button stores its answer in m_answer and closes the dialog. ask()
 * runs the dialog modal and returns that field, which reject() also sets, to Terminate.
 */
#include "shell/error_report_dialog.h"

#include "platform/os/desktop.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace shell {

ErrorReportDialog::ErrorReportDialog(const ErrorInfo &error)
{
    setWindowTitle(QStringLiteral("Report Errore"));
    setModal(true);
    setFixedSize(400, 292);

    auto *line = new QPlainTextEdit(QStringLiteral("ERRORE: ") + ERRORMESSAGE(error), this);
    line->setReadOnly(true);
    line->setAccessibleName(QStringLiteral("Errore"));
    line->setGeometry(8, 8, 384, 48);

    auto *showLog = new QPushButton(QStringLiteral("Mostra errore.log"), this);
    showLog->setAutoDefault(false);
    showLog->setGeometry(262, 60, 130, 24);
    // Opens the log by its path in the current folder, where the error handler writes it.
    connect(showLog, &QPushButton::clicked, this, [] {
        os::openWithApplication(QDir::current().absoluteFilePath(QStringLiteral("errore.log")));
    });

    auto *label = new QLabel(QStringLiteral("Stack List"), this);
    label->setGeometry(8, 72, 120, 16);
    auto *stack = new QListWidget(this);
    stack->setObjectName(QStringLiteral("stackList"));
    // A list takes no name from the label beside it: it is named, and the label tied to it.
    stack->setAccessibleName(label->text());
    label->setBuddy(stack);
    stack->setGeometry(8, 90, 384, 156);
    stack->addItems(stackLines(error));
    // Selecting the first line, the failing call, gives the list a visible current item.
    if (stack->count() > 0)
        stack->setCurrentRow(0);

    int left = 8;
    // Buttons are laid out left to right, 98 pixels apart: TERMINA at 8, then RIPROVA at 106 when
    // allowed, then CONTINUA at 106 or 204.
    auto addAnswer = [this, &left](const QString &text, ErrorAnswer answer) {
        auto *button = new QPushButton(text, this);
        button->setGeometry(left, 256, 90, 28);
        left += 98;
        connect(button, &QPushButton::clicked, this, [this, answer] {
            m_answer = answer;
            // The dialog ends as Accepted rather than rejected, so reject() does not overwrite the
            // chosen answer.
            done(QDialog::Accepted);
        });
        return button;
    };
    QPushButton *terminate = addAnswer(QStringLiteral("&TERMINA"), ErrorAnswer::Terminate);
    QPushButton *preferred = terminate;
    if (error.canRetry)
        addAnswer(QStringLiteral("&RIPROVA"), ErrorAnswer::Retry);
    if (error.canDefault) {
        QPushButton *goOn = addAnswer(QStringLiteral("&CONTINUA"), ErrorAnswer::Continue);
        // A dialog open under the report holds what the user typed: Enter must not end the
        // program and throw it away.
        if (QApplication::activeModalWidget() != nullptr)
            preferred = goOn;
    }
    preferred->setDefault(true);
    preferred->setFocus();
}

void ErrorReportDialog::reject()
{
    m_answer = ErrorAnswer::Terminate;
    QDialog::reject();
}

ErrorAnswer ErrorReportDialog::ask(const ErrorInfo &error)
{
    ErrorReportDialog dialog(error);
    dialog.exec();
    return dialog.m_answer;
}

} // namespace shell
