/*
 * Resolves the paths of a table's files when the folder's case may differ from the name asked for,
 * and swaps in a rewritten file. A name is split into folder and base with either kind of slash,
 * the extension is replaced, and findInFolder() first tries the exact name, then scans the folder
 * without case, then settles on the upper-case name. replaceFile() turns a failed rename into a
 * TableError.
 */
#include "platform/table/table_files.h"

#include "platform/os/file_rights.h"
#include "platform/table/table_error.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace table {

static QString findInFolder(const QString &folder, const QString &fileName)
{
    // An empty folder means the current one.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // The exact name is tried first, so the usual case needs no folder listing.
    if (QFileInfo::exists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    // Hidden and system entries are listed too, so that no existing file is missed and then
    // shadowed by a new upper-case one.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // When nothing matches, "clienti.fpt" becomes "CLIENTI.FPT" in the folder.
    return dir.filePath(fileName.toUpper());
}

static void splitName(const QString &name, QString *folder, QString *base)
{
    QString path = name;
    // Backslashes become slashes, so "dati\\Clienti.dbf" splits into the folder "dati/" and the
    // base "Clienti.dbf".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    *folder = slash >= 0 ? path.left(slash + 1) : QString();
    *base = slash >= 0 ? path.mid(slash + 1) : path;
}

QString tableBaseName(const QString &name)
{
    QString folder, base;
    splitName(name, &folder, &base);
    const int dot = int(base.lastIndexOf(QLatin1Char('.')));
    // The dot must not be the first character, so a base such as ".dbf" is kept whole.
    return dot > 0 ? base.left(dot) : base;
}

QString tableFilePath(const QString &name, const QString &extension)
{
    QString folder, base;
    splitName(name, &folder, &base);
    const int dot = int(base.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        base = base.left(dot);
    // With "dati\\Clienti.dbf" and "CDX", this looks for "Clienti.CDX" in "dati/".
    return findInFolder(folder, base + QLatin1Char('.') + extension);
}

QString siblingFilePath(const QString &tablePath, const QString &extension)
{
    const QFileInfo info(tablePath);
    // completeBaseName() drops only the last extension, so "a.b.dbf" gives the sibling "a.b.CDX".
    return findInFolder(info.path(), info.completeBaseName() + QLatin1Char('.') + extension);
}

void replaceFile(const QString &from, const QString &to)
{
    if (!os::replaceKeepingRights(from, to))
        throw TableError(
            to, QStringLiteral("impossibile sostituire il file con %1: %2")
                    .arg(QFileInfo(from).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace table
