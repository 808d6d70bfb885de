#pragma once

#include <QApplication>

#include <functional>

namespace shell {

// Delivers an event through deliver; an exception goes to the error report, whose "&RIPROVA"
// delivers it again and "&CONTINUA" drops it (false).
bool deliverGuarded(const std::function<bool()> &deliver);

// The program's QApplication: an exception escaping an event handler reaches the error report
// here instead of unwinding through Qt.
class Application final : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace shell
