// Text written through the accessibility interface (a screen reader, voice control, an
// on-screen keyboard) goes through the checks typing goes through, and what is shown is stored.

#include "platform/gui/edit_field.h"
#include "platform/gui/memo_edit.h"
#include "platform/xbase/date.h"

#include <QAccessible>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

using gui::EditField;
using gui::ValueRef;
using xbase::Date;
using xbase::Value;

namespace {

// How the text is written: the whole text at once (as AT-SPI's SetTextContents does), a text
// inserted at an offset, or a range deleted.
enum class Write { Whole, Insert, Delete };

struct WritingCase
{
    const char *picture;
    Value start;
    Write write;
    int from; // Insert, Delete: the offset; Delete: to `to`
    int to;
    const char *text;
    const char *shown;
    Value stored;
};

void PrintTo(const WritingCase &c, std::ostream *os)
{
    *os << '"' << c.picture << "\" writing \"" << c.text << '"';
}

void write(QAccessibleEditableTextInterface &editable, QAccessibleTextInterface &text,
           const WritingCase &c)
{
    switch (c.write) {
    case Write::Whole:
        editable.replaceText(0, text.characterCount(), QString::fromUtf8(c.text));
        break;
    case Write::Insert:
        editable.insertText(c.from, QString::fromUtf8(c.text));
        break;
    case Write::Delete:
        editable.deleteText(c.from, c.to);
        break;
    }
}

class AccessibleWriting : public testing::TestWithParam<WritingCase>
{
};

TEST_P(AccessibleWriting, IsTypedUnderThePictureAndStored)
{
    const WritingCase &c = GetParam();
    QWidget window;
    Value buffer = c.start;
    auto *field = new EditField(ValueRef::of(buffer), QString::fromUtf8(c.picture), &window);
    window.show();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(accessible);
    ASSERT_TRUE(accessible->editableTextInterface());
    ASSERT_TRUE(accessible->textInterface());
    write(*accessible->editableTextInterface(), *accessible->textInterface(), c);
    EXPECT_EQ(field->text().toStdString(), std::string(c.shown));
    EXPECT_EQ(buffer, c.stored) << "what is shown is stored";
    EXPECT_EQ(field->value(), c.stored);
    EXPECT_EQ(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()),
              field->text());
}

const WritingCase kWriting[] = {
    // A new text replaces the old one, upper case as the picture wants.
    {"@!", Value("BOLLETTA  "), Write::Whole, 0, 0, "nuova", "NUOVA     ", Value("NUOVA     ")},
    // An on-screen keyboard's key at the caret, after the text or before it.
    {"@!", Value("ROSSI     "), Write::Insert, 5, 0, "x", "ROSSIX    ", Value("ROSSIX    ")},
    {"@!", Value("ROSSI     "), Write::Insert, 0, 0, "x", "XROSSI    ", Value("XROSSI    ")},
    {"@!", Value("ROSSI     "), Write::Delete, 0, 1, "", "OSSI      ", Value("OSSI      ")},
    // Longer than the field: cut where typing would stop.
    {"@!", Value("ABCDE"), Write::Whole, 0, 0, "abcdefg", "ABCDE", Value("ABCDE")},
    // Numbers are read as typed: separators, decimals, a digit with no room refused.
    {"@E 999,999.99", Value(12.5), Write::Whole, 0, 0, "1.234,56", "  1.234,56", Value(1234.56)},
    {"@E 999,999.99", Value(12.5), Write::Whole, 0, 0, "12.500", " 12.500,00", Value(12500.0)},
    {"@E 999,999.99", Value(12.5), Write::Insert, 10, 0, "7", "     12,50", Value(12.5)},
    {"@E 999,999.99", Value(12.5), Write::Whole, 0, 0, "", "      0,00", Value(0.0)},
    // A number past the field is refused as a whole, as typing refuses it: the field keeps
    // what it held; thousands are never taken for decimals of another number.
    {"@E 99999.9999", Value(3.5), Write::Whole, 0, 0, "1.234.567", "    3,5000", Value(3.5)},
    {"@E 999.999", Value(1.0), Write::Whole, 0, 0, "1.234,5", "  1,000", Value(1.0)},
    {"@E 999.999", Value(1.0), Write::Whole, 0, 0, "12.345,5", "  1,000", Value(1.0)},
    {"@E 999.999", Value(1.0), Write::Whole, 0, 0, "12.500", " 12,500", Value(12.5)},
    {"@E 999,999.99", Value(3.5), Write::Whole, 0, 0, "1.234.567", "      3,50", Value(3.5)},
    {"@E 999,999,999.99", Value(0.0), Write::Whole, 0, 0, "12.345.678.901", "          0,00",
     Value(0.0)},
    {"@E 999.99", Value(20.0), Write::Whole, 0, 0, "1.234", " 20,00", Value(20.0)},
    // Dates: written with their separators or without, or a digit at a time.
    {"", Value(Date()), Write::Whole, 0, 0, "15-03-2026", "15-03-2026",
     Value(Date::fromYmd(2026, 3, 15))},
    {"", Value(Date()), Write::Whole, 0, 0, "15032026", "15-03-2026",
     Value(Date::fromYmd(2026, 3, 15))},
    {"", Value(Date()), Write::Insert, 0, 0, "1", "1 -  -    ", Value(Date())},
    {"", Value(Date::fromYmd(2026, 3, 15)), Write::Whole, 0, 0, "", "  -  -    ", Value(Date())},
};

INSTANTIATE_TEST_SUITE_P(Pictures, AccessibleWriting, testing::ValuesIn(kWriting));

TEST(AccessibleWriting, ANumberPastTheFieldNamesTheLargestValueItHolds)
{
    QWidget window;
    Value cost(3.5);
    auto *field = new EditField(ValueRef::of(cost), "@E 99999.9999", &window);
    window.show();
    QAccessible::queryAccessibleInterface(field)->editableTextInterface()->replaceText(
        0, int(field->text().size()), "1.234.567");
    EXPECT_EQ(field->text(), "    3,5000");
    EXPECT_EQ(cost, Value(3.5));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(),
              QString::fromUtf8("Il valore massimo per questo campo è 99999,9999."));
    QToolTip::hideText();
}

TEST(AccessibleWriting, MarksTheFieldToBeCheckedAndTellsItWasEdited)
{
    QWidget window;
    Value buffer("VECCHIO   ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    int checks = 0;
    field->setValid([&checks](EditField &) {
        ++checks;
        return true;
    });
    int edits = 0;
    QObject::connect(field, &EditField::edited, [&edits] { ++edits; });
    window.show();
    field->acceptValue();
    ASSERT_FALSE(field->pending());
    QAccessible::queryAccessibleInterface(field)->editableTextInterface()->replaceText(
        0, int(field->text().size()), "NUOVO");
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(field->pending()) << "a save runs the field's check on it";
    EXPECT_FALSE(field->checked());
    EXPECT_TRUE(field->tryLeave(gui::EndKey::Tab));
    EXPECT_EQ(checks, 1);
}

TEST(AccessibleWriting, ADisplayFieldGivesTheTextBack)
{
    QWidget window;
    Value buffer("FISSO     ");
    auto *field = new EditField(ValueRef::of(buffer), "@!", &window);
    field->setDisplayOnly(true);
    window.show();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    accessible->editableTextInterface()->replaceText(0, int(field->text().size()), "ALTRO");
    accessible->editableTextInterface()->insertText(0, "X");
    EXPECT_EQ(field->text(), "FISSO     ");
    EXPECT_EQ(buffer, Value("FISSO     "));
}

TEST(AccessibleWriting, AMemoStoresWhatIsWrittenAndAReadOnlyOneGivesItBack)
{
    QWidget window;
    Value notes("PRIMA");
    auto *memo = new gui::MemoEdit(ValueRef::of(notes), &window);
    window.show();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memo);
    ASSERT_TRUE(accessible && accessible->editableTextInterface());
    accessible->editableTextInterface()->insertText(5, " NOTA");
    EXPECT_EQ(notes, Value("PRIMA NOTA"));

    memo->setEditable(false);
    accessible->editableTextInterface()->insertText(0, "X");
    accessible->editableTextInterface()->deleteText(0, 2);
    EXPECT_EQ(memo->toPlainText(), "PRIMA NOTA");
    EXPECT_EQ(notes, Value("PRIMA NOTA"));
}

} // namespace
