#include "platform/gui/message_box.h"

#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the box showed, read while it is up.
struct Seen
{
    QStringList buttons;
    QString defaultButton;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the box, then presses the button whose text is press ("" = Enter, "esc" = Esc).
void readAndAnswer(Seen &seen, const QString &press)
{
    modals().then([&seen, press](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        seen.buttons.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        if (press.isEmpty())
            QTest::keyClick(box, Qt::Key_Return);
        else if (press == "esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == press)
                    button->click();
            }
        }
    });
}

const QString kYes = QString::fromUtf8("S\u00ec");

TEST(MessageBox, NoYesPreselectsNoAndEnterAnswersNo)
{
    Seen seen;
    readAndAnswer(seen, "");
    EXPECT_FALSE(gui::msgNoYes("Uscire dalla Fattura ?", "Mureno"));
    EXPECT_EQ(seen.buttons, (QStringList{"No", kYes}));
    EXPECT_EQ(seen.defaultButton, "No");
    EXPECT_EQ(seen.caption, "Mureno");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
}

TEST(MessageBox, NoYesAnsweredYes)
{
    Seen seen;
    readAndAnswer(seen, kYes);
    EXPECT_TRUE(gui::msgNoYes("Uscire dalla Fattura ?", "Mureno"));
}

TEST(MessageBox, YesNoPreselectsYes)
{
    Seen seen;
    readAndAnswer(seen, "");
    EXPECT_TRUE(gui::msgYesNo("Fine Mureno ?", "Mureno"));
    EXPECT_EQ(seen.defaultButton, kYes);
}

TEST(MessageBox, EscOnYesNoAnswersNo)
{
    Seen seen;
    readAndAnswer(seen, "esc");
    EXPECT_FALSE(gui::msgYesNo("Cancellare Rigo ?", "Fattura"));
}

TEST(MessageBox, YesNoWithAnEmptyCaptionShowsNoProgramName)
{
    Seen seen;
    readAndAnswer(seen, "No");
    EXPECT_FALSE(gui::msgYesNo("Larghezza", ""));
    EXPECT_TRUE(seen.caption.trimmed().isEmpty());
}

TEST(MessageBox, RetryCancelInItalian)
{
    Seen seen;
    readAndAnswer(seen, "Riprova");
    EXPECT_TRUE(gui::msgRetryCancel("L'Archivio CLIENTI \u00e8 occupato da un altro utente !",
                                    "Apertura Archivio"));
    EXPECT_EQ(seen.buttons, (QStringList{"Annulla", "Riprova"}));
    Seen again;
    readAndAnswer(again, "Annulla");
    EXPECT_FALSE(gui::msgRetryCancel("Il Record \u00e8 occupato", "Modifica Record"));
}

struct PlainKind
{
    void (*show)(const QString &, const QString &, QWidget *);
    QMessageBox::Icon icon;
};

class PlainMessages : public testing::TestWithParam<PlainKind>
{
};

TEST_P(PlainMessages, OneOkButtonAndTheKindsIcon)
{
    Seen seen;
    readAndAnswer(seen, "");
    GetParam().show("Nominativo Salvato !\r\nseconda riga", "Mureno", nullptr);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.icon, GetParam().icon);
    EXPECT_EQ(seen.text, "Nominativo Salvato !\nseconda riga");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlainMessages,
                         testing::Values(PlainKind{gui::msgInfo, QMessageBox::Information},
                                         PlainKind{gui::msgAlert, QMessageBox::Warning},
                                         PlainKind{gui::msgStop, QMessageBox::Critical}));

} // namespace
