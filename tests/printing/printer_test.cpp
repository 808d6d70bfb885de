/*
 * Checks TPrinter against the recording device of the fixture, which stores every page's drawn
 * items. Coordinates come from a 60 by 80 grid over the printable area. Say places text at a
 * top-left point or aligns it in a cell by a pad code. Job-level behaviour is covered too: preview
 * page files, orientation restored at End, no installed device, the PRINTBEGIN, PAGEBEGIN, PAGEEND
 * and PRINTEND routines, and metafile forms. The file ends with the margin maths, printer-name
 * matching and FormPage's grid drawing.
 */
#include "printing_fixture.h"

#include "platform/print/emf_picture.h"
#include "printing/form_page.h"
#include "printing/printer.h"

#include <QFileInfo>
#include <QFontMetricsF>

using printing::TPrinter;

namespace {

// A page of the 60 x 80 grid: row and column units from the printable size.
struct Grid
{
    // Device units per grid row: vertical resolution divided by 60.
    double row;
    // Device units per grid column: horizontal resolution divided by 80.
    double col;
};

Grid gridOf(const TPrinter &printer)
{
    return {printer.nVertRes() / 60.0, printer.nHorzRes() / 80.0};
}

} // namespace

class TPrinterTest : public RecordingPrinterTest
{
};

// Say takes the top of the text, not its baseline. Pad code 1 right-aligns, so "fine" ends at
// column 79 instead of starting there.
TEST_F(TPrinterTest, TextLandsAtItsGridRowAndColumn)
{
    TPrinter printer(QStringLiteral("Fattura"));
    ASSERT_TRUE(printer.hDC());
    const Grid g = gridOf(printer);
    const QFont font = printer.MakeFont(QStringLiteral("Arial"), 10);
    printer.StartPage();
    printer.Say(56.4 * g.row, 63 * g.col, QStringLiteral("1.234,56"), &font);
    printer.Say(10 * g.row, 79 * g.col, QStringLiteral("fine"), &font, 0, {}, 1, 1);
    printer.EndPage();
    printer.End();

    ASSERT_EQ(lastDevice()->pageCount(), 1);
    EXPECT_EQ(lastDevice()->documentName(), QStringLiteral("Fattura"));
    const auto &page = lastDevice()->page(0);
    const auto *amount = findText(page, QStringLiteral("1.234,56"));
    ASSERT_TRUE(amount);
    const QFontMetricsF fm(font, lastDevice()->measureDevice());
    // The text's top sits on the row: its baseline one ascent below.
    EXPECT_NEAR(amount->baseline.y(), 56.4 * g.row + fm.ascent(), 0.5);
    EXPECT_NEAR(amount->baseline.x(), 63 * g.col, 0.5);
    EXPECT_EQ(amount->font.pixelSize(), 83); // 10 points at 600 dpi
    const auto *end = findText(page, QStringLiteral("fine"));
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->baseline.x() + end->width, 79 * g.col, 0.5);
}

// One alignment case. col is the anchor, and width is the cell width, with 0 meaning no cell. pad
// is 0 for left, 1 for right and 2 for centre. clipped says whether the text must be cut to the
// cell.
struct SayCase
{
    const char *name;
    double col;
    double width;
    int pad;
    // expected left edge of the text, as a function of the text width w
    std::function<double(double w)> left;
    bool clipped;
};

class SayAlignment : public RecordingPrinterTest, public testing::WithParamInterface<SayCase>
{
};

// The text is drawn at y 600. Its measured width w feeds the expected left edge, so the cases hold
// for any font metrics.
TEST_P(SayAlignment, PlacesTheText)
{
    const SayCase &c = GetParam();
    TPrinter printer;
    const QFont font = printer.MakeFont(QStringLiteral("Arial"), 10);
    printer.StartPage();
    printer.Say(600, c.col, QStringLiteral("Descrizione"), &font, c.width, {}, 1, c.pad);
    printer.EndPage();
    const double w = QFontMetricsF(font, lastDevice()->measureDevice())
                         .horizontalAdvance(QStringLiteral("Descrizione"));
    const auto *item = findText(lastDevice()->page(0), QStringLiteral("Descrizione"));
    ASSERT_TRUE(item);
    EXPECT_NEAR(item->baseline.x(), c.left(w), 0.5);
    EXPECT_EQ(item->clipped, c.clipped);
    if (c.clipped) {
        // The clip is the cell: from the column, the cell width wide and one and a half times the
        // 83-pixel font size tall.
        EXPECT_EQ(item->clip, QRectF(c.col, 600, c.width, 1.5 * 83));
    }
}

// Right or centred text never starts left of 0: "Descrizione" is wider than 20 units, so centring
// it on column 10 would go negative. In a cell, right alignment ends at 1000 + 200 = 1200 and
// centring uses 1100, the cell's middle.
INSTANTIATE_TEST_SUITE_P(
    Codes, SayAlignment,
    testing::Values(
        SayCase{"LeftAtColumn", 1000, 0, 0, [](double) { return 1000.0; }, false},
        SayCase{"RightEndsAtColumn", 1000, 0, 1, [](double w) { return 1000 - w; }, false},
        SayCase{"RightAtColumnZeroStartsAtZero", 0, 0, 1, [](double) { return 0.0; }, false},
        SayCase{"CentredOnColumn", 1000, 0, 2, [](double w) { return 1000 - w / 2; }, false},
        SayCase{"CentredNeverBelowZero", 10, 0, 2, [](double) { return 0.0; }, false},
        SayCase{"CellLeft", 1000, 200, 0, [](double) { return 1000.0; }, true},
        SayCase{"CellRight", 1000, 200, 1, [](double w) { return 1200 - w; }, true},
        SayCase{"CellCentredAndCut", 1000, 200, 2, [](double w) { return 1100 - w / 2; }, true}),
    [](const testing::TestParamInfo<SayCase> &info) { return std::string(info.param.name); });

// The third constructor argument makes a preview job. Each page goes to its own file in cDir,
// nothing reaches the device, and End deletes the files.
TEST_F(TPrinterTest, PreviewJobKeepsOnePageFilePerPageUntilItEnds)
{
    TPrinter printer(QStringLiteral("Report"), false, true);
    for (int i = 0; i < 3; ++i) {
        printer.StartPage();
        printer.Say(100, 100, QStringLiteral("Pagina %1").arg(i + 1));
        printer.EndPage();
    }
    const QStringList files = printer.aMeta();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), 3);
    for (const QString &file : files) {
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(printer.cDir()).absoluteFilePath());
    }
    // Nothing went to the device itself.
    EXPECT_EQ(lastDevice()->pageCount(), 0);
    printer.End();
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(m_messages.isEmpty());
}

namespace {

// Tells the orientation it had when it was released.
class ObservedDevice final : public print::RecordingPageDevice
{
public:
    explicit ObservedDevice(print::Orientation *atEnd) : m_atEnd(atEnd) {}
    ~ObservedDevice() override { *m_atEnd = orientation(); }

private:
    print::Orientation *m_atEnd;
};

} // namespace

TEST_F(TPrinterTest, EndingAJobRestoresTheOrientationOfItsStart)
{
    // Starts as Landscape so the check passes only if the destructor wrote Portrait.
    print::Orientation atEnd = print::Orientation::Landscape;
    TPrinter printer(std::make_unique<ObservedDevice>(&atEnd), QStringLiteral("Report"), false);
    printer.SetLandscape();
    // GetOrientation reports 2 for landscape, and the page is then wider than it is tall.
    EXPECT_EQ(printer.GetOrientation(), 2);
    EXPECT_GT(printer.nHorzRes(), printer.nVertRes());
    printer.StartPage();
    printer.EndPage();
    printer.End();
    EXPECT_FALSE(printer.hDC());
    EXPECT_EQ(atEnd, print::Orientation::Portrait);
}

TEST_F(TPrinterTest, NoDeviceMeansNothingIsDrawnAndTheStopMessage)
{
    // A factory that yields no device makes every drawing call do nothing and leaves the page
    // count at 0. A single message tells the user to install a printer.
    TPrinter::setDeviceFactory([] { return std::unique_ptr<print::PageDevice>(); });
    TPrinter printer;
    EXPECT_FALSE(printer.hDC());
    printer.StartPage();
    printer.Say(1, 1, QStringLiteral("x"));
    printer.EndPage();
    EXPECT_EQ(printer.nPage(), 0);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], QStringLiteral("Nessuna Stampante installata !\r\n"
                                            "Chiudere il programma ed installare una stampante."));
}

// A job that begins and ends without a page must still clear the current job.
TEST_F(TPrinterTest, PrintJobWithoutPagesEndsWithoutADocument)
{
    printing::PRINTBEGIN(QStringLiteral("Bilancio"));
    print::RecordingPageDevice *device = lastDevice();
    ASSERT_TRUE(printing::currentPrintJob());
    printing::PRINTEND();
    EXPECT_FALSE(printing::currentPrintJob());
    Q_UNUSED(device); // released with the job
}

TEST_F(TPrinterTest, PrintJobRoutinesDrawPagesOnTheCurrentJob)
{
    TPrinter *job = printing::PRINTBEGIN(QStringLiteral("Privacy"));
    print::RecordingPageDevice *device = lastDevice();
    int pages = 0;
    // The device dies with the job, so look before the end.
    for (int i = 0; i < 2; ++i) {
        printing::PAGEBEGIN();
        job->Say(10, 10, QStringLiteral("Pag. %1").arg(i + 1));
        printing::PAGEEND();
        pages = device->pageCount();
    }
    EXPECT_EQ(pages, 2);
    // Each PAGEBEGIN starts a fresh page, so the second page holds only its own text.
    EXPECT_EQ(textsOf(device->page(1)), QStringList{QStringLiteral("Pag. 2")});
    EXPECT_EQ(job->nPage(), 2);
    printing::PRINTEND();
    EXPECT_FALSE(printing::currentPrintJob());
}

// Arguments are the page size, the resolutions and the left, right, top and bottom margins in
// six-hundredths of an inch. At 600 dpi they stay as given: 200 to 4800 - 200 = 4600 across and
// 250 to 6800 - 300 = 6500 down. At 300 dpi all of them halve.
TEST(EmfRectangle, MarginsAreSixHundredthsOfAnInch)
{
    const QRectF r = printing::emfRectangle(4800, 6800, 600, 600, 200, 200, 250, 300);
    EXPECT_EQ(r, QRectF(QPointF(200, 250), QPointF(4600, 6500)));
    const QRectF half = printing::emfRectangle(2400, 3400, 300, 300, 200, 200, 250, 300);
    EXPECT_EQ(half, QRectF(QPointF(100, 125), QPointF(2300, 3250)));
}

// The form's text "FATTURA" is recorded before "ROSSI MARIO", so the picture is drawn under later
// text. A missing file returns false and draws nothing.
TEST_F(TPrinterTest, FormPictureIsPlayedIntoItsRectangleUnderTheText)
{
    TPrinter printer(QStringLiteral("Fattura"));
    printer.StartPage();
    const bool drawn =
        printer.EMF(QStringLiteral(MURENO_SOURCE_DIR "/tests/platform/print/fixtures/form.emf"),
                    200, 200, 250, 300);
    printer.Say(500, 500, QStringLiteral("ROSSI MARIO"));
    const bool missing = printer.EMF(QStringLiteral("NOTACRE.EMF"), 200, 200, 250, 300);
    printer.EndPage();
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(missing);
    const auto &page = lastDevice()->page(0);
    EXPECT_EQ(textsOf(page),
              (QStringList{QStringLiteral("FATTURA"), QStringLiteral("ROSSI MARIO")}));
    // The form's frame: logical 100..2000 of 2100 across the rectangle 200 .. horzRes - 200.
    const double width = printer.nHorzRes() - 400;
    int rects = 0;
    for (const auto &item : page) {
        if (item.kind == print::DrawnItem::Kind::Rect) {
            // Logical x 100 of a 2100-wide form scales into the rectangle that starts 200 units
            // in. A tolerance of 3 allows for rounding in the metafile playback.
            EXPECT_NEAR(item.bounds.left(), 200 + 100.0 / 2100 * width, 3);
            ++rects;
        }
    }
    EXPECT_EQ(rects, 1);
}

// A case-insensitive exact match wins over a name that merely contains the text. "laser" picks
// "Laser" even though the first name also contains it. With no match the result is an empty
// string.
TEST(ChooseInstalledPrinter, EqualIgnoringCaseFirstThenContaining)
{
    const QStringList installed{QStringLiteral("HP LaserJet Ufficio"), QStringLiteral("Laser"),
                                QStringLiteral("PDF")};
    EXPECT_EQ(printing::chooseInstalledPrinter(installed, QStringLiteral("laser")),
              QStringLiteral("Laser"));
    EXPECT_EQ(printing::chooseInstalledPrinter(installed, QStringLiteral("ufficio")),
              QStringLiteral("HP LaserJet Ufficio"));
    EXPECT_EQ(printing::chooseInstalledPrinter(installed, QStringLiteral("Canon")), QString());
}

// sayCentred centres on column 1 + 40 / 2 = 21. line takes start row and column, then end row and
// column. box takes top row, left column, bottom row and right column.
TEST_F(TPrinterTest, TheFormPagePlacesCentredTextLinesAndBoxesOnItsGrid)
{
    TPrinter printer(QStringLiteral("Bilancio"));
    ASSERT_TRUE(printer.hDC());
    const Grid g = gridOf(printer);
    printing::FormPage form(printer);
    const QFont font = printer.MakeFont(QStringLiteral("Arial"), 12);
    printer.StartPage();
    form.sayCentred(4.5, 1, 40, QStringLiteral("COSTI"), font);
    form.line(20.5, 30, 20.5, 39.7);
    form.box(4, 39.7, 30, 40.3);
    printer.EndPage();
    printer.End();

    const auto &page = lastDevice()->page(0);
    const auto *title = findText(page, QStringLiteral("COSTI"));
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->baseline.x() + title->width / 2, 21 * g.col, 1);
    const print::DrawnItem *line = nullptr;
    const print::DrawnItem *box = nullptr;
    for (const auto &item : page) {
        if (item.kind == print::DrawnItem::Kind::Line)
            line = &item;
        if (item.kind == print::DrawnItem::Kind::Rect)
            box = &item;
    }
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->bounds.left(), 30 * g.col, 1);
    EXPECT_NEAR(line->bounds.right(), 39.7 * g.col, 1);
    EXPECT_NEAR(line->bounds.top(), 20.5 * g.row, 1);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->bounds.left(), 39.7 * g.col, 1);
    EXPECT_NEAR(box->bounds.right(), 40.3 * g.col, 1);
    EXPECT_NEAR(box->bounds.top(), 4 * g.row, 1);
    EXPECT_NEAR(box->bounds.bottom(), 30 * g.row, 1);
}
