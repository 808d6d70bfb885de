#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace print {

// One thing drawn on a recording device, in device pixels.
struct DrawnItem
{
    enum class Kind { Text, Line, Rect, Ellipse, Polygon, Polyline, Path, Image };
    Kind kind = Kind::Text;
    QString text;     // Text: the text as drawn
    QPointF baseline; // Text: the start of its baseline
    double width = 0; // Text: its advance width
    QFont font;       // Text
    QRectF bounds;    // every kind: the bounding rectangle
    QPolygonF points; // Line, Polygon, Polyline: the points
    bool clipped = false;
    QRectF clip; // when clipped: the clip's bounding rectangle
};

// A paint device that records what is drawn on it instead of rasterising it: tests read what
// text was drawn where. Pixel metrics as given; fonts are measured as on any raster device.
class RecordingPaintDevice final : public QPaintDevice
{
public:
    RecordingPaintDevice(int width, int height, int dotsPerInch);
    ~RecordingPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    const std::vector<DrawnItem> &items() const { return m_items; }
    void clear() { m_items.clear(); }

    // Used by the engine.
    void record(DrawnItem item) { m_items.push_back(std::move(item)); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width;
    int m_height;
    int m_dpi;
    std::unique_ptr<QPaintEngine> m_engine;
    std::vector<DrawnItem> m_items;
};

} // namespace print
