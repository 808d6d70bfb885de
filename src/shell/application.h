#pragma once

#include <QApplication>

namespace shell {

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
