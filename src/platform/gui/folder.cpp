#include "platform/gui/folder.h"

#include "platform/gui/font_registry.h"

namespace gui {

Folder::Folder(const QStringList &pageTitles, QWidget *parent) : QTabWidget(parent)
{
    for (const QString &title : pageTitles) {
        auto *page = new QWidget;
        page->setFont(FontRegistry::dialogFont());
        addTab(page, title);
    }
}

QWidget *Folder::page(int index) const
{
    return widget(index);
}

} // namespace gui
