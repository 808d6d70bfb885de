#pragma once

#include "documents/document_dialog.h"
#include "platform/gui/check_box.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/layout.h"

#include <gtest/gtest.h>

// The dialog's flag box (AFATTO) at the footer's first line: its caption, name, bold Arial of
// pointSize, width and whether it can change. Null when there is none.
inline gui::CheckBox *expectFlagBox(documents::DocumentDialog &dialog, const QString &caption,
                                    const QString &name, int pointSize, double width,
                                    bool editable)
{
    auto *flag = dialog.findChild<gui::CheckBox *>(QStringLiteral("AFATTO"));
    EXPECT_NE(flag, nullptr) << caption.toStdString();
    if (!flag)
        return nullptr;
    EXPECT_EQ(flag->text(), caption);
    EXPECT_EQ(flag->accessibleName(), name);
    EXPECT_EQ(flag->font(), gui::FontRegistry::font(QStringLiteral("Arial"), pointSize, true));
    EXPECT_EQ(flag->geometry(),
              dialog.units().rect(gui::SAY_R(documents::DocumentDialog::footerLine()), 0.5,
                                  width, 12));
    EXPECT_EQ(flag->isEnabled(), editable);
    return flag;
}
