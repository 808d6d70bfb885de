/*
 * Captures painting as data. QPainter calls on a RecordingPaintDevice reach its RecordingEngine,
 * whose draw overrides map each primitive through the painter's current transform into device
 * pixels. Each result is appended to the device as a DrawnItem through record(). The device
 * creates and owns the engine in its constructor, and the engine keeps a raw pointer back to it.
 * metric() reports the given pixel size and dpi, so text layout measures against them.
 */
#include "platform/print/recording_paint_device.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

namespace print {

namespace {

// Records each primitive with the painter's transform and clip applied.
class RecordingEngine final : public QPaintEngine
{
public:
    explicit RecordingEngine(RecordingPaintDevice *device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // No state is cached here; each draw reads the transform and clip from painter() at that
    // moment.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        add(DrawnItem::Kind::Image, transform().mapRect(r));
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        add(DrawnItem::Kind::Image, transform().mapRect(r));
    }
    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        DrawnItem item = makeItem(DrawnItem::Kind::Text);
        item.text = ti.text();
        item.baseline = transform().map(p);
        // Only the horizontal scale is applied to the advance width, so rotation or shear does not
        // change it.
        item.width = ti.width() * transform().m11();
        item.font = ti.font();
        // The box runs from ascent above to descent below the baseline: at (100, 200) with ascent
        // 30, descent 8 and width 50 it is (100, 170, 50, 38) before mapping.
        item.bounds = transform().mapRect(
            QRectF(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent()));
        m_device->record(std::move(item));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        // Each line becomes its own item with its two mapped end points.
        for (int i = 0; i < count; ++i) {
            DrawnItem item = makeItem(DrawnItem::Kind::Line);
            item.points = transform().map(QPolygonF({lines[i].p1(), lines[i].p2()}));
            item.bounds = item.points.boundingRect();
            m_device->record(std::move(item));
        }
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(DrawnItem::Kind::Rect, transform().mapRect(rects[i]));
    }
    void drawEllipse(const QRectF &r) override
    {
        add(DrawnItem::Kind::Ellipse, transform().mapRect(r));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // PolylineMode means an open outline; every fill mode is recorded as a Polygon.
        DrawnItem item =
            makeItem(mode == PolylineMode ? DrawnItem::Kind::Polyline : DrawnItem::Kind::Polygon);
        item.points = transform().map(QPolygonF(QList<QPointF>(points, points + count)));
        item.bounds = item.points.boundingRect();
        m_device->record(std::move(item));
    }
    void drawPath(const QPainterPath &path) override
    {
        // Only the mapped path's bounding box is kept, not its elements.
        add(DrawnItem::Kind::Path, transform().map(path).boundingRect());
    }

private:
    QTransform transform() const { return painter()->combinedTransform(); }
    DrawnItem makeItem(DrawnItem::Kind kind) const
    {
        DrawnItem item;
        item.kind = kind;
        if (painter()->hasClipping()) {
            item.clipped = true;
            // The clip bounding rectangle is in logical coordinates and is mapped with the world
            // transform alone.
            item.clip = painter()->transform().mapRect(painter()->clipBoundingRect());
        }
        return item;
    }
    void add(DrawnItem::Kind kind, const QRectF &bounds)
    {
        DrawnItem item = makeItem(kind);
        item.bounds = bounds;
        m_device->record(std::move(item));
    }

    RecordingPaintDevice *m_device; // owns this engine
};

} // namespace

RecordingPaintDevice::RecordingPaintDevice(int width, int height, int dotsPerInch)
    : m_width(width), m_height(height), m_dpi(dotsPerInch),
      m_engine(std::make_unique<RecordingEngine>(this))
{}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine *RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // Millimetres follow from pixels and dpi: 4772 pixels at 600 dpi give 4772 * 25.4 / 600 =
        // 202.0, so 202.
        return qRound(m_width * 25.4 / m_dpi);
    case PdmHeightMM:
        return qRound(m_height * 25.4 / m_dpi);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace print
