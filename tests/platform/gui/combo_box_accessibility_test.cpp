/*
 * Checks what a screen reader gets from a bound drop-down list. Its name comes from the accessible
 * name the program gives it, else from a buddy label with the mnemonic mark dropped, else from its
 * current item. Its value is the current item, which follows the bound Value after refresh. The
 * accessible show-menu action opens the item list and the press action closes it.
 */
#include "platform/gui/combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using gui::ValueRef;
using xbase::Value;

namespace {

// A drop-down list is heard by what it is for; the item chosen is its value.
TEST(ComboBoxAccessibility, IsNamedByItsLabelAndValuedByItsItem)
{
    QWidget window;
    Value month(12);
    auto *named = new gui::ComboBox({"NOVEMBRE", "DICEMBRE"}, ValueRef::of(month), &window);
    // The bound value counts items from 1, so 2 selects index 1, DICEMBRE, once refresh reads the
    // new value into the list.
    month = Value(2);
    named->refresh();
    named->setAccessibleName("Mese");
    Value customer(1);
    auto *labelled =
        new gui::ComboBox({"TUTTE LE SCHEDE MURENO", "ROSSI"}, ValueRef::of(customer), &window);
    // The label's & marks a mnemonic, and it is not part of the name heard for its buddy.
    auto *label = new QLabel("SELEZIONA &CLIENTE", &window);
    label->setBuddy(labelled);
    Value other(1);
    auto *unlabelled = new gui::ComboBox({"PRIMO", "SECONDO"}, ValueRef::of(other), &window);
    window.show();

    const struct
    {
        gui::ComboBox *list;
        QString name;
        QString value;
    } cases[] = {{named, "Mese", "DICEMBRE"},
                 {labelled, "SELEZIONA CLIENTE", "TUTTE LE SCHEDE MURENO"},
                 // Nothing says what it is for: the item is better than silence.
                 {unlabelled, "PRIMO", "PRIMO"}};
    for (const auto &c : cases) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(c.list);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->text(QAccessible::Value), c.value);
        EXPECT_EQ(accessible->childCount(), 1) << "the list of items";
        ASSERT_TRUE(accessible->actionInterface());
        EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
    }
    // After refresh, value 2 selects the second item, and the accessible value reports ROSSI.
    customer = Value(2);
    labelled->refresh();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(labelled)->text(QAccessible::Value), "ROSSI");
}

TEST(ComboBoxAccessibility, ItsActionOpensAndClosesTheItems)
{
    QWidget window;
    Value month(1);
    auto *list = new gui::ComboBox({"GENNAIO", "FEBBRAIO"}, ValueRef::of(month), &window);
    list->setAccessibleName("Mese");
    window.show();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(list->view()->isVisible());
    // Opening the list through the action also marks the accessible state as expanded.
    EXPECT_TRUE(accessible->state().expanded);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(list->view()->isVisible());
}

} // namespace
