/*
 * Tests the print preview window, TPreview, over pages a TPrinter recorded to files. It covers
 * page moves by keys, wheel and menu, zoom and its scroll bars, and the two-page view. It also
 * covers printing a range back onto the recording device, e-mailing a PDF attachment, Word export
 * as RTF pictures, the export buttons, and removal of page files on close. The fixture replaces
 * the preview's static hooks (MIME check, launcher, messenger, range question) with recorders and
 * restores them after deleting the preview. PageRangeDialog, pageFieldAccepts and a real PDF
 * printer are tested separately.
 */
#include "list_source.h"
#include "printing_fixture.h"

#include "platform/gui/resource_registry.h"
#include "platform/print/printer_device.h"
#include "printing/page_view.h"
#include "printing/rpreview.h"
#include "printing/rptbuild.h"
#include "support/modal_answerer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace printing;

namespace {

class PreviewTest : public RecordingPrinterTest
{
protected:
    void SetUp() override
    {
        RecordingPrinterTest::SetUp();
        // Only MIME types a test adds to m_registered count as having an application, which
        // decides whether export buttons appear.
        m_oldCheck = TPreview::setRegisteredCheck(
            [this](const QString &mime) { return m_registered.contains(mime); });
        // The launcher logs "program arg|arg…" and returns m_mailer, which stands for whether a
        // program could be started.
        m_oldLauncher =
            TPreview::setLauncher([this](const QString &program, const QStringList &args) {
                m_launched << program + QStringLiteral(" ") + args.join(u'|');
                m_lastArgs = args;
                if (!args.isEmpty() && m_mailer) {
                    // Read the attachment now: it goes with the preview.
                    QProcess text;
                    // pdftotext with "-" writes the attachment's text to standard output.
                    text.start(QStringLiteral("pdftotext"), {args.last(), QStringLiteral("-")});
                    text.waitForFinished(10000);
                    m_attached = QString::fromUtf8(text.readAllStandardOutput());
                }
                return m_mailer;
            });
        m_oldMessenger = TPreview::setMessenger([this](const QString &text) { m_said << text; });
        // The range question logs "print:N" or "mail:N" with the page count, then returns
        // m_answer, which stays empty unless a test sets it.
        m_oldAsker = TPreview::setRangeAsker([this](QWidget *, bool email, int pages) {
            m_asked << QStringLiteral("%1:%2").arg(email ? "mail" : "print").arg(pages);
            return m_answer;
        });
    }
    void TearDown() override
    {
        // The preview goes first. QPointer makes the delete a no-op when the preview has already
        // been destroyed by its own close.
        delete m_preview;
        TPreview::setRegisteredCheck(m_oldCheck);
        TPreview::setLauncher(m_oldLauncher);
        TPreview::setMessenger(m_oldMessenger);
        TPreview::setRangeAsker(m_oldAsker);
        RecordingPrinterTest::TearDown();
    }

    // A preview over a recorded job of `pages` pages, each saying "Pagina n".
    TPreview *open(int pages, bool landscape = false)
    {
        // The new printer takes its device from the fixture's factory, so lastDevice() right after
        // construction is its recorder.
        auto printer = std::make_unique<TPrinter>(QStringLiteral("Documento"), false, true);
        m_recorder = lastDevice();
        if (landscape)
            printer->SetLandscape();
        for (int p = 1; p <= pages; ++p) {
            printer->StartPage();
            // Each page draws "Pagina n" at (600, 600).
            printer->Say(600, 600, QStringLiteral("Pagina %1").arg(p));
            printer->EndPage();
        }
        // Page files are listed before the preview takes over the printer, so tests can check
        // later that they were deleted.
        m_files = printer->aMeta();
        // From here on the preview owns the printer.
        m_preview = new TPreview(std::move(printer), nullptr);
        m_preview->resize(1200, 900);
        m_preview->show();
        m_preview->PaintMeta();
        return m_preview;
    }

    QPointer<TPreview> m_preview;
    print::RecordingPageDevice *m_recorder = nullptr;
    QStringList m_files;
    QStringList m_registered; // MIME types with an application
    bool m_mailer = true;
    QStringList m_launched;
    QStringList m_lastArgs;
    QString m_attached;
    QStringList m_said;
    QStringList m_asked;
    std::optional<PageRange> m_answer;
    TPreview::RegisteredCheck m_oldCheck;
    TPreview::Launcher m_oldLauncher;
    TPreview::Messenger m_oldMessenger;
    TPreview::RangeAsker m_oldAsker;
};

} // namespace

TEST_F(PreviewTest, OnePageDocumentActsAtOnceAndRefusesMoves)
{
    TPreview *p = open(1);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Anteprima Documento"));
    // A one-page document shows no page count in the indicator.
    EXPECT_EQ(p->pageIndicator(), QStringLiteral("PAGINA  1"));
    // The page shows the magnifier.
    const QPixmap lens = gui::ResourceRegistry::pixmap(QStringLiteral("FW_LENTE"), QSize(32, 32));
    ASSERT_FALSE(lens.isNull());
    // The page view's cursor is the FW_LENTE resource at 32×32.
    EXPECT_EQ(p->view1()->cursor().pixmap().toImage(), lens.toImage());
    // Next, last and two-page moves are refused, and printing goes ahead at once without asking
    // for a range.
    p->NextPage();
    p->BottomPage();
    p->TwoPages();
    EXPECT_EQ(p->nPage(), 1);
    EXPECT_FALSE(p->lTwoPages());
    p->PrintPage();
    EXPECT_TRUE(m_asked.isEmpty());
    ASSERT_EQ(m_recorder->pageCount(), 1);
    EXPECT_EQ(textsOf(m_recorder->page(0)), QStringList{QStringLiteral("Pagina 1")});
    EXPECT_EQ(m_recorder->documentName(), QStringLiteral("Documento"));
}

TEST_F(PreviewTest, PageKeysAndWheelMoveBetweenPages)
{
    TPreview *p = open(5);
    EXPECT_EQ(p->pageIndicator(), QStringLiteral("PAGINA  1 / 5"));
    QTest::keyClick(p->view1(), Qt::Key_PageDown);
    EXPECT_EQ(p->nPage(), 2);
    QTest::keyClick(p->view1(), Qt::Key_End);
    EXPECT_EQ(p->nPage(), 5);
    EXPECT_EQ(p->view1()->file(), m_files[4]);
    QTest::keyClick(p->view1(), Qt::Key_PageUp);
    EXPECT_EQ(p->nPage(), 4);
    QTest::keyClick(p->view1(), Qt::Key_Home);
    EXPECT_EQ(p->nPage(), 1);
    // A wheel step of -120 moves forward a page and +120 back; with 16 as the first argument the
    // same step jumps to the last page.
    p->CheckMouseWheel(0, -120);
    EXPECT_EQ(p->nPage(), 2);
    p->CheckMouseWheel(16, -120);
    EXPECT_EQ(p->nPage(), 5);
    p->CheckMouseWheel(0, 120);
    EXPECT_EQ(p->nPage(), 4);
    QTest::keyClick(p->view1(), Qt::Key_Down); // nothing unless zoomed
    EXPECT_EQ(p->nPage(), 4);
    EXPECT_EQ(p->pageIndicator(), QStringLiteral("PAGINA  4 / 5"));
}

TEST_F(PreviewTest, ZoomFactorThreeScrollsBothWaysAndEndShowsEightTenths)
{
    TPreview *p = open(3);
    p->factorCombo()->setCurrentIndex(3);
    p->SetFactor(4); // as the combo's change does
    EXPECT_TRUE(p->lZoom());
    EXPECT_EQ(p->nZFactor(), 4);
    // Zoom toggles. Turning it off resets the factor to 1, and the combo text and checked menu
    // item follow.
    p->Zoom();
    EXPECT_FALSE(p->lZoom());
    EXPECT_EQ(p->nZFactor(), 1);
    EXPECT_EQ(p->factorCombo()->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(p->factorItem(1)->isChecked());

    p->Zoom();
    // Zoomed at factor 1, the vertical bar reaches 20.
    EXPECT_EQ(p->vScrollBar()->maximum(), 20);
    EXPECT_EQ(p->hScrollBar()->maximum(), 0); // factor 1: only the vertical bar
    // Factor item 3 gives both bars a range of 1 to 60, and End moves both origins to 8.
    p->factorItem(3)->trigger();
    EXPECT_EQ(p->vScrollBar()->minimum(), 1);
    EXPECT_EQ(p->vScrollBar()->maximum(), 60);
    EXPECT_EQ(p->hScrollBar()->maximum(), 60);
    QTest::keyClick(p->view1(), Qt::Key_End);
    EXPECT_EQ(p->view1()->originX(), 8);
    EXPECT_EQ(p->view1()->originY(), 8);
    QTest::keyClick(p->view1(), Qt::Key_Home);
    EXPECT_EQ(p->view1()->originY(), 0);
    QTest::keyClick(p->view1(), Qt::Key_Down);
    QTest::keyClick(p->view1(), Qt::Key_Down);
    EXPECT_GT(p->view1()->originY(), 0);
    EXPECT_EQ(p->nPage(), 1); // keys scroll while zoomed
    // A click on the zoomed page leaves zoom, and the vertical bar's range drops to 0.
    QTest::mouseClick(p->view1(), Qt::LeftButton);
    EXPECT_FALSE(p->lZoom());
    EXPECT_EQ(p->vScrollBar()->maximum(), 0);
}

TEST_F(PreviewTest, TwoPageViewAtTheEnd)
{
    TPreview *p = open(5);
    p->BottomPage();
    p->TwoPages();
    EXPECT_TRUE(p->lTwoPages());
    EXPECT_EQ(p->nPage(), 4); // stepped back to show pages 4 and 5
    EXPECT_EQ(p->view2()->file(), m_files[4]);
    // In two-page mode that menu item is disabled and "Singola Pagina" is enabled. Next and last
    // moves stay on page 4, since page 5 is already shown.
    EXPECT_FALSE(p->menuAction(QStringLiteral("Due Pagine"))->isEnabled());
    EXPECT_TRUE(p->menuAction(QStringLiteral("Singola Pagina"))->isEnabled());
    p->NextPage();
    EXPECT_EQ(p->nPage(), 4);
    p->BottomPage();
    EXPECT_EQ(p->nPage(), 4);
    // Clicking the right-hand view goes to its page, zoomed, in single-page mode.
    QTest::mouseClick(p->view2(), Qt::LeftButton);
    EXPECT_EQ(p->nPage(), 5);
    EXPECT_TRUE(p->lZoom());
    EXPECT_FALSE(p->lTwoPages());
    EXPECT_FALSE(p->view2()->isVisible());
}

TEST_F(PreviewTest, LandscapeDocumentRefusesTwoPages)
{
    TPreview *p = open(3, true);
    p->BottomPage();
    p->TwoPages();
    // The landscape document ends on page 2 here and never enters two-page mode.
    EXPECT_EQ(p->nPage(), 2);
    EXPECT_FALSE(p->lTwoPages());
}

TEST_F(PreviewTest, PrintingARangePrintsThosePagesInOneJob)
{
    TPreview *p = open(5);
    // PageRange fields are choice, from and to, as the dialog test reads them: choice 3 is a
    // range, here pages 2 to 4.
    m_answer = PageRange{3, 2, 4};
    p->PrintPage();
    EXPECT_EQ(m_asked, QStringList{QStringLiteral("print:5")});
    ASSERT_EQ(m_recorder->pageCount(), 3);
    // The three pages go out in order as one document.
    EXPECT_EQ(m_recorder->documentsEnded(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(textsOf(m_recorder->page(i)),
                  QStringList{QStringLiteral("Pagina %1").arg(i + 2)});
    // The page texts land where they were drawn.
    EXPECT_NEAR(findText(m_recorder->page(0), QStringLiteral("Pagina 2"))->baseline.x(), 600, 1);
}

TEST_F(PreviewTest, PrintingTheCurrentPagePrintsTheOneShown)
{
    TPreview *p = open(4);
    p->NextPage();
    p->NextPage();
    // After two NextPage calls the page shown is 3, and PrintPrv(2) prints just that page.
    p->PrintPrv(2);
    ASSERT_EQ(m_recorder->pageCount(), 1);
    EXPECT_EQ(textsOf(m_recorder->page(0)), QStringList{QStringLiteral("Pagina 3")});
}

TEST_F(PreviewTest, MailOfTheCurrentPageAttachesOnlyThatPageAsPdf)
{
    TPreview *p = open(4);
    p->NextPage();
    p->NextPage();
    // Choice 2 is the current page, so the attachment's text holds page 3 only.
    m_answer = PageRange{2, 1, 4};
    p->EmailPage();
    EXPECT_EQ(m_asked, QStringList{QStringLiteral("mail:4")});
    ASSERT_EQ(m_launched.size(), 1);
    // Subject and body are the document name, and the attachment path is the last argument.
    EXPECT_TRUE(m_launched[0].startsWith(
        QStringLiteral("xdg-email --subject|Documento|--body|Documento|--attach|")));
    EXPECT_TRUE(m_attached.contains(QStringLiteral("Pagina 3")));
    EXPECT_FALSE(m_attached.contains(QStringLiteral("Pagina 2")));
    EXPECT_TRUE(m_said.isEmpty());
}

TEST_F(PreviewTest, WithoutAMailProgramTheUserIsTold)
{
    m_mailer = false;
    TPreview *p = open(1);
    // With the launcher reporting failure, the messenger receives the no-mail text.
    p->EmailPage();
    EXPECT_EQ(m_said,
              QStringList{QStringLiteral("Nessun programma di posta elettronica disponibile !")});
}

TEST_F(PreviewTest, ExcelButtonOnlyWhenRegisteredAndTheReportCanReplay)
{
    TPreview *p = open(2);
    // No MIME type is registered and no report stands behind this preview, so no export button or
    // menu item exists.
    EXPECT_FALSE(p->barButton(QStringLiteral("Export Excel")));
    EXPECT_FALSE(p->menuAction(QStringLiteral("Export Excel")));
    EXPECT_FALSE(p->barButton(QStringLiteral("Export Word")));
    EXPECT_FALSE(p->menuAction(QStringLiteral("Export Word")));
    EXPECT_TRUE(p->barButton(QStringLiteral("Stampa")));
    EXPECT_TRUE(p->barButton(QStringLiteral("Uscita")));
    // No export button: d is 0; the combo box is 35 pixels wide at row 5.
    EXPECT_EQ(p->factorCombo()->geometry().topLeft(), QPoint(425, 5));
    EXPECT_EQ(p->factorCombo()->width(), 35);
}

TEST_F(PreviewTest, WordExportPutsEveryPageAsAPictureInOneDocument)
{
    m_registered << QStringLiteral("application/msword");
    TPreview *p = open(3, true);
    ASSERT_TRUE(p->barButton(QStringLiteral("Export Word")));
    EXPECT_TRUE(p->menuAction(QStringLiteral("Export Word")));
    // With the Word button present, the zoom combo starts 35 pixels further right.
    EXPECT_EQ(p->factorCombo()->geometry().x(), 425 + 35);
    p->ExpWORD();
    ASSERT_EQ(m_launched.size(), 1);
    ASSERT_EQ(m_lastArgs.size(), 1);
    const QString file = m_lastArgs[0];
    EXPECT_TRUE(m_launched[0].startsWith(QStringLiteral("xdg-open ")));
    QFile rtf(file);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray text = rtf.readAll();
    rtf.close();
    QFile::remove(file);
    EXPECT_TRUE(text.startsWith("{\\rtf1"));
    // Three pages give three PNG pictures with two page breaks between them, in a landscape
    // document.
    EXPECT_EQ(text.count("\\pict\\pngblip"), 3);
    EXPECT_EQ(text.count("\\page\n"), 2);
    EXPECT_TRUE(text.contains("\\landscape"));
    // The first picture is a page with its text on it.
    const qsizetype start = text.indexOf('\n', text.indexOf("\\pict")) + 1;
    const QByteArray hex = text.mid(start, text.indexOf('}', start) - start).replace("\n", "");
    const QImage page = QImage::fromData(QByteArray::fromHex(hex), "PNG");
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    bool ink = false;
    // Any pixel darker than mid-grey shows that the page text was rendered.
    for (int y = 0; y < page.height() && !ink; ++y)
        for (int x = 0; x < page.width() && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST_F(PreviewTest, ClosingDeletesEveryPageFile)
{
    TPreview *p = open(3);
    for (const QString &file : m_files)
        EXPECT_TRUE(QFileInfo::exists(file));
    p->close();
    // close() schedules the deletion, and flushing deferred deletes runs it; after that the
    // QPointer is null and the page files are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_preview.isNull());
    for (const QString &file : m_files)
        EXPECT_FALSE(QFileInfo::exists(file));
}

// A screen reader can press "Uscita" past the modality of the preview's own "Stampa" dialog:
// the press does nothing there, the dialog's answer prints from the preview, and once the dialog
// has returned the same press closes the preview.
struct ExitCase
{
    const char *how;
    std::function<void(TPreview &)> exit;
};

class PreviewExit : public PreviewTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(PreviewExit, UnderItsOwnRangeDialogDoesNothing)
{
    // Restoring the saved asker brings back the real PageRangeDialog for this test.
    TPreview::setRangeAsker(m_oldAsker); // the real dialog
    TPreview *p = open(4);
    bool aliveUnderDialog = false;
    int exitPressed = 0;
    QObject::connect(p->barButton(QStringLiteral("Uscita")), &QAbstractButton::clicked,
                     [&exitPressed] { ++exitPressed; });
    QObject::connect(p->menuAction(QStringLiteral("&Uscita")), &QAction::triggered,
                     [&exitPressed] { ++exitPressed; });
    // This runs once the dialog is up. It presses exit, checks that the preview survived, then
    // picks pages 2 to 3 and presses STAMPA.
    modals().then<PageRangeDialog>([&](PageRangeDialog &dialog) {
        GetParam().exit(*p);
        // An accessible press clicks from a timer: the exit is pressed under the dialog.
        EXPECT_TRUE(QTest::qWaitFor([&exitPressed] { return exitPressed == 1; }));
        // Deferred deletes are flushed, so any close the press had scheduled would already have
        // taken effect.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveUnderDialog = !m_preview.isNull() && dialog.isVisible();
        dialog.rangeButton()->click();
        dialog.fromField()->setText(QStringLiteral("2"));
        dialog.toField()->setText(QStringLiteral("3"));
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("STAMPA"))
                button->click();
    });
    // The Stampa click is queued so that the dialog's modal loop starts inside the event loop the
    // test waits in.
    QTimer::singleShot(0, p->barButton(QStringLiteral("Stampa")), &QToolButton::click);
    ASSERT_TRUE(QTest::qWaitFor([] { return modals().done(); }, 10000));
    EXPECT_TRUE(aliveUnderDialog) << GetParam().how;
    ASSERT_EQ(m_recorder->pageCount(), 2) << "pages 2 and 3 printed from the preview";
    EXPECT_EQ(textsOf(m_recorder->page(0)), QStringList{QStringLiteral("Pagina 2")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(m_preview.isNull()) << "the press under the dialog left the preview open";

    // Pressed again with no dialog over it, the same exit closes the preview. Deferred deletes are
    // flushed on each poll until the QPointer goes null.
    GetParam().exit(*p);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return m_preview.isNull();
        },
        10000))
        << "the same press closes it without a dialog over it";
    // Each press counts once, so two presses give 2.
    EXPECT_EQ(exitPressed, 2);
    for (const QString &file : m_files)
        EXPECT_FALSE(QFileInfo::exists(file)) << "the closed preview left its page files";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PreviewExit,
    ::testing::Values(ExitCase{"the bar button, through the accessibility interface",
                               [](TPreview &preview) {
                                   QAccessibleInterface *button =
                                       QAccessible::queryAccessibleInterface(
                                           preview.barButton(QStringLiteral("Uscita")));
                                   ASSERT_TRUE(button && button->actionInterface());
                                   button->actionInterface()->doAction(
                                       QAccessibleActionInterface::pressAction());
                               }},
                      ExitCase{"the menu item", [](TPreview &preview) {
                                   QAction *item = preview.menuAction(QStringLiteral("&Uscita"));
                                   ASSERT_TRUE(item);
                                   // activate(Trigger) fires the menu item's triggered signal
                                   // directly.
                                   item->activate(QAction::Trigger);
                               }}));

TEST_F(PreviewTest, ListPrintPreviewIsModalAndOffersTheWorksheet)
{
    m_registered << QStringLiteral("application/vnd.ms-excel");
    ListSource list(numberedRows(80));
    // Unlike the other builds, the ninth argument is false and the tenth true; with these settings
    // Activate opens the modal preview the test looks for.
    RPTBEGIN({fixedText(QStringLiteral("ARTICOLI"))}, {}, {}, {}, {}, false, {}, {}, false, true,
             {}, {}, QStringLiteral("ARTICOLI"));
    RPTADDCOLUMN({fixedText(QStringLiteral("Cod"))}, 0,
                 {[&list](const TReport &) { return xbase::Value(list.current().code); }}, 10);
    auto report = RPTEND();
    report->setSource(list.source());
    QString title, indicator;
    bool excelButton = false;
    int pages = 0;
    QStringList files;
    // The preview appears once the pages are made; look for it until then.
    QTimer poll;
    poll.setInterval(10);
    // Activate blocks while the preview is open, so the timer reads the visible preview's caption,
    // indicator, Excel button, page count and files, then closes it so that Activate returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TPreview *>(w); preview && preview->isVisible()) {
                poll.stop();
                title = preview->windowTitle();
                indicator = preview->pageIndicator();
                excelButton = preview->barButton(QStringLiteral("Export Excel")) != nullptr;
                pages = preview->pageCount();
                files = preview->device()->aMeta();
                preview->close();
            }
    });
    poll.start();
    report->Activate();
    // Activate returned: the modal preview has closed, its pages are gone.
    EXPECT_EQ(title, QStringLiteral("Anteprima ARTICOLI"));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(indicator, QStringLiteral("PAGINA  1 / %1").arg(pages));
    EXPECT_TRUE(excelButton);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file));
}

struct FieldCase
{
    bool isFrom;
    int value, from, to, pages;
    bool accepted;
};

void PrintTo(const FieldCase &c, std::ostream *out)
{
    *out << (c.isFrom ? "da " : "a ") << c.value << " of " << c.from << "-" << c.to << "/"
         << c.pages;
}

class PageField : public testing::TestWithParam<FieldCase>
{
};

TEST_P(PageField, AcceptsValuesWithinTheOtherField)
{
    const FieldCase &c = GetParam();
    // The from field takes 1 up to the "to" value; the to field takes the "from" value up to the
    // page count. So 0, 3 above a "to" of 2, 2 below a "from" of 3, and 6 over 5 pages are all
    // refused.
    EXPECT_EQ(pageFieldAccepts(c.isFrom, c.value, c.from, c.to, c.pages), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PageField,
    testing::Values(FieldCase{true, 1, 1, 5, 5, true}, FieldCase{true, 0, 0, 5, 5, false},
                    FieldCase{true, 3, 3, 2, 5, false}, FieldCase{false, 2, 3, 2, 5, false},
                    FieldCase{false, 4, 2, 4, 5, true}, FieldCase{false, 6, 1, 6, 5, false},
                    FieldCase{false, 5, 5, 5, 5, true}));

TEST(PageRangeDialogTest, RangeFieldsOnlyWithPagineAndAWrongRangeKeepsTheDialogOpen)
{
    // A print dialog for 5 pages: the range fields start disabled and "to" holds the page count.
    PageRangeDialog dialog(nullptr, false, 5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stampa"));
    EXPECT_FALSE(dialog.fromField()->isEnabled());
    EXPECT_EQ(dialog.toField()->text(), QStringLiteral("5"));
    dialog.show();
    dialog.rangeButton()->click();
    EXPECT_TRUE(dialog.fromField()->isEnabled());
    dialog.fromField()->setText(QStringLiteral("3"));
    dialog.toField()->setFocus();
    dialog.toField()->setText(QStringLiteral("2"));
    auto *go = dialog.findChild<QPushButton *>(QStringLiteral("go"));
    ASSERT_TRUE(go);
    EXPECT_EQ(go->text(), QStringLiteral("STAMPA"));
    const auto *picture = dialog.findChild<QLabel *>(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixmap().toImage(),
              gui::ResourceRegistry::pixmap(QStringLiteral("FW_REPORT"), QSize(32, 32)).toImage());
    // A range from 3 to 2 is refused, so the dialog stays open with result 0.
    go->click();
    EXPECT_EQ(dialog.QDialog::result(), 0); // still open
    EXPECT_TRUE(dialog.isVisible());
    dialog.toField()->setText(QStringLiteral("4"));
    dialog.fromField()->setText(QStringLiteral("2"));
    go->click();
    // Once the range reads 2 to 4 the dialog accepts, and result() gives choice 3 with those
    // bounds.
    EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted);
    const PageRange range = dialog.result();
    EXPECT_EQ(range.choice, 3);
    EXPECT_EQ(range.from, 2);
    EXPECT_EQ(range.to, 4);
}

TEST(PageRangeDialogTest, MailDialogTexts)
{
    // The mail variant changes caption, button text and picture, and starts with all pages chosen.
    PageRangeDialog dialog(nullptr, true, 3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Invia E-mail"));
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("go"))->text(),
              QStringLiteral("E-MAIL"));
    EXPECT_EQ(dialog.allButton()->text(), QStringLiteral("Tutte"));
    EXPECT_EQ(dialog.currentButton()->text(), QStringLiteral("Pagina corrente"));
    EXPECT_TRUE(dialog.allButton()->isChecked());
    const auto *picture = dialog.findChild<QLabel *>(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    const QPixmap mail = gui::ResourceRegistry::pixmap(QStringLiteral("FW_EMAIL"), QSize(32, 32));
    ASSERT_FALSE(mail.isNull());
    EXPECT_EQ(picture->pixmap().toImage(), mail.toImage());
}

TEST(PreviewOnPdf, StampaPrintsTheChosenRangeIntoThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stampa.pdf"));
    // A real PDF device replaces the recorder. The range hook answers pages 2 to 3, and no export
    // type is registered.
    auto printer = std::make_unique<TPrinter>(print::PrinterDevice::openPdf(pdf),
                                              QStringLiteral("Documento"), true);
    for (int p = 1; p <= 4; ++p) {
        printer->StartPage();
        printer->Say(600, 600, QStringLiteral("Pagina %1").arg(p));
        printer->EndPage();
    }
    auto oldAsker = TPreview::setRangeAsker([](QWidget *, bool, int) {
        return PageRange{3, 2, 3};
    });
    auto oldCheck = TPreview::setRegisteredCheck([](const QString &) { return false; });
    auto *preview = new TPreview(std::move(printer), nullptr);
    preview->PrintPage();
    // The PDF is read only after the preview has been deleted.
    delete preview;
    TPreview::setRangeAsker(oldAsker);
    TPreview::setRegisteredCheck(oldCheck);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so two form feeds mean two pages.
    EXPECT_EQ(out.count(u'\f'), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("Pagina 2")));
    EXPECT_TRUE(out.contains(QStringLiteral("Pagina 3")));
    EXPECT_FALSE(out.contains(QStringLiteral("Pagina 1")));
    EXPECT_FALSE(out.contains(QStringLiteral("Pagina 4")));
    // Where it was drawn: 600 pixels at 600 dpi is 72 points from the page's corner.
    QProcess box;
    box.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(box.waitForFinished(10000));
    const QString boxes = QString::fromUtf8(box.readAllStandardOutput());
    // Both spellings of the x position are accepted, to allow a value rounding just under 72
    // points.
    EXPECT_TRUE(boxes.contains(QStringLiteral("xMin=\"72.")) ||
                boxes.contains(QStringLiteral("xMin=\"71.9")))
        << boxes.left(600).toStdString();
}
