/*
 * Checks OsFile's byte-range locks and positioned I/O. Two OsFile objects opened on one path in
 * one process must lock against each other as separate processes would, and closing a third
 * descriptor must leave another's lock in place. Reads past the end come back short from readAt,
 * while readExactlyAt throws TableError.
 */
#include "platform/table/os_file.h"
#include "platform/table/table_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using table::OsFile;

TEST(OsFile, TwoDescriptorsOfOneFileAreIndependentLockers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.DBF"));
    OsFile a;
    ASSERT_TRUE(a.open(path, OsFile::Mode::CreateNew));
    OsFile b;
    ASSERT_TRUE(b.open(path, OsFile::Mode::ReadWrite));

    ASSERT_TRUE(a.tryLock(0x7FFFFFFE, 1, OsFile::LockKind::Exclusive));
    // While a holds the range exclusively, b is refused both kinds; once a unlocks, b and a both
    // take shared locks on the same range.
    EXPECT_FALSE(b.tryLock(0x7FFFFFFE, 1, OsFile::LockKind::Exclusive));
    EXPECT_FALSE(b.tryLock(0x7FFFFFFE, 1, OsFile::LockKind::Shared));
    a.unlock(0x7FFFFFFE, 1);
    EXPECT_TRUE(b.tryLock(0x7FFFFFFE, 1, OsFile::LockKind::Shared));
    EXPECT_TRUE(a.tryLock(0x7FFFFFFE, 1, OsFile::LockKind::Shared));
}

TEST(OsFile, ClosingOneDescriptorKeepsTheOthersLocks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.DBF"));
    OsFile a, b, c;
    ASSERT_TRUE(a.open(path, OsFile::Mode::CreateNew));
    ASSERT_TRUE(b.open(path, OsFile::Mode::ReadWrite));
    ASSERT_TRUE(c.open(path, OsFile::Mode::ReadWrite));
    ASSERT_TRUE(a.tryLock(100, 1, OsFile::LockKind::Exclusive));
    b.close(); // a classic POSIX lock would vanish here
    // c is still refused, so a's lock outlived the close of b, another descriptor of the same
    // file.
    EXPECT_FALSE(c.tryLock(100, 1, OsFile::LockKind::Exclusive));
}

TEST(OsFile, PositionedIoAndShortReads)
{
    QTemporaryDir dir;
    OsFile f;
    ASSERT_TRUE(f.open(dir.filePath(QStringLiteral("X")), OsFile::Mode::CreateNew));
    f.writeAt(10, "abc", 3);
    // Writing 3 bytes at offset 10 extends the new file to 10 + 3 = 13 bytes.
    EXPECT_EQ(f.size(), 13);
    char buffer[8] = {};
    // Only 13 - 11 = 2 bytes remain, so readAt returns 2 rather than failing; readExactlyAt over
    // the same short range throws instead.
    EXPECT_EQ(f.readAt(11, buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_THROW(f.readExactlyAt(11, buffer, 8), table::TableError);
    OsFile missing;
    // ReadWrite does not create a missing file; open reports false rather than throwing.
    EXPECT_FALSE(missing.open(dir.filePath(QStringLiteral("NONE")), OsFile::Mode::ReadWrite));
}
