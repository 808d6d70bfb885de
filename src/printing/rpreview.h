#pragma once

#include "platform/gui/close_guard.h"
#include "printing/page_range_dialog.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QScrollBar;
class QToolButton;

namespace gui {
class TBar;
class TMenu;
} // namespace gui

namespace printing {

class PageView;
class TPrinter;
class TXReport;

// Opens the print preview over a device holding at least one recorded page; the preview owns
// the device from then on and ends it (deleting the page files) when its window closes. A modal
// device (lPrvModal) returns only after the window has closed, events flowing meanwhile.
void RPREVIEW(std::unique_ptr<TPrinter> oDevice, std::shared_ptr<TXReport> oReport = {});

// The print preview window.
class TPreview final : public QMainWindow
{
    Q_OBJECT
public:
    TPreview(std::unique_ptr<TPrinter> oDevice, std::shared_ptr<TXReport> oReport);
    ~TPreview() override;

    // Shows the window maximised; waits for it to close when the device asks for a modal
    // preview. The window deletes itself when closed.
    void Activate();

    int nPage() const { return m_page; }
    int nZFactor() const { return m_factor; }
    bool lTwoPages() const { return m_twoPages; }
    bool lZoom() const { return m_zoom; }
    bool lEXCEL() const { return m_excel; }
    bool lWORD() const { return m_word; }
    bool lREPXLS() const { return m_repXls; }
    int pageCount() const;
    // "PAGINA  " + the page, with " / " + the count when there is more than one page.
    QString pageIndicator() const;
    int exportButtons() const; // the export buttons present (0, 1, 2)
    PageView *view1() const { return m_view1; }
    PageView *view2() const { return m_view2; }
    QScrollBar *vScrollBar() const { return m_vbar; }
    QScrollBar *hScrollBar() const { return m_hbar; }
    QComboBox *factorCombo() const { return m_combo; }
    TPrinter *device() const { return m_device.get(); }
    QAction *menuAction(const QString &text) const;
    // The menu item of zoom factor n (1 to 9).
    QAction *factorItem(int n) const { return m_factorItems.value(n - 1); }
    QToolButton *barButton(const QString &tooltip) const;

    void NextPage();
    void PrevPage();
    void TopPage();
    void BottomPage();
    void TwoPages(bool fromMenu = false);
    void Zoom(bool fromMenu = false);
    void SetFactor(std::optional<int> factor = {});
    void VScroll(int direction, bool page = false, int position = 0);
    void HScroll(int direction, bool page = false, int position = 0);
    void SetOrg1();
    void SetOrg2();
    void CheckKey(int key);
    void CheckMouseWheel(int keys, int delta);
    void PrintPage();
    void PrintPrv(int choice, int from = 0, int to = 0);
    void EmailPage();
    void EmailPrv(int choice, int from = 0, int to = 0);
    void ExpEXCEL();
    // The pages as pictures in one document (RTF) opened with the application registered for
    // Word documents.
    void ExpWORD();
    void PaintMeta();

    // Platform seams for tests and for machines without a desktop: which applications are
    // registered (by MIME type), how a program is started (no shell), and messages.
    // Each returns the one it replaces.
    using RegisteredCheck = std::function<bool(const QString &mimeType)>;
    using Launcher = std::function<bool(const QString &program, const QStringList &args)>;
    using Messenger = std::function<void(const QString &text)>;
    using RangeAsker = std::function<std::optional<PageRange>(QWidget *, bool email, int pages)>;
    static RegisteredCheck setRegisteredCheck(RegisteredCheck check);
    static Launcher setLauncher(Launcher launcher);
    static Messenger setMessenger(Messenger messenger);
    // The range dialog; tests may answer it without showing it.
    static RangeAsker setRangeAsker(RangeAsker asker);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildBar();
    void showPage();
    QList<int> pagesFor(int choice, int from, int to) const;
    void scroll(QScrollBar *bar, bool vertical, int direction, bool page, int position);
    void setZoomRanges();
    // A command of the bar or the menu: it may wait in a dialog of the window, which therefore
    // stays until it returns.
    std::function<void()> command(std::function<void()> action);

    std::unique_ptr<TPrinter> m_device;
    std::shared_ptr<TXReport> m_report;
    QWidget *m_client = nullptr;
    std::unique_ptr<gui::TMenu> m_menu;
    gui::TBar *m_bar = nullptr; // children of the window
    QWidget *m_barTexts = nullptr;
    PageView *m_view1 = nullptr;
    PageView *m_view2 = nullptr;
    QScrollBar *m_vbar = nullptr;
    QScrollBar *m_hbar = nullptr;
    QComboBox *m_combo = nullptr;
    QToolButton *m_zoomButton = nullptr;
    QToolButton *m_twoButton = nullptr;
    QAction *m_menuZoom = nullptr, *m_menuUnZoom = nullptr, *m_menuTwoPages = nullptr,
            *m_menuOnePage = nullptr;
    QList<QAction *> m_factorItems;
    int m_page = 1;
    int m_factor = 1;
    bool m_twoPages = false;
    bool m_zoom = false;
    bool m_exit = false;
    bool m_excel = false;
    bool m_word = false;
    bool m_repXls = false;
    gui::CloseGuard m_closeGuard{*this};
};

} // namespace printing
