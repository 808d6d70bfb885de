#pragma once

#include <QString>

#include <stdexcept>

namespace table {

// A run-time fault of the table engine: I/O failure or a damaged file. The message names the file;
// its text is Italian, as it reaches the user's error report.
class TableError : public std::runtime_error
{
public:
    // What mends the fault: nothing the engine knows of, or a rebuild of the table's indexes (an
    // index that is damaged or no longer matches its table; a memo file's damaged header, which
    // the rebuild mends too).
    enum class Remedy { None, RebuildIndexes };

    TableError(const QString &file, const QString &what, Remedy remedy = Remedy::None)
        : std::runtime_error((file + QStringLiteral(": ") + what).toStdString()), m_file(file),
          m_remedy(remedy)
    {}
    const QString &file() const { return m_file; }
    Remedy remedy() const { return m_remedy; }

private:
    QString m_file;
    Remedy m_remedy;
};

// A damaged or out-of-date index of file: rebuilding the indexes mends it.
inline TableError indexFault(const QString &file, const QString &what)
{
    return TableError(file, what, TableError::Remedy::RebuildIndexes);
}

// An index found at open not to hold what its table holds (a save cut short left it so, or
// another program appended records): a known state until its indexes are rebuilt, which the
// program tells its user in words rather than as a fault.
class IndexOutOfDate : public TableError
{
public:
    IndexOutOfDate(const QString &file, const QString &what)
        : TableError(file, what, Remedy::RebuildIndexes)
    {}
};

} // namespace table
