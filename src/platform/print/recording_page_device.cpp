/*
 * Keeps each page a test draws. beginPage() builds a fresh RecordingPaintDevice sized from the
 * current metrics and binds the one shared painter to it. endPage() ends that painter and stores
 * the page, so the two calls must alternate. Metrics are held in portrait form and swapped on read
 * for landscape.
 */
#include "platform/print/recording_page_device.h"

#include <utility>

namespace print {

RecordingPageDevice::RecordingPageDevice(const PageMetrics &metrics)
    : m_portrait(metrics), m_measure(metrics.horzRes, metrics.vertRes, metrics.logPixelsY)
{}

PageMetrics RecordingPageDevice::a4(int dotsPerInch)
{
    PageMetrics m;
    m.logPixelsX = m.logPixelsY = dotsPerInch;
    // A4 less a printer's usual unprintable border of about 4 mm each side.
    m.horzSizeMm = 202;
    m.vertSizeMm = 287;
    // At 600 dpi, 202 / 25.4 * 600 = 4771.7 rounds to 4772 pixels wide; 287 mm gives 6780 high and
    // the 4 mm offset gives 94.
    m.horzRes = qRound(m.horzSizeMm / 25.4 * dotsPerInch);
    m.vertRes = qRound(m.vertSizeMm / 25.4 * dotsPerInch);
    m.offsetX = m.offsetY = qRound(4.0 / 25.4 * dotsPerInch);
    return m;
}

PageMetrics RecordingPageDevice::metrics() const
{
    PageMetrics m = m_portrait;
    if (m_orientation == Orientation::Landscape) {
        std::swap(m.horzRes, m.vertRes);
        std::swap(m.horzSizeMm, m.vertSizeMm);
        std::swap(m.offsetX, m.offsetY);
    }
    return m;
}

bool RecordingPageDevice::beginDocument(const QString &name)
{
    m_documentName = name;
    return true;
}

QPainter *RecordingPageDevice::beginPage()
{
    Q_ASSERT(!m_current);
    // Metrics are read per page, so an orientation change between pages gives the next page the
    // swapped size.
    const PageMetrics m = metrics();
    m_current = std::make_unique<RecordingPaintDevice>(m.horzRes, m.vertRes, m.logPixelsY);
    m_painter.begin(m_current.get());
    return &m_painter;
}

void RecordingPageDevice::endPage()
{
    Q_ASSERT(m_current);
    m_painter.end();
    m_pages.push_back(std::move(m_current));
}

void RecordingPageDevice::endDocument()
{
    ++m_documentsEnded;
}

} // namespace print
