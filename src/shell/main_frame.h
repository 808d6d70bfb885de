#pragma once

#include <QMainWindow>
#include <QMdiArea>

#include <memory>

namespace gui {
class TMenu;
}

namespace shell {

// The area of the child windows; it paints the background picture behind them.
class MdiArea final : public QMdiArea
{
    Q_OBJECT
public:
    explicit MdiArea(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// OMAINWIN: the multiple-document frame. Its resize runs PRG_DEF, its first showing PRG_START,
// and closing it asks "Fine Mureno ?".
class MainFrame final : public QMainWindow
{
    Q_OBJECT
public:
    MainFrame();
    ~MainFrame() override;

    // The widget under the menu that holds the bar and the child-window area.
    QWidget *client() const { return m_client; }
    MdiArea *mdiArea() const { return m_mdi; }
    gui::TMenu *menu() const { return m_menu.get(); }
    // Takes the main menu (MAINMENU builds it with this frame as owner).
    void setMenu(std::unique_ptr<gui::TMenu> menu);
    // Lays out the child-window area below the bar.
    void layoutClient();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_client = nullptr;
    MdiArea *m_mdi = nullptr;
    std::unique_ptr<gui::TMenu> m_menu;
    bool m_started = false;
};

} // namespace shell
