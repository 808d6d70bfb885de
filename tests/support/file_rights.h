#pragma once

#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <vector>

// Modes and groups of the files of a data folder shared by a group of users.
struct FileMode
{
    unsigned mode = 0; // permission bits
    unsigned group = 0;
    bool operator==(const FileMode &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const FileMode &rights)
{
    return out << std::oct << rights.mode << std::dec << " group " << rights.group;
}

// The mode and group of a file; mode 0 and group -1 when it is missing.
inline FileMode modeOf(const QString &file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {0, unsigned(-1)};
    return {unsigned(st.st_mode) & 07777, unsigned(st.st_gid)};
}

// Gives a file (or folder) a group and a mode; false when it cannot.
inline bool setMode(const QString &file, const FileMode &rights)
{
    const QByteArray name = QFile::encodeName(file);
    return ::chown(name.constData(), uid_t(-1), gid_t(rights.group)) == 0 &&
           ::chmod(name.constData(), mode_t(rights.mode)) == 0;
}

// A group this process may give its files that is not its own: any as root ("users"), else one
// of its supplementary groups; nullopt when there is none.
inline std::optional<unsigned> sharedGroup()
{
    if (::geteuid() == 0) {
        const struct group *users = ::getgrnam("users");
        const gid_t group = users ? users->gr_gid : 100;
        return group != ::getegid() ? group : group + 1;
    }
    std::vector<gid_t> groups(size_t(::getgroups(0, nullptr)));
    groups.resize(size_t(::getgroups(int(groups.size()), groups.data())));
    for (const gid_t group : groups) {
        if (group != ::getegid())
            return group;
    }
    return std::nullopt;
}

// The user's file-creation mask set to 022 while it lives: a new file is 644, so a file that is
// 660 afterwards kept its rights rather than being made again.
class UsualUmask
{
public:
    UsualUmask() : m_previous(::umask(022)) {}
    ~UsualUmask() { ::umask(m_previous); }
    UsualUmask(const UsualUmask &) = delete;
    UsualUmask &operator=(const UsualUmask &) = delete;

private:
    mode_t m_previous;
};
