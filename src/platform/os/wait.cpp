#include "platform/os/wait.h"

#include <QEventLoop>
#include <QTimer>

namespace os {

void waitKeepingEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace os
