/*
 * Tests the access-password dialog and the command-line option that stores the password. The
 * dialog tests send system-scope INI settings to a temporary folder and store 'Segreto' once for
 * the suite. They then answer the modal dialog that setup::PASSWORD() opens by typing and pressing
 * a button or key, and check what it returns and what a screen reader can hear. The option tests
 * feed setPasswordFrom a text stream and read back its output and return code.
 */
#include "setup/password_dialog.h"

#include "platform/gui/edit_field.h"
#include "setup/access_password.h"
#include "shell/password_option.h"
#include "support/accessible_names.h"
#include "support/modal_answerer.h"
#include "support/screen_reader.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct PasswordCase
{
    const char *name;
    const char *typed;
    const char *button; // "&CONFERMA", "&ANNULLA", "" for Enter, "esc"
    // What setup::PASSWORD() must return for this case.
    bool accepted;
};

// Lets gtest print a case by its name alone.
void PrintTo(const PasswordCase &c, std::ostream *os)
{
    *os << c.name;
}

class PasswordDialog : public testing::TestWithParam<PasswordCase>
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // System-scope INI settings go to the temporary folder, so the stored password lives there
        // for the whole suite and is removed with it.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, s_dir->path());
        ASSERT_TRUE(setup::setAccessPassword(QStringLiteral("Segreto")));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QTemporaryDir *s_dir;
};

QTemporaryDir *PasswordDialog::s_dir = nullptr;

TEST_P(PasswordDialog, ComparesTrimmedInUpperCase)
{
    const PasswordCase &c = GetParam();
    QString caption;
    bool hidden = false;
    // The handler must be registered before PASSWORD() below opens the dialog. It types, then
    // confirms with Return, cancels with Escape, or clicks the button whose text matches, mnemonic
    // included.
    modals().then([&](QWidget &modal) {
        caption = modal.windowTitle();
        auto *field = modal.findChild<gui::EditField *>();
        ASSERT_NE(field, nullptr);
        hidden = field->echoMode() == QLineEdit::Password;
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        const QString button = QString::fromLatin1(c.button);
        if (button.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Return);
        } else if (button == "esc") {
            QTest::keyClick(&modal, Qt::Key_Escape);
        } else {
            for (QPushButton *b : modal.findChildren<QPushButton *>()) {
                if (b->text() == button)
                    b->click();
            }
        }
    });
    // The stored 'Segreto' matches the typed text trimmed and in upper case. 'segreto   ' and
    // 'SEGRETO' are accepted; 'segret', 'segretoo', an empty field, ANNULLA and Escape are not.
    EXPECT_EQ(setup::PASSWORD(), c.accepted);
    EXPECT_EQ(caption, "PASSWORD");
    EXPECT_TRUE(hidden) << "typed characters are hidden";
}

// A screen reader hears the field by the label above it, which points at the field.
TEST_F(PasswordDialog, TheFieldIsNamedByItsLabel)
{
    QString heard;
    // Starts non-empty so the check fails if the dialog never opened.
    std::string unnamed = "(not read)";
    QWidget *buddy = nullptr;
    QWidget *field = nullptr;
    modals().then([&](QWidget &modal) {
        field = modal.findChild<gui::EditField *>();
        heard = heardAs(field);
        unnamed = unnamedControls(modal);
        for (QLabel *label : modal.findChildren<QLabel *>())
            if (label->text() == "Digitare la Password")
                buddy = label->buddy();
        for (QPushButton *b : modal.findChildren<QPushButton *>())
            if (b->text() == "&ANNULLA")
                b->click();
    });
    EXPECT_FALSE(setup::PASSWORD());
    EXPECT_EQ(heard, "Digitare la Password");
    EXPECT_EQ(unnamed, "");
    EXPECT_NE(field, nullptr);
    // The label's buddy must be the field itself, and the field must be heard by the label's text.
    EXPECT_EQ(buddy, field);
}

// A program listening on the accessibility bus hears the caret move, never what is typed.
TEST_F(PasswordDialog, NothingTypedIsHeardByAScreenReader)
{
    ScreenReader reader;
    ASSERT_TRUE(reader.listening());
    QStringList heard;
    qsizetype toldByEvents = 0;
    modals().then([&](QWidget &modal) {
        auto *field = modal.findChild<gui::EditField *>();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, QStringLiteral("segreto"));
        // Texts the listening reader received from the field, counted before the field's own texts
        // are appended.
        heard = reader.textsTold(field);
        toldByEvents = heard.size();
        heard << field->text() << field->displayText();
        for (QPushButton *b : modal.findChildren<QPushButton *>())
            if (b->text() == "&CONFERMA")
                b->click();
    });
    EXPECT_TRUE(setup::PASSWORD()) << "the typed password still opens";
    EXPECT_GT(toldByEvents, 0) << "the reader heard the field";
    // Matches any letter or digit in any script, so every heard string must have neither.
    // Offending strings are joined with ' | ' in the failure message.
    const QRegularExpression typed(QStringLiteral("[\\p{L}\\p{N}]"));
    EXPECT_EQ(heard.filter(typed).join(" | ").toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Access, PasswordDialog,
    testing::Values(PasswordCase{"LowerCase", "segreto", "&CONFERMA", true},
                    PasswordCase{"TrailingBlanks", "segreto   ", "&CONFERMA", true},
                    PasswordCase{"EnterConfirms", "SEGRETO", "", true},
                    PasswordCase{"Shorter", "segret", "&CONFERMA", false},
                    PasswordCase{"Longer", "segretoo", "&CONFERMA", false},
                    PasswordCase{"Empty", "", "&CONFERMA", false},
                    PasswordCase{"CancelWithTheRightText", "segreto", "&ANNULLA", false},
                    PasswordCase{"EscWithTheRightText", "segreto", "esc", false}),
    [](const testing::TestParamInfo<PasswordCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

class PasswordOption : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own temporary settings folder, so a stored password does not carry
        // over between tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_dir.path());
    }

    // Feeds input as UTF-8 through a read-only stream and collects what setPasswordFrom writes
    // into m_output. It returns the exit code; with confirm set, a second line must repeat the
    // first.
    int run(const QString &input, bool confirm)
    {
        QByteArray inBytes = input.toUtf8();
        QTextStream in(&inBytes, QIODevice::ReadOnly);
        m_output.clear();
        QTextStream out(&m_output, QIODevice::WriteOnly);
        const int code = shell::setPasswordFrom(in, out, confirm);
        out.flush();
        return code;
    }

    QTemporaryDir m_dir;
    QByteArray m_output;
};

TEST_F(PasswordOption, StoresThePasswordReadFromTheInput)
{
    EXPECT_EQ(run("Mureno \n", false), 0);
    EXPECT_TRUE(m_output.contains("Password di accesso impostata."));
    EXPECT_TRUE(setup::isAccessPassword("MURENO"));
    // Stored trimmed and compared regardless of case, 'Mureno ' matches 'MURENO' and ' mureno  '
    // but not 'MUREN'.
    EXPECT_TRUE(setup::isAccessPassword(" mureno  "));
    EXPECT_FALSE(setup::isAccessPassword("MUREN"));
}

TEST_F(PasswordOption, RefusesWithoutChangingTheStoredPassword)
{
    ASSERT_EQ(run("prima\n", false), 0);
    const std::vector<std::pair<QString, bool>> refused = {
        {"\n", false},              // empty
        {"   \n", false},           // blanks only
        {"undicilettere\n", false}, // longer than 10
        {"nuova\nnuovo\n", true},   // the confirmation differs
        {"", false}};               // no input at all
    // Each refused input returns 1 and leaves 'PRIMA' stored.
    for (const auto &[input, confirm] : refused) {
        EXPECT_EQ(run(input, confirm), 1) << input.toStdString();
        EXPECT_TRUE(setup::isAccessPassword("PRIMA")) << input.toStdString();
    }
}

TEST_F(PasswordOption, ConfirmedTwiceAtATerminal)
{
    // The confirmation ' NUOVA' matches 'nuova' after trimming and case folding.
    EXPECT_EQ(run("nuova\n NUOVA\n", true), 0);
    EXPECT_TRUE(setup::isAccessPassword("nuova"));
}

TEST(PasswordOptionArguments, FoundAnywhereOnTheCommandLine)
{
    char program[] = "mureno";
    char option[] = "--imposta-password";
    char other[] = "-x";
    char *with[] = {program, other, option};
    char *without[] = {program, other};
    // The option is found in the last position, after another argument.
    EXPECT_TRUE(shell::hasSetPasswordOption(3, with));
    EXPECT_FALSE(shell::hasSetPasswordOption(2, without));
}

} // namespace
