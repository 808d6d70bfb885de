#pragma once

#include <QTabWidget>

namespace gui {

// A tabbed folder of fixed size whose pages are containers for dialog controls (their text
// rows and columns come from the page's font, the standard dialog font unless set). Page titles
// keep their leading and trailing blanks.
class Folder final : public QTabWidget
{
    Q_OBJECT
public:
    explicit Folder(const QStringList &pageTitles, QWidget *parent = nullptr);
    QWidget *page(int index) const; // 0-based; null when out of range
};

} // namespace gui
