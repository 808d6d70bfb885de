// Entering an edit field and typing into it, through a real dialog: what the field shows and
// what its buffer holds after each way of getting in (Tab, Shift+Tab, Enter, a click), the
// editing keys and the separators.

#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/message_box.h"
#include "platform/xbase/date.h"

#include "support/key_script.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"
#include "support/window_click.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QListWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

using gui::Dialog;
using gui::EditField;
using gui::ValueRef;
using xbase::Date;
using xbase::Value;

namespace {

struct EntryCase
{
    const char *picture;
    Value start;
    // Keys for playKeys, starting in the field before the one tested; {CLICK} clicks the
    // middle of the tested field, {CLICKn} its character position n; {PASTE=text} and
    // {SHIFTINS=text} put text on the clipboard and paste it by Ctrl+V or Shift+Insert.
    const char *script;
    const char *shown;
    Value value;
    const char *sign = nullptr; // the tooltip a refused last key leaves, when there is one
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << '"' << c.picture << "\" from ";
    xbase::PrintTo(c.start, os);
    *os << " by " << c.script;
}

class FieldEntry : public testing::TestWithParam<EntryCase>
{
protected:
    void SetUp() override
    {
        const EntryCase &c = GetParam();
        tested = c.start;
        dialog = std::make_unique<Dialog>(nullptr, gui::FontRegistry::font("Arial", 20));
        before = dialog->add(new EditField(ValueRef::of(first), "@!"), 1, 5, 120, 12);
        field = dialog->add(new EditField(ValueRef::of(tested), QString::fromUtf8(c.picture)), 2, 5,
                            120, 12);
        after = dialog->add(new EditField(ValueRef::of(last), "@!"), 3, 5, 120, 12);
        dialog->setExtent(0, 0, 10, 45);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        before->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QToolTip::hideText();
    }

    void TearDown() override { QToolTip::hideText(); }

    // The point of the field over which the caret goes to position.
    QPoint pointOf(int position) const
    {
        for (int x = 0; x < field->width(); ++x) {
            const QPoint point(x, field->height() / 2);
            if (field->cursorPositionAt(point) == position)
                return point;
        }
        ADD_FAILURE() << "no point puts the caret at " << position;
        return field->rect().center();
    }

    void play(const QString &script)
    {
        playKeys(script, [this](const QString &name) {
            const qsizetype equals = name.indexOf(u'=');
            if (equals > 0) {
                QGuiApplication::clipboard()->setText(name.mid(equals + 1));
                const bool byControlV = name.startsWith(u"PASTE=");
                ASSERT_TRUE(byControlV || name.startsWith(u"SHIFTINS=")) << name.toStdString();
                QTest::keyClick(QApplication::focusWidget(),
                                byControlV ? Qt::Key_V : Qt::Key_Insert,
                                byControlV ? Qt::ControlModifier : Qt::ShiftModifier);
                return;
            }
            ASSERT_TRUE(name.startsWith("CLICK")) << name.toStdString();
            const QString at = name.mid(5);
            QTest::mouseClick(field, Qt::LeftButton, {},
                              at.isEmpty() ? field->rect().center() : pointOf(at.toInt()));
        });
    }

    Value first{"          "};
    Value tested;
    Value last{"          "};
    std::unique_ptr<Dialog> dialog;
    EditField *before = nullptr;
    EditField *field = nullptr;
    EditField *after = nullptr;
};

TEST_P(FieldEntry, ShowsAndHoldsWhatWasTyped)
{
    const EntryCase &c = GetParam();
    modals().answerEveryBox("OK");
    play(QString::fromUtf8(c.script));
    EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(tested, c.value) << "the buffer holds what the field shows";
    // A refusal while typing is shown at the field, where the keys go on; leaving refused is
    // told in a message that stays until answered.
    const bool leavingRefused = !modals().seen.empty();
    if (c.sign) {
        const QString told = leavingRefused ? modals().seen.back().text
                                            : (QToolTip::isVisible() ? QToolTip::text() : QString());
        EXPECT_EQ(told, QString::fromUtf8(c.sign)) << "a refused digit is shown to the user";
    }
    if (leavingRefused) {
        EXPECT_TRUE(c.sign) << "a message, and no refusal to tell";
        EXPECT_EQ(modals().seen.back().caption, "Controllo Campo");
        EXPECT_EQ(modals().seen.size(), 1u);
    }
}

Value text(const char *utf8)
{
    return Value(QString::fromUtf8(utf8));
}

// Every entry starts the same way: the first printable key replaces a number, a date or an
// "@K" text, whether the field was entered the first time or again, by any key or a click.
const EntryCase kEntering[] = {
    // First entry.
    {"@E 99 %", Value(0.0), "{TAB}5", " 5 %", Value(5.0)},
    {"@E 999,999.99", Value(2.75), "{TAB}3,10", "      3,10", Value(3.1)},
    // Entered again by Shift+Tab, by Tab and by Enter.
    {"@E 99 %", Value(0.0), "{TAB}5{TAB}{BTAB}4", " 4 %", Value(4.0)},
    {"@E 99 %", Value(0.0), "{TAB}22{TAB}{BTAB}10", "10 %", Value(10.0)},
    {"@E 999,999.99", Value(0.0), "{TAB}7{BTAB}{TAB}8", "      8,00", Value(8.0)},
    {"@E 999,999.99", Value(0.0), "{TAB}7{BTAB}{ENTER}8", "      8,00", Value(8.0)},
    {"@E 9999", Value(2026.0), "{TAB}{HOME}{TAB}{BTAB}2025", "2025", Value(2025.0)},
    // Entered by a click, anywhere in the field.
    {"999.99", Value(30.0), "{CLICK}40", " 40.00", Value(40.0)},
    {"999999", Value(75.0), "{CLICK}66", "    66", Value(66.0)},
    {"@E 999.99", Value(20.0), "{CLICK}12,5", " 12,50", Value(12.5)},
    {"@E 999.99", Value(1.0), "{CLICK5}4", "  4,00", Value(4.0)},
    {"@E 999,999.99", Value(3.1), "{CLICK9}4", "      4,00", Value(4.0)},
    {"@E 999.999", Value(12.5), "{CLICK5}7", "  7,000", Value(7.0)},
    {"@E 999.999", Value(12.5), "{TAB}{BTAB}{CLICK5}7", "  7,000", Value(7.0)},
    // A click inside the field that has the focus only places the caret.
    {"@E 999,999.99", Value(12.34), "{TAB}{CLICK9}7", "     12,37", Value(12.37)},
    {"@E 999,999.99", Value(12.34), "{CLICK}{CLICK5}9", "     92,34", Value(92.34)},
    {"@!", text("VIA ROMA  "), "{TAB}{CLICK4}P", "VIA POMA  ", text("VIA POMA  ")},
    // "@K" texts and dates clear on the first key of every entry; "@!" upper-cases.
    {"@K!", text("MI"), "{TAB}pv{TAB}{BTAB}co", "CO", text("CO")},
    {"@K", text("Via Roma  "), "{CLICK4}Corso", "Corso     ", text("Corso     ")},
    {"", Value(Date::fromYmd(2026, 3, 5)), "{TAB}{END}{TAB}{BTAB}02042026", "02-04-2026",
     Value(Date::fromYmd(2026, 4, 2))},
    {"", Value(Date::fromYmd(2026, 3, 5)), "{CLICK7}020426", "02-04-26  ",
     Value(Date::fromYmd(2026, 4, 2))},
    // Other texts are overtyped from the start of the field on every entry.
    {"@!", text("VIA ROMA  "), "{TAB}{END}1{TAB}{BTAB}x", "XIA ROMA1 ", text("XIA ROMA1 ")},
    {"@!", text("VIA ROMA  "), "{TAB}x", "XIA ROMA  ", text("XIA ROMA  ")},
};

INSTANTIATE_TEST_SUITE_P(Entering, FieldEntry, testing::ValuesIn(kEntering));

// A click in the blanks after a text puts the caret right after the text (at the start of an
// empty field), whether it enters the field or lands in the field being typed in.
const EntryCase kClicksPastTheText[] = {
    {"@!", text("          "), "{CLICK8}rossi", "ROSSI     ", text("ROSSI     ")},
    {"@!", text("          "), "{CLICK10}rossi", "ROSSI     ", text("ROSSI     ")},
    {"@!", text("          "), "{TAB}{CLICK9}rossi", "ROSSI     ", text("ROSSI     ")},
    {"@!", text("VIA ROMA  "), "{CLICK9}1", "VIA ROMA1 ", text("VIA ROMA1 ")},
    {"@!", text("VIA ROMA  "), "{TAB}{CLICK10}12", "VIA ROMA12", text("VIA ROMA12")},
    {"", text("          "), "{CLICK7}Via Po", "Via Po    ", text("Via Po    ")},
    {"@K", text("          "), "{TAB}{CLICK7}Corso", "Corso     ", text("Corso     ")},
    {"@K", text("Via Roma  "), "{TAB}{CLICK9}1", "Via Roma1 ", text("Via Roma1 ")},
    {"99999999999", text("           "), "{CLICK8}01234567890", "01234567890", text("01234567890")},
    // Blanks the user typed in front stay; a click inside the text still places the caret.
    {"@!", text("  AB      "), "{CLICK8}c", "  ABC     ", text("  ABC     ")},
    {"@!", text("  AB      "), "{TAB}{CLICK1}x", " XAB      ", text(" XAB      ")},
    {"@!", text("VIA ROMA  "), "{TAB}{CLICK4}P", "VIA POMA  ", text("VIA POMA  ")},
};

INSTANTIATE_TEST_SUITE_P(ClicksPastTheText, FieldEntry, testing::ValuesIn(kClicksPastTheText));

// The editing keys in a number: the caret moves over the digits and typing overwrites the digit
// under it (Insert inserts); Delete and Backspace take one digit away.
const EntryCase kEditingKeys[] = {
    {"@E 9999", Value(2026.0), "{TAB}{HOME}2025", "2025", Value(2025.0)},
    {"@E 9999", Value(2026.0), "{TAB}{HOME}{DEL}", "  26", Value(26.0)},
    {"@E 9999", Value(2026.0), "{TAB}{DEL}", "2026", Value(2026.0)},
    {"@E 9999", Value(2026.0), "{TAB}{BS}{BS}35", "2035", Value(2035.0)},
    {"@E 9999", Value(2026.0), "{TAB}{HOME}{RIGHT}{RIGHT}1", "2016", Value(2016.0)},
    {"@E 9999", Value(2026.0), "{TAB}{HOME}{INS}1", "2026", Value(2026.0),
     "Il valore massimo per questo campo è 9999."},
    {"@E 9999", Value(26.0), "{TAB}{HOME}{INS}1", " 126", Value(126.0)},
    {"@E 999,999.99", Value(12.5), "{TAB}{LEFT}3", "     13,50", Value(13.5)},
    {"@E 999,999.99", Value(12.5), "{TAB}{RIGHT}{RIGHT}7", "     12,57", Value(12.57)},
    {"@E 999,999.99", Value(1234.5), "{TAB}{HOME}{DEL}", "    234,50", Value(234.5)},
    {"@E 999,999.99", Value(12.34), "{TAB}{DEL}", "     12,40", Value(12.4)},
    {"@E 999,999.99", Value(12.34), "{TAB}{END}{BS}9", "     12,39", Value(12.39)},
    {"@E 999,999.99", Value(12.34), "{TAB}{END}9", "     12,34", Value(12.34),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999.99", Value(1234.5), "{TAB}{BS}", "    123,50", Value(123.5)},
    {"@E 999,999.99", Value(-5.0), "{TAB}{BS}{BS}", "      0,00", Value(0.0)},
    {"@E 999,999.99", Value(0.0), "{TAB}12,3{BS}{BS}4", "    124,00", Value(124.0)},
    // Ctrl+A selects the whole value: typing replaces it, Delete or Backspace clear it.
    {"@E 999,999.99", Value(12.34), "{TAB}{LEFT}{CTRLA}7", "      7,00", Value(7.0)},
    {"@E 999,999.99", Value(12.34), "{TAB}{LEFT}{CTRLA}{DEL}", "      0,00", Value(0.0)},
    {"@E 9999", Value(2026.0), "{TAB}{HOME}{CTRLA}{BS}2030", "2030", Value(2030.0)},
    {"@!", text("ROSSI     "), "{TAB}{CTRLA}bi", "BI        ", text("BI        ")},
    {"@!", text("ROSSI     "), "{TAB}{CTRLA}{DEL}", "          ", text("          ")},
    {"", Value(Date::fromYmd(2026, 3, 5)), "{TAB}{RIGHT}{CTRLA}{BS}", "  -  -    ", Value(Date())},
};

INSTANTIATE_TEST_SUITE_P(EditingKeys, FieldEntry, testing::ValuesIn(kEditingKeys));

// The separators. Under a decimal comma, "," and the keypad's decimal key always go to the
// decimals; "." does too unless it can separate thousands (after one to three digits, not a
// lone 0, or after another thousands separator, with room for three more digits) and what
// follows shows it did: exactly three digits, then a "," or another "." or the end, whatever the
// field's decimals. Under a decimal point the roles swap.
const EntryCase kSeparators[] = {
    {"@E 999,999,999.99", Value(0.0), "{TAB}1.234,56", "      1.234,56", Value(1234.56)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12,5", "         12,50", Value(12.5)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}3.10", "          3,10", Value(3.1)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12.5", "         12,50", Value(12.5)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12{KP.}5", "         12,50", Value(12.5)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12.500", "     12.500,00", Value(12500.0)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}1.234.567", "  1.234.567,00", Value(1234567.0)},
    {"@E 999,999,999.99", Value(0.0), "{TAB}1.234.567,891", "  1.234.567,89", Value(1234567.89),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12{KP.}500", "         12,50", Value(12.5),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12,5.", "         12,50", Value(12.5)},
    {"@E 999,999,999.99", Value(99.0), "{TAB},5", "          0,50", Value(0.5)},
    {"@E 999,999,999.99", Value(99.0), "{TAB}.5", "          0,50", Value(0.5)},
    {"@E 999,999.99", Value(0.0), "{TAB}1234567", "      0,00", Value(0.0),
     "Il valore massimo per questo campo è 999.999,99."},
    // Three or four decimals: the same rule as in two.
    {"@E 99999.9999", Value(0.0), "{TAB}12.500", "12500,0000", Value(12500.0)},
    {"@E 99999.9999", Value(0.0), "{TAB}12.500{TAB}", "12500,0000", Value(12500.0)},
    {"@E 99999.9999", Value(0.0), "{TAB}1.234,5", " 1234,5000", Value(1234.5)},
    {"@E 99999.9999", Value(0.0), "{TAB}12.5{TAB}", "   12,5000", Value(12.5)},
    {"@E 99999.9999", Value(0.0), "{TAB}2.5000", "    2,5000", Value(2.5)},
    {"@E 99999.9999", Value(0.0), "{TAB}1.2345", "    1,2345", Value(1.2345)},
    {"@E 99999.999", Value(0.0), "{TAB}1.250", " 1250,000", Value(1250.0)},
    // No room for thousands: three digits after a "." are decimals.
    {"@E 999.999", Value(0.0), "{TAB}12.500", " 12,500", Value(12.5)},
    {"@E 999.999", Value(0.0), "{TAB}1.2345", "  1,234", Value(1.234),
     "Il campo accetta al massimo 3 decimali."},
    {"@E 99999.999", Value(0.0), "{TAB}0.250", "    0,250", Value(0.25)},
    {"@E 99999.9999", Value(0.0), "{TAB}0.0625", "    0,0625", Value(0.0625)},
    // A "." that cannot separate thousands is the decimal point, whatever follows it.
    {"@E 999,999.99", Value(7.0), "{TAB}0.500", "      0,50", Value(0.5),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999.99", Value(7.0), "{TAB}0.125", "      0,12", Value(0.12),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999.99", Value(7.0), "{TAB}0.250", "      0,25", Value(0.25),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999.99", Value(7.0), "{TAB}2.5000", "      2,50", Value(2.5),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999.99", Value(7.0), "{TAB}1.2345", "      1,23", Value(1.23),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999,999.99", Value(0.0), "{TAB}1.234.56", "      1.234,56", Value(1234.56)},
    // No decimals: "." separates thousands, "," has nowhere to go.
    {"@E 999,999", Value(0.0), "{TAB}1.234", "  1.234", Value(1234.0)},
    {"@E 999,999", Value(0.0), "{TAB}12,5", "     12", Value(12.0),
     "Il campo non accetta decimali."},
    {"@E 999,999", Value(0.0), "{TAB}12.500{TAB}", " 12.500", Value(12500.0)},
    {"@E 999,999", Value(0.0), "{TAB}0.5", "      0", Value(0.0), "Il campo non accetta decimali."},
    // One or two digits after the "." show it was the decimal point once the field is left.
    {"@E 999,999", Value(0.0), "{TAB}1.5{TAB}", "      1", Value(1.0),
     "Il campo non accetta decimali."},
    {"@E 999,999", Value(0.0), "{TAB}1.5{TAB}{TAB}3", "      1", Value(1.0),
     "Il campo non accetta decimali."},
    {"@E 999,999", Value(0.0), "{TAB}1.5{TAB}3", "      3", Value(3.0),
     "Il campo non accetta decimali."},
    // A decimal point: "." is the decimal key, "," a thousands separator when that is certain.
    {"999.99", Value(30.0), "{TAB}40.5", " 40.50", Value(40.5)},
    {"999.99", Value(30.0), "{TAB}40{KP.}5", " 40.50", Value(40.5)},
    {"999.99", Value(0.0), "{TAB}1,5", "  1.50", Value(1.5)},
    {"9,999.99", Value(0.0), "{TAB}1,234.5", "1,234.50", Value(1234.5)},
    {"999999", Value(0.0), "{TAB}75.5", "    75", Value(75.0), "Il campo non accetta decimali."},
};

INSTANTIATE_TEST_SUITE_P(Separators, FieldEntry, testing::ValuesIn(kSeparators));

// A number whose integer part has no room is refused with the largest (or smallest) value the
// field holds, however it came in, and the field shows and holds what it held before; thousands
// never turn into decimals of another number, and what is typed next of that number is refused
// with it.
const EntryCase kPastTheField[] = {
    // A cost price, "@E 99999.9999": typed, after a click that enters it or one inside it, after
    // Ctrl+A, pasted.
    {"@E 99999.9999", Value(3.5), "{TAB}1.234.567", "    3,5000", Value(3.5),
     "Il valore massimo per questo campo è 99999,9999."},
    {"@E 99999.9999", Value(3.5), "{CLICK}1.234.567", "    3,5000", Value(3.5),
     "Il valore massimo per questo campo è 99999,9999."},
    {"@E 99999.9999", Value(3.5), "{TAB}{CLICK4}1.234.567", "    3,5000", Value(3.5),
     "Il valore massimo per questo campo è 99999,9999."},
    {"@E 99999.9999", Value(3.5), "{TAB}{RIGHT}{CTRLA}1.234.567", "    3,5000", Value(3.5),
     "Il valore massimo per questo campo è 99999,9999."},
    {"@E 99999.9999", Value(3.5), "{TAB}{PASTE=1.234.567}", "    3,5000", Value(3.5),
     "Il valore massimo per questo campo è 99999,9999."},
    {"@E 99999.9999", Value(3.5), "{TAB}1.234.567,5", "    3,5000", Value(3.5),
     "Il valore massimo per questo campo è 99999,9999."},
    {"@E 99999.9999", Value(3.5), "{TAB}1.234.567{TAB}", "    3,5000", Value(3.5)},
    {"@E 99999.9999", Value(3.5), "{TAB}1.234.567{CTRLA}12,5", "   12,5000", Value(12.5)},
    {"@E 99999.9999", Value(3.5), "{TAB}99.999,9999", "99999,9999", Value(99999.9999)},
    // A click inside the digits: a point there separates nothing and is refused.
    {"@E 99999.9999", Value(1234.567), "{TAB}{CLICK3}5.6", " 1256,5670", Value(1256.567)},
    // A quantity per package, "@E 999.999": too small for thousands, three decimals.
    {"@E 999.999", Value(1.0), "{TAB}1.234,5", "  1,000", Value(1.0),
     "Il valore massimo per questo campo è 999,999."},
    {"@E 999.999", Value(1.0), "{TAB}12.345,5", "  1,000", Value(1.0),
     "Il valore massimo per questo campo è 999,999."},
    {"@E 999.999", Value(1.0), "{TAB}1.234.567", "  1,000", Value(1.0),
     "Il valore massimo per questo campo è 999,999."},
    {"@E 999.999", Value(1.0), "{TAB}{SHIFTINS=1.234,5}", "  1,000", Value(1.0),
     "Il valore massimo per questo campo è 999,999."},
    {"@E 999.999", Value(1.0), "{TAB}-1.234,5", "  1,000", Value(1.0),
     "Il valore minimo per questo campo è -99,999."},
    {"@E 999.999", Value(1.0), "{TAB}12.500{TAB}", " 12,500", Value(12.5)},
    {"@E 999.999", Value(1.0), "{CLICK}12.500", " 12,500", Value(12.5)},
    // A selling price and an amount.
    {"@E 999,999.99", Value(3.5), "{TAB}1.234.567", "      3,50", Value(3.5),
     "Il valore massimo per questo campo è 999.999,99."},
    {"@E 999,999.99", Value(3.5), "{TAB}-123456", "      3,50", Value(3.5),
     "Il valore minimo per questo campo è -99.999,99."},
    {"@E 999,999,999.99", Value(0.0), "{TAB}12.345.678.901", "          0,00", Value(0.0),
     "Il valore massimo per questo campo è 999.999.999,99."},
    // A rate, "@E 999.99": neither room for thousands nor three decimals.
    {"@E 999.99", Value(20.0), "{TAB}1.234", " 20,00", Value(20.0),
     "Il valore massimo per questo campo è 999,99."},
    {"@E 999.99", Value(20.0), "{TAB}1.23", "  1,23", Value(1.23)},
    // No decimals, and a decimal point.
    {"@E 999,999", Value(5.0), "{TAB}1.234.567", "      5", Value(5.0),
     "Il valore massimo per questo campo è 999.999."},
    {"999.999", Value(0.0), "{TAB}1,234.5", "  0.000", Value(0.0),
     "Il valore massimo per questo campo è 999.999."},
};

INSTANTIATE_TEST_SUITE_P(PastTheField, FieldEntry, testing::ValuesIn(kPastTheField));

// A paste types the clipboard's first line as keys: every check of typing applies.
const EntryCase kPastes[] = {
    {"@E 999,999,999.99", Value(7.0), "{TAB}{PASTE=1.234,56}", "      1.234,56", Value(1234.56)},
    {"@E 999,999,999.99", Value(7.0), "{TAB}{SHIFTINS=12.500}", "     12.500,00", Value(12500.0)},
    {"@E 999,999.99", Value(7.0), "{TAB}{PASTE=0.125}", "      0,12", Value(0.12),
     "Il campo accetta al massimo 2 decimali."},
    {"@E 999,999.99", Value(7.0), "{TAB}{PASTE=1234567}", "      7,00", Value(7.0),
     "Il valore massimo per questo campo è 999.999,99."},
    {"@E 999,999.99", Value(7.0), "{TAB}{PASTE=€ 12,5}", "     12,50", Value(12.5)},
    {"@E 999,999.99", Value(7.0), "{TAB}1{PASTE=2,5}", "     12,50", Value(12.5)},
    {"@E 999,999.99", Value(7.0), "{TAB}{PASTE=\n3,10\r\n4,20\r\n}", "      3,10", Value(3.1)},
    {"@!", text("          "), "{CLICK7}{PASTE=rossi\nvia po}", "ROSSI     ", text("ROSSI     ")},
    // What has no room is cut with the sign a key typed past the end gets.
    {"@!", text("          "), "{TAB}{PASTE=rossi mario srl}", "ROSSI MARI", text("ROSSI MARI"),
     "Il campo accetta al massimo 10 caratteri."},
    {"@!", text("VIA ROMA  "), "{TAB}{END}{SHIFTINS=123}", "VIA ROMA12", text("VIA ROMA12"),
     "Il campo accetta al massimo 10 caratteri."},
    {"@!", text("VIA ROMA12"), "{TAB}{END}3", "VIA ROMA12", text("VIA ROMA12"),
     "Il campo accetta al massimo 10 caratteri."},
    {"99999999999", text("           "), "{TAB}{PASTE=012345678901}", "01234567890",
     text("01234567890"), "Il campo accetta al massimo 11 cifre."},
    {"", Value(Date()), "{TAB}{PASTE=01-03-2026 10:30}", "01-03-2026",
     Value(Date::fromYmd(2026, 3, 1)), "Il campo accetta al massimo 8 cifre."},
    {"@!", text("VIA ROMA  "), "{TAB}{END}{SHIFTINS=1}", "VIA ROMA1 ", text("VIA ROMA1 ")},
    {"@K", text("Via Roma  "), "{TAB}{PASTE=Corso}", "Corso     ", text("Corso     ")},
    {"99999999999", text("           "), "{TAB}{PASTE=IT01234567890}", "01234567890",
     text("01234567890")},
    {"", Value(Date()), "{TAB}{PASTE=01/03/2026}", "01-03-2026", Value(Date::fromYmd(2026, 3, 1))},
    {"", Value(Date::fromYmd(2026, 3, 5)), "{TAB}{PASTE=310226}", "31-02-26  ", Value(Date())},
};

INSTANTIATE_TEST_SUITE_P(Pastes, FieldEntry, testing::ValuesIn(kPastes));

// The pop-ups a field can raise as it is left, or open on a key: a message, a modal list
// (a picker, a lookup) and the calendar.
enum class PopUp { Message, List, Calendar };

void PrintTo(PopUp popUp, std::ostream *os)
{
    *os << (popUp == PopUp::Message ? "message" : popUp == PopUp::List ? "list" : "calendar");
}

class FirstClickAfterAPopUp : public testing::TestWithParam<PopUp>
{
};

// Whatever closed over the dialog, the first click in the blanks after a text puts the caret
// right after it, as every click does: the window's activation that follows the click is no
// new entry that would send the caret back to the start.
TEST_P(FirstClickAfterAPopUp, InTheBlanksAfterTheTextGoesAfterIt)
{
    Value street{"VIA ROMA  "};
    Value town{"          "};
    Value day{Date::fromYmd(2026, 3, 5)};
    Dialog dialog(nullptr, gui::FontRegistry::font("Arial", 20));
    auto *streetField = dialog.add(new EditField(ValueRef::of(street), "@!"), 1, 5, 120, 12);
    auto *townField = dialog.add(new EditField(ValueRef::of(town), "@K!"), 2, 5, 120, 12);
    auto *dayField = dialog.add(new gui::DatePicker(ValueRef::of(day)), 3, 5, 60, 12);
    dialog.setExtent(0, 0, 10, 45);
    const PopUp popUp = GetParam();
    townField->setValid([popUp](EditField &field) {
        if (popUp == PopUp::Message) {
            gui::msgInfo(QStringLiteral("Comune sconosciuto."), QStringLiteral("Mureno"),
                         field.window());
        } else {
            QDialog list(field.window());
            auto *towns = new QListWidget(&list);
            towns->addItems({QStringLiteral("MILANO"), QStringLiteral("MILAZZO")});
            QObject::connect(towns, &QListWidget::itemActivated, &list, &QDialog::accept);
            if (list.exec() == QDialog::Accepted)
                field.assign(Value(towns->currentItem()->text()));
        }
        return true;
    });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 10000));
    if (popUp == PopUp::Calendar) {
        clickActivating(dayField, dayField->rect().center());
        QTest::keyClick(dayField, Qt::Key_F4);
        ASSERT_TRUE(dayField->calendar());
        QTest::keyClick(dayField->calendar(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dayField->calendar(); }, 10000));
    } else {
        if (popUp == PopUp::Message) {
            modals().answer("OK");
        } else {
            modals().then([](QWidget &list) {
                auto *towns = list.findChild<QListWidget *>();
                ASSERT_TRUE(towns);
                towns->setCurrentRow(0);
                QTest::keyClick(towns, Qt::Key_Return);
            });
        }
        clickActivating(townField, townField->rect().center());
        QTest::keyClicks(townField, "mil");
        QTest::keyClick(townField, Qt::Key_Tab);
        EXPECT_TRUE(modals().done());
    }
    clickActivating(streetField, QPoint(streetField->width() * 9 / 10, streetField->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), streetField);
    QTest::keyClicks(streetField, "1");
    EXPECT_EQ(streetField->text(), QStringLiteral("VIA ROMA1 "));
    EXPECT_EQ(street, Value("VIA ROMA1 "));
}

INSTANTIATE_TEST_SUITE_P(PopUps, FirstClickAfterAPopUp,
                         testing::Values(PopUp::Message, PopUp::List, PopUp::Calendar));

} // namespace
