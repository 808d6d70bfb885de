#include "platform/gui/dialog.h"

#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/layout.h"
#include "platform/gui/radio_menu.h"
#include "modal_answer.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using gui::Dialog;
using gui::EditField;
using gui::EndKey;
using gui::ValueRef;
using xbase::Value;

namespace {

// A small prompt: two edit fields and a default "&CONFERMA" button, run modelessly so the
// test can type into it.
class PromptFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<Dialog>(nullptr,
                                          gui::FontRegistry::font("Arial", 20));
        first = dialog->add(new EditField(ValueRef::of(name), "@!"), 1, 5, 120, 12);
        second = dialog->add(new EditField(ValueRef::of(town), "@!"), 2, 5, 120, 12);
        confirm = dialog->addButton("&CONFERMA", 3.2, 7, 37, 14, [this] {
            ++confirmed;
            dialog->closeAccepted();
        }, true);
        dialog->addButton("&ANNULLA", 3.2, 16, 37, 14, [this] { dialog->reject(); }, false,
                          true);
        dialog->setExtent(0, 0, 10, 45);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        first->setFocus();
        QApplication::processEvents();
    }

    Value name{"          "};
    Value town{"          "};
    std::unique_ptr<Dialog> dialog;
    EditField *first = nullptr;
    EditField *second = nullptr;
    QPushButton *confirm = nullptr;
    int confirmed = 0;
};

TEST_F(PromptFixture, EnterMovesToTheNextFieldThenPressesTheDefaultButton)
{
    QTest::keyClicks(first, "rossi");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(confirmed, 0);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(name, Value("ROSSI     "));
}

TEST_F(PromptFixture, FalseValidationKeepsTheFocus)
{
    first->setValid([](EditField &f) { return !f.value().text().trimmed().isEmpty(); });
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClicks(first, "x");
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(dialog->lastEndKey(), EndKey::Down);
}

TEST_F(PromptFixture, ClickElsewhereRunsTheValidationAndKeepsTheFocusOnFalse)
{
    int checks = 0;
    first->setValid([&](EditField &f) {
        ++checks;
        EXPECT_EQ(f.endKey(), EndKey::Click);
        return false;
    });
    QTest::mouseClick(second, Qt::LeftButton);
    QApplication::processEvents();
    QTest::qWait(5);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(PromptFixture, UpGoesBackToThePreviousField)
{
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(PromptFixture, EscPassesThroughTheCloseCheck)
{
    int asked = 0;
    dialog->setCloseCheck([&] { return ++asked > 1; });
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "the first answer keeps it open";
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST(Dialog, EnterOutsideTheFieldsPressesTheDefaultButton)
{
    Dialog dialog;
    Value flag(false);
    auto *check = dialog.add(new gui::CheckBox("PREVENTIVO ACCETTATO", ValueRef::of(flag)), 1, 1,
                             200, 12);
    int pressed = 0;
    dialog.addButton("&CONFERMA", 3, 1, 52, 18, [&] { ++pressed; }, true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

TEST(Dialog, WhenConditionsFollowEveryChange)
{
    // The carrier field is enabled only while the means of transport is "V".
    Dialog dialog;
    Value means(" ");
    Value carrier("          ");
    auto *meansField = dialog.add(new EditField(ValueRef::of(means), "@!"), 1, 1, 20, 12);
    auto *carrierField = dialog.add(new EditField(ValueRef::of(carrier), "@!"), 2, 1, 120, 12);
    dialog.setWhen(carrierField, [&] { return means.text() == "V"; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    meansField->setFocus();
    EXPECT_FALSE(carrierField->isEnabled());
    QTest::keyClicks(meansField, "v");
    EXPECT_TRUE(carrierField->isEnabled());
    QTest::keyClick(meansField, Qt::Key_Backspace);
    QTest::keyClicks(meansField, "m");
    EXPECT_FALSE(carrierField->isEnabled());
}

TEST(Dialog, RadioChoiceDrivesWhenConditions)
{
    Dialog dialog;
    Value choice(1.0);
    Value year(2026.0);
    gui::RadioMenu menu(ValueRef::of(choice));
    dialog.add(menu.addItem("Fino ad oggi", &dialog), 1, 1, 100, 12);
    dialog.add(menu.addItem("Movimenti di", &dialog), 2, 1, 100, 12);
    auto *yearField = dialog.add(new EditField(ValueRef::of(year), "@E 9999"), 2, 12, 40, 12);
    QObject::connect(&menu, &gui::RadioMenu::changed, &dialog, &Dialog::refreshWhens);
    dialog.setWhen(yearField, [&] { return choice.number() == 2; });
    dialog.show();
    EXPECT_FALSE(yearField->isEnabled());
    QTest::mouseClick(menu.button(2), Qt::LeftButton);
    EXPECT_EQ(choice, Value(2.0));
    EXPECT_TRUE(yearField->isEnabled());
}

TEST(Layout, LabelAndFieldRowsAreExact)
{
    EXPECT_DOUBLE_EQ(gui::SAY_R(1.2), 1.65);
    EXPECT_DOUBLE_EQ(gui::GET_R(1.3), 1.15 * 1.3 + 0.5);
    EXPECT_DOUBLE_EQ(gui::GET_R(0.15), 0.6725);
    EXPECT_DOUBLE_EQ(gui::BRW_COL(40, 1000), 400);
    EXPECT_DOUBLE_EQ(gui::DLG_COL(50), 512);
}

TEST(DialogUnits, ScaleWithTheContainersFont)
{
    const gui::DialogUnits small = gui::DialogUnits::forFont(gui::FontRegistry::font("Arial", 16));
    const gui::DialogUnits large = gui::DialogUnits::forFont(gui::FontRegistry::font("Arial", 22));
    EXPECT_GT(large.rowPixels(), small.rowPixels());
    EXPECT_GT(large.columnPixels(), small.columnPixels());
    EXPECT_GT(large.size(120.0), small.size(120.0));
    // An edit field of GET_H holds one line of its font.
    const QFont get = gui::FontRegistry::font("Arial", 20);
    EXPECT_GE(gui::DialogUnits::forFont(get).size(double(gui::GET_H)),
              QFontMetrics(get).height() - 1);
    // Rows are fractional: 1.6 rows is 1.6 times one row.
    EXPECT_NEAR(small.y(1.6), 1.6 * small.rowPixels(), 0.5);
}

TEST(DialogUnits, PromptControlsDoNotOverlap)
{
    // The search prompt: bitmap 48x48 at row 1 col 1, edit 120x12 at row 1.6 col 5, buttons
    // 37x14 at row 2.2 cols 7 and 16; the label 250x10 at row 0.5 col 7.
    const gui::DialogUnits units = gui::DialogUnits::forFont(gui::FontRegistry::font("Arial", 20));
    const QRect edit = units.rect(1.6, 5, 120, 12);
    const QRect search = units.rect(2.2, 7, 37, 14);
    const QRect cancel = units.rect(2.2, 16, 37, 14);
    EXPECT_FALSE(search.intersects(cancel));
    EXPECT_LT(units.x(1), units.x(5));
    const QSize extent = units.extent(10, 20, 18, 63);
    EXPECT_LE(cancel.right(), extent.width());
    EXPECT_LE(edit.right(), extent.width());
}

} // namespace
