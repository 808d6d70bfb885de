/*
 * Gathers workstation figures by reading Linux /proc and /etc text files whole and picking "key:
 * value" lines out of them with a regular expression. Each public reader reads its file again on
 * every call and passes the text to a parser. The parsers give empty text or 0 when the file or
 * key is missing. userProcesses instead walks the numeric entries of /proc and reads a few files
 * of each.
 */
#include "platform/os/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace os {

static QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report size 0: read until the end.
    return QString::fromUtf8(file.readAll());
}

static QString fieldValue(const QString &text, const QString &key)
{
    // The key must start a line (multiline mode) and be followed by optional blanks, a colon and
    // the value. Only the first matching line counts, so on a machine with several processors
    // "model name" gives the first processor's.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) +
                                      QStringLiteral("\\s*:\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString cpuNameFrom(const QString &cpuinfo)
{
    return fieldValue(cpuinfo, QStringLiteral("model name"));
}

double cpuMhzFrom(const QString &cpuinfo)
{
    return fieldValue(cpuinfo, QStringLiteral("cpu MHz")).toDouble();
}

std::int64_t kilobyteFieldFrom(const QString &text, const QString &key)
{
    const QString value = fieldValue(text, key);
    // The first word is the number, and the unit after it is dropped. "MemTotal:   16318480 kB"
    // gives 16318480, which times 1024 is 16710123520 bytes. A missing key or a word that is not a
    // number gives 0.
    const QString number = value.section(QLatin1Char(' '), 0, 0);
    return number.toLongLong() * 1024;
}

QString cpuName()
{
    return cpuNameFrom(readText(QStringLiteral("/proc/cpuinfo")));
}

double cpuMhz()
{
    return cpuMhzFrom(readText(QStringLiteral("/proc/cpuinfo")));
}

std::int64_t physicalMemory()
{
    return kilobyteFieldFrom(readText(QStringLiteral("/proc/meminfo")), QStringLiteral("MemTotal"));
}

std::int64_t availableMemory()
{
    return kilobyteFieldFrom(readText(QStringLiteral("/proc/meminfo")),
                             QStringLiteral("MemAvailable"));
}

QString osVersion()
{
    const QString kernel = readText(QStringLiteral("/proc/sys/kernel/osrelease")).trimmed();
    // os-release holds KEY=value lines. Turning each '=' into ": " lets fieldValue read them, and
    // the quotes around the value are then removed.
    QString release = fieldValue(
        readText(QStringLiteral("/etc/os-release")).replace(QLatin1Char('='), QStringLiteral(": ")),
        QStringLiteral("PRETTY_NAME"));
    release.remove(QLatin1Char('"'));
    QString text = QStringLiteral("Linux ") + kernel;
    if (!release.isEmpty())
        text += QStringLiteral(", ") + release;
    return text;
}

QStringList userProcesses()
{
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    const uid_t me = getuid();
    const auto entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    QList<int> pids;
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (isPid)
            pids.append(pid);
    }
    // QDir::NoSort leaves /proc in directory order. Sorting the ids puts the names in process-id
    // order.
    std::sort(pids.begin(), pids.end());
    for (int pid : pids) {
        const QString dir = QStringLiteral("/proc/%1").arg(pid);
        // Only processes whose /proc directory is owned by this process's real user id are kept.
        if (QFileInfo(dir).ownerId() != me)
            continue;
        // Kernel threads have no command line: they are no applications.
        QFile commandLine(dir + QStringLiteral("/cmdline"));
        if (!commandLine.open(QIODevice::ReadOnly) || commandLine.read(1).isEmpty())
            continue;
        const QString name = readText(dir + QStringLiteral("/comm")).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

std::int64_t processMemory()
{
    return kilobyteFieldFrom(readText(QStringLiteral("/proc/self/status")),
                             QStringLiteral("VmRSS"));
}

std::int64_t processPeakMemory()
{
    return kilobyteFieldFrom(readText(QStringLiteral("/proc/self/status")),
                             QStringLiteral("VmHWM"));
}

QString executablePath()
{
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // When /proc/self/exe cannot be resolved, Qt's own idea of the executable path is used.
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

} // namespace os
