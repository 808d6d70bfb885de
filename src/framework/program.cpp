/*
 * One Program object per process, held by a function-local pointer that program() dereferences.
 * resetProgram swaps in a fresh object, so any reference to the old one is then left dangling.
 */
#include "framework/program.h"

#include <QMainWindow>
#include <QMdiArea>

#include <memory>

namespace framework {

static std::unique_ptr<Program> &instance()
{
    static std::unique_ptr<Program> state = std::make_unique<Program>();
    return state;
}

Program &program()
{
    return *instance();
}

QMdiArea *childWindowArea()
{
    QMainWindow *frame = program().OMAINWIN;
    return frame ? frame->findChild<QMdiArea *>() : nullptr;
}

std::function<void()> &childWindowCloser()
{
    // This is the default closer. Tests may assign a replacement, and it does nothing while there
    // is no frame.
    static std::function<void()> closer = [] {
        if (QMdiArea *area = childWindowArea())
            area->closeAllSubWindows();
    };
    return closer;
}

void resetProgram()
{
    instance() = std::make_unique<Program>();
}

} // namespace framework
