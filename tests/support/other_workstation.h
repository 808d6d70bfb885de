#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

// Another workstation on the same data folder: this test binary started again as a second
// process, running a role until the test lets it go. Its signals (ready, release, any other) are
// files in a folder of its own, so the data folder holds only the tables.
//
//   OtherWorkstation other(folder());
//   other.hold({.table = "VOCI", .record = 2});  // returns once it holds the lock
//   ... the test meets the lock ...
//   other.finish();                              // lets go, waits for the end
//
// A role of a test folder's own is a function registered with OTHER_WORKSTATION_ROLE; it runs in
// the data folder and uses otherWorkstation() to signal and wait.

// What the other workstation holds until released (or for forMs milliseconds).
struct Hold
{
    QString table;
    bool exclusive = false;
    std::uint32_t record = 0; // a record kept locked
    bool firstRecord = false; // the first record in its order kept locked
    bool appendLock = false;  // the append lock, as in the middle of an append
    int forMs = 0;            // lets go by itself after this long; 0: until released
};

class OtherWorkstation
{
public:
    explicit OtherWorkstation(QString folder);
    ~OtherWorkstation(); // lets go, waits a while, then kills
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;

    // Starts it holding what hold says; returns true once it holds it (a test failure if it did
    // not within the time limit).
    bool hold(const Hold &hold);
    // Starts it running a registered role with these arguments; with waitReady, returns once
    // the role signalled "READY".
    bool run(const QString &role, const QStringList &arguments = {}, bool waitReady = true);

    // Gives it a signal ("RELEASE", "GO") / waits for one of its signals.
    void signal(const QString &name);
    bool waitFor(const QString &name, int milliseconds = 15000);

    // What the role told with tell() (empty when nothing).
    QString told() const;

    // Lets it go ("RELEASE"); finish() also waits for its end and expects a clean exit.
    void release();
    bool finish(int milliseconds = 30000);
    void kill();
    bool running() const;
    QString output();

private:
    QString m_folder;
    QTemporaryDir m_signals;
    std::unique_ptr<QProcess> m_process;
};

// Inside the other workstation: its arguments, and its side of the signals.
class WorkstationSide
{
public:
    virtual ~WorkstationSide() = default;
    virtual QStringList arguments() const = 0;
    virtual void signal(const QString &name) = 0;
    virtual bool waitFor(const QString &name, int milliseconds = 30000) = 0;
    // Tells the test a result (OtherWorkstation::told()).
    virtual void tell(const QString &text) = 0;
    void ready() { signal(QStringLiteral("READY")); }
    bool waitForRelease(int milliseconds = 30000)
    {
        return waitFor(QStringLiteral("RELEASE"), milliseconds);
    }
};
WorkstationSide &otherWorkstation();

// Inside the other workstation, for as long as it lives: the first button of every message box
// that comes up is pressed ("Riprova" on a busy question, "OK" on a saved message).
class FirstButtonPresser
{
public:
    FirstButtonPresser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->buttons().first()->click();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

using WorkstationRole = std::function<void()>;
bool registerWorkstationRole(const char *name, WorkstationRole role);

// Defines a role the other workstation can run: OTHER_WORKSTATION_ROLE(appendRecords) { ... }.
// The body may use GoogleTest assertions; a failure ends the process with a non-zero code.
#define OTHER_WORKSTATION_ROLE(name)                                                              \
    static void otherWorkstationRole_##name();                                                    \
    [[maybe_unused]] static const bool otherWorkstationRoleRegistered_##name =                    \
        registerWorkstationRole(#name, otherWorkstationRole_##name);                              \
    static void otherWorkstationRole_##name()
