#pragma once

#include "platform/table/field_spec.h"
#include "platform/table/work_area.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Each test runs in its own data folder, the current folder, as the program does.
class TableFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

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

    QTemporaryDir m_dir;
    QString m_previous;
};
