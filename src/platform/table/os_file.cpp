/*
 * Wraps one POSIX descriptor with positioned reads and writes that retry on EINTR, and turns every
 * system failure into a TableError with an Italian reason. Every successful write and truncate
 * bumps a process-wide counter; writeUnseenAt() hides its writes from that counter. A process-wide
 * IoFaults pointer, when set, may shorten reads or cut writes short with an injected errno. When a
 * ReadGate is held, reads and size queries call it first, so it can lock the file or throw before
 * any I/O. Locks are open-file-description locks taken through fcntl, and mapStart() gives a
 * read-only shared mapping only on known local file systems.
 */
#include "platform/table/os_file.h"

#include "platform/table/table_error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace table {

// Counts successful pwrite calls and truncates across all files. Relaxed order is enough because
// only the count's value is compared, not the order of other memory accesses.
static std::atomic<std::uint64_t> changes{0};
// The tests' fault injector. It is shared by every OsFile and is not owned.
static IoFaults *faults = nullptr;

void OsFile::setFaults(IoFaults *injected)
{
    faults = injected;
}

std::uint64_t OsFile::changesMade()
{
    return changes.load(std::memory_order_relaxed);
}

// The system's reason in Italian (the C library speaks the locale of the machine, often
// English); an uncommon one is told by its number.
static QString systemError()
{
    // errno is taken at once, before any string is built, because building one may make calls that
    // change errno.
    const int code = errno;
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case ENOENT:
        return QStringLiteral("file o cartella inesistente");
    case ENOSPC:
        return QStringLiteral("spazio esaurito sul disco");
    case EDQUOT:
        return QStringLiteral("quota del disco superata");
    case EIO:
        return QStringLiteral("errore di input/output");
    case EROFS:
        return QStringLiteral("disco in sola lettura");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOLCK:
        return QStringLiteral("nessun blocco disponibile");
    case EAGAIN:
        return QStringLiteral("risorsa momentaneamente non disponibile");
    case EDEADLK:
        return QStringLiteral("blocco incrociato evitato");
    case ESTALE:
        return QStringLiteral("file di rete non più valido");
    case ETIMEDOUT:
        return QStringLiteral("tempo scaduto");
    case EFBIG:
        return QStringLiteral("file troppo grande");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case ENAMETOOLONG:
        return QStringLiteral("nome troppo lungo");
    case ENOMEM:
        return QStringLiteral("memoria insufficiente");
    default:
        // Any other code shows as its number.
        return QStringLiteral("errore di sistema %1").arg(code);
    }
}

OsFile::~OsFile()
{
    close();
}

OsFile::OsFile(OsFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)),
      m_gate(std::exchange(other.m_gate, nullptr)), m_map(std::exchange(other.m_map, nullptr)),
      m_mapLength(std::exchange(other.m_mapLength, 0))
{
}

OsFile &OsFile::operator=(OsFile &&other) noexcept
{
    // A self-move is skipped, because close() would otherwise release the very descriptor about to
    // be taken over.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_gate = std::exchange(other.m_gate, nullptr);
        m_map = std::exchange(other.m_map, nullptr);
        m_mapLength = std::exchange(other.m_mapLength, 0);
    }
    return *this;
}

bool OsFile::open(const QString &path, Mode mode)
{
    // Reopening first releases the previous descriptor, mapping and gate, together with the locks
    // taken through that descriptor.
    close();
    // O_CLOEXEC keeps the descriptor out of any program this process starts.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        break;
    case Mode::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    // The path is handed to the system in the local 8-bit encoding.
    const QByteArray native = path.toLocal8Bit();
    int fd;
    do {
        // The mode is used only when O_CREAT creates the file, and the process umask narrows it.
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A missing file, or for CreateNew an existing one, is an expected answer rather than a
        // fault.
        if (errno == ENOENT || (mode == Mode::CreateNew && errno == EEXIST))
            return false;
        throw TableError(path, QStringLiteral("impossibile aprire il file: ") + systemError());
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void OsFile::close()
{
    // The mapping is removed before the descriptor is closed, and the gate is dropped so a
    // reopened file starts unheld.
    if (m_map)
        ::munmap(m_map, size_t(m_mapLength));
    m_map = nullptr;
    m_mapLength = 0;
    m_gate = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// File systems whose files live in this machine's page cache alone: a shared mapping shows every
// write made on this machine as soon as it is made. Network file systems cache on each client and
// make other machines' writes visible only at opens and locks, so they are left out, as is
// anything not named here.
static bool isLocalFileSystem(int fd)
{
    // If the file system cannot be asked, the file counts as not local and no mapping is made.
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return false;
    constexpr unsigned long kZfs = 0x2FC12FC1;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case kZfs:
        return true;
    default:
        return false;
    }
}

const std::uint8_t *OsFile::mapStart(std::int64_t length)
{
    // An existing mapping is reused. A request longer than it gives null, because the file is not
    // remapped to a new length.
    if (m_map)
        return length <= m_mapLength ? static_cast<const std::uint8_t *>(m_map) : nullptr;
    // Mapping past the end of the file would fault when those pages are touched, so a file shorter
    // than length gives null.
    if (m_fd < 0 || length <= 0 || !isLocalFileSystem(m_fd) || size() < length)
        return nullptr;
    void *mapped = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, m_fd, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    m_map = mapped;
    m_mapLength = length;
    return static_cast<const std::uint8_t *>(m_map);
}

std::int64_t OsFile::readAt(std::int64_t offset, void *data, std::int64_t size) const
{
    // The gate may take a lock or throw ReadsHeld before any byte is read.
    checkReads();
    if (faults)
        size = std::clamp<std::int64_t>(faults->beforeRead(m_path, offset, size), 0, size);
    auto *bytes = static_cast<char *>(data);
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, bytes + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TableError(m_path, QStringLiteral("errore di lettura: ") + systemError());
        }
        // A return of 0 means the end of the file, and the short count goes back to the caller.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void OsFile::readExactlyAt(std::int64_t offset, void *data, std::int64_t size) const
{
    if (readAt(offset, data, size) != size)
        throw TableError(m_path, QStringLiteral("il file è più corto del previsto"));
}

void OsFile::writeUnseenAt(std::int64_t offset, const void *data, std::int64_t size)
{
    // The counter is put back after the write, whether it succeeded or threw, so the bytes written
    // through here never count as a change.
    const std::uint64_t before = changes.load(std::memory_order_relaxed);
    try {
        writeAt(offset, data, size);
    } catch (...) {
        changes.store(before, std::memory_order_relaxed);
        throw;
    }
    changes.store(before, std::memory_order_relaxed);
}

void OsFile::writeAt(std::int64_t offset, const void *data, std::int64_t size)
{
    const auto *bytes = static_cast<const char *>(data);
    std::int64_t done = 0;
    // Without an injector the fault allows all size bytes and carries no error.
    IoFaults::WriteFault fault{size, 0};
    if (faults)
        fault = faults->beforeWrite(m_path, offset, size);
    while (done < size) {
        // With an injected fault {100, ENOSPC} on a 300-byte write, the first pwrite is limited to
        // 100 bytes, and the next turn of the loop throws the disk-full error.
        if (fault.error && done >= fault.written) {
            errno = fault.error;
            throw TableError(m_path, QStringLiteral("errore di scrittura: ") + systemError());
        }
        const std::int64_t allowed = fault.error ? fault.written - done : size - done;
        const ssize_t n = ::pwrite(m_fd, bytes + done, size_t(allowed), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TableError(m_path, QStringLiteral("errore di scrittura: ") + systemError());
        }
        done += n;
        // Each successful chunk counts once, so a write that needed two pwrite calls adds 2.
        changes.fetch_add(1, std::memory_order_relaxed);
    }
}

std::int64_t OsFile::size() const
{
    // A size query goes through the gate just as a read does.
    checkReads();
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw TableError(m_path, QStringLiteral("impossibile leggere la dimensione del file: ") +
                                     systemError());
    return st.st_size;
}

void OsFile::truncate(std::int64_t size)
{
    if (::ftruncate(m_fd, off_t(size)) != 0)
        throw TableError(m_path, QStringLiteral("impossibile cambiare la dimensione del file: ") +
                                     systemError());
    changes.fetch_add(1, std::memory_order_relaxed);
}

void OsFile::sync()
{
    // fdatasync flushes the data and the metadata needed to read it back, not every timestamp.
    if (::fdatasync(m_fd) != 0)
        throw TableError(m_path, QStringLiteral("impossibile scrivere il file sul disco: ") +
                                     systemError());
}

static struct flock lockRange(short type, std::int64_t offset, std::int64_t length)
{
    struct flock range;
    // Zeroing covers fields that not every system's flock layout shares.
    std::memset(&range, 0, sizeof range);
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(offset);
    range.l_len = off_t(length);
    range.l_pid = 0; // required by OFD locks
    return range;
}

bool OsFile::tryLock(std::int64_t offset, std::int64_t length, LockKind kind)
{
    // A shared request maps to a read lock and an exclusive one to a write lock. F_OFD_SETLK
    // returns at once rather than waiting.
    auto range = lockRange(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, offset, length);
    if (::fcntl(m_fd, F_OFD_SETLK, &range) == 0)
        return true;
    // Both codes mean another locker holds a conflicting range; any other code is a fault.
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw TableError(m_path, QStringLiteral("errore di blocco: ") + systemError());
}

void OsFile::lock(std::int64_t offset, std::int64_t length, LockKind kind)
{
    auto range = lockRange(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, offset, length);
    // F_OFD_SETLKW waits for the lock. Only a signal (EINTR) restarts the wait, and any other
    // error, such as a detected deadlock, throws.
    while (::fcntl(m_fd, F_OFD_SETLKW, &range) != 0) {
        if (errno != EINTR)
            throw TableError(m_path, QStringLiteral("errore di blocco: ") + systemError());
    }
}

void OsFile::unlock(std::int64_t offset, std::int64_t length)
{
    auto range = lockRange(F_UNLCK, offset, length);
    // Unlocking a range that is not held is not an error for fcntl, so a failure here is a real
    // fault.
    if (::fcntl(m_fd, F_OFD_SETLK, &range) != 0)
        throw TableError(m_path, QStringLiteral("errore di sblocco: ") + systemError());
}

} // namespace table
