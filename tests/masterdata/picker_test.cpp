/*
 * Tests the customer and supplier pickers CLI_SEL and FOR_SEL as a calling dialog uses them. The
 * code typed in an edit field is looked up: an exact code fills the caller's fields and buffers
 * without any list, while other input opens a PickerDialog positioned near the typed text. Modals
 * are answered by the fixture's ModalAnswerer: inspectList queues a handler that records what the
 * list shows and then presses Escape or Return. Checks read both the bound fields and the buffers
 * after the pick.
 */
#include "party_fixture.h"

#include "framework/picker.h"

#include <QLabel>
#include <QVBoxLayout>

using masterdata::customers;
using masterdata::suppliers;

namespace {

// What the picker list showed when it came up; opened stays false when no picker appeared.
struct Seen
{
    bool opened = false;
    QString caption;
    QSize size;
    // The index order of the list's work area; the cases below expect 1 when it opens in code
    // order and 2 otherwise.
    int order = 0;
    QString code;
    QString name;
};

} // namespace

// A calling dialog's customer fields, bound to its buffers: code (typed as text), name, second
// name, street, town.
class Picker : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        addCustomers({{10, "BIANCHI", "", "VIA PO 2", "MILANO", "MI", "20100"},
                      {15, "ROSSI", "SNC", "VIA ROMA 1", "TORINO", "TO", "10100", "", "", "011 1",
                       "", "rossi@example.it"},
                      {12, "VERDI", "", "CORSO ITALIA", "ASTI", "AT", "14100"}});
        // Six buffers, but fields for only three of them, so the tests can show that the picker
        // fills every buffer the caller has (town) while creating none of its own (no APIVA).
        for (const char *name : {"ACODCLI", "ADESCLI", "ADESAGG", "AVIA", "ACITTA", "AEMAIL"})
            buffers.set(name, xbase::Value(QString()));
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        code = new gui::EditField(buffers.ref("ACODCLI"), "@!", nullptr, 6);
        name = new gui::EditField(buffers.ref("ADESCLI"), "", nullptr, 50);
        street = new gui::EditField(buffers.ref("AVIA"), "", nullptr, 50);
        layout->addWidget(code);
        layout->addWidget(name);
        layout->addWidget(street);
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        PartyTest::TearDown();
    }

    // Writes the typed text into the code buffer and refreshes the field so both hold it before
    // CLI_SEL reads them. The second-name field is passed as nullptr. The result is true when a
    // customer was taken.
    bool pick(const QString &typed)
    {
        buffers.set("ACODCLI", xbase::Value(typed));
        code->refresh();
        return masterdata::CLI_SEL(buffers, code, name, nullptr, street);
    }

    // The next modal is the picker list: note what it shows, then close it or choose.
    void inspectList(Seen &seen, bool choose)
    {
        // A modal that is not the picker list is closed at once, so an unexpected dialog cannot
        // leave the test waiting.
        script->then([&seen, choose](QWidget &modal) {
            auto *list = qobject_cast<framework::PickerDialog *>(&modal);
            if (!list) {
                modal.close();
                return;
            }
            seen.opened = true;
            seen.caption = list->windowTitle();
            seen.size = list->size();
            seen.order = list->record().area()->order();
            // Column 1 of the current row holds the code and column 0 holds the name joined with
            // the second name.
            seen.code = list->grid()->cellText(1).trimmed();
            seen.name = list->grid()->cellText(0).trimmed();
            QTest::keyClick(list->grid()->view(), choose ? Qt::Key_Return : Qt::Key_Escape);
        });
    }

    framework::EditBuffers buffers;
    std::unique_ptr<QWidget> host;
    gui::EditField *code = nullptr;
    gui::EditField *name = nullptr;
    gui::EditField *street = nullptr;
};

TEST_F(Picker, ExactCodeIsTakenWithoutTheList)
{
    Seen seen;
    inspectList(seen, false);
    EXPECT_TRUE(pick("12"));
    EXPECT_FALSE(seen.opened);
    // Code 12 exists, so it is taken straight away and rewritten right-aligned.
    EXPECT_EQ(code->text(), "    12") << "right-aligned in six characters";
    EXPECT_EQ(buffers.value("ACODCLI").text(), "    12");
    EXPECT_EQ(name->text().trimmed(), "VERDI");
    EXPECT_EQ(street->text().trimmed(), "CORSO ITALIA");
    EXPECT_EQ(buffers.value("ACITTA").text().trimmed(), "ASTI") << "every buffer the caller has";
    EXPECT_FALSE(buffers.has("APIVA")) << "only the caller's buffers";
    // areaOf gives 0 when no area uses that alias.
    EXPECT_EQ(table::workAreas().areaOf("CLI_1"), 0) << "the picker's table is closed";
}

TEST_F(Picker, MissingCodeOpensTheListInCodeOrderOnTheNextCode)
{
    Seen seen;
    inspectList(seen, false);
    // Code 13 does not exist; among 10, 12 and 15 the list opens in code order on 15, the next
    // code up.
    EXPECT_FALSE(pick("13"));
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.caption, "Archivio Clienti - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(seen.size, QSize(740, 400));
    EXPECT_EQ(seen.order, 1);
    EXPECT_EQ(seen.code, "15");
    EXPECT_EQ(buffers.value("ADESCLI").text(), "") << "closed without a choice: nothing changes";
}

// One typed text, the order the list should open in, the name column it should open on and the
// name Enter copies back. The copied name omits the second name, so a row shown as "ROSSI SNC"
// fills the name field with "ROSSI".
struct TypedCase
{
    const char *typed;
    int order;
    const char *name;   // the list's name column: name and second name
    const char *chosen; // the name field after Enter
};

class PickerPositions : public Picker, public testing::WithParamInterface<TypedCase>
{
};

TEST_P(PickerPositions, ListOpensNearTheTypedText)
{
    Seen seen;
    inspectList(seen, true);
    EXPECT_TRUE(pick(GetParam().typed));
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.order, GetParam().order);
    EXPECT_EQ(seen.name, GetParam().name);
    EXPECT_EQ(name->text().trimmed(), GetParam().chosen) << "Enter chose it";
}

// "ZZZ" lies past every name, so the list stays on the last name. "99" lies past every code, so it
// stays on the highest code, 15. "0" opens in name order on the first name.
INSTANTIATE_TEST_SUITE_P(Texts, PickerPositions,
                         testing::Values(TypedCase{"ros", 2, "ROSSI SNC", "ROSSI"},
                                         TypedCase{"ZZZ", 2, "VERDI", "VERDI"},
                                         TypedCase{"0", 2, "BIANCHI", "BIANCHI"},
                                         TypedCase{"99", 1, "ROSSI SNC", "ROSSI"}));

TEST_F(Picker, EmptyFieldLeftDownwardsPassesWithoutTheList)
{
    bool result = false;
    // Runs CLI_SEL as the field's validation, so leaving the field with a key decides whether the
    // field can be left.
    code->setValid([&](gui::EditField &field) {
        result = masterdata::CLI_SEL(buffers, &field, name);
        return result;
    });
    Seen seen;
    inspectList(seen, false);
    code->setFocus();
    // With the field empty, Down passes without opening the list and leaves the name buffer empty.
    QTest::keyClick(code, Qt::Key_Down);
    EXPECT_TRUE(result);
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(buffers.value("ADESCLI").text(), "");

    code->setFocus();
    // The same empty field left with Tab opens the list; closing the list without a choice makes
    // validation fail.
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_TRUE(seen.opened) << "left with Tab: the list opens";
    EXPECT_EQ(seen.name, "BIANCHI") << "on the first name";
    EXPECT_FALSE(result);
}

TEST_F(Picker, WithoutCodeFieldTheSearchPromptAsks)
{
    QString caption, prompt;
    script->then([&](QWidget &modal) {
        caption = modal.windowTitle();
        for (QLabel *label : modal.findChildren<QLabel *>())
            if (label->text().contains("da ricercare"))
                prompt = label->text();
        button(modal, "&ANNULLA")->click();
    });
    // With no fields passed, CLI_SEL shows a search prompt. Cancelling returns false without
    // opening the customer table.
    EXPECT_FALSE(masterdata::CLI_SEL(buffers));
    EXPECT_EQ(caption, "Seleziona Nominativo");
    EXPECT_EQ(prompt, "Nominativo da ricercare:");
    EXPECT_EQ(table::workAreas().areaOf("CLI_1"), 0) << "nothing opened";
}

TEST_F(Picker, NewCustomerMadeInTheListIsChosenWithEnter)
{
    // F1 in the list starts a new customer, then Return opens the edit dialog queued next.
    script->then([](QWidget &modal) {
        auto *list = qobject_cast<framework::PickerDialog *>(&modal);
        ASSERT_TRUE(list);
        QTest::keyClick(list->grid()->view(), Qt::Key_F1);
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
    });
    script->then([](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        // The new code is the highest existing code plus one: 15 + 1 = 16.
        EXPECT_EQ(dialog->field("ACODCLI")->text().trimmed(), "16");
        gui::EditField *field = dialog->field("ADESCLI");
        field->setFocus();
        QTest::keyClicks(field, "ZETA");
        dialog->actionButton()->click();
    });
    // Answers one more modal that follows the edit with OK.
    script->answer("OK");
    // "ZZ" matches no name, so the list opens and the new customer is the one chosen.
    EXPECT_TRUE(pick("ZZ"));
    EXPECT_EQ(code->text(), "    16");
    EXPECT_EQ(name->text().trimmed(), "ZETA");
}

class SupplierPicker : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        addParty(suppliers(), {4, "ALFA"});
        addParty(suppliers(), {9, "BETA"});
        // The supplier code buffer holds a number, not text as the customer code does, and its
        // field uses a numeric picture.
        buffers.set("ACODFOR", xbase::Value(0));
        buffers.set("ADESFOR", xbase::Value(QString()));
        code = std::make_unique<gui::EditField>(buffers.ref("ACODFOR"), "999999");
        name = std::make_unique<gui::EditField>(buffers.ref("ADESFOR"), "", nullptr, 50);
    }
    framework::EditBuffers buffers;
    std::unique_ptr<gui::EditField> code, name;
};

TEST_F(SupplierPicker, EmptyCodePassesOnlyWhenTheCallerAllowsIt)
{
    bool opened = false;
    script->then([&](QWidget &modal) {
        opened = qobject_cast<framework::PickerDialog *>(&modal) != nullptr;
        modal.close();
    });
    // The fourth argument allows an empty (zero) code: true passes without the list, false opens
    // it.
    EXPECT_TRUE(masterdata::FOR_SEL(buffers, code.get(), name.get(), true));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(masterdata::FOR_SEL(buffers, code.get(), name.get(), false));
    EXPECT_TRUE(opened) << "without the allowance the list opens";
}

TEST_F(SupplierPicker, ListHasItsSizeAndTheCodeArrivesAsANumber)
{
    QString caption;
    QSize size;
    script->then([&](QWidget &modal) {
        auto *list = qobject_cast<framework::PickerDialog *>(&modal);
        ASSERT_TRUE(list);
        caption = list->windowTitle();
        size = list->size();
        QTest::keyClick(list->grid()->view(), Qt::Key_Down);
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
    });
    // No supplier has code 5, so the list opens; only codes 4 and 9 exist, and Down followed by
    // Return is expected to choose 9.
    buffers.set("ACODFOR", xbase::Value(5));
    code->refresh();
    EXPECT_TRUE(masterdata::FOR_SEL(buffers, code.get(), name.get()));
    EXPECT_EQ(caption, "Archivio Fornitori - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(size, QSize(900, 408));
    // The chosen code stays a number in the buffer, and the field shows it right-aligned in six
    // characters.
    EXPECT_TRUE(buffers.value("ACODFOR").isNumber());
    EXPECT_EQ(buffers.value("ACODFOR").number(), 9);
    EXPECT_EQ(code->text(), "     9");
    EXPECT_EQ(name->text().trimmed(), "BETA");
}
