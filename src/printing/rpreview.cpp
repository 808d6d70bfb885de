/*
 * Shows the pages a report recorded on its printer in a window with a menu, a button bar, one or
 * two page views and two scroll bars. From there the user can print, mail the pages as a PDF, or
 * export them. RPREVIEW creates the window, which deletes itself on close. When the printer asks
 * for a modal preview, Activate blocks in a local event loop until the window is gone. m_page is
 * the 1-based page shown in the first view: the navigation methods change it, showPage reloads the
 * views, and PaintMeta lays out views and bars for the current mode (single page, two pages, or
 * zoomed by m_factor). Menu and button actions go through command, which runs them under the close
 * guard.
 */
#include "printing/rpreview.h"

#include "platform/print/page_device.h"
#include "platform/print/page_store.h"
#include "platform/print/printer_device.h"
#include "printing/page_playback.h"
#include "printing/page_view.h"
#include "printing/pages_rtf.h"
#include "printing/printer.h"
#include "printing/xreport.h"

#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/tbar.h"
#include "platform/gui/tmenu.h"
#include "platform/os/desktop.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolButton>

namespace printing {

namespace {

// kBarHeight is where the vertical scroll bar starts below the button bar. kButton is the size of
// each bar button.
constexpr int kBarHeight = 40;
constexpr int kButton = 32;

// Each replaceable hook lives in a function-local static that is built on first use. The static
// setters swap it and return the previous hook, so a caller can put it back.
std::function<bool(const QString &)> &registeredCheck()
{
    static std::function<bool(const QString &)> check = &os::applicationRegistered;
    return check;
}

std::function<bool(const QString &, const QStringList &)> &launcher()
{
    // The program is looked up on the executable search path and started detached. The result is
    // false when the program is not found or fails to start.
    static std::function<bool(const QString &, const QStringList &)> launch =
        [](const QString &program, const QStringList &args) {
            const QString path = QStandardPaths::findExecutable(program);
            return !path.isEmpty() && QProcess::startDetached(path, args);
        };
    return launch;
}

std::function<void(const QString &)> &messenger()
{
    static std::function<void(const QString &)> tell = [](const QString &text) {
        gui::msgAlert(text, QString());
    };
    return tell;
}

std::function<std::optional<PageRange>(QWidget *, bool, int)> &rangeAsker()
{
    static std::function<std::optional<PageRange>(QWidget *, bool, int)> ask =
        &PageRangeDialog::ask;
    return ask;
}

} // namespace

TPreview::RegisteredCheck TPreview::setRegisteredCheck(RegisteredCheck check)
{
    return std::exchange(registeredCheck(), std::move(check));
}
TPreview::Launcher TPreview::setLauncher(Launcher launch)
{
    return std::exchange(launcher(), std::move(launch));
}
TPreview::Messenger TPreview::setMessenger(Messenger tell)
{
    return std::exchange(messenger(), std::move(tell));
}
TPreview::RangeAsker TPreview::setRangeAsker(RangeAsker ask)
{
    return std::exchange(rangeAsker(), std::move(ask));
}

void RPREVIEW(std::unique_ptr<TPrinter> oDevice, std::shared_ptr<TXReport> oReport)
{
    // The printer must already hold at least one recorded page. Nothing owns the window;
    // WA_DeleteOnClose frees it when it closes.
    Q_ASSERT(oDevice && !oDevice->aMeta().isEmpty());
    auto *preview = new TPreview(std::move(oDevice), std::move(oReport));
    preview->Activate();
}

TPreview::TPreview(std::unique_ptr<TPrinter> device, std::shared_ptr<TXReport> report)
    : QMainWindow(nullptr), m_device(std::move(device)), m_report(std::move(report))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the worksheet export is offered: Excel is registered and the report can replay its
    // rows. The page-pictures workbook and the Word document have no counterpart here.
    m_excel = registeredCheck()(QStringLiteral("application/vnd.ms-excel"));
    m_word = registeredCheck()(QStringLiteral("application/msword"));
    m_repXls = m_report && m_report->canReplay();
    setWindowTitle(QStringLiteral("Anteprima ") + m_device->cDocument());
    if (QWidget *main = QApplication::activeWindow())
        setWindowIcon(main->windowIcon());

    buildMenu();
    m_client = new QWidget(this);
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_client->setPalette(palette);
    setCentralWidget(m_client);
    buildBar();

    m_view1 = new PageView(m_client);
    m_view2 = new PageView(m_client);
    m_view2->hide();
    m_view1->setFile(m_device->aMeta().value(0));
    m_view1->onClick = [this] { SetOrg1(); };
    m_view1->onKey = [this](int key) { CheckKey(key); };
    m_view1->onWheel = [this](int keys, int delta) { CheckMouseWheel(keys, delta); };
    m_view2->onClick = [this] { SetOrg2(); };

    m_vbar = new QScrollBar(Qt::Vertical, m_client);
    m_hbar = new QScrollBar(Qt::Horizontal, m_client);
    for (QScrollBar *bar : {m_vbar, m_hbar}) {
        bar->setRange(0, 0);
        bar->hide();
    }
    connect(m_vbar, &QScrollBar::sliderMoved, this, [this](int pos) { VScroll(0, false, pos); });
    connect(m_hbar, &QScrollBar::sliderMoved, this, [this](int pos) { HScroll(0, false, pos); });
    // A preview still open when the program quits leaves no page file behind.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_device)
            m_device->End();
    });
    SetFactor();
    resize(1000, 800);
}

TPreview::~TPreview()
{
    m_menu.reset();
    if (m_device)
        m_device->End();
    m_exit = true;
}

void TPreview::buildMenu()
{
    m_menu = std::make_unique<gui::TMenu>(false, this, true);
    gui::TMenu &printer = m_menu->AddPopup(QStringLiteral("Stampante"));
    // Every item built here gets its action wrapped by command, so it runs under the close guard.
    auto add = [this](gui::TMenu &menu, const QString &prompt, const char *bitmap,
                      std::function<void()> action) -> QAction * {
        gui::TMenuItem item;
        item.prompt = prompt;
        item.bitmap = QString::fromUtf8(bitmap);
        item.action = command(std::move(action));
        return menu.Add(std::move(item)).qaction;
    };
    add(printer, QStringLiteral("Stampa"), "FW_MSTAMPA", [this] { PrintPage(); });
    printer.AddSeparator();
    add(printer, QStringLiteral("Invia e-mail"), "FW_MEMAIL", [this] { EmailPage(); });
    if (m_excel && m_repXls)
        add(printer, QStringLiteral("Export Excel"), "FW_MEXCEL", [this] { ExpEXCEL(); });
    if (m_word)
        add(printer, QStringLiteral("Export Word"), "FW_MWORD", [this] { ExpWORD(); });
    printer.AddSeparator();
    add(printer, QStringLiteral("Imposta Stampante"), "FW_MSETSTA",
        [this] { m_device->Setup(this); });
    printer.AddSeparator();
    gui::TMenuItem closing;
    closing.prompt = QStringLiteral("&Uscita");
    closing.bitmap = QStringLiteral("FW_MCHIUDI");
    closing.action = [this] { close(); }; // no command: it must not wait for itself
    printer.Add(std::move(closing));

    gui::TMenu &page = m_menu->AddPopup(QStringLiteral("&Pagina"));
    add(page, QStringLiteral("Prima pagina"), "FW_MTOP", [this] { TopPage(); });
    add(page, QStringLiteral("Indietro"), "FW_MPREV", [this] { PrevPage(); });
    add(page, QStringLiteral("Avanti"), "FW_MNEXT", [this] { NextPage(); });
    add(page, QStringLiteral("Ultima pagina"), "FW_MBOTTOM", [this] { BottomPage(); });
    page.AddSeparator();
    m_menuZoom = add(page, QStringLiteral("Zoom"), "FW_MZOOM", [this] { Zoom(true); });
    // "Normale" also calls Zoom, which toggles. Only one of the two items is enabled at a time, so
    // this one leaves zoom.
    m_menuUnZoom = add(page, QStringLiteral("Normale"), "FW_MPAG1", [this] { Zoom(true); });
    m_menuUnZoom->setEnabled(false);
    gui::TMenu &factors = page.AddPopup(QStringLiteral("&Zoom Factor"));
    for (int n = 1; n <= 9; ++n) {
        // Choosing factor n moves the combo to match. Through SetFactor, it also enters zoom when
        // the preview is not zoomed.
        QAction *item = add(factors, QStringLiteral("&%1").arg(n), "", [this, n] {
            m_combo->setCurrentIndex(n - 1);
            SetFactor(n);
        });
        item->setCheckable(true);
        m_factorItems << item;
    }
    page.AddSeparator();
    m_menuTwoPages =
        add(page, QStringLiteral("Due Pagine"), "FW_MPAG2", [this] { TwoPages(true); });
    m_menuOnePage =
        add(page, QStringLiteral("Singola Pagina"), "FW_MPAG1", [this] { TwoPages(true); });
    m_menuOnePage->setEnabled(false);
}

void TPreview::buildBar()
{
    m_bar = new gui::TBar(m_client, kButton, kButton, false, QStringLiteral("TOP"),
                          QCursor(Qt::PointingHandCursor), true);
    // A right click on the preview's bar does nothing.
    m_bar->setRightClickHandler([](QPoint) {});
    // A button whose present is false is left off the bar, so an export button appears only when
    // the same export is also in the menu.
    struct Button
    {
        const char *bitmap;
        const char *tip;
        std::function<void()> action;
        bool group;
        bool present;
    };
    const std::vector<Button> buttons = {
        {"FW_BTOP", "Prima pagina", [this] { TopPage(); }, false, true},
        {"FW_BPREV", "Indietro", [this] { PrevPage(); }, false, true},
        {"FW_BNEXT", "Avanti", [this] { NextPage(); }, false, true},
        {"FW_BBOTTOM", "Ultima pagina", [this] { BottomPage(); }, false, true},
        {"FW_BZOOM", "Zoom", [this] { Zoom(); }, true, true},
        {"FW_BPAG2", "Due Pagine", [this] { TwoPages(); }, false, true},
        {"FW_BSETSTA", "Imposta Stampante", [this] { m_device->Setup(this); }, false, true},
        {"FW_BSTAMPA", "Stampa", [this] { PrintPage(); }, true, true},
        {"FW_BEMAIL", "Invia E-mail", [this] { EmailPage(); }, true, true},
        {"FW_BEXCEL", "Export Excel", [this] { ExpEXCEL(); }, true, m_excel && m_repXls},
        {"FW_BWORD", "Export Word", [this] { ExpWORD(); }, true, m_word},
        {"FW_BCHIUDI", "Uscita", [this] { close(); }, true, true},
    };
    for (const Button &b : buttons) {
        if (!b.present)
            continue;
        // Closing is no command: it must not wait for itself.
        const bool closing = QString::fromUtf8(b.bitmap) == QStringLiteral("FW_BCHIUDI");
        QToolButton *button =
            m_bar->AddButton(QString::fromUtf8(b.bitmap), QString::fromUtf8(b.tip),
                             closing ? b.action : command(b.action), b.group);
        button->setCursor(Qt::PointingHandCursor);
        // The zoom and two-pages buttons are kept so their icon and tooltip can swap when their
        // mode toggles.
        if (QString::fromUtf8(b.bitmap) == QStringLiteral("FW_BZOOM"))
            m_zoomButton = button;
        if (QString::fromUtf8(b.bitmap) == QStringLiteral("FW_BPAG2"))
            m_twoButton = button;
    }
    // The texts painted on the bar, over it and transparent to the mouse.
    m_barTexts = new QWidget(m_bar);
    m_barTexts->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_barTexts->installEventFilter(this);
    QFont gui = QApplication::font();
    gui.setPixelSize(12);
    m_barTexts->setFont(gui);
    m_combo = new QComboBox(m_bar);
    for (int n = 1; n <= 9; ++n)
        m_combo->addItem(QString::number(n));
    m_combo->setFont(gui);
    // The combo sits right of the fixed buttons and moves 35 pixels per export button, in step
    // with the texts painted in eventFilter.
    m_combo->setGeometry(425 + 35 * exportButtons(), 5, 35, 24);
    connect(m_combo, &QComboBox::activated, this, [this](int index) { SetFactor(index + 1); });
}

std::function<void()> TPreview::command(std::function<void()> action)
{
    // The guard that runs each action is the same one closeEvent asks whether to hold a close.
    return [this, action = std::move(action)] { m_closeGuard.run(action); };
}

int TPreview::exportButtons() const
{
    return (m_excel && m_repXls ? 1 : 0) + (m_word ? 1 : 0);
}

bool TPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The overlay is painted entirely here: the "ZOOM" label and the page indicator. Returning
    // true skips the overlay's default painting.
    if (watched == m_barTexts && event->type() == QEvent::Paint) {
        QPainter p(m_barTexts);
        p.setFont(m_barTexts->font());
        p.setPen(Qt::black);
        // The texts move 35 pixels right for each export button present.
        const int d = 35 * exportButtons();
        p.drawText(QPoint(385 + d, 9 + p.fontMetrics().ascent()), QStringLiteral("ZOOM"));
        p.drawText(QPoint(490 + d, 9 + p.fontMetrics().ascent()), pageIndicator());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

int TPreview::pageCount() const
{
    return int(m_device->aMeta().size());
}

QString TPreview::pageIndicator() const
{
    // For example, page 3 of 10 reads "PAGINA  3 / 10"; the total appears only when there is more
    // than one page.
    QString text = QStringLiteral("PAGINA  ") + QString::number(m_page);
    if (pageCount() > 1)
        text += QStringLiteral(" / ") + QString::number(pageCount());
    return text;
}

QAction *TPreview::menuAction(const QString &text) const
{
    // Searches the menu bar depth first, entering submenus, comparing each action's text exactly.
    // The first match wins.
    std::function<QAction *(const QList<QAction *> &)> find =
        [&](const QList<QAction *> &actions) -> QAction * {
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
            if (action->menu())
                if (QAction *found = find(action->menu()->actions()))
                    return found;
        }
        return nullptr;
    };
    return m_menu && m_menu->qmenuBar() ? find(m_menu->qmenuBar()->actions()) : nullptr;
}

QToolButton *TPreview::barButton(const QString &tooltip) const
{
    // Bar buttons are found by tooltip, and the zoom and two-pages buttons change their tooltip
    // with the mode.
    for (QToolButton *button : m_bar->findChildren<QToolButton *>())
        if (button->toolTip() == tooltip)
            return button;
    return nullptr;
}

void TPreview::Activate()
{
    showMaximized();
    PaintMeta();
    // A non-modal preview returns at once. A modal one waits here until the window is destroyed,
    // which happens after close through WA_DeleteOnClose.
    if (!m_device->lPrvModal())
        return;
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void TPreview::closeEvent(QCloseEvent *event)
{
    // Not under a dialog of its own that still runs (an assistive technology can press
    // "Uscita" past the dialog's modality): the preview closes once the dialog has returned.
    if (m_closeGuard.holdClose(event))
        return;
    m_exit = true;
    QMainWindow::closeEvent(event);
}

void TPreview::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    PaintMeta();
}

void TPreview::PaintMeta()
{
    if (isMinimized() || !m_client)
        return;
    const int W = m_client->width();
    const int H = m_client->height();
    m_bar->Adjust();
    m_barTexts->setGeometry(0, 0, m_bar->width(), m_bar->height());
    // Pages count as landscape when the horizontal size is at least the vertical size.
    const bool landscape = m_device->nHorzSize() >= m_device->nVertSize();
    if (m_twoPages) {
        const int h = H - 70;
        // In two-page mode, each view is centred in its half of the client area, from y 40 down to
        // H - 70. Its half-width is the smaller of 0.4 of the usable height and a quarter of the
        // width after margins. For W = 1000 and H = 800, h = 730 and w = min(276, 235) = 235, so
        // the views span x 15 to 485 and 515 to 985.
        const int w = int(std::min((h - 40) * 0.4, (W - 60) / 4.0));
        m_view1->setGeometry(QRect(QPoint(W / 4 - w, 40), QPoint(W / 4 + w, h)));
        m_view2->setGeometry(QRect(QPoint(W / 4 - w + W / 2, 40), QPoint(W / 4 + w + W / 2, h)));
        // The second view shows page m_page + 1, which is index m_page in aMeta. Past the last
        // page it shows nothing.
        m_view2->setFile(m_page < pageCount() ? m_device->aMeta().value(m_page) : QString());
        m_view2->show();
    } else if (m_zoom) {
        const int V = W - 20;
        // 20 pixels are left for the horizontal bar, which has a range only when the factor is
        // above 1.
        const int h = H - 70 - (m_factor > 1 ? 20 : 0);
        const int w = int(V * 0.47);
        m_view1->setGeometry(
            QRect(QPoint(std::max(V / 2 - w, 10), 40), QPoint(std::min(V / 2 + w, V - 20), h)));
        m_view2->hide();
    } else {
        // Unzoomed, the single view's half-width is 0.8 of the usable height for landscape pages
        // and 0.4 for portrait ones.
        const double f = landscape ? 0.8 : 0.4;
        const int h = H - 70;
        const int w = int((h - 40) * f);
        m_view1->setGeometry(
            QRect(QPoint(std::max(W / 2 - w, 10), 40), QPoint(std::min(W / 2 + w, W - 20), h)));
        m_view2->hide();
    }
    m_vbar->setGeometry(W - 16, kBarHeight, 16, H - kBarHeight - 16);
    m_hbar->setGeometry(0, H - 16, W - 16, 16);
    // A bar shows only when its range is not empty, and setZoomRanges gives one only while zoomed.
    m_vbar->setVisible(m_vbar->maximum() > 0);
    m_hbar->setVisible(m_hbar->maximum() > 0);
    m_view1->update();
    // Focus goes back to the first view so that keys and the wheel keep reaching CheckKey and
    // CheckMouseWheel.
    m_view1->setFocus();
}

void TPreview::showPage()
{
    m_view1->setFile(m_device->aMeta().value(m_page - 1));
    if (m_twoPages)
        m_view2->setFile(m_page < pageCount() ? m_device->aMeta().value(m_page) : QString());
    m_barTexts->update();
}

void TPreview::NextPage()
{
    // In two-page mode the pair must stay full. With 5 pages, page 4 (showing 4 and 5) is the last
    // one reachable.
    if (m_page >= pageCount() || (m_twoPages && m_page + 1 >= pageCount())) {
        gui::beep();
        return;
    }
    ++m_page;
    showPage();
}

void TPreview::PrevPage()
{
    if (m_page <= 1) {
        gui::beep();
        return;
    }
    --m_page;
    showPage();
}

void TPreview::TopPage()
{
    if (m_page <= 1) {
        gui::beep();
        return;
    }
    m_page = 1;
    showPage();
}

void TPreview::BottomPage()
{
    if (m_page >= pageCount()) {
        gui::beep();
        return;
    }
    m_page = pageCount();
    // In two-page mode, the last page goes in the second view, so m_page stops one page short of
    // the end.
    if (m_twoPages)
        m_page = std::max(1, m_page - 1);
    showPage();
}

void TPreview::TwoPages(bool)
{
    // Entering two-page mode is refused with a beep for a single page or for landscape pages. The
    // step back from the last page comes before the landscape check. Zoom is left first, since the
    // two modes never hold together.
    if (!m_twoPages) {
        if (pageCount() == 1) {
            gui::beep();
            return;
        }
        if (m_page == pageCount()) {
            --m_page;
            showPage();
        }
        if (m_device->nHorzSize() >= m_device->nVertSize()) {
            gui::beep();
            return;
        }
        if (m_zoom)
            Zoom();
        m_twoPages = true;
        m_twoButton->setIcon(gui::ResourceRegistry::icon(QStringLiteral("FW_BPAG1")));
        m_twoButton->setToolTip(QStringLiteral("Singola Pagina"));
        m_menuTwoPages->setEnabled(false);
        m_menuOnePage->setEnabled(true);
    } else {
        m_twoPages = false;
        m_twoButton->setIcon(gui::ResourceRegistry::icon(QStringLiteral("FW_BPAG2")));
        m_twoButton->setToolTip(QStringLiteral("Due Pagine"));
        m_menuTwoPages->setEnabled(true);
        m_menuOnePage->setEnabled(false);
    }
    showPage();
    PaintMeta();
}

void TPreview::setZoomRanges()
{
    if (m_zoom) {
        // Zoomed, the vertical range is 1 to 20 × factor; the horizontal range opens only when the
        // factor is above 1. Unzoomed, both ranges are 0 to 0.
        m_vbar->setRange(1, 20 * m_factor);
        m_hbar->setRange(m_factor > 1 ? 1 : 0, m_factor > 1 ? 20 * m_factor : 0);
    } else {
        m_vbar->setRange(0, 0);
        m_hbar->setRange(0, 0);
    }
}

void TPreview::Zoom(bool)
{
    // Zoom toggles, and its argument is ignored. Entering zoom leaves two-page mode first. Leaving
    // zoom resets the factor to 1, checks the first factor item and sets the combo to match.
    if (!m_zoom) {
        if (m_twoPages)
            TwoPages();
        m_zoom = true;
        m_zoomButton->setIcon(gui::ResourceRegistry::icon(QStringLiteral("FW_BPAG1")));
        m_zoomButton->setToolTip(QStringLiteral("Normale"));
        m_menuZoom->setEnabled(false);
        m_menuUnZoom->setEnabled(true);
        setZoomRanges();
        m_view1->setFactor(m_factor, 2 * m_factor);
        m_view1->zoomIn();
    } else {
        m_zoom = false;
        m_zoomButton->setIcon(gui::ResourceRegistry::icon(QStringLiteral("FW_BZOOM")));
        m_zoomButton->setToolTip(QStringLiteral("Zoom"));
        m_menuZoom->setEnabled(true);
        m_menuUnZoom->setEnabled(false);
        setZoomRanges();
        m_view1->zoomOut();
        m_factor = 1;
        for (int i = 0; i < m_factorItems.size(); ++i)
            m_factorItems[i]->setChecked(i == 0);
        m_combo->setCurrentIndex(0);
    }
    PaintMeta();
}

void TPreview::SetFactor(std::optional<int> factor)
{
    // With no argument (the constructor's call), this only syncs the menu, the combo and the view,
    // without toggling zoom. A given factor is clamped to 1..9. It enters zoom when not zoomed,
    // and Zoom then repaints; otherwise it refreshes the ranges.
    const bool initial = !factor.has_value();
    if (factor)
        m_factor = std::clamp(*factor, 1, 9);
    for (int i = 0; i < m_factorItems.size(); ++i)
        m_factorItems[i]->setChecked(i + 1 == m_factor);
    m_combo->setCurrentIndex(m_factor - 1);
    m_view1->setFactor(m_factor, 2 * m_factor);
    if (!m_zoom && !initial) {
        Zoom();
        return;
    }
    if (m_zoom)
        setZoomRanges();
    PaintMeta();
}

void TPreview::scroll(QScrollBar *bar, bool vertical, int direction, bool page, int position)
{
    if (direction == 1 && bar->value() <= bar->minimum())
        return;
    if (direction != 1 && bar->value() > bar->maximum())
        return;
    // direction 0 jumps to position, 1 moves back and 2 moves forward, by 1 or, for a page step, a
    // tenth of the maximum. The bar value maps to pixels of the page's resolution, and the view's
    // origin is that pixel scaled to 0..10. For a resolution of 3000 and a maximum of 40, unit is
    // 75; from value 10, one step forward gives pos 75 × 10 = 750 and origin 2.5.
    const double R = vertical ? m_device->nVertRes() : m_device->nHorzRes();
    const int M = std::max(bar->maximum(), 1);
    const int unit = int(R / M);
    int step = direction == 0 ? position : page ? M / 10 : 1;
    if (direction == 1)
        step = -step;
    if (direction == 0) {
        bar->setValue(position);
        step = 0;
    }
    const double pos = std::clamp(double(unit) * (bar->value() + step - 1), 0.0, R);
    if (step != 0)
        bar->setValue(bar->value() + step);
    if (vertical)
        m_view1->setOriginY(pos / R * 10);
    else
        m_view1->setOriginX(pos / R * 10);
}

void TPreview::VScroll(int direction, bool page, int position)
{
    scroll(m_vbar, true, direction, page, position);
}

void TPreview::HScroll(int direction, bool page, int position)
{
    scroll(m_hbar, false, direction, page, position);
}

void TPreview::SetOrg1()
{
    // A click on the first view toggles zoom.
    Zoom();
}

void TPreview::SetOrg2()
{
    // A click on a filled second view, when not zoomed, makes that page the first view's page and
    // zooms into it; Zoom also leaves two-page mode.
    if (!m_view2->hasPage())
        return;
    if (m_zoom) {
        Zoom();
        return;
    }
    ++m_page;
    showPage();
    Zoom();
}

void TPreview::CheckKey(int key)
{
    // Unzoomed, Home, End, PageUp and PageDown move between pages. Zoomed, they and the arrows
    // scroll, and Home and End set the origin to 0,0 and 8,8. Right moves only when the horizontal
    // bar has a range.
    if (!m_zoom) {
        switch (key) {
        case Qt::Key_Home:
            TopPage();
            break;
        case Qt::Key_End:
            BottomPage();
            break;
        case Qt::Key_PageUp:
            PrevPage();
            break;
        case Qt::Key_PageDown:
            NextPage();
            break;
        default:
            break;
        }
        return;
    }
    switch (key) {
    case Qt::Key_Home:
        m_vbar->setValue(m_vbar->minimum());
        m_hbar->setValue(m_hbar->minimum());
        m_view1->setOrigin(0, 0);
        break;
    case Qt::Key_End:
        m_vbar->setValue(m_vbar->maximum());
        m_hbar->setValue(m_hbar->maximum());
        m_view1->setOrigin(8, 8);
        break;
    case Qt::Key_PageUp:
        VScroll(1, true);
        break;
    case Qt::Key_PageDown:
        VScroll(2, true);
        break;
    case Qt::Key_Up:
        VScroll(1);
        break;
    case Qt::Key_Down:
        VScroll(2);
        break;
    case Qt::Key_Left:
        HScroll(1);
        break;
    case Qt::Key_Right:
        if (m_hbar->maximum() > 0)
            HScroll(2);
        break;
    default:
        break;
    }
}

void TPreview::CheckMouseWheel(int keys, int delta)
{
    // With the wheelButton bit set, the wheel jumps to the first or last page when unzoomed, and
    // scrolls by a page step when zoomed.
    const bool wheelButton = keys & 16;
    const bool up = delta > 0;
    if (!m_zoom) {
        if (up)
            wheelButton ? TopPage() : PrevPage();
        else
            wheelButton ? BottomPage() : NextPage();
        return;
    }
    if (up && m_vbar->value() > m_vbar->minimum())
        VScroll(1, wheelButton);
    else if (!up && m_vbar->value() < m_vbar->maximum())
        VScroll(2, wheelButton);
}

QList<int> TPreview::pagesFor(int choice, int from, int to) const
{
    QList<int> pages;
    // choice 2 is the page in the first view, found by its file. choice 3 is from..to, and any
    // other value means all pages. Numbers outside 1..pageCount are dropped, so 8..12 of 10 pages
    // gives 8, 9, 10, and an unknown file gives 0, which is dropped too.
    if (choice == 2) {
        pages << int(m_device->aMeta().indexOf(m_view1->file())) + 1;
    } else if (choice == 3) {
        for (int p = from; p <= to; ++p)
            pages << p;
    } else {
        for (int p = 1; p <= pageCount(); ++p)
            pages << p;
    }
    pages.removeIf([this](int p) { return p < 1 || p > pageCount(); });
    return pages;
}

void TPreview::PrintPage()
{
    // A single page prints without asking. Otherwise a cancelled range dialog prints nothing.
    if (pageCount() == 1) {
        PrintPrv(1);
        return;
    }
    if (const std::optional<PageRange> range = rangeAsker()(this, false, pageCount()))
        PrintPrv(range->choice, range->from, range->to);
}

void TPreview::PrintPrv(int choice, int from, int to)
{
    print::PageDevice *device = m_device->device();
    // Each chosen page is replayed on the printer's device, scaled to the printer's resolution. A
    // missing device or a failed beginDocument prints nothing; the wait cursor is restored on both
    // paths.
    if (!device)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (device->beginDocument(m_device->cDocument())) {
        const double width = m_device->nHorzRes();
        const double height = m_device->nVertRes();
        for (int page : pagesFor(choice, from, to)) {
            QPainter *painter = device->beginPage();
            playPage(*painter, m_device->aMeta().at(page - 1), width, height);
            device->endPage();
        }
        device->endDocument();
    }
    QApplication::restoreOverrideCursor();
}

void TPreview::EmailPage()
{
    if (pageCount() == 1) {
        EmailPrv(1);
        return;
    }
    if (const std::optional<PageRange> range = rangeAsker()(this, true, pageCount()))
        EmailPrv(range->choice, range->from, range->to);
}

void TPreview::EmailPrv(int choice, int from, int to)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pages go as one PDF beside the page files (the job's private folder).
    const QString pdf =
        QDir(m_device->cDir())
            .filePath(print::safeFileName(m_device->cDocument()) + QStringLiteral(".pdf"));
    {
        // The writer's block closes before the mail program starts, so the PDF is finished by
        // then. The resolution is at least 72, and the orientation follows whichever printer
        // resolution is larger.
        QPdfWriter writer(pdf);
        writer.setResolution(std::max(m_device->nLogPixelY(), 72));
        const bool landscape = m_device->nHorzRes() > m_device->nVertRes();
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(m_device->cDocument());
        QPainter painter(&writer);
        bool first = true;
        for (int page : pagesFor(choice, from, to)) {
            if (!first)
                writer.newPage();
            first = false;
            playPage(painter, m_device->aMeta().at(page - 1), writer.width(), writer.height());
        }
    }
    const QString subject = m_device->cDocument();
    // The document name serves as both subject and body. When the mail program cannot start, the
    // user is told and the PDF stays in the job folder.
    const bool started = launcher()(QStringLiteral("xdg-email"),
                                    {QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                                     subject, QStringLiteral("--attach"), pdf});
    QApplication::restoreOverrideCursor();
    if (!started)
        messenger()(QStringLiteral("Nessun programma di posta elettronica disponibile !"));
}

void TPreview::ExpEXCEL()
{
    // The report's list window may have closed meanwhile: then its rows are gone too.
    if (!m_report || !m_report->canReplay()) {
        messenger()(QStringLiteral("Nessun dato da esportare"));
        return;
    }
    // Unlike ExpWORD, which works from the recorded pages, this export needs the report itself.
    m_report->SaveXLS();
}

} // namespace printing

namespace printing {

void TPreview::ExpWORD()
{
    if (pageCount() == 0) {
        messenger()(QStringLiteral("Nessun dato da esportare"));
        return;
    }
    // Word's own automation has no counterpart here: the pages go as pictures into one
    // document that the application registered for Word documents opens.
    QTemporaryFile file(QDir::temp().filePath(print::safeFileName(m_device->cDocument()) +
                                              QStringLiteral("-XXXXXX.rtf")));
    // Auto-remove is off so that the RTF outlives this QTemporaryFile, which lets the program
    // opened below read it. The last argument of writePagesRtf is true when the printer's
    // orientation is 2.
    file.setAutoRemove(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made =
        file.open() && writePagesRtf(file.fileName(), m_device->aMeta(),
                                     QSizeF(m_device->nHorzSize(), m_device->nVertSize()),
                                     m_device->GetOrientation() == 2);
    QApplication::restoreOverrideCursor();
    if (!made) {
        messenger()(QStringLiteral("Errore durante la creazione del documento Word"));
        return;
    }
    if (!launcher()(QStringLiteral("xdg-open"), {file.fileName()}))
        messenger()(QStringLiteral("Word non installato!"));
}

} // namespace printing
