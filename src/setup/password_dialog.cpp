#include "setup/password_dialog.h"

#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "setup/access_password.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace setup {

bool PASSWORD()
{
    constexpr int kLength = 10;
    gui::Dialog dialog(QApplication::activeWindow(),
                       gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(QStringLiteral("PASSWORD"));
    dialog.setExtent(10, 20, 18, 63);

    xbase::Value typed(QString(kLength, QLatin1Char(' ')));
    dialog.add(new gui::Say(QStringLiteral("Digitare la Password")), 0.5, 7, 250, 10);
    auto *field = dialog.add(
        new gui::EditField(gui::ValueRef::of(typed), QStringLiteral("@!"), nullptr, kLength), 1.6,
        5, 120, 12);
    field->setPassword(true);
    auto *picture = new QLabel;
    picture->setPixmap(gui::ResourceRegistry::pixmap(QStringLiteral("PASSWORD"), QSize(48, 48)));
    picture->setAttribute(Qt::WA_TranslucentBackground);
    dialog.add(picture, 1, 1, 48, 48);

    bool confirmed = false;
    const QFont buttonFont = gui::FontRegistry::font(QStringLiteral("Arial"), 16);
    QPushButton *confirm = dialog.addButton(
        QStringLiteral("&CONFERMA"), 2.2, 7, 42, 14,
        [&] {
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    QPushButton *cancel = dialog.addButton(
        QStringLiteral("&ANNULLA"), 2.2, 16, 42, 14, [&] { dialog.reject(); }, false, true);
    confirm->setFont(buttonFont);
    cancel->setFont(buttonFont);
    field->setFocus();
    dialog.exec();
    return confirmed && isAccessPassword(typed.text());
}

} // namespace setup
