#pragma once

#include <QLabel>

namespace gui {

// A dialog label: fixed size, its own font, alignment and colours. Transparent unless a
// background colour is given (labels on gradient bars stay transparent).
//
// A screen reader hears what the label shows: its text is its accessible name, and the name the
// program gives it (what the label is about: "Rincaro") is said as its description unless the
// text begins with it, or as its name while the label shows nothing. A new text is told to the
// screen reader when it is painted.
class Say final : public QLabel
{
    Q_OBJECT
public:
    explicit Say(const QString &text, QWidget *parent = nullptr);
    // An invalid colour keeps the inherited one.
    void setColours(const QColor &text, const QColor &background = {});
    // The text as the screen shows it: without rich-text markup or mnemonic marks.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_toldText; // the text a screen reader was last told of
};

} // namespace gui
