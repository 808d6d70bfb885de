#pragma once

#include "platform/gui/bitmap.h"
#include "platform/gui/edit_field.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// Every text label of a form stands on its own field's line: its buddy is an edit field to its
// right whose vertical centre is within tolerance pixels of the label's, and the field is read
// out by the label's text. Returns how many labels were checked.
inline int expectLabelsBesideTheirFields(QWidget &form, int tolerance = 3)
{
    int checked = 0;
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (qobject_cast<gui::Bitmap *>(label) || label->text().trimmed().isEmpty())
            continue;
        const std::string text = label->text().toStdString();
        auto *field = qobject_cast<gui::EditField *>(label->buddy());
        if (!field) {
            ADD_FAILURE() << "label \"" << text << "\" has no field";
            continue;
        }
        const QRect labelArea(label->mapTo(&form, QPoint(0, 0)), label->size());
        const QRect fieldArea(field->mapTo(&form, QPoint(0, 0)), field->size());
        EXPECT_LE(std::abs(labelArea.center().y() - fieldArea.center().y()), tolerance)
            << "label \"" << text << "\" at " << labelArea.center().y() << ", its field "
            << field->objectName().toStdString() << " at " << fieldArea.center().y();
        EXPECT_LE(labelArea.left(), fieldArea.left()) << text;
        EXPECT_EQ(field->accessibleName(), label->text().trimmed()) << text;
        ++checked;
    }
    return checked;
}
