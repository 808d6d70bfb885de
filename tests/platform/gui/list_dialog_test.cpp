/*
 * Tests the list dialog, a modal picker that shows a grid over a CountingSource and returns from
 * ask() whether a record was chosen. ask() blocks, so each test first hands modals().then a
 * callback that gets the modal widget once it is up and drives it with keys. A record is chosen by
 * leaving the source on it. The file also checks that Folder pages carry their titles and the
 * dialog font, and that GroupBox title colours end up in its style sheet.
 */
#include "platform/gui/list_dialog.h"

#include "counting_source.h"
#include "support/modal_answerer.h"
#include "platform/gui/colours.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/group_box.h"
#include "platform/gui/virtual_key.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using gui::ListDialog;

namespace {

std::vector<gui::GridColumn> codeColumn(CountingSource &source)
{
    // There is a single column, holding the current record's number, so cellText(0) tells which
    // record a row shows.
    return {{"Codice", [&source] { return QString::number(source.recordNumber()); }, 80, true, {}}};
}

class Picker : public testing::Test
{
protected:
    CountingSource source{300};
    // Every dialog opens with the table on record 120.
    void SetUp() override { source.seek(120); }
    std::unique_ptr<ListDialog> make()
    {
        // The dialog is built from a caption, a fixed size, the source, the columns and a font.
        return std::make_unique<ListDialog>(nullptr, "Archivio Clienti - F1=Ins - F2=Mod - F3=Can",
                                            QSize(740, 400), source, codeColumn(source),
                                            gui::FontRegistry::font("Arial", 20));
    }
};

TEST_F(Picker, OpensWhereTheTableStandsAndEnterChooses)
{
    auto dialog = make();
    EXPECT_EQ(dialog->size(), QSize(740, 400));
    modals().then([](QWidget &modal) {
        auto *list = qobject_cast<ListDialog *>(&modal);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->grid()->cellText(0), "120");
        // Down moves the source from 120 to 121, and Return chooses it, so ask() returns true with
        // the source left on 121.
        QTest::keyClick(list->grid()->view(), Qt::Key_Down);
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
    });
    EXPECT_TRUE(dialog->ask());
    EXPECT_EQ(source.recordNumber(), 121);
}

TEST_F(Picker, EscChoosesNothing)
{
    auto dialog = make();
    // Esc closes the dialog without a choice, so ask() returns false.
    modals().then([](QWidget &modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    EXPECT_FALSE(dialog->ask());
}

TEST_F(Picker, TheKeyHandlerMayTakeEnterItself)
{
    auto dialog = make();
    int handled = 0;
    // A handler that returns true for Return keeps the dialog from closing on it. Esc then closes
    // it with ask() false, after the handler has counted one Return.
    dialog->grid()->setKeyHandler([&](int key) {
        if (key != gui::vk::Return)
            return false;
        ++handled;
        return true; // e.g. F-keys and Enter of the register's own handler
    });
    modals().then([](QWidget &modal) {
        auto *list = qobject_cast<ListDialog *>(&modal);
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
        QTest::keyClick(list->grid()->view(), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->ask());
    EXPECT_EQ(handled, 1);
}

TEST(Folder, PagesAreContainersWithTheirTitles)
{
    gui::Folder folder({" Anagrafica Cliente ", " Annotazioni "});
    EXPECT_EQ(folder.count(), 2);
    EXPECT_EQ(folder.tabText(0), " Anagrafica Cliente ");
    ASSERT_NE(folder.page(1), nullptr);
    EXPECT_EQ(folder.page(1)->font().pixelSize(), gui::FontRegistry::dialogFont().pixelSize());
    // There are only two pages, so asking for page 2 gives null.
    EXPECT_EQ(folder.page(2), nullptr);
}

TEST(GroupBox, TitleColours)
{
    gui::GroupBox box("ANNOTAZIONI");
    box.setTitleColours(gui::kNavy, Qt::white);
    // Navy and white are expected in the style sheet as the hex colours shown.
    EXPECT_TRUE(box.styleSheet().contains("#000080"));
    EXPECT_TRUE(box.styleSheet().contains("#ffffff"));
    gui::GroupBox untitled;
    EXPECT_TRUE(untitled.title().isEmpty());
}

} // namespace
