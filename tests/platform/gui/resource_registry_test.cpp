/*
 * Tests that ResourceRegistry turns picture names, numeric ids and a lower-case name into a theme
 * name, an icon and a pixmap, that unknown names and ids give null pictures without failing, and
 * that Bitmap and BitmapButton show a picture by name and can swap it. The parameterised suite
 * runs the same three lookups over each listed name, and the message streamed after each
 * expectation names the resource that failed.
 */
#include "platform/gui/resource_registry.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/bitmap_button.h"

#include <gtest/gtest.h>

using gui::ResourceRegistry;

namespace {

class KnownResources : public testing::TestWithParam<const char *>
{
};

TEST_P(KnownResources, HaveAPicture)
{
    // The parameter is a plain C string, turned into a QString here and streamed as is in failure
    // messages.
    const QString name = QString::fromLatin1(GetParam());
    EXPECT_FALSE(ResourceRegistry::themeName(name).isEmpty()) << GetParam();
    EXPECT_FALSE(ResourceRegistry::icon(name).isNull()) << GetParam();
    EXPECT_FALSE(ResourceRegistry::pixmap(name, QSize(28, 28)).isNull()) << GetParam();
}

// Every kind the windows name: icons, menu, bar and pop-up bitmaps by name and number,
// dialog pictures, preview and docking bitmaps.
INSTANTIATE_TEST_SUITE_P(Names, KnownResources,
                         testing::Values("AAAAICO", "CLI_ICO", "ART_MENU", "FAT_BAR", "PRCY_BAR",
                                         "CLI_GET", "XMUR_GET", "321", "322", "323", "324", "325",
                                         "326", "327", "328", "161", "168", "169", "PASSWORD",
                                         "NUMCOPIE", "SYSLOGO", "FW_REPORT", "FW_EMAIL",
                                         "FW_BSTAMPA", "FW_MZOOM", "FW_XBBFLT", "XINFO_MEN",
                                         "XWCHI_MEN", "INDICI", "FAT_GET", "SRIC_GET", "cli_ico"));

TEST(ResourceRegistry, NumbersAreNamesToo)
{
    // The ids 321 and 161 are expected to share one theme name, and icon() also takes a number
    // directly.
    EXPECT_EQ(ResourceRegistry::themeName("321"), ResourceRegistry::themeName("161"));
    EXPECT_FALSE(ResourceRegistry::icon(321).isNull());
}

TEST(ResourceRegistry, UnknownNamesGiveAnEmptyPictureSilently)
{
    EXPECT_TRUE(ResourceRegistry::icon("NESSUNO_XYZ").isNull());
    EXPECT_TRUE(ResourceRegistry::pixmap("NESSUNO_XYZ", QSize(48, 48)).isNull());
    EXPECT_TRUE(ResourceRegistry::icon(999).isNull());
    // An empty name gives an empty theme name rather than a match.
    EXPECT_TRUE(ResourceRegistry::themeName("").isEmpty());
    gui::Bitmap bitmap("NESSUNO_XYZ", QSize(48, 48));
    EXPECT_TRUE(bitmap.isEmpty());
}

TEST(Bitmaps, ShowTheirPictureAndChangeAtRunTime)
{
    gui::Bitmap bitmap("PASSWORD", QSize(48, 48));
    EXPECT_FALSE(bitmap.isEmpty());
    // An empty caption leaves the button icon-only, with the third argument used as both tooltip
    // and status tip.
    gui::BitmapButton button("FW_BZOOM", "", "Zoom");
    EXPECT_EQ(button.toolTip(), "Zoom");
    EXPECT_EQ(button.statusTip(), "Zoom");
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    button.setPicture("FW_BPAG1");
    EXPECT_EQ(button.pictureName(), "FW_BPAG1");
    EXPECT_FALSE(button.icon().isNull());
    // A non-empty caption puts the text beside the icon.
    gui::BitmapButton captioned("321", "Nuovo    ", "[F1] Nuovo Nominativo");
    EXPECT_EQ(captioned.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

} // namespace
