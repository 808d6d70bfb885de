#include "platform/os/file_rights.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

constexpr unsigned kPermissionBits = 0777;

// Refusals that mean "not yours to give" or "this file system keeps no owners": the file keeps
// what it has.
bool notGivable(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// The file at path opened only to change its rights; -1 with errno set.
int openForRights(const QString &path)
{
    int fd;
    do {
        // Read-only access is enough because fchown and fchmod need only a descriptor. A file
        // without write permission can therefore still be given rights. The open is retried when a
        // signal interrupts it.
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::optional<FileRights> fileRights(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileRights{unsigned(st.st_mode) & kPermissionBits, unsigned(st.st_gid)};
}

bool giveRights(int fd, const FileRights &rights)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (st.st_gid != gid_t(rights.group) && ::fchown(fd, uid_t(-1), gid_t(rights.group)) != 0 &&
        !notGivable(errno))
        return false;
    // The check compares 07777 while rights.mode holds only 0777 bits. A file with set-ID or
    // sticky bits therefore gets an fchmod, which leaves them cleared.
    if ((unsigned(st.st_mode) & 07777) != rights.mode && ::fchmod(fd, mode_t(rights.mode)) != 0 &&
        !notGivable(errno))
        return false;
    return true;
}

bool keepRightsOf(const QString &replaced, int fd)
{
    // errno is cleared first so that a stat failure can be told apart: only a missing replaced
    // file (ENOENT) counts as success.
    errno = 0;
    const std::optional<FileRights> rights = fileRights(replaced);
    if (!rights)
        return errno == ENOENT;
    return giveRights(fd, *rights);
}

bool copyRights(const QString &from, const QString &to)
{
    const std::optional<FileRights> rights = fileRights(from);
    if (!rights)
        return false;
    const int fd = openForRights(to);
    if (fd < 0)
        return false;
    const bool given = giveRights(fd, *rights);
    const int error = errno;
    ::close(fd);
    errno = error;
    return given;
}

bool replaceKeepingRights(const QString &from, const QString &to)
{
    const int fd = openForRights(from);
    if (fd < 0)
        return false;
    const bool kept = keepRightsOf(to, fd);
    const int error = errno;
    ::close(fd);
    if (!kept) {
        errno = error;
        return false;
    }
    // The rights are given before the rename, so the file already has them when it appears under
    // the new name.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace os
