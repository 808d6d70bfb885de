/*
 * Tests EmfPicture, which parses Enhanced Metafile data and plays its records onto a QPainter
 * scaled into a target rectangle. Each test plays the picture onto a RecordingPaintDevice and
 * inspects the DrawnItem list it records, filtered by kind. Inputs are either a fixture file or
 * byte streams built with EmfBuilder, which places each record, text encoding and malformation
 * exactly. Malformed streams must make fromData return no picture at all.
 */
#include "platform/print/emf_picture.h"
#include "platform/print/recording_paint_device.h"

#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using print::DrawnItem;
using print::EmfPicture;
using print::RecordingPaintDevice;

namespace {

// Fixture folder under the source tree named by the build's MURENO_SOURCE_DIR.
const QString kFixtures = QStringLiteral(MURENO_SOURCE_DIR "/tests/platform/print/fixtures/");

// Builds small EMF files record by record: the header (a 210 x 297 mm frame on a reference
// device of 10 pixels per millimetre), the caller's records, EOF.
class EmfBuilder
{
public:
    // Appends one record: type, total size in bytes, the fields as 32-bit words, then the raw
    // tail. The size is 8 plus 4 per field plus the tail, so a RECTANGLE with four fields is 8 +
    // 16 = 24 bytes; the tail must keep the total a multiple of 4.
    EmfBuilder &record(quint32 type, const QList<qint32> &fields, const QByteArray &tail = {})
    {
        QByteArray r;
        put(r, type);
        put(r, quint32(8 + 4 * fields.size() + tail.size()));
        for (qint32 f : fields)
            put(r, quint32(f));
        r += tail;
        m_records += r;
        ++m_count;
        return *this;
    }
    // Builds the header around the records so its total size and record count match them; with
    // withEof false the EOF record is left off, which the NoEof case relies on.
    QByteArray bytes(bool withEof = true) const
    {
        QByteArray body = m_records;
        if (withEof) {
            QByteArray eof;
            // Five 32-bit words, 20 bytes, forming the closing EOF record.
            for (quint32 v : {14u, 20u, 0u, 16u, 20u})
                put(eof, v);
            body += eof;
        }
        // The header comes to 88 bytes, so the first caller record always starts at offset 88 and
        // the signature at offset 40, the offsets the malformed cases patch.
        QByteArray h;
        put(h, 1u);
        put(h, 88u);
        for (qint32 v : {0, 0, 2099, 2969}) // bounds
            put(h, quint32(v));
        for (qint32 v : {0, 0, 21000, 29700}) // frame, 0.01 mm
            put(h, quint32(v));
        put(h, 0x464D4520u); // " EMF"
        put(h, 0x10000u);
        put(h, quint32(88 + body.size()));
        // Counts the header and the EOF as well as the caller's records.
        put(h, quint32(m_count + 2));
        put(h, 0x00000004u); // handles 4, reserved 0
        put(h, 0u);
        put(h, 0u);
        put(h, 0u);
        for (qint32 v : {2100, 2970, 210, 297}) // device pixels and millimetres
            put(h, quint32(v));
        return h + body;
    }
    // EMF is little-endian, so every word is written in that order whatever the host.
    static void put(QByteArray &b, quint32 v)
    {
        char c[4];
        qToLittleEndian<quint32>(v, c);
        b.append(c, 4);
    }

private:
    QByteArray m_records;
    int m_count = 0;
};

// The default page is A4 at 600 dpi: 210 mm and 297 mm come to about 4960 and 7016 pixels.
std::vector<DrawnItem> play(const EmfPicture &picture, const QRectF &target,
                            QSize page = QSize(4960, 7016))
{
    RecordingPaintDevice device(page.width(), page.height(), 600);
    {
        // The painter ends with this block, so painting has finished before the items are read.
        QPainter painter(&device);
        picture.play(painter, target);
    }
    return device.items();
}

std::vector<DrawnItem> ofKind(const std::vector<DrawnItem> &items, DrawnItem::Kind kind)
{
    std::vector<DrawnItem> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out),
                 [kind](const DrawnItem &i) { return i.kind == kind; });
    return out;
}

} // namespace

TEST(EmfPicture, FixtureFromLibEmfDrawsItsPrimitivesInTheTarget)
{
    const auto picture = EmfPicture::fromFile(kFixtures + QStringLiteral("form.emf"));
    ASSERT_TRUE(picture.has_value());
    const QRectF target(200, 250, 4560, 6466);
    const auto items = play(*picture, target);
    // Logical 0.1 mm units onto the frame: x = 200 + lx / 2100 * 4560, y = 250 + ly / 2970 * 6466.
    auto X = [&](double lx) { return target.left() + lx / 2100 * target.width(); };
    auto Y = [&](double ly) { return target.top() + ly / 2970 * target.height(); };

    const auto rects = ofKind(items, DrawnItem::Kind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].bounds.left(), X(100), 3);
    EXPECT_NEAR(rects[0].bounds.top(), Y(100), 3);
    EXPECT_NEAR(rects[0].bounds.right(), X(2000), 3);
    EXPECT_NEAR(rects[0].bounds.bottom(), Y(2870), 3);

    const auto lines = ofKind(items, DrawnItem::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].points[0].y(), Y(600), 3);
    EXPECT_NEAR(lines[0].points[1].x(), X(2000), 3);

    const auto polygons = ofKind(items, DrawnItem::Kind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points.size(), 3);
    EXPECT_NEAR(polygons[0].points[2].x(), X(300), 3);
    EXPECT_NEAR(polygons[0].points[2].y(), Y(400), 3);

    const auto polylines = ofKind(items, DrawnItem::Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points.size(), 4);

    const auto ellipses = ofKind(items, DrawnItem::Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_NEAR(ellipses[0].bounds.center().x(), X(1050), 3);

    const auto texts = ofKind(items, DrawnItem::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("FATTURA"));
    EXPECT_TRUE(texts[0].font.bold());
    // Top-aligned at logical y 720: the glyphs' top is there, 6 mm high.
    EXPECT_NEAR(texts[0].bounds.top(), Y(720), 12);
    EXPECT_NEAR(texts[0].baseline.x(), X(150), 3);
}

TEST(EmfPicture, StretchedBitmapAndClippedTextLandInTheirRectangles)
{
    // 2 x 2 bitmap, 24 bits: BITMAPINFOHEADER (40 bytes) then 16 bytes of rows.
    QByteArray bmi;
    // Header size, width and height; with the hex word and the six zero words after them this
    // makes the 40 bytes the record gives as cbBmi.
    for (quint32 v : {40u, 2u, 2u})
        EmfBuilder::put(bmi, v);
    bmi += QByteArray::fromHex("01001800");
    for (int i = 0; i < 6; ++i)
        EmfBuilder::put(bmi, 0);
    const QByteArray bits = QByteArray::fromHex("0000ff00ff0000000000ff00ffff0000");
    // STRETCHDIBITS: bounds, dest x y, src x y cx cy, offBmi cbBmi offBits cbBits, usage, rop,
    // dest cx cy; the bitmap follows at offset 80.
    EmfBuilder emf;
    // Eighteen fields give a fixed part of 8 + 72 = 80 bytes, so the header lands at 80 and its 40
    // bytes put the rows at 120, matching offBmi, cbBmi and offBits.
    emf.record(81, {0, 0, 0, 0, 1000, 500, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 200, 100},
               bmi + bits);
    emf.record(30, {0, 0, 100, 50}); // INTERSECTCLIPRECT
    // Two UTF-16 little-endian characters, 4 bytes, so the record stays a multiple of 4.
    QByteArray text = QByteArray("A\0B\0", 4);
    // EXTTEXTOUTW: bounds, mode, scales, reference, count, offset of the string, options, rect,
    // offset of the spacing.
    emf.record(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0}, text);
    const auto picture = EmfPicture::fromData(emf.bytes());
    ASSERT_TRUE(picture.has_value());
    // Target and page are both 2100 by 2970, so one logical unit is one device pixel and the
    // expected rectangles are the record values themselves.
    const auto items = play(*picture, QRectF(0, 0, 2100, 2970), QSize(2100, 2970));

    const auto images = ofKind(items, DrawnItem::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    // Placed at the destination x and y with the destination size 200 by 100 from the record's
    // last two fields, not the 2 by 2 source.
    EXPECT_EQ(images[0].bounds, QRectF(1000, 500, 200, 100));
    const auto texts = ofKind(items, DrawnItem::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("AB"));
    ASSERT_TRUE(texts[0].clipped);
    // The clip comes from the INTERSECTCLIPRECT played before the text.
    EXPECT_EQ(texts[0].clip, QRectF(0, 0, 100, 50));
}

struct AnsiTextCase
{
    quint8 charSet;
    QByteArray bytes;
    QString expected;
};

class EmfAnsiText : public testing::TestWithParam<AnsiTextCase>
{
};

TEST_P(EmfAnsiText, IsDecodedInTheCodePageOfItsFont)
{
    const AnsiTextCase &c = GetParam();
    // The face name takes 64 bytes, 32 UTF-16 units, with Arial at the front and zeros after.
    QByteArray face(64, '\0');
    face.replace(0, 10, QByteArray("A\0r\0i\0a\0l\0", 10));
    QByteArray text = c.bytes;
    // Pads the ANSI bytes to a multiple of 4: the 10 bytes of the euro cases get 2 zeros. The
    // count field still gives the unpadded length.
    text.append(QByteArray((4 - text.size() % 4) % 4, '\0'));
    EmfBuilder emf;
    // EXTCREATEFONTINDIRECTW: handle, then LOGFONTW: height, width, escapement, orientation,
    // weight, italic/underline/strike-out/character set, precisions, face name.
    emf.record(82, {1, -40, 0, 0, 0, 400, qint32(quint32(c.charSet) << 24), 0}, face);
    // Selects the font created under handle 1, so the text below is decoded with its character
    // set.
    emf.record(37, {1}); // SELECTOBJECT
    // EXTTEXTOUTA, laid out as the wide record.
    emf.record(83, {0, 0, 0, 0, 1, 0, 0, 10, 10, qint32(c.bytes.size()), 76, 0, 0, 0, 0, 0, 0},
               text);
    const auto picture = EmfPicture::fromData(emf.bytes());
    ASSERT_TRUE(picture.has_value());
    const auto texts = ofKind(play(*picture, QRectF(0, 0, 2100, 2970)), DrawnItem::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.expected);
}

// Each case pairs a font character set with bytes and the text they must decode to; sets 0 and 1
// give the same text for the same bytes.
INSTANTIATE_TEST_SUITE_P(
    CharacterSets, EmfAnsiText,
    testing::Values(
        AnsiTextCase{0, QByteArray("\x80 1.234,00"), QStringLiteral("€ 1.234,00")},    // ANSI
        AnsiTextCase{1, QByteArray("\x80 1.234,00"), QStringLiteral("€ 1.234,00")},    // DEFAULT
        AnsiTextCase{0, QByteArray("Qt\xe0 \xe8 \x93"), QStringLiteral("Qtà è “")}, // accents
        AnsiTextCase{238, QByteArray("\x8a\xe8"), QStringLiteral("Šč")},              // EASTEUROPE
        AnsiTextCase{204, QByteArray("\xc4\xe0"), QStringLiteral("Да")}));            // RUSSIAN

// Records the player does not draw are passed over without stopping playback: the rectangle after
// them is still drawn.
TEST(EmfPicture, UnknownAndEmfPlusRecordsAreSkipped)
{
    EmfBuilder emf;
    emf.record(70, {8, 0x2B464D45, 0}); // a comment carrying "EMF+" data
    emf.record(200, {1, 2, 3});         // beyond the known record types
    emf.record(43, {10, 10, 20, 20});   // RECTANGLE
    const auto picture = EmfPicture::fromData(emf.bytes());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(ofKind(play(*picture, QRectF(0, 0, 2100, 2970)), DrawnItem::Kind::Rect).size(), 1u);
}

struct Malformed
{
    const char *name;
    std::function<QByteArray()> bytes;
};

class EmfMalformed : public testing::TestWithParam<Malformed>
{
};

TEST_P(EmfMalformed, GivesNoPicture)
{
    // Any malformation must make fromData return an empty optional.
    EXPECT_FALSE(EmfPicture::fromData(GetParam().bytes()).has_value());
}

// The last argument names each instance after its case, so a failure reads as
// Files/EmfMalformed.GivesNoPicture/Truncated and so on.
INSTANTIATE_TEST_SUITE_P(
    Files, EmfMalformed,
    testing::Values(Malformed{"Empty", [] { return QByteArray(); }},
                    Malformed{"NotAnEmf", [] { return QByteArray(200, 'x'); }},
                    Malformed{"BadSignature",
                              [] {
                                  QByteArray b = EmfBuilder().bytes();
                                  // Offset 40 is the first byte of the signature, right after the
                                  // 16-byte bounds and the 16-byte frame.
                                  b[40] = 'X';
                                  return b;
                              }},
                    Malformed{"Truncated",
                              [] {
                                  // Header 88 plus the 24-byte rectangle plus the 20-byte EOF is
                                  // 132 bytes; cutting at 110 ends inside the rectangle.
                                  return EmfBuilder().record(43, {1, 2, 3, 4}).bytes().left(110);
                              }},
                    Malformed{"NoEof",
                              [] {
                                  return EmfBuilder().record(43, {1, 2, 3, 4}).bytes(false);
                              }},
                    Malformed{"RecordSizeNotAligned",
                              [] {
                                  QByteArray b = EmfBuilder().record(43, {1, 2, 3, 4}).bytes();
                                  // Offset 92 is the low byte of the rectangle's size, turning 24
                                  // into 25.
                                  b[88 + 4] = 25;
                                  return b;
                              }},
                    Malformed{"RecordPastTheEnd",
                              [] {
                                  QByteArray b = EmfBuilder().record(43, {1, 2, 3, 4}).bytes();
                                  // Offset 93 raises the size from 24 to 0x7f18, far past the end
                                  // of the data.
                                  b[88 + 5] = 0x7f;
                                  return b;
                              }},
                    Malformed{"PolylineCountBeyondItsRecord",
                              [] {
                                  // Four bounds words and a point count of 1000 with no points
                                  // after them.
                                  return EmfBuilder().record(87, {0, 0, 0, 0, 1000}).bytes();
                              }},
                    Malformed{"ZeroSizedRecord",
                              [] {
                                  QByteArray b = EmfBuilder().record(43, {1, 2, 3, 4}).bytes();
                                  // A record claiming 0 bytes, less than its own type and size
                                  // words.
                                  b[88 + 4] = 0;
                                  return b;
                              }}),
    [](const testing::TestParamInfo<Malformed> &info) { return std::string(info.param.name); });
