#pragma once

#include <QString>

#include <stdexcept>

namespace table {

// A run-time fault of the table engine: I/O failure or a damaged file. The message names the file.
class TableError : public std::runtime_error
{
public:
    TableError(const QString &file, const QString &what)
        : std::runtime_error((file + QStringLiteral(": ") + what).toStdString()), m_file(file)
    {
    }
    const QString &file() const { return m_file; }

private:
    QString m_file;
};

} // namespace table
