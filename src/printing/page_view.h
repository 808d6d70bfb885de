#pragma once

#include <QPicture>
#include <QWidget>

#include <functional>

namespace printing {

// One page of the print preview (the metafile view): shows a page file scaled into the widget,
// or zoomed (the page n times larger) from an origin given in tenths of the page.
class PageView final : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent);

    // Shows a page file; an empty name or an unreadable file shows an empty page.
    void setFile(const QString &file);
    const QString &file() const { return m_file; }
    bool hasPage() const { return !m_file.isEmpty(); }
    void zoomIn()
    {
        m_zoomed = true;
        update();
    }
    void zoomOut();
    bool isZoomed() const { return m_zoomed; }
    // The factor pair (n, 2n): the page grows n times in both directions.
    void setFactor(int horizontal, int vertical);
    int factor() const { return m_factor; }
    void setOrigin(double tenthsX, double tenthsY);
    double originX() const { return m_originX; }
    double originY() const { return m_originY; }
    void setOriginX(double tenths) { setOrigin(tenths, m_originY); }
    void setOriginY(double tenths) { setOrigin(m_originX, tenths); }

    std::function<void()> onClick;
    std::function<void(int key)> onKey;
    std::function<void(int keys, int delta)> onWheel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QString m_file;
    QPicture m_picture;
    QSize m_pageSize;
    bool m_zoomed = false;
    int m_factor = 1;
    double m_originX = 0;
    double m_originY = 0;
};

} // namespace printing
