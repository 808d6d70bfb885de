/*
 * Builds the main multiple-document window: a client widget holds the bar and an MdiArea that
 * paints the program's background behind the child windows. Resizes of the client, caught by an
 * event filter, lay the MDI area out again below the bar, and resizes of the frame run PRG_DEF.
 * The first showing queues PRG_START for the message loop. Closing asks for confirmation, then
 * closes every child and, only if all of them went, every work area.
 */
#include "shell/main_frame.h"

#include "framework/open_table.h"
#include "framework/program.h"
#include "platform/gui/child_windows.h"
#include "platform/gui/message_box.h"
#include "platform/gui/tbar.h"
#include "platform/gui/tmenu.h"
#include "platform/table/work_areas.h"
#include "shell/zefo.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace shell {

MdiArea::MdiArea(QWidget *parent) : QMdiArea(parent)
{
    gui::installChildWindowRules(*this);
}

void MdiArea::paintEvent(QPaintEvent *event)
{
    QMdiArea::paintEvent(event);
    // Painting after the base class puts the picture over the plain background and under the child
    // windows.
    QPainter painter(viewport());
    PRG_SFONDO(painter, viewport()->size());
}

MainFrame::MainFrame()
{
    const framework::Program &state = framework::program();
    setWindowTitle(state.PRG_TIT);
    setWindowIcon(state.OMAINICO);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    m_client = new QWidget(this);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);
    // The area is a child of the client, not of the frame's layout, so its geometry comes only
    // from layoutClient.
    m_mdi = new MdiArea(m_client);
    m_mdi->setBackground(Qt::white);

    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    connect(next, &QShortcut::activated, m_mdi, &QMdiArea::activateNextSubWindow);
    // Ctrl+F4 closes the active child as its close box does. Where the platform's close keys
    // hold it, each child's own close item answers it already; a second one would make both
    // ambiguous.
    const QKeySequence closeKeys(Qt::CTRL | Qt::Key_F4);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKeys)) {
        auto *close = new QShortcut(closeKeys, this);
        connect(close, &QShortcut::activated, m_mdi, &QMdiArea::closeActiveSubWindow);
    }
}

MainFrame::~MainFrame() = default;

void MainFrame::setMenu(std::unique_ptr<gui::TMenu> menu)
{
    m_menu = std::move(menu);
}

void MainFrame::layoutClient()
{
    m_mdi->setGeometry(gui::TBar::clientArea(m_client));
}

bool MainFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the client are handled here, and every event still goes on to the base
    // filter.
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutClient();
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    PRG_DEF();
}

void MainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Showing the frame again, for example after it was hidden, does not run PRG_START a second
    // time.
    if (m_started)
        return;
    m_started = true;
    // After the frame is on screen, inside its message loop.
    QTimer::singleShot(0, this, [] { PRG_START(); });
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    if (!gui::msgYesNo(QStringLiteral("Fine Mureno ?"), framework::program().PRG_TIT, this)) {
        event->ignore();
        return;
    }
    m_mdi->closeAllSubWindows();
    // A child that ignores its close event is left in the list; the frame then stays open with its
    // tables still open.
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore(); // a child window refused to close
        return;
    }
    // Work areas are closed only after every child window has gone, so no open window is left on a
    // closed table.
    table::workAreas().closeAll();
    event->accept();
}

} // namespace shell
