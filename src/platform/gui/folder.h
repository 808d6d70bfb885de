#pragma once

#include <QTabWidget>

#include <vector>

class QShortcut;

namespace gui {

// A tabbed folder of fixed size whose pages are containers for dialog controls (their text
// rows and columns come from the page's font, the standard dialog font unless set). Page titles
// keep their leading and trailing blanks.
// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous
// one, wherever the keyboard is in the folder's window, and take the keyboard into the page
// shown (in a dialog: its first control in the dialog's order); a screen reader hears the page
// shown as the selected tab.
class Folder final : public QTabWidget
{
    Q_OBJECT
public:
    explicit Folder(const QStringList &pageTitles, QWidget *parent = nullptr);
    QWidget *page(int index) const; // 0-based; null when out of range

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    // step 1: the next page, -1: the previous one, round from the last to the first.
    void turnPage(int step);
    // The page keys work while there is another page to turn to.
    void enablePageKeys();

    std::vector<QShortcut *> m_pageKeys;
};

} // namespace gui
