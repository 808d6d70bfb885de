// A password field: what is typed reaches the buffer, edited by the keys as in a plain field,
// while the line edit holds only a mask: nothing a screen reader hears carries a typed character.

#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"

#include "support/key_script.h"
#include "support/screen_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using gui::Dialog;
using gui::EditField;
using gui::ValueRef;
using xbase::Value;

namespace {

// The texts heard of field that hold a letter or a digit (a mask, a blank or a star holds none),
// one after another; empty when none did.
std::string typingHeard(const ScreenReader &reader, const EditField &field)
{
    static const QRegularExpression typed(QStringLiteral("[\\p{L}\\p{N}]"));
    QStringList heard = reader.textsTold(&field).filter(typed);
    for (const QString &own : {field.text(), field.displayText()})
        if (own.contains(typed))
            heard << own;
    return heard.join(QStringLiteral(" | ")).toStdString();
}

// A dialog holding a ten-character field like the access password's, with the focus in it.
class FieldWindow
{
public:
    FieldWindow(bool password, const Value &start = Value(QString(10, u' ')))
        : buffer(start), dialog(nullptr, gui::FontRegistry::font(QStringLiteral("Arial"), 20))
    {
        field = dialog.add(new EditField(ValueRef::of(buffer), QStringLiteral("@!"), nullptr, 10),
                           1, 5, 120, 12);
        field->setAccessibleName(QStringLiteral("Password"));
        field->setPassword(password);
        dialog.setExtent(0, 0, 5, 45);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        field->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }));
    }

    // {PASTE=text} puts text on the clipboard and pastes it with Ctrl+V.
    void play(const char *script)
    {
        playKeys(QString::fromUtf8(script), [](const QString &name) {
            ASSERT_TRUE(name.startsWith(u"PASTE=")) << name.toStdString();
            QGuiApplication::clipboard()->setText(name.mid(6));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        });
    }

    Value buffer;
    Dialog dialog;
    EditField *field = nullptr;
};

struct KeysCase
{
    const char *script;
    const char *value;
};

void PrintTo(const KeysCase &c, std::ostream *os)
{
    *os << c.script;
}

class PasswordKeys : public testing::TestWithParam<KeysCase>
{
};

TEST_P(PasswordKeys, EditAsInAPlainFieldAndNothingTypedIsHeard)
{
    const KeysCase &c = GetParam();
    FieldWindow plain(false);
    plain.play(c.script);
    EXPECT_EQ(plain.buffer, Value(QString::fromUtf8(c.value)));

    ScreenReader reader;
    ASSERT_TRUE(reader.listening());
    FieldWindow hidden(true);
    const int before = reader.events;
    hidden.play(c.script);
    EXPECT_GT(reader.events, before) << "the caret's moves are told";
    EXPECT_EQ(hidden.buffer, Value(QString::fromUtf8(c.value)));
    EXPECT_EQ(hidden.field->value(), hidden.buffer);
    EXPECT_EQ(hidden.field->cursorPosition(), plain.field->cursorPosition());
    EXPECT_EQ(hidden.field->text().size(), plain.field->text().size());
    EXPECT_EQ(typingHeard(reader, *hidden.field), "");
}

const KeysCase kKeys[] = {
    {"segreto", "SEGRETO   "},
    // The editing keys, overtyping and inserting.
    {"segretx{BS}o", "SEGRETO   "},
    {"xsegreto{HOME}{DEL}", "SEGRETO   "},
    {"segreto{HOME}{RIGHT}{RIGHT}{DEL}", "SERETO    "},
    {"greto{HOME}{INS}se", "SEGRETO   "},
    {"segreto{HOME}{END}1", "SEGRETO1  "},
    // A selection replaced, and pastes.
    {"abc{CTRLA}segreto", "SEGRETO   "},
    {"{PASTE=segreto}", "SEGRETO   "},
    {"segreto{LEFT}{LEFT}{PASTE=ab}", "SEGREAB   "},
};

INSTANTIATE_TEST_SUITE_P(Keys, PasswordKeys, testing::ValuesIn(kKeys));

TEST(PasswordField, TypesAnInputMethodsTextAndTellsNoneOfIt)
{
    ScreenReader reader;
    FieldWindow window(true);
    QInputMethodEvent composing(QStringLiteral("se"), {});
    QApplication::sendEvent(window.field, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("segreto"));
    QApplication::sendEvent(window.field, &committed);
    EXPECT_EQ(window.buffer, Value(QStringLiteral("SEGRETO   ")));
    EXPECT_EQ(window.field->cursorPosition(), 7);
    EXPECT_EQ(typingHeard(reader, *window.field), "");
}

// Text written through the accessibility interface lands on the mask's positions: the kept
// parts are the real characters there, the rest is typed.
enum class Write { Whole, Insert, Delete, Replace };

struct WriteCase
{
    Write write;
    int from;
    int to;
    const char *text;
    const char *value;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << int(c.write) << ' ' << c.from << '-' << c.to << " \"" << c.text << '"';
}

class PasswordWriting : public testing::TestWithParam<WriteCase>
{
};

TEST_P(PasswordWriting, IsTypedOverTheRealCharacters)
{
    const WriteCase &c = GetParam();
    FieldWindow window(true, Value(QStringLiteral("SEGRETO   ")));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window.field);
    ASSERT_TRUE(accessible && accessible->editableTextInterface() && accessible->textInterface());
    QAccessibleEditableTextInterface &editable = *accessible->editableTextInterface();
    const QString text = QString::fromUtf8(c.text);
    switch (c.write) {
    case Write::Whole:
        editable.replaceText(0, accessible->textInterface()->characterCount(), text);
        break;
    case Write::Insert:
        editable.insertText(c.from, text);
        break;
    case Write::Delete:
        editable.deleteText(c.from, c.to);
        break;
    case Write::Replace:
        editable.replaceText(c.from, c.to, text);
        break;
    }
    EXPECT_EQ(window.buffer, Value(QString::fromUtf8(c.value)));
    EXPECT_EQ(accessible->textInterface()->text(0, 10), "") << "a password is never read back";
    EXPECT_EQ(accessible->text(QAccessible::Value), QString(10, u'*'));
    EXPECT_FALSE(window.field->text().contains(QRegularExpression(QStringLiteral("[A-Z]"))));
}

const WriteCase kWrites[] = {
    // A whole new text, as AT-SPI's SetTextContents writes it.
    {Write::Whole, 0, 0, "nuova", "NUOVA     "},
    // An on-screen keyboard's keys at the caret: after the text, before it, inside it.
    {Write::Insert, 7, 0, "x", "SEGRETOX  "},
    {Write::Insert, 0, 0, "x", "XSEGRETO  "},
    {Write::Insert, 3, 0, "ab", "SEGABRETO "},
    // Deleted ranges: the characters after them move back, whatever they are.
    {Write::Delete, 1, 3, "", "SRETO     "},
    {Write::Delete, 6, 7, "", "SEGRET    "},
    // A range replaced by a shorter text.
    {Write::Replace, 2, 4, "x", "SEXETO    "},
};

INSTANTIATE_TEST_SUITE_P(Writes, PasswordWriting, testing::ValuesIn(kWrites));

TEST(PasswordField, GoingBackToPlainShowsTheValue)
{
    FieldWindow window(true);
    window.play("segreto");
    window.field->setPassword(false);
    EXPECT_EQ(window.field->text(), "SEGRETO   ");
    EXPECT_EQ(window.field->echoMode(), QLineEdit::Normal);
}

} // namespace
