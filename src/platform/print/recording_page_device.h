#pragma once

#include "platform/print/page_device.h"
#include "platform/print/recording_paint_device.h"

#include <QPainter>

#include <memory>
#include <vector>

namespace print {

// A page device for tests: every page is recorded (what was drawn where) and kept.
// Defaults: A4 at 600 dpi with a printable area of 202 x 287 mm.
class RecordingPageDevice : public PageDevice
{
public:
    explicit RecordingPageDevice(const PageMetrics &metrics = a4(600));
    static PageMetrics a4(int dotsPerInch);

    // The pages ended so far, in order.
    int pageCount() const { return int(m_pages.size()); }
    const std::vector<DrawnItem> &page(int index) const { return m_pages.at(index)->items(); }
    int documentsEnded() const { return m_documentsEnded; }
    QString documentName() const { return m_documentName; }
    int copies() const { return m_copies; }
    // What setup() answers and the orientation it then sets.
    void setSetupAnswer(bool accept) { m_setupAnswer = accept; }

    QString model() const override { return QStringLiteral("Recorder,,"); }
    PageMetrics metrics() const override;
    QPaintDevice *measureDevice() override { return &m_measure; }
    bool beginDocument(const QString &name) override;
    QPainter *beginPage() override;
    void endPage() override;
    void endDocument() override;
    Orientation orientation() const override { return m_orientation; }
    void setOrientation(Orientation orientation) override { m_orientation = orientation; }
    void setCopies(int copies) override { m_copies = copies; }
    bool setup(QWidget *) override { return m_setupAnswer; }

private:
    PageMetrics m_portrait;
    Orientation m_orientation = Orientation::Portrait;
    RecordingPaintDevice m_measure;
    std::vector<std::unique_ptr<RecordingPaintDevice>> m_pages;
    std::unique_ptr<RecordingPaintDevice> m_current;
    QPainter m_painter;
    QString m_documentName;
    int m_documentsEnded = 0;
    int m_copies = 1;
    bool m_setupAnswer = false;
};

} // namespace print
