/*
 * Keeps each recorded page of a print job as its own file inside a private temporary folder, and
 * reads such files back. addPage writes a header (tag, version, page size) followed by the raw
 * picture bytes, and loadPage checks that header before handing the rest to a QPicture. Only names
 * recorded by addPage are deleted by clear() and the destructor.
 */
#include "platform/print/page_store.h"

#include "platform/print/print_error.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace print {

namespace {

// Tag and version in front of the picture data.
constexpr quint32 kMagic = 0x4d50474b; // "MPGK"
// loadPage rejects a file whose tag or version differs, so a changed header layout needs a new
// value here.
constexpr quint16 kVersion = 1;

// Milliseconds since the system started.
QString tickName()
{
    // Each call returns the current millisecond reading, so two calls within one millisecond give
    // the same name; addPage retries on that.
    QElapsedTimer clock;
    clock.start();
    return QString::number(clock.msecsSinceReference());
}

} // namespace

// QTemporaryDir replaces the XXXXXX part with random characters, so each store gets its own
// folder.
PageStore::PageStore() : m_dir(QDir::temp().filePath(QStringLiteral("mureno-pages-XXXXXX")))
{
    if (!m_dir.isValid())
        throw PrintError(QDir::tempPath(),
                         QStringLiteral("cannot make a private folder: ") + m_dir.errorString());
    // Owner-only read, write and search, so other users cannot list or open the page files.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

PageStore::~PageStore()
{
    clear();
}

QString PageStore::addPage(const QPicture &page, const QSize &size)
{
    QFile file;
    QString name;
    // A name already used is never used again: take the tick count afresh until it is free.
    for (int attempt = 0; attempt < 5000; ++attempt) {
        // Example: two pages added in the same millisecond both get the same tick name; NewOnly
        // makes the second open fail, the file exists, so after a 200 µs pause the tick is read
        // again.
        name = QDir(m_dir.path()).filePath(tickName() + QStringLiteral(".pic"));
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // An open that failed for any reason other than a taken name throws at once rather than
        // retrying.
        if (!file.exists())
            throw PrintError(name, file.errorString());
        QThread::usleep(200);
    }
    // Reached only after 5000 taken names, that is at least one second of pauses.
    if (!file.isOpen())
        throw PrintError(name, QStringLiteral("no free page file name"));
    QDataStream out(&file);
    // The order must match the reads in loadPage: tag, version, then size.
    out << kMagic << kVersion << size;
    out.writeRawData(page.data(), int(page.size()));
    // A partly written file is removed and never enters m_files, so no damaged page is played
    // later.
    if (out.status() != QDataStream::Ok || !file.flush()) {
        file.close();
        file.remove();
        throw PrintError(name, QStringLiteral("cannot write the page: ") + file.errorString());
    }
    file.close();
    m_files << name;
    return name;
}

void PageStore::clear()
{
    for (const QString &name : std::as_const(m_files))
        QFile::remove(name);
    // The list is emptied even when a removal failed, so a later clear() does not retry those
    // files.
    m_files.clear();
}

bool PageStore::loadPage(const QString &fileName, QPicture *page, QSize *size)
{
    *page = QPicture();
    // Because the picture was reset above, every false return leaves it empty; size is only
    // written once the tag and version match.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return false;
    in >> *size;
    // QDataStream reads straight from the file, so readAll starts right after the size and takes
    // the rest as picture data.
    const QByteArray data = file.readAll();
    if (in.status() != QDataStream::Ok || data.isEmpty())
        return false;
    page->setData(data.constData(), uint(data.size()));
    return !page->isNull();
}

} // namespace print
