/*
 * Shows a modal password prompt and reports whether it was confirmed with the access password. The
 * typed text lives in a ten-character Value bound to the masked field. The confirm button sets a
 * flag before it closes the dialog, so only that path can yield true; Cancel and the close box
 * cannot. The comparison itself is left to isAccessPassword.
 */
#include "setup/password_dialog.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/say.h"
#include "setup/access_password.h"

#include <QApplication>
#include <QPushButton>

namespace setup {

bool PASSWORD()
{
    constexpr int kLength = 10;
    gui::Dialog dialog(QApplication::activeWindow(),
                       gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(QStringLiteral("PASSWORD"));
    dialog.setTextExtent(10, 20, 18, 63);

    // The value starts as ten spaces, so the text the field edits is kLength characters long.
    xbase::Value typed(QString(kLength, QLatin1Char(' ')));
    const QString prompt = QStringLiteral("Digitare la Password");
    auto *label = dialog.add(new gui::Say(prompt), 0.5, 7, 250, 10);
    auto *field = dialog.add(
        new gui::EditField(gui::ValueRef::of(typed), QStringLiteral("@!"), nullptr, kLength), 1.6,
        5, 120, 12);
    field->setPassword(true);
    // The label stands above the field, not on its line: tied here, a screen reader names the
    // field by it.
    field->setAccessibleName(prompt);
    label->setBuddy(field);
    dialog.add(new gui::Bitmap(QStringLiteral("PASSWORD"), QSize(48, 48)), 1, 1, 48, 48);

    // Captured by reference by the confirm handler; it stays false when the dialog is cancelled or
    // closed.
    bool confirmed = false;
    dialog.setButtonFont(gui::FontRegistry::font(QStringLiteral("Arial"), 16));
    dialog.addButton(
        QStringLiteral("&CONFERMA"), 2.2, 7, 42, 14,
        [&] {
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    dialog.addButton(
        QStringLiteral("&ANNULLA"), 2.2, 16, 42, 14, [&] { dialog.reject(); }, false, true);
    field->setFocus();
    dialog.exec();
    // Short-circuits: when the dialog was not confirmed, the typed text is never compared.
    return confirmed && isAccessPassword(typed.text());
}

} // namespace setup
