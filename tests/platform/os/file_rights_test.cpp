#include "platform/os/file_rights.h"

#include "support/file_rights.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Truncates any old content; true only if the open succeeded and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileRights : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Members are built in declaration order, so this object exists before the folder and every
    // file of a test are created; the 0644 asserted for a freshly written file relies on it.
    const UsualUmask m_umask;
    // Takes the shared group when sharedGroup() has one, otherwise the process's effective group,
    // so setMode always asks for a group the process belongs to.
    const unsigned m_group = sharedGroup().value_or(unsigned(::getegid()));
    QTemporaryDir m_folder;
};

TEST_F(FileRights, AReplacementTakesTheModeAndGroupOfTheFileItReplaces)
{
    ASSERT_TRUE(writeFile(path("TABELLA.DBF"), "vecchio"));
    ASSERT_TRUE(setMode(path("TABELLA.DBF"), {0660, m_group}));
    ASSERT_TRUE(writeFile(path("TABELLA.NEW"), "nuovo"));
    ASSERT_EQ(modeOf(path("TABELLA.NEW")).mode, 0644u) << "made under the usual umask";

    ASSERT_TRUE(os::replaceKeepingRights(path("TABELLA.NEW"), path("TABELLA.DBF")));
    EXPECT_EQ(readFile(path("TABELLA.DBF")), "nuovo");
    EXPECT_FALSE(QFile::exists(path("TABELLA.NEW")));
    EXPECT_EQ(modeOf(path("TABELLA.DBF")), (FileMode{0660, m_group}));
}

TEST_F(FileRights, ACommittedFileTakesTheRightsOfTheFileItReplaces)
{
    ASSERT_TRUE(writeFile(path("CONFIG.MEM"), "vecchio"));
    ASSERT_TRUE(setMode(path("CONFIG.MEM"), {0640, m_group}));
    ASSERT_TRUE(writeFile(path("nuovo"), "nuovo"));
    // keepRightsOf works on an open descriptor of the new file, not on its path.
    const int fd = ::open(QFile::encodeName(path("nuovo")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(os::keepRightsOf(path("CONFIG.MEM"), fd));
    ::close(fd);
    EXPECT_EQ(modeOf(path("nuovo")), (FileMode{0640, m_group}));
}

TEST_F(FileRights, WithNothingReplacedANewFileKeepsWhatItWasMadeWith)
{
    ASSERT_TRUE(writeFile(path("nuovo"), "nuovo"));
    const FileMode made = modeOf(path("nuovo"));
    const int fd = ::open(QFile::encodeName(path("nuovo")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The file to take rights from does not exist: the call still succeeds and leaves the new file
    // as it was made.
    EXPECT_TRUE(os::keepRightsOf(path("ASSENTE.MEM"), fd));
    ::close(fd);
    EXPECT_EQ(modeOf(path("nuovo")), made);

    ASSERT_TRUE(os::replaceKeepingRights(path("nuovo"), path("ASSENTE.MEM")));
    EXPECT_EQ(modeOf(path("ASSENTE.MEM")), made);
}

TEST_F(FileRights, AnIndexTakesTheRightsOfItsTable)
{
    ASSERT_TRUE(writeFile(path("TABELLA.DBF"), "tabella"));
    ASSERT_TRUE(setMode(path("TABELLA.DBF"), {0660, m_group}));
    ASSERT_TRUE(writeFile(path("TABELLA.CDX"), "indice"));
    ASSERT_TRUE(os::copyRights(path("TABELLA.DBF"), path("TABELLA.CDX")));
    EXPECT_EQ(modeOf(path("TABELLA.CDX")), (FileMode{0660, m_group}));
}

TEST_F(FileRights, AFailedReplacementSaysWhyAndLeavesBothFiles)
{
    ASSERT_TRUE(writeFile(path("TABELLA.DBF"), "vecchio"));
    // Cleared first so the check below sees the value the failing call set, not one left over.
    errno = 0;
    EXPECT_FALSE(os::replaceKeepingRights(path("ASSENTE.NEW"), path("TABELLA.DBF")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(readFile(path("TABELLA.DBF")), "vecchio");
}

} // namespace
