/*
 * Tests PageStore, which keeps rendered pages as files in a folder of its own: addPage writes a
 * QPicture with its page size and returns the file's path, loadPage reads one back, clear deletes
 * the files, and destroying the store removes both the files and the folder.
 */
#include "platform/print/page_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

using print::PageStore;

namespace {

// A small page holding both text and a line, so the saved picture has content.
QPicture pageWithText(const QString &text)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.drawText(QPointF(10, 20), text);
    painter.drawLine(0, 0, 100, 100);
    return picture;
}

} // namespace

TEST(PageStore, ThreePagesGetThreeDistinctFilesInAPrivateFolder)
{
    QStringList files;
    QString folder;
    {
        PageStore store;
        folder = store.folder();
        // The folder must not be readable by the group or by others.
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        for (int i = 0; i < 3; ++i)
            store.addPage(pageWithText(QString::number(i)), QSize(4800, 6800));
        files = store.files();
        ASSERT_EQ(files.size(), 3);
        // Putting the paths in a set checks that no two pages share a file.
        EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), 3);
        for (const QString &file : files) {
            EXPECT_TRUE(QFileInfo::exists(file));
            EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath());
        }
    }
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(PageStore, APageReadsBackWithItsSize)
{
    PageStore store;
    const QString file = store.addPage(pageWithText(QStringLiteral("Pag. 1")), QSize(4800, 6800));
    QPicture picture;
    QSize size;
    // loadPage is static: it needs only the path and fills the picture and size through the
    // pointers.
    ASSERT_TRUE(PageStore::loadPage(file, &picture, &size));
    EXPECT_EQ(size, QSize(4800, 6800));
    EXPECT_FALSE(picture.isNull());
}

TEST(PageStore, ClearDeletesThePageFiles)
{
    PageStore store;
    const QString file = store.addPage(pageWithText(QStringLiteral("x")), QSize(10, 10));
    store.clear();
    // clear removes the files at once, without the store being destroyed.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(store.files().isEmpty());
}

TEST(PageStore, AFileThatIsNoPageDoesNotLoad)
{
    PageStore store;
    const QString bogus = QDir(store.folder()).filePath(QStringLiteral("bogus.pic"));
    QFile out(bogus);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a page");
    out.close();
    QPicture picture;
    QSize size;
    // Content that is not a page and a path that does not exist both fail to load.
    EXPECT_FALSE(PageStore::loadPage(bogus, &picture, &size));
    EXPECT_FALSE(PageStore::loadPage(QStringLiteral("/nonexistent/page.pic"), &picture, &size));
}
