#pragma once

#include <QLabel>

namespace gui {

// A static picture by resource name, scaled to its size; transparent where the picture is.
// An unknown name shows nothing.
class Bitmap final : public QLabel
{
    Q_OBJECT
public:
    Bitmap(const QString &resourceName, QSize size, QWidget *parent = nullptr);
    void setResource(const QString &resourceName);
    const QString &resourceName() const { return m_name; }
    bool isEmpty() const { return pixmap().isNull(); }

private:
    QString m_name;
};

} // namespace gui
