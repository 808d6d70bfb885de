/*
 * Exercises PrinterDevice, which opens either a PDF writer or the default printer and hands out a
 * QPainter for each page. It also covers the free helpers standInFolder and safeFileName. Each
 * test drives the same call order: open, optionally set the orientation, call beginDocument, then
 * pairs of beginPage and endPage, then endDocument. When installedPrinters() is empty, openDefault
 * returns a device whose isStandIn() is true; that device writes PDF files into a folder under
 * HOME and reports each path through setStandInNotice.
 */
#include "platform/print/printer_device.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using print::PrinterDevice;

TEST(PrinterDevice, PdfDeviceIsA4At600DotsPerInch)
{
    QTemporaryDir dir;
    auto device = PrinterDevice::openPdf(dir.filePath(QStringLiteral("out.pdf")));
    const print::PageMetrics m = device->metrics();
    EXPECT_EQ(m.logPixelsX, 600);
    EXPECT_EQ(m.logPixelsY, 600);
    // At 600 dots per inch, 595 points is 595 / 72 * 600 ≈ 4958 dots. The 842-point height gives
    // about 7016, hence the tolerance of one.
    EXPECT_NEAR(m.horzRes, 4958, 1); // 595 points
    EXPECT_NEAR(m.vertRes, 7016, 1);
    EXPECT_EQ(m.horzSizeMm, 210);
    EXPECT_EQ(m.vertSizeMm, 297);
}

TEST(PrinterDevice, LandscapeSwapsThePrintableSize)
{
    QTemporaryDir dir;
    auto device = PrinterDevice::openPdf(dir.filePath(QStringLiteral("out.pdf")));
    device->setOrientation(print::Orientation::Landscape);
    EXPECT_EQ(device->orientation(), print::Orientation::Landscape);
    // Landscape is checked through the metrics only: after the switch the width must exceed the
    // height.
    EXPECT_GT(device->metrics().horzRes, device->metrics().vertRes);
}

TEST(PrinterDevice, TwoPagesMakeATwoPagePdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    auto device = PrinterDevice::openPdf(file);
    ASSERT_TRUE(device->beginDocument(QStringLiteral("Prova")));
    for (int i = 1; i <= 2; ++i) {
        QPainter *p = device->beginPage();
        p->drawText(QPointF(600, 600), QStringLiteral("Pagina %1").arg(i));
        device->endPage();
    }
    device->endDocument();
    QProcess text;
    // With "-" as the output, pdftotext writes the text to standard output and ends each page with
    // a form feed, so two form feeds mean two pages.
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Pagina 1")));
    EXPECT_TRUE(out.contains(QStringLiteral("Pagina 2")));
    EXPECT_EQ(out.count(u'\f'), 2);
}

TEST(PrinterDevice, DefaultDeviceExistsEvenWithoutAPrinter)
{
    auto device = PrinterDevice::openDefault();
    ASSERT_TRUE(device);
    if (PrinterDevice::installedPrinters().isEmpty()) {
        EXPECT_TRUE(device->isStandIn());
    }
}

TEST(PrinterDevice, StandInWritesToTheDocumentsFolderAndNeverOverwrites)
{
    if (!PrinterDevice::installedPrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: no stand-in";
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is redirected so that standInFolder resolves under the temporary directory. Documents
    // is created first so the folder exists there.
    qputenv("HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    const QString documents = print::standInFolder();
    EXPECT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    EXPECT_NE(QDir(documents), QDir::current());

    QStringList written;
    // The notice receives the full path of each file the device writes, in the order they are
    // written.
    PrinterDevice::setStandInNotice([&written](const QString &file) { written << file; });
    for (int i = 0; i < 3; ++i) {
        auto device = PrinterDevice::openDefault();
        ASSERT_TRUE(device->isStandIn());
        ASSERT_TRUE(device->beginDocument(QStringLiteral("ARCHIVIO CLIENTI")));
        device->beginPage()->drawText(QPointF(600, 600), QStringLiteral("Pagina"));
        device->endPage();
        device->endDocument();
    }
    PrinterDevice::setStandInNotice({});
    qputenv("HOME", oldHome);
    const QDir dir(documents);
    // The second and third documents with the same title get " (2)" and " (3)" instead of
    // replacing the first one.
    EXPECT_EQ(written, (QStringList{dir.filePath(QStringLiteral("ARCHIVIO CLIENTI.pdf")),
                                    dir.filePath(QStringLiteral("ARCHIVIO CLIENTI (2).pdf")),
                                    dir.filePath(QStringLiteral("ARCHIVIO CLIENTI (3).pdf"))}));
    for (const QString &file : written)
        EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
    // Nothing may land in the current directory either.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("ARCHIVIO CLIENTI.pdf"))));
}

struct NameCase
{
    const char *in;
    const char *out;
};

// Prints only the input string, so googletest names a failing case by its input.
void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << '"' << c.in << '"';
}

class SafeFileName : public testing::TestWithParam<NameCase>
{
};

TEST_P(SafeFileName, KeepsTheFileInItsFolder)
{
    EXPECT_EQ(print::safeFileName(QString::fromUtf8(GetParam().in)),
              QString::fromUtf8(GetParam().out));
}

// Each slash or backslash becomes "_", and each ".." becomes one "_", so "../../etc/passwd" gives
// four underscores before "etc". An empty name also gives "_", and non-ASCII letters pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(Names, SafeFileName,
                         testing::Values(NameCase{"ARCHIVIO_COSTI", "ARCHIVIO_COSTI"},
                                         NameCase{"../../etc/passwd", "____etc_passwd"},
                                         NameCase{"A/B\\C", "A_B_C"}, NameCase{"..", "_"},
                                         NameCase{"", "_"},
                                         NameCase{"ARTICOLI Più", "ARTICOLI Più"}));
