#pragma once

#include "framework/register_dialog.h"

namespace masterdata {

// The article's edit dialog in mode 1 new, 2 modify, 3 delete, 4 show: the register dialog with
// the article's page, its type check boxes, its VAT code from the VAT picker and the stock box.
class ArticleDialog final : public framework::RegisterDialog
{
    Q_OBJECT
public:
    ArticleDialog(int mode, framework::WindowRecord &record);

private:
    void buildPage(QWidget *page);
    void buildStockBox(QWidget *page);
};

// ART_GET: false at once when mode is 2 to 4 and the window's table has no current record,
// else true after the dialog closed.
bool editArticle(int mode, framework::WindowRecord &record);

} // namespace masterdata
