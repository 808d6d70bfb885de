#pragma once

#include <QString>

class QPaintDevice;
class QPainter;
class QWidget;

namespace print {

// What the print routines need to know of a page device, in its own pixels.
struct PageMetrics
{
    int horzRes = 0;    // printable width
    int vertRes = 0;    // printable height
    int horzSizeMm = 0; // printable width in millimetres
    int vertSizeMm = 0; // printable height in millimetres
    int logPixelsX = 0; // pixels per inch
    int logPixelsY = 0;
    int offsetX = 0; // printable area from the physical page edge
    int offsetY = 0;
};

enum class Orientation { Portrait = 1, Landscape = 2 };

// A device that pages are drawn on: a printer, a PDF file, or a recorder for tests.
// Coordinates are device pixels with (0, 0) at the corner of the printable area.
class PageDevice
{
public:
    PageDevice() = default;
    PageDevice(const PageDevice &) = delete;
    PageDevice &operator=(const PageDevice &) = delete;
    virtual ~PageDevice();

    // The printer as "name,driver,port" (driver and port may be empty).
    virtual QString model() const = 0;
    virtual PageMetrics metrics() const = 0;
    // The device text is measured on; lives as long as this object.
    virtual QPaintDevice *measureDevice() = 0;

    // A document is a sequence of pages; false when the device refused to start it.
    virtual bool beginDocument(const QString &name) = 0;
    // The painter of the new page; valid until endPage(). Requires: a begun document.
    virtual QPainter *beginPage() = 0;
    virtual void endPage() = 0;
    virtual void endDocument() = 0;

    virtual Orientation orientation() const = 0;
    virtual void setOrientation(Orientation orientation) = 0;
    virtual void setCopies(int copies) = 0;
    // The platform's printer set-up dialog; true when the user confirmed a change.
    virtual bool setup(QWidget *parent) = 0;
};

} // namespace print
