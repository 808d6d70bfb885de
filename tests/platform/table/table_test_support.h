#pragma once

#include "platform/table/field_spec.h"
#include "platform/table/work_area.h"
#include "support/data_folder.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Each test runs in its own data folder, the current folder, as the program does.
class TableFolderTest : public DataFolderTest
{
protected:
    // Runs a Debian tool; returns its standard output, fails the test on a non-zero exit.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0)
            << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static std::vector<table::FieldSpec> invoiceLineFields()
    {
        return {{QStringLiteral("CODART"), 'C', 15, 0}, {QStringLiteral("DESART"), 'C', 40, 0},
                {QStringLiteral("QTA"), 'N', 10, 3},    {QStringLiteral("PREZZO"), 'N', 12, 2},
                {QStringLiteral("DATAREG"), 'D', 8, 0}, {QStringLiteral("PAGATO"), 'L', 1, 0},
                {QStringLiteral("NOTE"), 'M', 10, 0}};
    }
};

// A table's files (DBF, CDX, FPT) as they stood when taken, to put back before each trial of a
// test that damages or half-writes them.
class TableFiles
{
public:
    // Reads table's files from the current folder.
    void take(const QString &table)
    {
        m_table = table;
        for (const char *extension : kExtensions)
            m_bytes[extension] = readFile(fileName(extension));
    }
    // Writes them back as taken.
    void restore() const
    {
        for (const char *extension : kExtensions)
            writeFile(fileName(extension), bytes(extension));
    }
    // The bytes of one file as taken ("DBF", "CDX", "FPT").
    QByteArray bytes(const QString &extension) const
    {
        const auto found = m_bytes.find(extension);
        return found == m_bytes.end() ? QByteArray() : found->second;
    }
    QString fileName(const QString &extension) const { return m_table + '.' + extension; }

    static QByteArray readFile(const QString &name)
    {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

private:
    static constexpr const char *kExtensions[] = {"DBF", "CDX", "FPT"};
    QString m_table;
    std::map<QString, QByteArray> m_bytes;
};
