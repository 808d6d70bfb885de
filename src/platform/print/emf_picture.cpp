/*
 * Parses an EMF picture and replays its records onto a QPainter. fromData checks the header, walks
 * the records once (checking each with libuemf and counting them) and converts the header's frame
 * into reference-device pixels. play builds the mapping from those pixels to the target rectangle
 * and hands each record to a Player. The Player keeps the device-context state in a DcState: pen,
 * brush, font, mappings, current position and text settings. It mirrors SaveDC/RestoreDC with both
 * a state stack and the painter's own saves, and holds created pens, brushes and fonts in maps
 * keyed by handle until they are selected or deleted.
 */
#include "platform/print/emf_picture.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>
#include <QtEndian>

#include <uemf.h>
#include <uemf_safe.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

// Record layout ([MS-EMF]): every record starts with its type and size (u32 each, little-endian),
// the size a multiple of 4. The header record comes first and carries " EMF" at offset 40, the
// bounds (device pixels) at 8, the frame (0.01 mm) at 24, the reference device in pixels at 72
// and in millimetres at 80. Fields are read by offset so unaligned data is never dereferenced.

namespace print {

namespace {

constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr int kHeaderMinSize = 88;
// A handle with this bit set names a stock object, which has no create record and is resolved in
// selectObject.
constexpr quint32 kStockObject = 0x80000000;

qint32 i32(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}
quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
qint16 i16(const char *p)
{
    return qFromLittleEndian<qint16>(p);
}
// The four bytes are read as an integer and copied into a float, so no unaligned float is read.
float f32(const char *p)
{
    const quint32 bits = u32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// The colour's first three bytes are red, green and blue; the fourth is not used.
QColor colorRef(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return QColor(b[0], b[1], b[2]);
}
// normalized() swaps corners given right-to-left or bottom-to-top, so left 100 and right 20 give x
// 20 and width 80.
QRectF rectL(const char *p)
{
    // GDI rectangles exclude their right and bottom edges only for fills; close enough to draw
    // them as the corners given.
    return QRectF(QPointF(i32(p), i32(p + 4)), QPointF(i32(p + 8), i32(p + 12))).normalized();
}

// The Windows code page of a font's character set. ANSI and DEFAULT (and anything unknown) are
// Windows-1252, the code page Italian forms are written in.
const char *codePageOf(quint8 charSet)
{
    switch (charSet) {
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 163: return "windows-1258";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    default: return "windows-1252";
    }
}

// ANSI text records carry bytes in the code page of the selected font's character set.
QString ansiText(QByteArrayView bytes, quint8 charSet)
{
    if (charSet == 2) // SYMBOL_CHARSET: glyph indexes of a symbol font, kept as they are
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(codePageOf(charSet));
    // A name the decoder does not know leaves it invalid. The text then falls back to
    // windows-1252, and to Latin-1 if even that decoder is missing.
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// Everything a SaveDC keeps.
struct DcState
{
    // Width 0 is a cosmetic pen, one device pixel wide whatever the transform.
    QPen pen{Qt::black, 0};
    QBrush brush{Qt::white};
    QFont font;
    int fontEscapement = 0; // tenths of a degree
    quint8 charSet = 1;     // DEFAULT_CHARSET
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    bool opaqueBk = true;
    quint32 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    // In U_MM_TEXT one logical unit is one reference-device pixel with y pointing down;
    // applyTransform keeps a scale of 1 for it.
    int mapMode = U_MM_TEXT;
    QPointF windowOrg{0, 0};
    // Extents of 1 give a scale of 1 in the isotropic and anisotropic modes until records set real
    // extents.
    QSizeF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QSizeF viewportExt{1, 1};
    QTransform world;
    // The current position, in logical units. MoveToEx, LineTo, the PolylineTo and PolyBezierTo
    // records, and text with update-CP alignment move it.
    QPointF position;
};

class Player
{
public:
    // The constructor starts with Arial at 12 pixels, so text drawn before any font record still
    // has a size. It sets the painter's transform, pen and brush at once, so the first record
    // draws with the default state.
    Player(QPainter &painter, const QTransform &base, double pixelsPerMm)
        : m_painter(painter), m_base(base), m_pixelsPerMm(pixelsPerMm)
    {
        m_state.font = QFont(QStringLiteral("Arial"));
        m_state.font.setPixelSize(12);
        applyTransform();
        applyPenBrush();
    }
    // SaveDC records left unmatched leave painter saves behind. Popping them here lets play's own
    // restore match its own save.
    ~Player()
    {
        while (!m_saved.empty()) {
            m_saved.pop_back();
            m_painter.restore();
        }
    }

    void record(const char *r, quint32 type, quint32 size);

private:
    void applyTransform();
    void applyPenBrush()
    {
        m_painter.setPen(m_state.pen);
        m_painter.setBrush(m_state.brush);
    }
    // 16-bit records pack each point as two signed 16-bit values, 4 bytes per point. The callers
    // have checked that count points fit in the record.
    QPolygonF points16(const char *p, quint32 count) const
    {
        QPolygonF poly;
        poly.reserve(int(count));
        for (quint32 i = 0; i < count; ++i)
            poly << QPointF(i16(p + 4 * i), i16(p + 4 * i + 2));
        return poly;
    }
    // 32-bit points take 8 bytes each, x then y.
    QPolygonF points32(const char *p, quint32 count) const
    {
        QPolygonF poly;
        poly.reserve(int(count));
        for (quint32 i = 0; i < count; ++i)
            poly << QPointF(i32(p + 8 * i), i32(p + 8 * i + 4));
        return poly;
    }
    void polyline(const QPolygonF &poly, bool closed);
    void bezier(const QPolygonF &poly, bool fromCurrent);
    void polyPolygon(const char *r, quint32 size, bool wide, bool closed);
    void selectObject(quint32 handle);
    void createPen(quint32 handle, quint32 style, double width, const QColor &color);
    void createFont(const char *r, quint32 size);
    void text(const char *r, quint32 size, bool wide);
    void bitmap(const char *r, quint32 size, const QRectF &dest, quint32 offBmi, quint32 cbBmi,
                quint32 offBits, quint32 cbBits, const QRect &source);

    QPainter &m_painter;
    QTransform m_base;    // reference-device pixels to the painter
    double m_pixelsPerMm; // reference-device pixels per millimetre
    DcState m_state;
    // One DcState per unmatched SaveDC, each matched by one painter save.
    std::vector<DcState> m_saved;
    // Created objects by handle. selectObject looks a handle up among pens, then brushes, then
    // fonts.
    std::map<quint32, QPen> m_pens;
    std::map<quint32, QBrush> m_brushes;
    struct FontObject
    {
        QFont font;
        int escapement = 0;
        quint8 charSet = 1;
    };
    std::map<quint32, FontObject> m_fonts;
    // While m_inPath is true, drawing records add to m_path instead of painting. ENDPATH only
    // clears the flag and keeps the path for the fill, stroke or clip record that uses it.
    bool m_inPath = false;
    QPainterPath m_path;
};

void Player::applyTransform()
{
    const DcState &s = m_state;
    double sx = 1;
    double sy = 1;
    switch (s.mapMode) {
    // The metric modes count y upward, hence the negative sy. With LOMETRIC (0.1 mm units) and 4
    // pixels per mm, sx is 0.4 and sy is -0.4, so a logical y of 100 lies 40 pixels above the
    // origin.
    case U_MM_LOMETRIC:
        sx = m_pixelsPerMm / 10, sy = -sx;
        break;
    case U_MM_HIMETRIC:
        sx = m_pixelsPerMm / 100, sy = -sx;
        break;
    case U_MM_LOENGLISH:
        sx = m_pixelsPerMm * 25.4 / 100, sy = -sx;
        break;
    case U_MM_HIENGLISH:
        sx = m_pixelsPerMm * 25.4 / 1000, sy = -sx;
        break;
    case U_MM_TWIPS:
        sx = m_pixelsPerMm * 25.4 / 1440, sy = -sx;
        break;
    case U_MM_ISOTROPIC:
    case U_MM_ANISOTROPIC:
        if (s.windowExt.width() != 0 && s.windowExt.height() != 0) {
            sx = s.viewportExt.width() / s.windowExt.width();
            sy = s.viewportExt.height() / s.windowExt.height();
            // Isotropic mapping keeps units square: both axes take the smaller magnitude, each
            // keeping its sign. A 1000 by 1000 window onto a 500 by 250 viewport gives 0.5 and
            // 0.25, then 0.25 on both axes.
            if (s.mapMode == U_MM_ISOTROPIC) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
        }
        break;
    default:
        break;
    }
    // The page mapping is viewportOrg + (p - windowOrg) * scale. QTransform applies the last call
    // first, so the steps are written in reverse.
    QTransform page;
    page.translate(s.viewportOrg.x(), s.viewportOrg.y());
    page.scale(sx, sy);
    page.translate(-s.windowOrg.x(), -s.windowOrg.y());
    // Qt composes left to right: world first, then the page mapping, then the device mapping.
    m_painter.setTransform(s.world * page * m_base);
}

// Inside a path the polygon adds a subpath, closed for polygons. Outside a path, polygons are
// filled with the current brush and outlined, and polylines are only stroked.
void Player::polyline(const QPolygonF &poly, bool closed)
{
    if (poly.isEmpty())
        return;
    if (m_inPath) {
        m_path.addPolygon(poly);
        if (closed)
            m_path.closeSubpath();
        return;
    }
    if (closed) {
        m_painter.setBrush(m_state.brush);
        m_painter.drawPolygon(poly, m_state.fillRule);
    } else {
        m_painter.drawPolyline(poly);
    }
}

// After a start point the points come in threes: two control points and an end. PolyBezier takes
// its first point as the start, so 7 points give two curves. The To variants start at the current
// position and use every point as a control or end point. A trailing group of fewer than three
// points is ignored, and the current position ends at the last end point drawn.
void Player::bezier(const QPolygonF &poly, bool fromCurrent)
{
    QPainterPath path;
    int i = 0;
    if (fromCurrent) {
        path.moveTo(m_state.position);
    } else {
        if (poly.isEmpty())
            return;
        path.moveTo(poly[0]);
        i = 1;
    }
    for (; i + 2 < poly.size(); i += 3)
        path.cubicTo(poly[i], poly[i + 1], poly[i + 2]);
    m_state.position = path.currentPosition();
    if (m_inPath) {
        // connectPath joins the curve to the path's last point with a line instead of starting a
        // new subpath.
        if (fromCurrent)
            m_path.connectPath(path);
        else
            m_path.addPath(path);
        return;
    }
    m_painter.strokePath(path, m_state.pen);
}

// Layout: bounds at 8, the number of polygons at 24, the total number of points at 28, then one
// u32 count per polygon and all the points. Polylines are drawn one by one as they are read.
// Closed polygons go into one path drawn at the end, so a polygon that runs past the declared
// total returns before any of them is drawn.
void Player::polyPolygon(const char *r, quint32 size, bool wide, bool closed)
{
    const quint32 polys = u32(r + 24);
    const quint32 total = u32(r + 28);
    const quint32 pointSize = wide ? 8 : 4;
    // The check is done in 64 bits so large counts cannot wrap. For two 32-bit polygons of 3 and 4
    // points it needs 32 + 2*4 + 7*8 = 96 bytes.
    if (quint64(32) + quint64(polys) * 4 + quint64(total) * pointSize > size)
        return;
    const char *counts = r + 32;
    const char *points = counts + 4 * polys;
    QPainterPath path;
    path.setFillRule(m_state.fillRule);
    quint32 used = 0;
    for (quint32 i = 0; i < polys; ++i) {
        const quint32 n = u32(counts + 4 * i);
        if (used + n > total)
            return;
        const char *p = points + used * pointSize;
        QPolygonF poly = wide ? points32(p, n) : points16(p, n);
        used += n;
        if (!closed) {
            if (m_inPath)
                m_path.addPolygon(poly);
            else
                m_painter.drawPolyline(poly);
            continue;
        }
        // Closed polygons share one path so the fill rule applies across them; under odd-even
        // fill, overlaps become holes.
        path.addPolygon(poly);
        path.closeSubpath();
    }
    if (closed) {
        if (m_inPath)
            m_path.addPath(path);
        else
            m_painter.drawPath(path);
    }
}

// The low four bits of style pick the dash and the 0x0F00 bits the end cap. An unknown dash stays
// solid, and an unknown or zero cap gives a round cap.
void Player::createPen(quint32 handle, quint32 style, double width, const QColor &color)
{
    QPen pen(color);
    pen.setWidthF(width); // 0 is a one-pixel cosmetic pen, as in GDI
    switch (style & 0x0F) {
    case U_PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case U_PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case U_PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case U_PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case U_PS_NULL:
        pen.setStyle(Qt::NoPen);
        break;
    default:
        break;
    }
    switch (style & 0x0F00) {
    case U_PS_ENDCAP_SQUARE:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case U_PS_ENDCAP_FLAT:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
    }
    m_pens[handle] = pen;
}

// The record holds the handle at 8 and the LOGFONTW at 12. Within the LOGFONTW, height is at 0,
// escapement at 8, weight at 16, italic, underline and strike-out bytes at 20 to 22, and character
// set at 23. A record too short for all of it creates no font.
void Player::createFont(const char *r, quint32 size)
{
    // The LOGFONTW starts at offset 12; its face name (32 UTF-16 units) at 28 within it.
    if (size < 12 + 92)
        return;
    const char *lf = r + 12;
    const qint32 height = i32(lf);
    QFont font;
    // The face name need not end in NUL within its 32 units, so up to 32 are taken and cut at the
    // first NUL.
    QString face = QString::fromUtf16(reinterpret_cast<const char16_t *>(lf + 28), 32);
    face.truncate(face.indexOf(QChar(0)) < 0 ? 32 : face.indexOf(QChar(0)));
    font.setFamily(face.isEmpty() ? QStringLiteral("Arial") : face);
    // Negative: the character height; positive: the cell height, a little more than that.
    const double pixels = height < 0 ? -height : height * 0.85;
    // A height of -16 gives 16 pixels, +20 gives 17 and 0 gives the 12-pixel default. Sizes under
    // one pixel become 1.
    font.setPixelSize(std::max(1, int(std::lround(pixels == 0 ? 12 : pixels))));
    const qint32 weight = i32(lf + 16);
    // Weight 0 leaves Qt's default. Other weights are clamped into 1 to 1000, the same scale Qt
    // uses (400 normal, 700 bold).
    if (weight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(weight), 1, 1000)));
    font.setItalic(lf[20] != 0);
    font.setUnderline(lf[21] != 0);
    font.setStrikeOut(lf[22] != 0);
    m_fonts[u32(r + 8)] = {font, i32(lf + 8), quint8(lf[23])};
}

// Stock handles are told apart by the high bit. Other handles are looked up in the pen, brush and
// font maps, in that order, and an unknown handle changes nothing. The painter's pen and brush are
// set again in every case.
void Player::selectObject(quint32 handle)
{
    if (handle & kStockObject) {
        switch (handle & ~kStockObject) {
        case U_WHITE_BRUSH:
            m_state.brush = QBrush(Qt::white);
            break;
        case U_LTGRAY_BRUSH:
            m_state.brush = QBrush(QColor(192, 192, 192));
            break;
        case U_GRAY_BRUSH:
            m_state.brush = QBrush(QColor(128, 128, 128));
            break;
        case U_DKGRAY_BRUSH:
            m_state.brush = QBrush(QColor(64, 64, 64));
            break;
        case U_BLACK_BRUSH:
            m_state.brush = QBrush(Qt::black);
            break;
        case U_NULL_BRUSH:
            m_state.brush = QBrush(Qt::NoBrush);
            break;
        case U_WHITE_PEN:
            m_state.pen = QPen(Qt::white, 0);
            break;
        case U_BLACK_PEN:
            m_state.pen = QPen(Qt::black, 0);
            break;
        case U_NULL_PEN:
            m_state.pen = QPen(Qt::NoPen);
            break;
        default: // stock fonts and palettes keep what is selected
            break;
        }
    } else if (auto pen = m_pens.find(handle); pen != m_pens.end()) {
        m_state.pen = pen->second;
    } else if (auto brush = m_brushes.find(handle); brush != m_brushes.end()) {
        m_state.brush = brush->second;
    } else if (auto font = m_fonts.find(handle); font != m_fonts.end()) {
        m_state.font = font->second.font;
        m_state.fontEscapement = font->second.escapement;
        m_state.charSet = font->second.charSet;
    }
    applyPenBrush();
}

// Draws the string at the reference point, or at the current position when the alignment has
// TA_UPDATECP, which then advances by the text's width. The painter is saved so that the opaque
// box, clip, translation, rotation and text pen last only for this record.
void Player::text(const char *r, quint32 size, bool wide)
{
    // EMREXTTEXTOUT: bounds 8, graphics mode 24, scales 28/32, then EMRTEXT at 36:
    // reference point 36, character count 44, string offset 48, options 52, rectangle 56.
    if (size < 76)
        return;
    const QPointF reference(i32(r + 36), i32(r + 40));
    const quint32 chars = u32(r + 44);
    const quint32 offset = u32(r + 48);
    const quint32 options = u32(r + 52);
    const quint64 bytes = quint64(chars) * (wide ? 2 : 1);
    // The string offset counts from the record's start and must lie past its type and size. The
    // byte count is 64-bit so a large character count cannot wrap the check.
    if (offset < 8 || offset + bytes > size)
        return;
    QString text =
        wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(r + offset), qsizetype(chars))
             : ansiText(QByteArrayView(r + offset, qsizetype(chars)), m_state.charSet);
    const QRectF box = rectL(r + 56);

    m_painter.save();
    if ((options & U_ETO_OPAQUE) && !box.isEmpty())
        m_painter.fillRect(box, m_state.bkColor);
    if ((options & U_ETO_CLIPPED) && !box.isEmpty())
        m_painter.setClipRect(box, Qt::IntersectClip);

    const bool updateCp = m_state.textAlign & U_TA_UPDATECP;
    QPointF at = updateCp ? m_state.position : reference;
    m_painter.translate(at);
    // Escapement is in tenths of a degree, counter-clockwise. Qt rotates clockwise with y down,
    // hence the minus: 900 turns the text to read upward.
    if (m_state.fontEscapement != 0)
        m_painter.rotate(-m_state.fontEscapement / 10.0);
    m_painter.setFont(m_state.font);
    QFontMetricsF metrics(m_state.font, m_painter.device());
    const double width = metrics.horizontalAdvance(text);
    double x = 0;
    // Centre and right alignment move the start left by half or all of the measured width.
    switch (m_state.textAlign & (U_TA_CENTER | U_TA_RIGHT)) {
    case U_TA_CENTER:
        x = -width / 2;
        break;
    case U_TA_RIGHT:
        x = -width;
        break;
    default:
        break;
    }
    // Top alignment, the default 0, puts the top of the text at the point, so the baseline sits
    // one ascent lower. Baseline is compared as a whole mask first because its bits include
    // TA_BOTTOM's.
    double y = metrics.ascent(); // top
    if ((m_state.textAlign & U_TA_BASELINE) == U_TA_BASELINE)
        y = 0;
    else if (m_state.textAlign & U_TA_BOTTOM)
        y = -metrics.descent();
    // Without ETO_OPAQUE, an opaque background mode fills only the text's own cell: its advance
    // width by the font's height, from the top.
    if (m_state.opaqueBk && !(options & U_ETO_OPAQUE))
        m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()),
                           m_state.bkColor);
    m_painter.setPen(m_state.textColor);
    m_painter.drawText(QPointF(x, y), text);
    m_painter.restore();
    // The advance is added along x in logical units, whatever the escapement.
    if (updateCp)
        m_state.position.rx() += width;
}

// The record's BITMAPINFO and bits are joined behind a file header so that QImage's BMP reader
// decodes them. A BITMAPINFO under 40 bytes, or parts lying outside the record, draw nothing.
void Player::bitmap(const char *r, quint32 size, const QRectF &dest, quint32 offBmi, quint32 cbBmi,
                    quint32 offBits, quint32 cbBits, const QRect &source)
{
    if (cbBmi < 40 || quint64(offBmi) + cbBmi > size || quint64(offBits) + cbBits > size)
        return;
    // A BMP file is a 14-byte file header in front of the DIB.
    QByteArray bmp("BM");
    // The header holds the file size, 4 reserved zero bytes and the offset of the bits. With a
    // 40-byte BITMAPINFO and 1200 bytes of bits, the total is 1254 and the bits start at 54.
    const quint32 total = 14 + cbBmi + cbBits;
    char header[12];
    qToLittleEndian<quint32>(total, header);
    qToLittleEndian<quint32>(0, header + 4);
    qToLittleEndian<quint32>(14 + cbBmi, header + 8);
    bmp.append(header, 12);
    bmp.append(r + offBmi, cbBmi);
    bmp.append(r + offBits, cbBits);
    QImage image;
    if (!image.loadFromData(bmp, "BMP"))
        return;
    // An empty source rectangle draws the whole image.
    const QRect src = source.isEmpty() ? image.rect() : source;
    m_painter.drawImage(dest, image, src);
}

// Each case reads its fields at fixed offsets from r, where bytes 0 to 7 are the type and size.
// Every change to the mapping state is followed by applyTransform, so the painter's transform
// keeps matching the DcState.
void Player::record(const char *r, quint32 type, quint32 size)
{
    DcState &s = m_state;
    switch (type) {
    case U_EMR_SETMAPMODE:
        s.mapMode = i32(r + 8);
        applyTransform();
        break;
    case U_EMR_SETWINDOWEXTEX:
        s.windowExt = QSizeF(i32(r + 8), i32(r + 12));
        applyTransform();
        break;
    case U_EMR_SETWINDOWORGEX:
        s.windowOrg = QPointF(i32(r + 8), i32(r + 12));
        applyTransform();
        break;
    case U_EMR_SETVIEWPORTEXTEX:
        s.viewportExt = QSizeF(i32(r + 8), i32(r + 12));
        applyTransform();
        break;
    case U_EMR_SETVIEWPORTORGEX:
        s.viewportOrg = QPointF(i32(r + 8), i32(r + 12));
        applyTransform();
        break;
    case U_EMR_SETWORLDTRANSFORM:
        s.world =
            QTransform(f32(r + 8), f32(r + 12), f32(r + 16), f32(r + 20), f32(r + 24), f32(r + 28));
        applyTransform();
        break;
    case U_EMR_MODIFYWORLDTRANSFORM: {
        const QTransform x(f32(r + 8), f32(r + 12), f32(r + 16), f32(r + 20), f32(r + 24),
                           f32(r + 28));
        // Identity resets the world transform. Left-multiply applies x before the current world
        // transform and right-multiply after it, since Qt multiplies row vectors from the left.
        switch (u32(r + 32)) {
        case U_MWT_IDENTITY:
            s.world = QTransform();
            break;
        case U_MWT_LEFTMULTIPLY:
            s.world = x * s.world;
            break;
        case U_MWT_RIGHTMULTIPLY:
            s.world = s.world * x;
            break;
        case 4: // MWT_SET
            s.world = x;
            break;
        default:
            break;
        }
        applyTransform();
        break;
    }
    // Each SaveDC pushes the DcState and also saves the painter, so clips set afterwards are
    // undone by the matching restore.
    case U_EMR_SAVEDC:
        m_saved.push_back(s);
        m_painter.save();
        break;
    case U_EMR_RESTOREDC: {
        // With three saves, RestoreDC(-1) pops one and RestoreDC(2) pops 3 - 2 + 1 = 2, leaving
        // the first save. A level above the stack pops nothing, and popping stops when the stack
        // is empty.
        qint32 n = i32(r + 8);
        // Negative: that many levels back; positive: an absolute level (1 is the first save).
        qint32 pops = n < 0 ? -n : qint32(m_saved.size()) - n + 1;
        while (pops-- > 0 && !m_saved.empty()) {
            s = m_saved.back();
            m_saved.pop_back();
            m_painter.restore();
        }
        applyTransform();
        applyPenBrush();
        break;
    }
    case U_EMR_SETBKMODE:
        // Only OPAQUE counts as opaque; any other mode leaves text backgrounds unfilled.
        s.opaqueBk = u32(r + 8) == U_OPAQUE;
        break;
    case U_EMR_SETBKCOLOR:
        s.bkColor = colorRef(r + 8);
        break;
    case U_EMR_SETTEXTCOLOR:
        s.textColor = colorRef(r + 8);
        break;
    case U_EMR_SETTEXTALIGN:
        s.textAlign = u32(r + 8);
        break;
    case U_EMR_SETPOLYFILLMODE:
        s.fillRule = u32(r + 8) == U_WINDING ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case U_EMR_CREATEPEN:
        // Handle at 8, style at 12, width at 16 and colour at 24. The word at 20 is not read.
        createPen(u32(r + 8), u32(r + 12), i32(r + 16), colorRef(r + 24));
        break;
    case U_EMR_EXTCREATEPEN: {
        // Handle at 8, style at 28, width at 32 and colour at 40. The brush and bitmap fields
        // around them are not read.
        const quint32 style = u32(r + 28);
        // Geometric pens have a width in logical units; cosmetic ones are one pixel.
        const double width = (style & U_PS_GEOMETRIC) ? double(u32(r + 32)) : 0.0;
        createPen(u32(r + 8), style, width, colorRef(r + 40));
        break;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
        const quint32 style = u32(r + 12);
        const QColor color = colorRef(r + 16);
        QBrush brush;
        // Solid and hatched brushes are kept, every hatch drawn as one diagonal pattern; other
        // styles give no brush.
        if (style == U_BS_SOLID)
            brush = QBrush(color);
        else if (style == U_BS_HATCHED)
            brush = QBrush(color, Qt::BDiagPattern);
        else
            brush = QBrush(Qt::NoBrush);
        m_brushes[u32(r + 8)] = brush;
        break;
    }
    case U_EMR_EXTCREATEFONTINDIRECTW:
        createFont(r, size);
        break;
    case U_EMR_SELECTOBJECT:
        selectObject(u32(r + 8));
        break;
    case U_EMR_DELETEOBJECT: {
        // The handle is erased from all three maps. The DcState holds its own copies, so an object
        // deleted while selected stays in use until the next selection.
        const quint32 h = u32(r + 8);
        m_pens.erase(h);
        m_brushes.erase(h);
        m_fonts.erase(h);
        break;
    }
    case U_EMR_MOVETOEX:
        s.position = QPointF(i32(r + 8), i32(r + 12));
        // Inside a path, the move starts a new subpath.
        if (m_inPath)
            m_path.moveTo(s.position);
        break;
    case U_EMR_LINETO: {
        const QPointF to(i32(r + 8), i32(r + 12));
        if (m_inPath)
            m_path.lineTo(to);
        else
            m_painter.drawLine(s.position, to);
        s.position = to;
        break;
    }
    case U_EMR_POLYLINE16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE:
    case U_EMR_POLYGON: {
        const bool wide = type == U_EMR_POLYLINE || type == U_EMR_POLYGON;
        const quint32 count = u32(r + 24);
        // The point count is at 24, after the bounds, and the points start at 28. For example, 10
        // points of 16 bits need 28 + 40 = 68 bytes; the check runs in 64 bits.
        if (quint64(28) + quint64(count) * (wide ? 8 : 4) > size)
            break;
        const QPolygonF poly = wide ? points32(r + 28, count) : points16(r + 28, count);
        polyline(poly, type == U_EMR_POLYGON16 || type == U_EMR_POLYGON);
        break;
    }
    case U_EMR_POLYLINETO16:
    case U_EMR_POLYLINETO: {
        const bool wide = type == U_EMR_POLYLINETO;
        const quint32 count = u32(r + 24);
        // Zero points draw nothing and leave the current position unchanged.
        if (quint64(28) + quint64(count) * (wide ? 8 : 4) > size || count == 0)
            break;
        QPolygonF poly = wide ? points32(r + 28, count) : points16(r + 28, count);
        // The current position is put in front so the first segment starts there. Inside a path
        // only the new points are added, continuing from the path's last point.
        poly.prepend(s.position);
        if (m_inPath) {
            for (int i = 1; i < poly.size(); ++i)
                m_path.lineTo(poly[i]);
        } else {
            m_painter.drawPolyline(poly);
        }
        s.position = poly.last();
        break;
    }
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIERTO: {
        const bool wide = type == U_EMR_POLYBEZIER || type == U_EMR_POLYBEZIERTO;
        const quint32 count = u32(r + 24);
        if (quint64(28) + quint64(count) * (wide ? 8 : 4) > size)
            break;
        bezier(wide ? points32(r + 28, count) : points16(r + 28, count),
               type == U_EMR_POLYBEZIERTO16 || type == U_EMR_POLYBEZIERTO);
        break;
    }
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16:
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON:
        polyPolygon(r, size, type == U_EMR_POLYPOLYLINE || type == U_EMR_POLYPOLYGON,
                    type == U_EMR_POLYPOLYGON16 || type == U_EMR_POLYPOLYGON);
        break;
    case U_EMR_RECTANGLE:
        if (m_inPath)
            m_path.addRect(rectL(r + 8));
        else
            m_painter.drawRect(rectL(r + 8));
        break;
    case U_EMR_ROUNDRECT:
        // The corner ellipse's width and height are at 24 and 28; halving them gives Qt's radii.
        m_painter.drawRoundedRect(rectL(r + 8), i32(r + 24) / 2.0, i32(r + 28) / 2.0);
        break;
    case U_EMR_ELLIPSE:
        if (m_inPath)
            m_path.addEllipse(rectL(r + 8));
        else
            m_painter.drawEllipse(rectL(r + 8));
        break;
    case U_EMR_BEGINPATH:
        m_inPath = true;
        m_path = QPainterPath();
        // A new path begins at the current position, so a LineTo right after BEGINPATH starts from
        // it.
        m_path.moveTo(s.position);
        break;
    case U_EMR_ENDPATH:
        m_inPath = false;
        break;
    case U_EMR_ABORTPATH:
        m_inPath = false;
        m_path = QPainterPath();
        break;
    case U_EMR_CLOSEFIGURE:
        m_path.closeSubpath();
        break;
    case U_EMR_FILLPATH:
        m_path.setFillRule(s.fillRule);
        // fillPath fills without an outline; STROKEANDFILLPATH uses drawPath with the current pen
        // and brush instead. Each of these records empties the path afterwards.
        m_painter.fillPath(m_path, s.brush);
        m_path = QPainterPath();
        break;
    case U_EMR_STROKEPATH:
        m_painter.strokePath(m_path, s.pen);
        m_path = QPainterPath();
        break;
    case U_EMR_STROKEANDFILLPATH:
        m_path.setFillRule(s.fillRule);
        m_painter.drawPath(m_path);
        m_path = QPainterPath();
        break;
    case U_EMR_SELECTCLIPPATH:
        // The path is intersected with any clip already set, then emptied.
        m_painter.setClipPath(m_path, Qt::IntersectClip);
        m_path = QPainterPath();
        break;
    case U_EMR_INTERSECTCLIPRECT:
        m_painter.setClipRect(rectL(r + 8), Qt::IntersectClip);
        break;
    case U_EMR_EXTSELECTCLIPRGN:
        // Only "no region" (back to no clipping) is honoured; region data is skipped.
        if (u32(r + 8) == 0 && u32(r + 12) == U_RGN_COPY)
            m_painter.setClipping(false);
        break;
    case U_EMR_EXTTEXTOUTW:
    case U_EMR_EXTTEXTOUTA:
        text(r, size, type == U_EMR_EXTTEXTOUTW);
        break;
    case U_EMR_STRETCHDIBITS:
        // The destination's x and y are at 24 and 28 and its size at 72 and 76. The source
        // rectangle is at 32 to 44. The BITMAPINFO offset and size are at 48 and 52, and the bits'
        // offset and size at 56 and 60.
        bitmap(r, size, QRectF(i32(r + 24), i32(r + 28), i32(r + 72), i32(r + 76)), u32(r + 48),
               u32(r + 52), u32(r + 56), u32(r + 60),
               QRect(i32(r + 32), i32(r + 36), i32(r + 40), i32(r + 44)));
        break;
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT: {
        const QRectF dest(i32(r + 24), i32(r + 28), i32(r + 32), i32(r + 36));
        // A blit without bitmap data fills the destination with the current brush. That covers a
        // BITMAPINFO size of 0 or a record too short to hold it.
        if (size < 100 || u32(r + 88) == 0) { // no bitmap: a pattern fill with the brush
            m_painter.fillRect(dest, s.brush);
            break;
        }
        QRect src(i32(r + 44), i32(r + 48), 0, 0);
        // Only STRETCHBLT carries its own source size, at 100 and 104; BitBlt copies a source the
        // size of the destination.
        if (type == U_EMR_STRETCHBLT && size >= 108)
            src.setSize(QSize(i32(r + 100), i32(r + 104)));
        else
            src.setSize(dest.size().toSize());
        bitmap(r, size, dest, u32(r + 84), u32(r + 88), u32(r + 92), u32(r + 96), src);
        break;
    }
    default: // EMF+ comments, palettes and the rest: nothing to draw
        break;
    }
}

} // namespace

std::optional<EmfPicture> EmfPicture::fromData(const QByteArray &data)
{
    const char *d = data.constData();
    const qsizetype n = data.size();
    // Data too short for a header, not starting with a header record, or without the signature at
    // offset 40 is rejected.
    if (n < kHeaderMinSize || u32(d) != U_EMR_HEADER || u32(d + 40) != kEmfSignature)
        return std::nullopt;
    const quint32 headerSize = u32(d + 4);
    // The declared header size must fit in the data and be a multiple of 4.
    if (headerSize < kHeaderMinSize || headerSize > n || headerSize % 4 != 0)
        return std::nullopt;
    // libuemf checks each record against its own declared layout; copy each into an aligned
    // buffer first, since it reads the fields in place.
    std::vector<quint32> aligned;
    qsizetype at = 0;
    int records = 0;
    bool ended = false;
    // Every record's size must cover at least its type and size, keep 4-byte steps and stay inside
    // the data, or the whole picture is rejected. Records whose type lies outside libuemf's range
    // are only measured.
    while (at < n && !ended) {
        if (n - at < 8)
            return std::nullopt;
        const quint32 type = u32(d + at);
        const quint32 size = u32(d + at + 4);
        if (size < 8 || size % 4 != 0 || size > n - at)
            return std::nullopt;
        if (type >= U_EMR_MIN && type <= U_EMR_MAX) {
            // The buffer is reused for each record; its quint32 elements give the copy 4-byte
            // alignment.
            aligned.assign(size / 4, 0);
            std::memcpy(aligned.data(), d + at, size);
            if (!U_emf_record_safe(reinterpret_cast<const char *>(aligned.data())))
                return std::nullopt;
        }
        // EOF ends the walk, and any bytes after it are ignored; data without an EOF record is
        // rejected below.
        ended = type == U_EMR_EOF;
        at += size;
        ++records;
    }
    if (!ended)
        return std::nullopt;
    // The frame (0.01 mm) in reference-device pixels.
    const double devW = i32(d + 72), devH = i32(d + 76), mmW = i32(d + 80), mmH = i32(d + 84);
    if (devW <= 0 || devH <= 0 || mmW <= 0 || mmH <= 0)
        return std::nullopt;
    const QRectF frameMm = rectL(d + 24);
    // The frame's 0.01 mm units become reference-device pixels. A frame 21000 units wide (210 mm)
    // on a device of 2480 pixels over 210 mm gives 21000 / 100 * 2480 / 210 = 2480 pixels.
    const QRectF frame(frameMm.left() / 100 * devW / mmW, frameMm.top() / 100 * devH / mmH,
                       frameMm.width() / 100 * devW / mmW, frameMm.height() / 100 * devH / mmH);
    if (frame.isEmpty())
        return std::nullopt;
    return EmfPicture(data, frame, records);
}

std::optional<EmfPicture> EmfPicture::fromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromData(file.readAll());
}

void EmfPicture::play(QPainter &painter, const QRectF &target) const
{
    const char *d = m_data.constData();
    // Reference-device pixels per millimetre, from the header fields fromData required to be
    // positive; the metric mapping modes scale by it.
    const double pixelsPerMm = double(i32(d + 72)) / i32(d + 80);
    // base moves the frame's corner to the origin, scales the frame to fill target and moves it to
    // target's corner. It then applies the painter's current transform, because the Player
    // replaces the transform with setTransform. A frame 1000 pixels wide drawn into a target 500
    // wide halves every x.
    QTransform base = QTransform::fromTranslate(-m_frame.left(), -m_frame.top());
    base *=
        QTransform::fromScale(target.width() / m_frame.width(), target.height() / m_frame.height());
    base *= QTransform::fromTranslate(target.left(), target.top());
    base *= painter.transform();

    painter.save();
    // Transparent background mode stops Qt from filling behind text and pattern strokes itself.
    // Backgrounds are filled only where the records ask for it.
    painter.setBackgroundMode(Qt::TransparentMode);
    {
        // The Player has its own scope so that its destructor undoes unmatched saves before
        // painter.restore pairs with the save above.
        Player player(painter, base, pixelsPerMm);
        qsizetype at = 0;
        while (at < m_data.size()) {
            const quint32 type = u32(d + at);
            const quint32 size = u32(d + at + 4);
            // The EOF record ends the walk and is never passed to the Player.
            if (type == U_EMR_EOF)
                break;
            player.record(d + at, type, size);
            at += size;
        }
    }
    painter.restore();
}

} // namespace print
