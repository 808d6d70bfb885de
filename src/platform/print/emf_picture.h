#pragma once

#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace print {

// A Windows enhanced metafile (EMF) checked record by record when it is read, and played with
// QPainter into a rectangle. GDI records are drawn (mapping modes, window and viewport, world
// transform, pens, brushes, fonts, lines, polylines, polygons, rectangles, ellipses, paths, text,
// DIB bitmaps, save/restore, clipping); EMF+ comments and records we do not draw are skipped.
class EmfPicture final
{
public:
    // Empty when the data is not an EMF or a record is damaged: such a file gives no picture.
    static std::optional<EmfPicture> fromData(const QByteArray &data);
    static std::optional<EmfPicture> fromFile(const QString &fileName);

    // The picture's frame in reference-device pixels (from the header's frame and device size).
    QRectF frame() const { return m_frame; }
    int recordCount() const { return m_records; }

    // Draws the picture stretched into target (painter coordinates). The painter's state is the
    // same afterwards.
    void play(QPainter &painter, const QRectF &target) const;

private:
    EmfPicture(QByteArray data, QRectF frame, int records)
        : m_data(std::move(data)), m_frame(frame), m_records(records)
    {}

    QByteArray m_data;
    QRectF m_frame;
    int m_records = 0;
};

} // namespace print
