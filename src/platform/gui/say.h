#pragma once

#include <QLabel>

namespace gui {

// A dialog label: fixed size, its own font, alignment and colours. Transparent unless a
// background colour is given (labels on gradient bars stay transparent).
class Say final : public QLabel
{
    Q_OBJECT
public:
    explicit Say(const QString &text, QWidget *parent = nullptr);
    // An invalid colour keeps the inherited one.
    void setColours(const QColor &text, const QColor &background = {});
};

} // namespace gui
