/*
 * Turns exceptions into error reports and decides what the program does next. errorFromException
 * maps a caught exception to an ErrorInfo carrying the stack of the last throw. ERRORDIALOG writes
 * a full text report to errore.log, shows ErrorReportDialog and ends the program on Terminate;
 * runGuarded and ERRORSYS route menu actions and uncaught exceptions through these. Shared state:
 * a nesting counter that stops errors inside the report, an event-loop flag that decides whether
 * Retry may stand, an optional terminate hook, and registered secrets masked out of every message
 * and report.
 */
#include "shell/errorsys.h"

#include "framework/open_table.h"
#include "framework/program.h"
#include "platform/gui/user_action.h"
#include "platform/os/system_info.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "shell/error_report_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>

namespace shell {

namespace {

// Above zero while ERRORDIALOG builds or shows a report; a second error in that time ends the
// program.
int g_handlerDepth = 0;
// Set by setEventLoopRunning; while it is false, a Retry answer is turned into Terminate.
bool g_loopRunning = false;
// When set, terminateProgram calls it instead of closing the tables and exiting.
std::function<void(int)> g_terminateHook;

// Strings added by registerSecret; masked() replaces each one with asterisks.
QStringList &secrets()
{
    static QStringList list;
    return list;
}

const QString kEol = QStringLiteral("\r\n");

// The heading is underlined with as many '=' as it has characters: "System" gets six.
QString title(const QString &text)
{
    return text + kEol + QString(text.size(), QLatin1Char('=')) + kEol;
}

QString padLeft(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char(' '));
}

// Thousands with commas, at least nine characters as the picture "9,999,999" shows them; a
// larger figure widens the field instead of turning into asterisks.
QString withCommas(qint64 number)
{
    // Commas go in every three digits from the right, and the loop stops before index 0, so there
    // is no leading comma. For example, 1234567 becomes "1234,567", then "1,234,567", nine
    // characters wide; 123456 becomes "123,456", padded to "  123,456".
    QString digits = QString::number(number);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits.rightJustified(9, QLatin1Char(' '));
}

// Milliseconds in, whole seconds shown: 3723500 ms is 3723 s, giving "01:02:03". Hours do not
// wrap, so past 99 hours the first field widens.
QString elapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The calls that are routines of the program, from the one that failed outwards: the code of
// shared libraries and the standard library's templates is left out, and so is a call that
// nothing names.
std::vector<os::StackFrame> programCalls(std::vector<os::StackFrame> stack)
{
    // Frames marked own are kept in their original order.
    std::vector<os::StackFrame> own;
    for (const os::StackFrame &frame : stack) {
        if (frame.own)
            own.push_back(frame);
    }
    if (!own.empty())
        return own;
    // A program built without debug information: the calls its symbols name are all there is.
    std::erase_if(
        stack, [](const os::StackFrame &frame) { return frame.function == QStringLiteral("?"); });
    // Frames named "?" were dropped; the others keep their order.
    return stack;
}

QString typeName(const std::type_info *type)
{
    // A null type, as __cxa_current_exception_type gives when no exception is being handled, is
    // reported with a fixed text.
    if (!type)
        return QStringLiteral("unknown exception");
    int status = 0;
    // Demangling allocates with malloc; when it fails, the mangled name is shown. Freeing a null
    // pointer does nothing.
    char *plain = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    QString text = QString::fromUtf8(status == 0 && plain ? plain : type->name());
    std::free(plain);
    return text;
}

QString applicationSection(const ErrorInfo &error)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString exe = os::executablePath();
    QString text = title(QStringLiteral("Application"));
    text += QStringLiteral("   Errore verificatosi il ") +
            now.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(", ") +
            now.toString(QStringLiteral("hh:mm:ss")) + kEol;
    text += QStringLiteral("   Path and name: ") + exe +
            QStringLiteral(" (%1 bits)").arg(int(sizeof(void *) * 8)) + kEol;
    text += QStringLiteral("   Size: ") + withCommas(QFileInfo(exe).size()) +
            QStringLiteral(" bytes") + kEol;
    const auto &started = framework::program().started;
    // A start timer that was never started reads as 00:00:00.
    text += QStringLiteral("   Time from start: ") +
            elapsedText(started.isValid() ? started.elapsed() : 0) + kEol;
    text += QStringLiteral("   ERRORE: ") + ERRORMESSAGE(error) + kEol;
    if (!error.args.isEmpty()) {
        text += QStringLiteral("   Args:") + kEol;
        // Arguments are numbered from 1, right-aligned in four characters, each followed by its
        // type letter and its value as CGETINFO prints it.
        for (int i = 0; i < error.args.size(); ++i) {
            text += QStringLiteral("     [") + padLeft(i + 1, 4) + QStringLiteral("] = ") +
                    xbase::typeLetter(error.args[i]) + QStringLiteral("   ") + CGETINFO(error.args[i]) +
                    kEol;
        }
    }
    return text;
}

QString systemSection()
{
    QString text = title(QStringLiteral("System"));
    text += QStringLiteral("   CPU type: ") + GETCPU() + QStringLiteral(" ") +
            QString::number(qRound(os::cpuMhz())) + QStringLiteral(" Mhz") + kEol;
    const std::int64_t memory = os::physicalMemory();
    // Whole megabytes plus one, so exactly 8192 MiB shows as 8193.
    text += QStringLiteral("   Hardware memory: ") + QString::number(memory / (1024 * 1024) + 1) +
            QStringLiteral(" megs") + kEol + kEol;
    // Avoids dividing when physical memory reads as zero or less.
    const QString freeShare =
        memory > 0 ? QString::number(os::availableMemory() * 100 / memory) : QStringLiteral("n/a");
    text += QStringLiteral("   Free System resources: ") + freeShare + QStringLiteral(" %") + kEol;
    text += QStringLiteral("        GDI    resources: n/a") + kEol;
    text += QStringLiteral("        User   resources: n/a") + kEol + kEol;
    // __VERSION__ is the compiler's version string, fixed at build time.
    text += QStringLiteral("   Compiler version: g++ ") + QStringLiteral(__VERSION__) +
            QStringLiteral(", Qt ") + QString::fromLatin1(qVersion()) + kEol;
    // The line keeps its usual label; on this system it names the running kernel and release.
    text += QStringLiteral("   Windows version: ") + os::osVersion() + kEol + kEol;
    const QStringList processes = os::userProcesses();
    text += QStringLiteral("   Windows total applications running: ") +
            QString::number(processes.size()) + kEol;
    // Processes are numbered from 1 in a three-character field.
    for (int i = 0; i < processes.size(); ++i)
        text +=
            QStringLiteral("    ") + padLeft(i + 1, 3) + QStringLiteral(" ") + processes[i] + kEol;
    return text;
}

QString variablesSection(const ErrorInfo &error)
{
    // C++ keeps no names of parameters and locals at run time: the routines are listed alone,
    // so no variable (and no password) can reach the log from here.
    QString text = title(QStringLiteral("Variables in use"));
    text += QStringLiteral("   Procedure     Type   Value") + kEol;
    text += QStringLiteral("   ==========================") + kEol;
    for (const auto &frame : error.stack)
        text += QStringLiteral("   ") + os::routineName(frame.function) + kEol;
    return text;
}

QString classesSection()
{
    QString text = title(QStringLiteral("Classes in use:"));
    QStringList names;
    QSet<QString> seen;
    // Each widget class is listed once, at its first appearance, and the names are then sorted.
    for (QWidget *widget : QApplication::allWidgets()) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    names.sort();
    for (int i = 0; i < names.size(); ++i)
        text += QStringLiteral("   ") + padLeft(i + 1, 3) + QStringLiteral(" ") + names[i] + kEol;
    return text;
}

QString memorySection()
{
    QString text = title(QStringLiteral("Memory Analysis"));
    // C++ keeps no count of its static variables.
    text += QStringLiteral("      n/a Static variables") + kEol + kEol;
    text += QStringLiteral("   Dynamic memory consume:") + kEol;
    // Both figures are raw byte counts, without commas.
    text += QStringLiteral("      Actual  Value: ") + QString::number(os::processMemory()) +
            QStringLiteral(" bytes") + kEol;
    text += QStringLiteral("      Highest Value: ") + QString::number(os::processPeakMemory()) +
            QStringLiteral(" bytes") + kEol;
    return text;
}

QString flag(bool on)
{
    return on ? QStringLiteral(".T.") : QStringLiteral(".F.");
}

// Every work area holding a table: alias, position and orders. The engine has no relations.
QString openTablesSection()
{
    QString text;
    table::WorkAreas &areas = table::workAreas();
    // Work areas are numbered from 1 to kCount; empty ones are skipped.
    for (int number = 1; number <= table::WorkAreas::kCount; ++number) {
        table::WorkArea *area = areas.area(number);
        if (!area)
            continue;
        // An area that throws while being read adds "(not readable)" after the lines already
        // written for it, and the loop goes on to the next area.
        try {
            // The current area is marked with "=>".
            const bool current = number == areas.current();
            text += kEol + padLeft(number, 3) + QStringLiteral(": ") +
                    (current ? QStringLiteral("=> ") : QStringLiteral("   ")) +
                    area->alias().leftJustified(15) + QString(20, QLatin1Char(' ')) +
                    QStringLiteral("RddName: DBFCDX") + kEol;
            text += QStringLiteral("     ==============================") + kEol;
            text += QStringLiteral("     RecNo    RecCount    BOF   EOF") + kEol;
            text += QStringLiteral("    ") + padLeft(area->recordNumber(), 7) +
                    QString(6, QLatin1Char(' ')) + padLeft(area->recordCount(), 7) +
                    QString(6, QLatin1Char(' ')) + flag(area->bof()) + QStringLiteral("   ") +
                    flag(area->eof()) + kEol + kEol;
            text += QStringLiteral("     Indexes in use ") + QString(23, QLatin1Char(' ')) +
                    QStringLiteral("TagName") + kEol;
            // At most 15 orders are listed; the active one is marked with "=>".
            for (int order = 1; order <= std::min(15, area->orderCount()); ++order) {
                text += QString(8, QLatin1Char(' ')) +
                        (order == area->order() ? QStringLiteral("=> ") : QStringLiteral("   ")) +
                        area->keyExpression(order).leftJustified(35) + area->tagName(order) + kEol;
            }
            text += kEol + QStringLiteral("     Relations in use") + kEol;
        } catch (...) {
            text += QStringLiteral("     (not readable)") + kEol;
        }
    }
    return text;
}

QString masked(QString text)
{
    // Each non-empty secret is replaced everywhere by as many asterisks as it has characters, so
    // the report's columns stay aligned.
    for (const QString &secret : secrets()) {
        if (!secret.isEmpty())
            text.replace(secret, QString(secret.size(), QLatin1Char('*')));
    }
    return text;
}

void writeLog(const QString &report)
{
    // errore.log in the current folder, the same file the report dialog's button opens.
    QFile file(QDir::current().absoluteFilePath(QStringLiteral("errore.log")));
    // Truncate keeps only the latest report in the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return; // a log that cannot be written is skipped; the dialog still opens
    file.write(report.toUtf8());
}

void defaultTerminate(int exitCode)
{
    try {
        // An exception while closing is swallowed, so the program still ends.
        table::workAreas().closeAll();
    } catch (...) {
        // ending anyway
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers, which is why stdio is flushed explicitly just
    // before it.
    std::_Exit(exitCode);
}

} // namespace

QString ERRORMESSAGE(const ErrorInfo &error)
{
    QString text;
    if (error.osCode == 0)
        text = error.severity > 1 ? QStringLiteral("Error ") : QStringLiteral("Warning ");
    else
        text = QStringLiteral("(DOS Error %1) ").arg(error.osCode);
    text += error.subsystem.isEmpty() ? QStringLiteral("???") : error.subsystem;
    text += error.subCode < 0 ? QStringLiteral("/???") : QStringLiteral("/%1").arg(error.subCode);
    if (!error.description.isEmpty())
        text += QStringLiteral("  ") + error.description;
    // The file name takes precedence over the operation; only one of the two is appended.
    if (!error.filename.isEmpty())
        text += QStringLiteral(": ") + error.filename;
    else if (!error.operation.isEmpty())
        text += QStringLiteral(": ") + error.operation;
    // Masked, so a registered secret never reaches the dialog's error line.
    return masked(text);
}

QString CGETINFO(const xbase::Value &value)
{
    switch (value.type()) {
    case xbase::ValueType::Text:
        // Text is quoted as it is; quotes inside it are not escaped.
        return QLatin1Char('"') + value.text() + QLatin1Char('"');
    case xbase::ValueType::Logical:
        return value.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case xbase::ValueType::Number:
        // Up to 15 significant digits, without trailing zeros.
        return QString::number(value.number(), 'g', 15);
    case xbase::ValueType::Date: {
        const xbase::Date date = value.date();
        // An empty date prints as blanks in the same dd-mm-yyyy shape.
        if (date.isEmpty())
            return QStringLiteral("  -  -    ");
        return QStringLiteral("%1-%2-%3")
            .arg(date.day(), 2, 10, QLatin1Char('0'))
            .arg(date.month(), 2, 10, QLatin1Char('0'))
            .arg(date.year(), 4, 10, QLatin1Char('0'));
    }
    case xbase::ValueType::Nil:
        break;
    }
    // Nil, and any type not handled above, prints as "NIL".
    return QStringLiteral("NIL");
}

QString GETCPU()
{
    return os::cpuName();
}

QStringList stackLines(const ErrorInfo &error)
{
    QStringList lines;
    for (const auto &frame : error.stack) {
        // Only the file's base name is shown, followed by the routine and the line number in
        // parentheses.
        lines.append(QStringLiteral("   Called from: ") + QFileInfo(frame.file).fileName() +
                     QStringLiteral(" => ") + os::routineName(frame.function) +
                     QStringLiteral("(%1)").arg(frame.line));
    }
    return lines;
}

// The sections come in the fixed order below, and the whole text is masked once at the end, so
// secrets inside the table or process lists are hidden too.
QString errorReport(const ErrorInfo &error)
{
    QString text = applicationSection(error);
    text += kEol + title(QStringLiteral("Stack Calls"));
    for (const QString &line : stackLines(error))
        text += line + kEol;
    text += kEol + systemSection();
    text += kEol + variablesSection(error);
    text += kEol + title(QStringLiteral("Linked RDDs"));
    text += QStringLiteral("   DBFCDX") + kEol;
    text += kEol + title(QStringLiteral("DataBases in use"));
    text += openTablesSection();
    text += kEol + classesSection();
    text += kEol + memorySection();
    return masked(text);
}

ErrorInfo errorFromException(std::exception_ptr exception)
{
    ErrorInfo error;
    // The stack comes from the last throw, because by this point the throw site has already been
    // unwound.
    error.stack = programCalls(os::lastThrowStack());
    try {
        std::rethrow_exception(exception);
    } catch (const table::TableError &fault) {
        // A file that failed may work on a second try (a network drive back again).
        error.subsystem = QStringLiteral("DBFCDX");
        // The message names the file first; the error line names it at its end.
        QString what = QString::fromStdString(fault.what());
        // Removed only when the message starts with exactly the file name followed by ": ".
        const QString prefix = fault.file() + QStringLiteral(": ");
        if (what.startsWith(prefix))
            what.remove(0, prefix.size());
        // An index fault gets the hint to run the rebuild from the menu.
        if (fault.remedy() == table::TableError::Remedy::RebuildIndexes)
            what += QStringLiteral("; eseguire \"Utility\" > \"Verifica Archivi\"");
        error.description = what;
        error.filename = fault.file();
        // canRetry and canDefault decide which answer buttons the report offers.
        error.canRetry = true;
        error.canDefault = true;
    } catch (const std::bad_alloc &) {
        error.subsystem = QStringLiteral("MEMORY");
        error.description = QStringLiteral("out of memory");
        error.severity = 3;
    } catch (const std::exception &fault) {
        error.subsystem = QStringLiteral("BASE");
        error.description = QString::fromUtf8(fault.what());
        // The demangled dynamic type goes into operation, which the error line shows only when no
        // file name is set.
        error.operation = typeName(&typeid(fault));
        error.canDefault = true;
    } catch (...) {
        error.subsystem = QStringLiteral("BASE");
        // For a thrown object that is not a std::exception, only its type is known.
        error.operation = typeName(abi::__cxa_current_exception_type());
    }
    return error;
}

ErrorAnswer ERRORDIALOG(const ErrorInfo &error)
{
    if (g_handlerDepth > 0) {
        // An error while the report is shown: errors do not nest.
        terminateProgram(1);
        return ErrorAnswer::Terminate;
    }
    ++g_handlerDepth;
    ErrorAnswer answer = ErrorAnswer::Terminate;
    try {
        // The inner try lets the dialog open even when the report cannot be built or written; the
        // outer try turns a failing dialog into Terminate.
        try {
            writeLog(errorReport(error));
        } catch (...) {
            // a log that cannot be built is skipped; the dialog still opens
        }
        answer = ErrorReportDialog::ask(error);
    } catch (...) {
        answer = ErrorAnswer::Terminate;
    }
    // The depth drops before any terminate, so a terminate hook that returns leaves the handler
    // usable again.
    --g_handlerDepth;
    // Retry needs a running event loop; without one, Retry becomes Terminate.
    if (answer == ErrorAnswer::Retry && !g_loopRunning)
        answer = ErrorAnswer::Terminate;
    if (answer == ErrorAnswer::Terminate)
        terminateProgram(1);
    return answer;
}

// Runs operation and reports each exception it throws; only Retry runs it again, and any other
// answer returns.
void runGuarded(const std::function<void()> &operation)
{
    for (;;) {
        std::optional<ErrorInfo> failed;
        try {
            operation();
            return;
        } catch (...) {
            failed = errorFromException(std::current_exception());
        }
        if (ERRORDIALOG(*failed) != ErrorAnswer::Retry)
            return;
    }
}

// Tells ERRORDIALOG whether a Retry answer may stand.
void setEventLoopRunning(bool running)
{
    g_loopRunning = running;
}

void terminateProgram(int exitCode)
{
    // A hook replaces the default ending; when the hook returns, terminateProgram returns too, and
    // so can ERRORDIALOG.
    if (g_terminateHook) {
        g_terminateHook(exitCode);
        return;
    }
    defaultTerminate(exitCode);
}

void setTerminateHook(std::function<void(int)> hook)
{
    g_terminateHook = std::move(hook);
}

void registerSecret(const QString &secret)
{
    // Empty strings and duplicates are ignored.
    if (!secret.isEmpty() && !secrets().contains(secret))
        secrets().append(secret);
}

void ERRORSYS()
{
    // Menu items and bar buttons run their operations under the handler.
    gui::setActionGuard(runGuarded);
    std::set_terminate([] {
        // Something escaped every handler: report it once, then end.
        if (auto exception = std::current_exception()) {
            ErrorInfo error = errorFromException(exception);
            // Nothing is left to resume, so Retry and Continue are turned off; the log is written
            // but no dialog is shown.
            error.canRetry = false;
            error.canDefault = false;
            try {
                writeLog(errorReport(error));
            } catch (...) {
            }
        }
        std::fflush(nullptr);
        // Ends with status 1 whether or not an exception was active.
        std::_Exit(1);
    });
}

} // namespace shell
