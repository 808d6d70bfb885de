#pragma once

#include "platform/table/work_area.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

// Every test runs in a data folder of its own, empty, which is the current folder meanwhile (as
// the program keeps its tables in the current folder).
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString folder() const { return m_folder.path(); }
    QString path(const QString &file) const { return m_folder.filePath(file); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

// Appends a record with these field values to a table of the current folder, optionally marked
// deleted.
inline void addRecord(const QString &table, const std::map<QString, xbase::Value> &values,
                      bool deleted = false)
{
    table::WorkArea area;
    ASSERT_EQ(area.open(table, false), table::OpenResult::Opened);
    ASSERT_TRUE(area.append());
    for (const auto &[name, value] : values)
        ASSERT_TRUE(area.setValue(name, value)) << name.toStdString();
    if (deleted)
        area.markDeleted();
    area.close();
}

// The visible records of a table of the current folder, in the order it opens in.
inline std::vector<std::uint32_t> liveRecords(const QString &table)
{
    table::WorkArea area;
    EXPECT_EQ(area.open(table, false), table::OpenResult::Opened);
    std::vector<std::uint32_t> records;
    for (area.goTop(); !area.eof(); area.skip())
        records.push_back(area.recordNumber());
    return records;
}

inline int liveCount(const QString &table)
{
    return int(liveRecords(table).size());
}

// A fingerprint of a file's bytes (empty when it cannot be read), to show a file unchanged.
inline QByteArray fileHash(const QString &file)
{
    QFile data(file);
    if (!data.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(data.readAll(), QCryptographicHash::Sha1);
}
