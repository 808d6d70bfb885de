/*
 * Checks form layout and accessible names: FormRows keeping every label level with its field for
 * several pairs of label and field fonts, a hand-built Dialog whose fields take the text of the
 * Say on their line as accessible name, and a BitmapButton read by its tooltip. The layout test
 * counts label-field pairs through expectLabelsBesideTheirFields from the test support.
 */
#include "platform/gui/bitmap_button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/say.h"
#include "support/form_layout.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

struct Fonts
{
    int label;
    int field;
};

class FormRowsFonts : public testing::TestWithParam<Fonts>
{
};

// Labels and fields of different heights stay level down a long form, in any pair of fonts.
TEST_P(FormRowsFonts, EveryRowsLabelStaysOnItsFieldsLine)
{
    gui::Dialog dialog(nullptr, gui::FontRegistry::font("Arial", GetParam().label, true));
    dialog.setExtent(0, 0, 40, 95);
    std::vector<xbase::Value> values(16, xbase::Value(QString(20, ' ')));
    gui::FormRows rows(dialog, &dialog, gui::FontRegistry::font("Arial", GetParam().label, true),
                       gui::FontRegistry::font("Lucida Console", GetParam().field));
    // The longest label sets the column width, which the check on F0's x position relies on.
    rows.setLabelColumn({"PRIMA RIGA", "UN'ETICHETTA PIUTTOSTO LUNGA"});
    for (int row = 0; row < 14; ++row) {
        auto *field = new gui::EditField(gui::ValueRef::of(values[size_t(row)]), "");
        field->setObjectName(QStringLiteral("F%1").arg(row));
        // Fractional rows offset each field by 0.4 of a row, so labels and fields do not start on
        // whole-row positions.
        rows.addRow(row + 0.4, QStringLiteral("RIGA %1").arg(row), field, 120);
    }
    rows.addBeside("ACCANTO", 30, new gui::EditField(gui::ValueRef::of(values[14]), ""), 40);
    // Fourteen rows plus the one field added beside give 15 label-field pairs.
    EXPECT_EQ(expectLabelsBesideTheirFields(dialog, 2), 15);
    // The label column is wide enough for its longest text.
    const QFontMetrics metrics(gui::FontRegistry::font("Arial", GetParam().label, true));
    EXPECT_GE(dialog.findChild<gui::EditField *>("F0")->x(),
              metrics.horizontalAdvance("UN'ETICHETTA PIUTTOSTO LUNGA"));
}

INSTANTIATE_TEST_SUITE_P(Pairs, FormRowsFonts,
                         testing::Values(Fonts{18, 18}, Fonts{12, 24}, Fonts{28, 14}));

// A dialog built by hand, without the form rows, still has its fields read by their labels.
TEST(AccessibleNames, FieldsTakeTheTextOfTheLabelOnTheirLine)
{
    gui::Dialog dialog;
    dialog.setExtent(0, 0, 20, 60);
    xbase::Value first(QString(10, ' ')), second(QString(10, ' ')), alone(QString(10, ' '));
    dialog.add(new gui::Say("&Nome"), 1, 1, 60, 12);
    auto *name = dialog.add(new gui::EditField(gui::ValueRef::of(first), ""), 1, 12, 80, 12);
    dialog.add(new gui::Say("Citta'"), 3, 1, 60, 12);
    auto *town = dialog.add(new gui::EditField(gui::ValueRef::of(second), ""), 3, 12, 80, 12);
    auto *unlabelled = dialog.add(new gui::EditField(gui::ValueRef::of(alone), ""), 6, 12, 80, 12);
    dialog.show();
    QApplication::processEvents();
    // The mnemonic ampersand of "&Nome" is left out of the accessible name.
    EXPECT_EQ(name->accessibleName(), "Nome");
    EXPECT_EQ(town->accessibleName(), "Citta'");
    // The third field has no Say on its line, so it gets no name.
    EXPECT_EQ(unlabelled->accessibleName(), "");
}

TEST(AccessibleNames, BarButtonsAreReadByTheirTooltip)
{
    gui::BitmapButton button("321", "Nuovo    ", "[F1] Nuovo Nominativo");
    EXPECT_EQ(button.accessibleName(), "[F1] Nuovo Nominativo");
    // The accessible name follows a later tooltip change, not only the one given at construction.
    button.setToolTip("[F1] Nuovo Fornitore");
    EXPECT_EQ(button.accessibleName(), "[F1] Nuovo Fornitore");
}

} // namespace
