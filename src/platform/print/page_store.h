#pragma once

#include <QPicture>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

namespace print {

// The recorded pages of one print job: one picture file per page in a private folder made
// for the job (readable by this user only). The folder and its files go with the store.
// Page files are named by the system's tick count and created exclusively, so two pages, or two
// jobs, never share a file.
class PageStore final
{
public:
    // Throws PrintError when no private folder can be made.
    PageStore();
    PageStore(const PageStore &) = delete;
    PageStore &operator=(const PageStore &) = delete;
    ~PageStore();

    QString folder() const { return m_dir.path(); }
    // Writes a page as a new file and returns its name; throws PrintError when it fails.
    // size: the device pixels the page was drawn for (kept for playback on another device).
    QString addPage(const QPicture &page, const QSize &size);
    const QStringList &files() const { return m_files; }
    // Deletes every page file (the folder stays until the store goes).
    void clear();

    // Reads a page file; false (and an empty picture) when it cannot be read.
    static bool loadPage(const QString &file, QPicture *page, QSize *size);

private:
    QTemporaryDir m_dir;
    QStringList m_files;
};

} // namespace print
