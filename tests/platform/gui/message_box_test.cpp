/*
 * Tests the message helpers, each of which shows a QMessageBox and blocks until it is answered.
 * readAndAnswer queues a callback for the next modal widget; the callback records the box's
 * buttons, default button, caption, text and icon into a Seen, then answers it. Each test then
 * calls one helper and checks both its return value and what was recorded. Button labels are
 * Italian, and the yes label is built once as kYes. A last test answers through the accessibility
 * press action and checks that the keyboard comes back to the window that raised the box.
 */
#include "platform/gui/message_box.h"

#include "platform/gui/edit_field.h"
#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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
    // seen is captured by reference, so it must be declared before the helper that shows the box
    // and still be alive while the box is up.
    modals().then([&seen, press](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        // The labels are sorted so comparisons don't depend on how the box lays out its buttons:
        // {"No", kYes}.
        seen.buttons.sort();
        // A box with no default button records an empty string.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // An empty press means Enter, which answers with whatever the default button is.
        if (press.isEmpty())
            QTest::keyClick(box, Qt::Key_Return);
        else if (press == "esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else {
            // Every button whose label matches press is clicked.
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == press)
                    button->click();
            }
        }
    });
}

// The yes label has an accented letter, so it is built from UTF-8 rather than compared as a plain
// literal.
const QString kYes = QString::fromUtf8("S\u00ec");

TEST(MessageBox, NoYesPreselectsNoAndEnterAnswersNo)
{
    Seen seen;
    readAndAnswer(seen, "");
    // No is preselected, so Enter answers no and the helper returns false.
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
    // Here yes is preselected, so Enter returns true.
    EXPECT_TRUE(gui::msgYesNo("Fine Mureno ?", "Mureno"));
    EXPECT_EQ(seen.defaultButton, kYes);
}

TEST(MessageBox, EscOnYesNoAnswersNo)
{
    Seen seen;
    // Esc counts as no.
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

// Pairs a one-button message helper with the icon its box is expected to show.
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
    // The "\r\n" line break is expected to reach the box as a single "\n".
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

// A screen reader presses a box's button through its accessible action, with the pointer
// anywhere: the box gives the answer and the window that raised it has the keyboard again.
TEST(MessageBoxAccessibility, AButtonPressedByAScreenReaderGivesTheKeyboardBack)
{
    // The scenario runs once for each answer, rebuilding the window each time.
    for (const QString &press : {QString("No"), kYes}) {
        QWidget window;
        // The VAT value is 11 spaces wide, which the 11 typed digits fill.
        xbase::Value vat("           ");
        xbase::Value fiscal("                ");
        auto *vatField = new gui::EditField(gui::ValueRef::of(vat), "@!", &window);
        auto *fiscalField = new gui::EditField(gui::ValueRef::of(fiscal), "@!", &window);
        fiscalField->move(0, 40);
        bool confirmed = false;
        // Checking the VAT field asks the no/yes question with the field as its parent, and the
        // answer decides whether the field may be left.
        vatField->setValid([&confirmed](gui::EditField &field) {
            confirmed = gui::msgNoYes("Attenzione: Partita IVA Errata !\nConfermi ugualmente ?",
                                      "Controllo Partita IVA", &field);
            return confirmed;
        });
        // When the VAT field is left, the keyboard goes on to the fiscal code field.
        QObject::connect(vatField, &gui::EditField::left, fiscalField,
                         [fiscalField] { fiscalField->setFocus(Qt::TabFocusReason); });
        window.show();
        window.activateWindow();
        vatField->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vatField->hasFocus(); }));
        QPointer<QMessageBox> box;
        modals().then([&](QWidget &modal) {
            box = qobject_cast<QMessageBox *>(&modal);
            ASSERT_TRUE(box);
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() != press)
                    continue;
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
                ASSERT_TRUE(accessible && accessible->actionInterface());
                // The button is pressed only through its accessible action, not by a click or a
                // key, so the pointer plays no part.
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        });
        QTest::keyClicks(vatField, "12345678901");
        // Typing 11 digits and pressing Tab leads to the validation and the box above.
        QTest::keyClick(vatField, Qt::Key_Tab);
        EXPECT_TRUE(box.isNull() || !box->isVisible());
        EXPECT_EQ(confirmed, press == kYes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }))
            << press.toStdString();
        // A yes lets the field be left, so the keyboard ends up on the fiscal field; a no keeps it
        // on the VAT field.
        gui::EditField *next = press == kYes ? fiscalField : vatField;
        EXPECT_EQ(QApplication::focusWidget(), next) << press.toStdString();
        // Typing into whichever control holds the keyboard proves it really takes keys. The test
        // expects the letters to come out upper-case.
        if (QWidget *typing = QApplication::focusWidget())
            QTest::keyClicks(typing, "ab");
        EXPECT_TRUE(next->text().startsWith("AB")) << next->text().toStdString();
    }
}
