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

void resetProgram()
{
    instance() = std::make_unique<Program>();
}

} // namespace framework
