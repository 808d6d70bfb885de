#include "shell/password_dialog.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/modal_answer.h"
#include "shell/access_password.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PasswordCase
{
    const char *name;
    const char *typed;
    const char *button; // "&CONFERMA", "&ANNULLA", "" for Enter, "esc"
    bool accepted;
};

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
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, s_dir->path());
        ASSERT_TRUE(shell::setAccessPassword(QStringLiteral("Segreto")));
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
    answerNextModal([&](QWidget *modal) {
        caption = modal->windowTitle();
        auto *field = modal->findChild<gui::EditField *>();
        ASSERT_NE(field, nullptr);
        hidden = field->echoMode() == QLineEdit::Password;
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        const QString button = QString::fromLatin1(c.button);
        if (button.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Return);
        } else if (button == "esc") {
            QTest::keyClick(modal, Qt::Key_Escape);
        } else {
            for (QPushButton *b : modal->findChildren<QPushButton *>()) {
                if (b->text() == button)
                    b->click();
            }
        }
    });
    EXPECT_EQ(shell::PASSWORD(), c.accepted);
    EXPECT_EQ(caption, "PASSWORD");
    EXPECT_TRUE(hidden) << "typed characters are hidden";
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
