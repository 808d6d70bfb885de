#pragma once

#include <QString>

#include <optional>

namespace os {

// Who may use a file: its permission bits and its group. A data folder shared by a group of
// users (files 660 of group "ufficio") stays usable by all of them only while every file the
// program rewrites keeps both.
struct FileRights
{
    unsigned mode = 0;  // the permission bits: read, write, execute for owner, group, others
    unsigned group = 0; // the group's id
};

// The rights of the file at path (followed through a link); nullopt when there is none.
std::optional<FileRights> fileRights(const QString &path);

// Gives the open file fd the rights: the group first (a change of group clears set-ID bits),
// then the mode. What the user may not give (a group they are not in, a file system without
// owners) is left as it is. False with errno set on any other failure.
bool giveRights(int fd, const FileRights &rights);

// For a new file fd that is about to take the place of the file at replaced (by a rename or a
// commit): gives it the replaced file's mode and group. True, doing nothing, when replaced does
// not exist: a new file keeps what its creation gave it (in a folder with the set-group-ID bit,
// the folder's group). False with errno set on failure.
bool keepRightsOf(const QString &replaced, int fd);

// Renames from over to in one step, from first taking the rights of the file it replaces.
// Requires: both in one folder. False with errno set when nothing was renamed.
bool replaceKeepingRights(const QString &from, const QString &to);

// Gives the file at to the mode and group of the file at from. False with errno set.
bool copyRights(const QString &from, const QString &to);

} // namespace os
