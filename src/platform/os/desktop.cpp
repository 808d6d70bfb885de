/*
 * Opens files with the desktop's associated application and asks whether one is registered for a
 * MIME type. The registration test is a replaceable function kept in one function-local static, so
 * applicationRegistered and applicationRegisteredFor use whatever setRegisteredCheck last
 * installed. By default that test runs xdg-mime.
 */
#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace os {

namespace {

RegisteredCheck &registeredCheck()
{
    static RegisteredCheck check = [](const QString &mimeType) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        // A query still running after three seconds, or one that never started, counts as no
        // application registered.
        if (!query.waitForFinished(3000))
            return false;
        return !query.readAllStandardOutput().trimmed().isEmpty();
    };
    return check;
}

} // namespace

bool openWithApplication(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // QDesktopServices hands the URL to xdg-open as a program argument: no shell parses the name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool applicationRegistered(const QString &mimeType)
{
    return registeredCheck()(mimeType);
}

bool applicationRegisteredFor(const QString &path)
{
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // A name with an unknown extension gives the default type (application/octet-stream), and
    // xdg-mime is not asked about it.
    return type.isValid() && !type.isDefault() && applicationRegistered(type.name());
}

RegisteredCheck setRegisteredCheck(RegisteredCheck check)
{
    return std::exchange(registeredCheck(), std::move(check));
}

} // namespace os
