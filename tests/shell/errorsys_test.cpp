/*
 * Checks the error handler. runGuarded and deliverGuarded catch what a piece of work throws, show
 * the "Report Errore" dialog and write errore.log. The button pressed there decides whether the
 * work is retried, dropped, or the program ends. ErrorSysTest installs runGuarded as the action
 * guard, marks the event loop as running, and collects exit codes through the terminate hook.
 * answer() queues a handler for the next modal window that copies its title, buttons, error line
 * and stack rows into fields before clicking. Parameterized suites cover ERRORMESSAGE's one-line
 * forms and deliverGuarded's result for each answer.
 */
#include "shell_fixture.h"

#include "framework/zefofw.h"
#include "platform/gui/tmenu.h"
#include "platform/gui/user_action.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/xbase/numbers.h"
#include "shell/application.h"
#include "shell/errorsys.h"
#include "support/file_rights.h"
#include "support/screen_reader.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <stdexcept>
#include <vector>

using namespace shell;
using namespace framework;

namespace {

// Kept out of line so it has a frame of its own; the log's stack must name it.
__attribute__((noinline)) void failDeepInside()
{
    throw std::runtime_error("indice fuori dai limiti");
}

QString readLog()
{
    QFile log("errore.log");
    // A missing or unreadable log reads as an empty string, so the tests take "no log" and "empty
    // log" alike.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

class ErrorSysTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The program's start timer is started here, so the report's time-from-start line has a
        // value to print.
        program().started.start();
        setTerminateHook([this](int code) { m_exitCodes.push_back(code); });
        setEventLoopRunning(true);
        m_oldGuard = gui::setActionGuard(runGuarded); // as ERRORSYS installs it
    }
    void TearDown() override
    {
        // Restored in the reverse order of SetUp before the base fixture tears down.
        gui::setActionGuard(m_oldGuard);
        setTerminateHook({});
        setEventLoopRunning(false);
        ShellTest::TearDown();
    }
    // Answers the next "Report Errore" with the button text, noting what the dialog showed.
    void answer(const QString &button)
    {
        // The handler copies everything it needs before clicking, because the dialog is gone once
        // the button closes it.
        modals().then([this, button](QWidget &dialog) {
            m_title = dialog.windowTitle();
            m_buttons = buttonTexts(&dialog);
            m_errorLine = dialog.findChild<QPlainTextEdit *>()->toPlainText();
            auto *stack = dialog.findChild<QListWidget *>("stackList");
            m_stackRows = stack->count();
            m_stack.clear();
            for (int row = 0; row < stack->count(); ++row)
                m_stack << stack->item(row)->text();
            // Records whether the first (innermost) stack row is the one selected when the dialog
            // opens.
            m_firstSelected = stack->currentRow() == 0;
            buttonNamed(&dialog, button)->click();
        });
    }

    gui::ActionGuard m_oldGuard;
    std::vector<int> m_exitCodes;
    QString m_title;
    QStringList m_buttons;
    QString m_errorLine;
    int m_stackRows = 0;
    QStringList m_stack;
    bool m_firstSelected = false;
};

TEST_F(ErrorSysTest, ExceptionInMenuActionWritesLogAndAsks)
{
    gui::TMenu menu(false);
    gui::TMenu &archive = menu.AddPopup("Archivio");
    // The menu action throws from inside a routine, so the error passes through the menu's action
    // guard, which SetUp set to runGuarded.
    gui::TMenuItem &item = archive.Add({"Archivio Clienti", "", [] { failDeepInside(); }});
    answer("&CONTINUA");
    item.qaction->trigger();

    EXPECT_EQ(m_title, "Report Errore");
    EXPECT_EQ(m_buttons, QStringList({"Mostra errore.log", "&TERMINA", "&CONTINUA"}));
    EXPECT_EQ(m_errorLine, "ERRORE: Error BASE/???  indice fuori dai limiti: std::runtime_error");
    EXPECT_GT(m_stackRows, 0);
    EXPECT_TRUE(m_firstSelected);
    EXPECT_TRUE(m_exitCodes.empty()) << "&CONTINUA lets the program go on";

    const QString log = readLog();
    ASSERT_FALSE(log.isEmpty());
    const QStringList titles = {"Application\r\n===========\r\n",
                                "\r\n\r\nStack Calls\r\n===========\r\n",
                                "\r\n\r\nSystem\r\n======\r\n",
                                "\r\n\r\nVariables in use\r\n================\r\n",
                                "\r\n\r\nLinked RDDs\r\n===========\r\n",
                                "\r\n\r\nDataBases in use\r\n================\r\n",
                                "\r\n\r\nClasses in use:\r\n===============\r\n",
                                "\r\n\r\nMemory Analysis\r\n===============\r\n"};
    // Each title is searched from the previous title's position, so a missing title and a title
    // out of order both fail.
    qsizetype at = 0;
    for (const QString &title : titles) {
        const qsizetype found = log.indexOf(title, at);
        EXPECT_GE(found, at) << title.simplified().toStdString() << " missing or out of order";
        at = found;
    }
    EXPECT_TRUE(log.startsWith("Application\r\n"));
    EXPECT_TRUE(
        log.contains("   ERRORE: Error BASE/???  indice fuori dai limiti: std::runtime_error\r\n"));
    EXPECT_TRUE(log.contains(" => failDeepInside(")) << "the stack names the routine that threw";
    // Every fixed line of the report, each at the start of a line.
    const QStringList lines = {"   Errore verificatosi il ",
                               "   Path and name: ",
                               "   Size: ",
                               "   Time from start: ",
                               "   CPU type: ",
                               "   Hardware memory: ",
                               "   Free System resources: ",
                               "        GDI    resources: ",
                               "        User   resources: ",
                               "   Compiler version: ",
                               "   Windows version: ",
                               "   Windows total applications running: ",
                               "   Procedure     Type   Value\r\n",
                               "   ==========================\r\n",
                               "   DBFCDX\r\n",
                               "   Dynamic memory consume:\r\n",
                               "      Actual  Value: ",
                               "      Highest Value: "};
    for (const QString &line : lines)
        EXPECT_TRUE(log.contains("\r\n" + line)) << line.toStdString();
    EXPECT_TRUE(log.contains(QRegularExpression("\r\n      \\S+ Static variables\r\n\r\n")));
    // Any LF not preceded by CR fails; the log's first character is already covered by the
    // startsWith check above.
    EXPECT_FALSE(log.contains(QRegularExpression("[^\\r]\\n"))) << "every line ends in CR LF";
}

// A table whose index a killed save left marked, as the next workstation finds it.
QString markedStale()
{
    // Makes PROVA with a single 6-character field and a CODICE tag; the inner scope closes the
    // area before the index file is opened raw.
    table::WorkArea::create("PROVA", {{"CODICE", 'C', 6, 0}});
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("PROVA", true), table::OpenResult::Opened);
        area.createTag("CODICE", "CODICE");
    }
    const QString cdx = table::tableFilePath("PROVA", "CDX");
    QFile index(cdx);
    EXPECT_TRUE(index.open(QIODevice::ReadWrite));
    index.seek(16); // the save mark
    index.write("\x01", 1);
    return cdx;
}

// Work that chose to meet it as a fault (a save names it in its own words) and let it through
// shows it in the report, in Italian, with the routines that met it.
TEST_F(ErrorSysTest, AStaleIndexIsToldInItalianWithTheRoutinesThatMetIt)
{
    const QString cdx = markedStale();
    answer("&CONTINUA");
    runGuarded([] {
        // Held while APRI_DB runs, so the stale index reaches the guard as an error; the next test
        // opens the same table without it and gets a message instead.
        const framework::OutOfDateTablesThrown raised;
        (void)framework::APRI_DB("PROVA");
    });

    const QString line = "ERRORE: Error DBFCDX/???  l'indice non è aggiornato (un salvataggio è "
                         "stato interrotto); eseguire \"Utility\" > \"Verifica Archivi\": " +
                         cdx;
    EXPECT_EQ(m_errorLine, line);
    // A table error offers RIPROVA, which the generic runtime_error in the first test does not.
    EXPECT_EQ(m_buttons, QStringList({"Mostra errore.log", "&TERMINA", "&RIPROVA", "&CONTINUA"}));
    const QString log = readLog();
    EXPECT_TRUE(log.contains("\r\n   " + line + "\r\n")) << "the log has the dialog's line";

    // The calls are the program's routines, innermost first, each with its file and line.
    ASSERT_FALSE(m_stack.isEmpty());
    EXPECT_TRUE(m_stack.first().startsWith("   Called from: work_area_maintenance.cpp => "
                                           "table::WorkArea::checkIndexAgainstLastRecords("))
        << m_stack.first().toStdString();
    // A row must name a .cpp or .h file, a routine, and a line number from 1 up with no leading
    // zero; group 2 captures the routine.
    const QRegularExpression call("^   Called from: \\w+\\.(cpp|h) => (\\S.*)\\(([1-9][0-9]*)\\)$");
    QStringList routines;
    for (const QString &row : m_stack) {
        const QRegularExpressionMatch match = call.match(row);
        EXPECT_TRUE(match.hasMatch()) << row.toStdString();
        routines << match.captured(2);
        EXPECT_TRUE(log.contains(row + "\r\n")) << row.toStdString();
    }
    EXPECT_TRUE(routines.contains("framework::APRI_DB")) << routines.join(", ").toStdString();
    EXPECT_TRUE(routines.contains("shell::runGuarded")) << routines.join(", ").toStdString();
    EXPECT_FALSE(log.contains("?(0)"));
    EXPECT_TRUE(log.contains("\r\n   framework::APRI_DB\r\n")) << "and so do the variables";
}

// An opening that meets it tells it in a message of its own, and no report follows: the
// operation ends with the table not open and the program goes on.
TEST_F(ErrorSysTest, AStaleIndexMetByAnOpeningIsToldInWordsAndRaisesNoReport)
{
    markedStale();
    SeenBox told;
    // The single message box is answered OK and its caption and text are kept in told.
    modals().answer("OK", &told);
    bool opened = true;
    bool toldAlready = false;
    runGuarded([&] {
        const framework::OpenTable table = framework::APRI_DB("PROVA");
        opened = table.isOpen();
        toldAlready = table.told();
    });
    EXPECT_TRUE(modals().done());
    EXPECT_TRUE(modals().unexpected.isEmpty());
    // The table comes back closed, and told() reports that its message was already shown, so
    // callers need not report it again.
    EXPECT_FALSE(opened);
    EXPECT_TRUE(toldAlready);
    EXPECT_EQ(told.caption, "Apertura Archivio");
    EXPECT_TRUE(told.text.startsWith(
        QString::fromUtf8("L'archivio PROVA non si pu\u00f2 aprire ora: il suo indice non "
                          "\u00e8 aggiornato")))
        << told.text.toStdString();
    EXPECT_TRUE(m_errorLine.isEmpty());
    EXPECT_TRUE(readLog().isEmpty()) << "no errore.log";
    EXPECT_TRUE(m_exitCodes.empty());
}

// Stands in for the desktop's text viewer.
class ViewerStandIn : public QObject
{
    Q_OBJECT
public:
    // URLs received through the open slot, in order.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST_F(ErrorSysTest, ShowLogOpensItWithTheViewerAndKeepsTheDialog)
{
    ViewerStandIn viewer;
    // File URLs go to viewer.open instead of the desktop. The handler is unset before any ASSERT
    // below, so a failure cannot leave it registered.
    QDesktopServices::setUrlHandler("file", &viewer, "open");
    bool stillOpen = false;
    modals().then([&](QWidget &dialog) {
        buttonNamed(&dialog, "Mostra errore.log")->click();
        // Checked between the two clicks: showing the log must not close the report.
        stillOpen = dialog.isVisible();
        buttonNamed(&dialog, "&CONTINUA")->click();
    });
    runGuarded([] { throw std::runtime_error("x"); });
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened.first().toLocalFile(), QDir::current().absoluteFilePath("errore.log"));
}

TEST_F(ErrorSysTest, DivisionByZeroIsNoError)
{
    // Starts at -1 so a result of 0.0 proves divide ran and returned zero without raising a
    // report.
    double average = -1;
    runGuarded([&] { average = xbase::divide(120.0, 0.0); });
    EXPECT_EQ(average, 0.0);
    EXPECT_FALSE(QFile::exists("errore.log"));
    EXPECT_TRUE(m_title.isEmpty()) << "no report was shown";
}

TEST_F(ErrorSysTest, ErrorThatCannotGoOnOffersOnlyTerminate)
{
    answer("&TERMINA");
    // bad_alloc cannot continue, so only TERMINA is offered, and pressing it ends with exit code
    // 1.
    runGuarded([] { throw std::bad_alloc(); });
    EXPECT_EQ(m_buttons, QStringList({"Mostra errore.log", "&TERMINA"}));
    EXPECT_EQ(m_exitCodes, std::vector<int>{1});
}

// A screen reader walking the report finds the error line and the stack list by their names,
// and the "Stack List" label tells which control it labels.
TEST_F(ErrorSysTest, TheErrorLineAndTheStackListAreNamed)
{
    QStringList heard;
    QObject *labelled = nullptr;
    QObject *stack = nullptr;
    modals().then([&](QWidget &dialog) {
        stack = dialog.findChild<QListWidget *>("stackList");
        QObject *errorLine = dialog.findChild<QPlainTextEdit *>();
        for (QObject *control : {errorLine, stack}) {
            const QList<QAccessibleInterface *> path = ScreenReader::pathTo(&dialog, control);
            // An unreachable control is heard as "(not found)", so the comparison names which one
            // failed.
            heard << (path.isEmpty() ? QStringLiteral("(not found)")
                                     : path.last()->text(QAccessible::Name));
        }
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->text() != "Stack List")
                continue;
            // The label's Labelled relation must point at the stack list, so a screen reader tells
            // what the label is for.
            const auto relations =
                QAccessible::queryAccessibleInterface(label)->relations(QAccessible::Labelled);
            if (!relations.isEmpty())
                labelled = relations.first().first->object();
        }
        buttonNamed(&dialog, "&TERMINA")->click();
    });
    runGuarded([] { throw std::bad_alloc(); });
    EXPECT_EQ(heard, QStringList({"Errore", "Stack List"}));
    EXPECT_NE(stack, nullptr);
    EXPECT_EQ(labelled, stack);
}

TEST_F(ErrorSysTest, RetryRunsTheOperationAgain)
{
    int attempts = 0;
    answer("&RIPROVA");
    runGuarded([&] {
        // Only the first attempt throws; RIPROVA runs the work again and the second attempt
        // returns normally.
        if (++attempts == 1)
            throw table::TableError("CLIENTI.DBF", "read failed");
    });
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(m_buttons, QStringList({"Mostra errore.log", "&TERMINA", "&RIPROVA", "&CONTINUA"}));
    // A TableError reads as subsystem DBFCDX, then its message, then the file name after the
    // colon.
    EXPECT_EQ(m_errorLine, "ERRORE: Error DBFCDX/???  read failed: CLIENTI.DBF");
    EXPECT_TRUE(m_exitCodes.empty());
}

TEST_F(ErrorSysTest, RetryDuringStartUpEndsTheProgram)
{
    // With the event loop not running, the program counts as starting up: RIPROVA then ends it
    // with code 1 instead of running the work a second time.
    setEventLoopRunning(false);
    int attempts = 0;
    answer("&RIPROVA");
    runGuarded([&] {
        ++attempts;
        throw table::TableError("CLIENTI.DBF", "read failed");
    });
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(m_exitCodes, std::vector<int>{1});
}

TEST_F(ErrorSysTest, ErrorWhileReportIsOpenEndsTheProgram)
{
    modals().then([](QWidget &dialog) {
        // An error raised while the report is up ends the program at once, before CONTINUA is
        // clicked for the first one.
        runGuarded([] { throw std::logic_error("second"); });
        buttonNamed(&dialog, "&CONTINUA")->click();
    });
    runGuarded([] { throw std::logic_error("first"); });
    EXPECT_EQ(m_exitCodes, std::vector<int>{1}) << "the second error ends, the first continues";
}

// Enter answers the report with its default button: "&TERMINA", unless a dialog holding typed
// work is open under it and the error may continue; then the dialog stays with what it holds.
TEST_F(ErrorSysTest, EnterEndsTheProgramOnlyWhenNoDialogIsOpenUnderTheReport)
{
    // With no dialog under the report, Enter presses the default button TERMINA.
    modals().then([](QWidget &report) { QTest::keyClick(&report, Qt::Key_Return); });
    runGuarded([] { throw table::TableError("FATTURE.DBF", "write failed"); });
    EXPECT_EQ(m_exitCodes, std::vector<int>{1});
    // Cleared so the next part can show that no exit was requested.
    m_exitCodes.clear();

    QDialog entry;
    entry.setWindowTitle("Nuovo Fattura");
    bool entryKept = false;
    // The first handler runs on the entry dialog and raises the error inside it; the second
    // answers the report that this raises.
    modals()
        .then([&](QWidget &) {
            runGuarded([] { throw table::TableError("FATTURE.DBF", "write failed"); });
            entryKept = entry.isVisible();
            entry.reject();
        })
        .then([](QWidget &report) { QTest::keyClick(&report, Qt::Key_Return); });
    // exec blocks until the first handler rejects the entry after the report is gone.
    entry.exec();
    EXPECT_TRUE(modals().done());
    EXPECT_TRUE(m_exitCodes.empty()) << "Enter ended the program under a dialog";
    EXPECT_TRUE(entryKept);

    // An error that cannot go on offers nothing else.
    modals()
        .then([&](QWidget &) {
            // bad_alloc has only TERMINA, so Enter ends the program even with the entry dialog
            // open under the report.
            runGuarded([] { throw std::bad_alloc(); });
            entry.reject();
        })
        .then([](QWidget &report) { QTest::keyClick(&report, Qt::Key_Return); });
    entry.exec();
    EXPECT_EQ(m_exitCodes, std::vector<int>{1});
}

TEST_F(ErrorSysTest, CloseBoxTerminates)
{
    // Closing through the window frame counts as TERMINA, exit code 1.
    modals().then([](QWidget &dialog) { dialog.close(); });
    runGuarded([] { throw std::runtime_error("x"); });
    EXPECT_EQ(m_exitCodes, std::vector<int>{1});
}

TEST_F(ErrorSysTest, SecretsNeverReachTheLog)
{
    // Registered text is masked with one asterisk per character: "Segreta42" has nine, and becomes
    // "*********".
    registerSecret("Segreta42");
    answer("&CONTINUA");
    runGuarded([] { throw std::runtime_error("password Segreta42 rifiutata"); });
    const QString log = readLog();
    EXPECT_FALSE(log.contains("Segreta42"));
    EXPECT_TRUE(log.contains("password ********* rifiutata"));
    EXPECT_FALSE(m_errorLine.contains("Segreta42"));
}

TEST_F(ErrorSysTest, UnwritableLogStillShowsTheDialog)
{
    // A folder at the log's path makes writing the log fail; the report must still come up.
    QDir().mkdir("errore.log"); // a folder in its place
    answer("&CONTINUA");
    runGuarded([] { throw std::runtime_error("x"); });
    EXPECT_EQ(m_title, "Report Errore");
}

TEST_F(ErrorSysTest, TheRewrittenLogKeepsTheModeAndGroupOfTheOldOne)
{
    const UsualUmask umask;
    QFile old("errore.log");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // The old log is given 0660 and the shared group (or the user's own), and the rewritten log
    // must keep both.
    const FileMode shared{0660, sharedGroup().value_or(unsigned(::getegid()))};
    ASSERT_TRUE(setMode("errore.log", shared));
    answer("&CONTINUA");
    runGuarded([] { throw std::runtime_error("nuovo errore"); });
    EXPECT_TRUE(readLog().contains("nuovo errore"));
    EXPECT_EQ(modeOf("errore.log"), shared);
}

struct MessageCase
{
    ErrorInfo error;
    QString text;
};

class ErrorMessage : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(ErrorMessage, OneLine)
{
    EXPECT_EQ(ERRORMESSAGE(GetParam().error), GetParam().text);
}

// Fills only the fields the message uses, so each case's inputs read as one line.
static ErrorInfo made(int osCode, int severity, QString subsystem, int subCode, QString description,
                      QString file, QString operation)
{
    ErrorInfo error;
    error.osCode = osCode;
    error.severity = severity;
    error.subsystem = subsystem;
    error.subCode = subCode;
    error.description = description;
    error.filename = file;
    error.operation = operation;
    return error;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ErrorMessage,
    ::testing::Values(MessageCase{made(0, 2, "DBFCDX", 1001, "Open error", "CLIENTI.DBF", "USE"),
                                  "Error DBFCDX/1001  Open error: CLIENTI.DBF"},
                      MessageCase{
                          made(0, 1, "BASE", 1003, "Variable does not exist", "", "ACODCLI"),
                          "Warning BASE/1003  Variable does not exist: ACODCLI"},
                      MessageCase{made(32, 2, "DBFCDX", 1001, "Open error", "FATTURE.DBF", ""),
                                  "(DOS Error 32) DBFCDX/1001  Open error: FATTURE.DBF"},
                      MessageCase{made(0, 2, "", -1, "", "", ""), "Error ?\?\?/?\?\?"}));

TEST(CGetInfo, ValueTexts)
{
    // Strings are quoted, logicals read .T. or .F., numbers print without trailing zeros, dates
    // print day-month-year with two-digit day and month, and an empty Value reads NIL.
    EXPECT_EQ(CGETINFO(xbase::Value("Rossi")), "\"Rossi\"");
    EXPECT_EQ(CGETINFO(xbase::Value(true)), ".T.");
    EXPECT_EQ(CGETINFO(xbase::Value(false)), ".F.");
    EXPECT_EQ(CGETINFO(xbase::Value(12.5)), "12.5");
    EXPECT_EQ(CGETINFO(xbase::Value(xbase::Date::fromYmd(2027, 3, 5))), "05-03-2027");
    EXPECT_EQ(CGETINFO(xbase::Value()), "NIL");
}

struct DeliveryCase
{
    QString answer;
    bool delivered;
    int attempts;
};

// Prints the answer as the case's description, so a failing parameter shows which button it
// pressed.
void PrintTo(const DeliveryCase &c, std::ostream *os)
{
    *os << c.answer.toStdString();
}

class EventDelivery : public ErrorSysTest, public ::testing::WithParamInterface<DeliveryCase>
{
};

TEST_P(EventDelivery, FailedEventIsRetriedOrDropped)
{
    int attempts = 0;
    answer(GetParam().answer);
    // deliverGuarded returns the work's own result when a retry succeeds, and false when CONTINUA
    // drops the event after the first attempt.
    const bool delivered = deliverGuarded([&] {
        if (++attempts == 1)
            throw table::TableError("FATTURE.DBF", "write failed");
        return true;
    });
    EXPECT_EQ(delivered, GetParam().delivered);
    EXPECT_EQ(attempts, GetParam().attempts);
}

// RIPROVA runs the work twice and delivers it; CONTINUA runs it once and drops it.
INSTANTIATE_TEST_SUITE_P(Answers, EventDelivery,
                         ::testing::Values(DeliveryCase{"&RIPROVA", true, 2},
                                           DeliveryCase{"&CONTINUA", false, 1}));

#include "errorsys_test.moc"
