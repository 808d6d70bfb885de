#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: notes the URLs it was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(Desktop, OpensAnExistingFileByItsPath)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("errore; rm -rf x.log"); // no shell ever sees the name
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    EXPECT_TRUE(os::openWithApplication(path));
    EXPECT_FALSE(os::openWithApplication(folder.filePath("missing.log")));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().toLocalFile(), path);
}

#include "desktop_test.moc"
