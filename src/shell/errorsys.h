#pragma once

#include "platform/os/stack_trace.h"
#include "platform/xbase/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <vector>

namespace shell {

// What a run-time error carries. C++ exceptions are turned into one by errorFromException.
struct ErrorInfo
{
    int genCode = 0;
    int osCode = 0;    // 0: none
    int severity = 2;  // above 1: an error, else a warning
    QString subsystem; // empty: "???"
    int subCode = -1;  // -1: none
    QString description;
    QString filename;
    QString operation;
    QList<xbase::Value> args;
    bool canRetry = false;
    bool canDefault = false;           // "&CONTINUA": go on without the operation's result
    std::vector<os::StackFrame> stack; // innermost first
};

enum class ErrorAnswer { Terminate, Retry, Continue };

// Installs the handler: an exception escaping everything ends in the report, then the program.
// Run once, before MAIN.
void ERRORSYS();

// Writes "errore.log" in the current folder and asks "Report Errore". An error raised while
// the handler runs ends the program at once. Retry during start-up ends the program too.
ErrorAnswer ERRORDIALOG(const ErrorInfo &error);

// The one-line error text.
QString ERRORMESSAGE(const ErrorInfo &error);

// The text of a value as the report shows variables.
QString CGETINFO(const xbase::Value &value);

// The processor's name.
QString GETCPU();

// The report written to "errore.log", lines ending in CR LF. Secrets are masked.
QString errorReport(const ErrorInfo &error);

// The stack lines of a report ("   Called from: file => routine(line)").
QStringList stackLines(const ErrorInfo &error);

// The error that an exception stands for, with the stack of its throw.
ErrorInfo errorFromException(std::exception_ptr exception);

// Runs an operation of the user (a menu item, a button). An exception it throws goes to
// ERRORDIALOG: "&RIPROVA" runs it again, "&CONTINUA" returns, "&TERMINA" ends the program.
void runGuarded(const std::function<void()> &operation);

// The frame's message loop is running (from then on "&RIPROVA" may retry).
void setEventLoopRunning(bool running);

// Ends the program with the exit code: tables closed, GUI released. Tests replace the ending.
void terminateProgram(int exitCode);
void setTerminateHook(std::function<void(int)> hook); // hook runs instead; empty: the default

// A text that must never reach the log (the access password); it is masked there.
void registerSecret(const QString &secret);

} // namespace shell
