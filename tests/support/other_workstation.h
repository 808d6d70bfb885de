#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <map>
#include <memory>

// Another workstation for the tests that need one: this test binary started again on one of
// its disabled child tests, in a data folder and with variables naming its role. The child
// touches "READY" in the folder once it holds what it must hold and waits for "RELEASE"
// (childHold below); some roles just do their work and end.
class OtherWorkstation final
{
public:
    OtherWorkstation() = default;
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;
    ~OtherWorkstation() { release(); }

    // Starts "test" (a disabled test's full name) with the variables set; returns at once.
    bool start(const QString &folder, const QString &test,
               const std::map<QString, QString> &variables)
    {
        m_folder = folder;
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : variables)
            environment.insert(name, value);
        m_process->setProcessEnvironment(environment);
        m_process->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=") + test,
                          QStringLiteral("--gtest_also_run_disabled_tests")});
        return m_process->waitForStarted();
    }

    // Waits for the child's "READY".
    bool waitReady(int milliseconds = 15000) const
    {
        return waitForFile(m_folder + QStringLiteral("/READY"), milliseconds);
    }

    // Tells a holding child to let go and waits for it to end.
    void release()
    {
        if (!m_process)
            return;
        QFile(m_folder + QStringLiteral("/RELEASE")).open(QIODevice::WriteOnly);
        m_process->waitForFinished(10000);
        m_process.reset();
        QFile::remove(m_folder + QStringLiteral("/RELEASE"));
        QFile::remove(m_folder + QStringLiteral("/READY"));
    }

    // Waits for a child that ends by itself; true when it ended well.
    bool finish(int milliseconds = 60000)
    {
        if (!m_process)
            return false;
        const bool ended = m_process->waitForFinished(milliseconds);
        const bool well = ended && m_process->exitStatus() == QProcess::NormalExit &&
                          m_process->exitCode() == 0;
        m_process.reset();
        return well;
    }

    static bool waitForFile(const QString &path, int milliseconds = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path)) {
            if (timer.elapsed() > milliseconds)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    // In the child: says it is ready, then holds until "RELEASE" (at most thirty seconds).
    static void childHold(const QString &folder)
    {
        QFile(folder + QStringLiteral("/READY")).open(QIODevice::WriteOnly);
        waitForFile(folder + QStringLiteral("/RELEASE"), 30000);
    }

private:
    QString m_folder;
    std::unique_ptr<QProcess> m_process;
};
