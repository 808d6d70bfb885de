#pragma once

#include <QString>

#include <stdexcept>

namespace print {

// A run-time fault of the print layer: a page file or an output file that cannot be written.
// The message names the file.
class PrintError : public std::runtime_error
{
public:
    PrintError(const QString &file, const QString &what)
        : std::runtime_error((file + QStringLiteral(": ") + what).toStdString()), m_file(file)
    {}
    const QString &file() const { return m_file; }

private:
    QString m_file;
};

} // namespace print
