/*
 * Every Qt event delivery goes through deliverGuarded, which retries or drops an event whose
 * handler threw, as the error report answers.
 */
#include "shell/application.h"

#include "shell/errorsys.h"

#include <optional>

namespace shell {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool deliverGuarded(const std::function<bool()> &deliver)
{
    for (;;) {
        // Reset on each pass and set only when deliver threw.
        std::optional<ErrorInfo> failed;
        try {
            return deliver();
        } catch (...) {
            // The report is shown after the catch block has ended, not inside it.
            failed = errorFromException(std::current_exception());
        }
        // "&RIPROVA" delivers the event again; "&CONTINUA" drops it.
        if (ERRORDIALOG(*failed) != ErrorAnswer::Retry)
            return false;
    }
}

} // namespace shell
