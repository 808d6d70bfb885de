/*
 * Checks the two recording devices. RecordingPaintDevice keeps each QPainter draw call as a
 * DrawnItem in device coordinates. RecordingPageDevice keeps one such list per page, counts ended
 * documents and swaps its page size when turned to landscape.
 */
#include "platform/print/recording_page_device.h"
#include "platform/print/recording_paint_device.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

using print::DrawnItem;

TEST(RecordingPaintDevice, RecordsTextWithItsBaselineAndClip)
{
    print::RecordingPaintDevice device(1000, 1000, 600);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(83);
    {
        QPainter p(&device);
        p.setFont(font);
        // The translation by 10 must show in both the recorded baseline (100 → 110) and the clip
        // rectangle, so items are stored after the painter's transform is applied.
        p.translate(10, 0);
        p.setClipRect(QRectF(100, 200, 300, 124));
        p.drawText(QPointF(100, 280), QStringLiteral("Totale"));
    }
    ASSERT_EQ(device.items().size(), 1u);
    const DrawnItem &item = device.items()[0];
    EXPECT_EQ(item.kind, DrawnItem::Kind::Text);
    EXPECT_EQ(item.text, QStringLiteral("Totale"));
    EXPECT_EQ(item.baseline, QPointF(110, 280));
    EXPECT_NEAR(item.width,
                QFontMetricsF(font, &device).horizontalAdvance(QStringLiteral("Totale")), 0.5);
    ASSERT_TRUE(item.clipped);
    EXPECT_EQ(item.clip, QRectF(110, 200, 300, 124));
}

TEST(RecordingPageDevice, KeepsEachPageAndTurnsToLandscape)
{
    print::RecordingPageDevice device;
    // The portrait size is captured here so it can be compared after the orientation changes.
    const int width = device.metrics().horzRes;
    const int height = device.metrics().vertRes;
    EXPECT_EQ(device.metrics().logPixelsY, 600);
    device.beginDocument(QStringLiteral("Doc"));
    for (int i = 0; i < 2; ++i) {
        QPainter *p = device.beginPage();
        p->drawLine(0, 0, 10 * (i + 1), 0);
        device.endPage();
    }
    device.endDocument();
    ASSERT_EQ(device.pageCount(), 2);
    // page(1) is the second page, and its line ends at 10 * (1 + 1) = 20.
    EXPECT_EQ(device.page(1)[0].points[1], QPointF(20, 0));
    EXPECT_EQ(device.documentsEnded(), 1);
    device.setOrientation(print::Orientation::Landscape);
    EXPECT_EQ(device.metrics().horzRes, height);
    EXPECT_EQ(device.metrics().vertRes, width);
}
