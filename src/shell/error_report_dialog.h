#pragma once

#include "shell/errorsys.h"

#include <QDialog>

class QPushButton;

namespace shell {

// "Report Errore": the error line, "Mostra errore.log", the stack list and the answers the
// error allows ("&TERMINA" always, "&RIPROVA" and "&CONTINUA" where they apply). "&TERMINA" is
// the default button, unless the error arose under another modal dialog and may continue: then
// "&CONTINUA" is, so that Enter keeps what that dialog holds.
class ErrorReportDialog final : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog modal; the close box and Esc answer Terminate.
    static ErrorAnswer ask(const ErrorInfo &error);

private:
    explicit ErrorReportDialog(const ErrorInfo &error);
    void reject() override;
    ErrorAnswer m_answer = ErrorAnswer::Terminate;
};

} // namespace shell
