#pragma once

#include <QGroupBox>

namespace gui {

// A group box: titled (the title may carry blanks used as column headings) or untitled, with
// an optional title colour on an optional background.
class GroupBox final : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(const QString &title = QString(), QWidget *parent = nullptr);
    void setTitleColours(const QColor &text, const QColor &background = {});
};

} // namespace gui
