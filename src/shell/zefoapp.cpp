/*
 * Collects facts about the process and the workstation, turns them into the text of the
 * system-information box, and shows that box and the about dialog. SystemFacts::gather reads the
 * program state, the os helpers and Qt's screen, host and storage queries; systemInfoText only
 * formats a SystemFacts, so it can be given facts built by hand. INFO_SYS gathers fresh facts on
 * every call and is run by the about dialog's "&Sistema" button. registerAboutEntry makes PRG_INFO
 * reachable under its name.
 */
#include "shell/zefoapp.h"

#include "framework/entry_registry.h"
#include "framework/program.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/os/system_info.h"
#include "platform/xbase/picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QNetworkInterface>
#include <QScreen>
#include <QStorageInfo>

#include <sys/statvfs.h>

#include <cmath>

namespace shell {

namespace {

// Binary units: 1 MB is 1,048,576 bytes and 1 GB is 1,073,741,824 bytes.
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kGigabyte = 1024.0 * 1024.0 * 1024.0;

bool isRemoteFileSystem(const QByteArray &type)
{
    // File-system type names, compared in lower case; a disk of any of these types gets no
    // free-space figure.
    static const QList<QByteArray> remote = {"nfs",       "nfs4",       "cifs",  "smb3",
                                             "smbfs",     "9p",         "afs",   "ceph",
                                             "glusterfs", "fuse.sshfs", "davfs", "fuse.davfs2"};
    return remote.contains(type.toLower());
}

QString firstAddress(const QString &host)
{
    // QHostInfo::fromName resolves synchronously, so this call waits on name lookup. The first
    // non-loopback IPv4 address of the host wins, then any interface's; with neither, the empty
    // result hides the address line.
    const QList<QHostAddress> resolved = QHostInfo::fromName(host).addresses();
    for (const QHostAddress &address : resolved) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QString();
}

QString amount(double value)
{
    // Two decimals in European style, with the padding trimmed: 1234.5 gives "1.234,50".
    static const xbase::Picture picture(u"@E 999,999,999,999,999,999.99");
    return picture.format(xbase::Value(value)).trimmed();
}

} // namespace

QString groupedNumber(std::int64_t number)
{
    // Separators are inserted from the right every three digits: "1234567" gets one at index 4,
    // then at index 1, giving "1.234.567". The sign is put back afterwards.
    QString digits = QString::number(std::llabs(number));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

SystemFacts SystemFacts::gather()
{
    SystemFacts facts;
    const framework::Program &state = framework::program();
    facts.maker = QStringLiteral("Mureno - gestionale per piccole imprese");
    facts.build = QStringLiteral("Versione ") + state.PRG_VER + QStringLiteral(" - Qt ") +
                  QString::fromLatin1(qVersion());
    facts.engine = QStringLiteral("DBFCDX");
    facts.os = os::osVersion();
    facts.cpu = os::cpuName();
    facts.physicalBytes = os::physicalMemory();
    facts.availableBytes = os::availableMemory();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        facts.screen = screen->geometry().size();
    facts.userFolder = QDir::homePath();
    // USER, else LOGNAME, else empty.
    facts.user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    facts.host = QHostInfo::localHostName();
    facts.address = firstAddress(facts.host);
    facts.executable = os::executablePath();
    // The first argument is the program itself and is left out.
    facts.arguments = QCoreApplication::arguments().mid(1);
    // The data folder falls back to the current folder when PRG_ARC is unset.
    facts.dataFolder = state.PRG_ARC.isEmpty() ? QDir::currentPath() : state.PRG_ARC;
    // Free space is measured for the disk of the current folder.
    const QStorageInfo disk(QDir::currentPath());
    facts.diskRoot = disk.rootPath();
    facts.diskFreeBytes = disk.bytesAvailable();
    facts.diskRemote = isRemoteFileSystem(disk.fileSystemType());
    // diskRemote keeps what the invalid storage info reported; only the root and the free bytes
    // are replaced.
    if (!disk.isValid()) {
        // No mount entry for the folder (a chroot or a container): ask the file system itself.
        struct statvfs stats;
        facts.diskRoot = QDir::rootPath();
        // Free bytes are the blocks available to unprivileged users times the fragment size; 0
        // when statvfs fails.
        facts.diskFreeBytes =
            ::statvfs(QFile::encodeName(QDir::currentPath()).constData(), &stats) == 0
                ? std::int64_t(stats.f_bavail) * std::int64_t(stats.f_frsize)
                : 0;
    }
    return facts;
}

QString systemInfoText(const SystemFacts &facts)
{
    QStringList lines;
    lines << facts.maker << facts.build
          << QStringLiteral("Database Engine: ") + facts.engine + QStringLiteral("  DBF/CDX")
          << QString();
    lines << QStringLiteral("Sistema Operativo: ") + facts.os
          << QStringLiteral("Computer: ") + facts.cpu.trimmed();
    // KB is an integer division of the bytes. Example: 8,589,934,592 bytes gives "8.388.608 KB",
    // and (8,589,934,592 + 655,360) / 1,048,576 = 8192.625, which rounds to 8193 MB.
    const std::int64_t physicalKb = facts.physicalBytes / 1024;
    lines << QStringLiteral("Memoria Fisica: ") + groupedNumber(physicalKb) +
                 QStringLiteral(" KB  [") +
                 QString::number(std::llround((facts.physicalBytes + 655360) / kMegabyte)) +
                 QStringLiteral(" MB]");
    lines << QStringLiteral("Risoluzione Schermo: ") + QString::number(facts.screen.width()) +
                 QStringLiteral(" x ") + QString::number(facts.screen.height()) +
                 QStringLiteral(" pixel");
    lines << QStringLiteral("Cartella Utente: ") + facts.userFolder.trimmed()
          << QStringLiteral("Nome Utente: ") + facts.user.trimmed()
          << QStringLiteral("Nome Computer: ") + facts.host;
    if (!facts.address.isEmpty())
        lines << QStringLiteral("Indirizzo IP: ") + facts.address;
    lines << QString() << QStringLiteral("Percorso programma: ") + facts.executable;
    if (!facts.arguments.isEmpty()) {
        QString line = QStringLiteral("Parametri programma: ");
        for (const QString &argument : facts.arguments)
            line += QLatin1Char(' ') + argument;
        lines << line;
    }
    lines << QStringLiteral("Percorso degli archivi:  ") + facts.dataFolder;
    const std::int64_t availableKb = facts.availableBytes / 1024;
    // Here the MB figure is the KB figure divided by 1024 and rounded, with no offset added.
    lines << QStringLiteral("Memoria disponibile: ") + groupedNumber(availableKb) +
                 QStringLiteral(" KB  [") + QString::number(std::llround(availableKb / 1024.0)) +
                 QStringLiteral(" MB]");
    if (facts.diskRemote) {
        lines << QStringLiteral("Spazio libero su disco: Disco Remoto non calcolabile");
    } else {
        const double gigabytes = facts.diskFreeBytes / kGigabyte;
        // Below one GB the figure is given in MB: half a GB gives "512,00 MB".
        const QString free = gigabytes < 1
                                 ? amount(facts.diskFreeBytes / kMegabyte) + QStringLiteral(" MB")
                                 : amount(gigabytes) + QStringLiteral(" GB");
        lines << QStringLiteral("Spazio libero su disco ") + facts.diskRoot +
                     QStringLiteral(":  ") + free;
    }
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\r');
    return text;
}

bool INFO_SYS()
{
    gui::msgInfo(systemInfoText(SystemFacts::gather()), framework::program().PRG_TIT,
                 QApplication::activeWindow());
    return true;
}

bool PRG_INFO()
{
    gui::Dialog dialog(QApplication::activeWindow(),
                       gui::FontRegistry::font(QStringLiteral("Arial"), 18));
    dialog.setWindowTitle(QStringLiteral("Informazioni sul programma"));
    dialog.setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("XINFO_ICO")));
    // The dialog's extent is given in the text units of gui::Dialog.
    dialog.setTextExtent(0, 0, 19.8, 56.8);
    // The logo at its own size, left of the buttons.
    auto *logo = new QLabel;
    logo->setPixmap(gui::ResourceRegistry::pixmap(QStringLiteral("SYSLOGO"), QSize(300, 200)));
    logo->setParent(&dialog);
    logo->setGeometry(0, 0, 300, 200);
    // The button opens the system-information box over the about dialog.
    dialog.addButton(QStringLiteral("&Sistema"), 3.2, 28, 42, 15, [] { INFO_SYS(); });
    dialog.addButton(
        QStringLiteral("&OK"), 4.6, 28, 42, 15, [&dialog] { dialog.closeAccepted(); }, true, true);
    // Modal: PRG_INFO returns only after the dialog closes.
    dialog.exec();
    return true;
}

void registerAboutEntry()
{
    // The entry runs PRG_INFO and discards its result.
    framework::registerEntry(QStringLiteral("PRG_INFO"), [] { PRG_INFO(); });
}

} // namespace shell
