/*
 * Builds and runs the modal search prompt. Typing goes into a copy of the caller's text, which is
 * written back only when the "&CERCA" handler has set the confirmed flag; every other way of
 * closing leaves the caller's text as it was.
 */
#include "shell/msgcerca.h"

#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"

#include <QLabel>
#include <QPushButton>

namespace shell {

bool MSGCERCA(const QString &caption, const QString &prompt, QString &value,
              const QString &bitmap, const QString &icon)
{
    gui::Dialog dialog(nullptr, gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(caption);
    // With an empty icon name, the dialog keeps its default icon.
    if (!icon.isEmpty())
        dialog.setWindowIcon(gui::ResourceRegistry::icon(icon));
    dialog.setExtent(10, 20, 18, 63);

    // Edits go to this copy; value itself changes only after a confirmed exit.
    xbase::Value copy(value);
    dialog.add(new gui::Say(prompt), 0.5, 7, 250, 10);
    auto *field = dialog.add(new gui::EditField(gui::ValueRef::of(copy), QStringLiteral("@!"),
                                                nullptr, int(value.size())),
                             1.6, 5, 120, 12);
    field->setCaretAfterFirst(true);
    if (!bitmap.isEmpty()) {
        auto *picture = new QLabel;
        picture->setPixmap(gui::ResourceRegistry::pixmap(bitmap, QSize(48, 48)));
        picture->setAttribute(Qt::WA_TranslucentBackground);
        dialog.add(picture, 1, 1, 48, 48);
    }
    // Only the "&CERCA" handler sets this. The result of exec is ignored, so Esc, "&ANNULLA" and
    // the close box all give false.
    bool confirmed = false;
    const QFont buttonFont = gui::FontRegistry::font(QStringLiteral("Arial"), 16);
    // The handlers capture locals by reference, which is valid only because exec runs and returns
    // inside this function.
    QPushButton *search = dialog.addButton(QStringLiteral("&CERCA"), 2.2, 7, 37, 14, [&] {
        confirmed = true;
        dialog.closeAccepted();
    }, true);
    QPushButton *cancel = dialog.addButton(QStringLiteral("&ANNULLA"), 2.2, 16, 37, 14,
                                           [&] { dialog.reject(); }, false, true);
    search->setFont(buttonFont);
    cancel->setFont(buttonFont);
    // Focus goes to the field before exec, so typing starts there at once.
    field->setFocus();
    dialog.exec();
    // copy.text() holds what the field last stored into the copy.
    if (confirmed)
        value = copy.text();
    return confirmed;
}

} // namespace shell
