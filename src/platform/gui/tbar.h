#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QToolButton;

namespace gui {

// One band of GRADIENTFILL: a share of the whole height (or width) painted from one colour to
// another.
struct GradientBand
{
    double fraction;
    QColor from;
    QColor to;
};

// Paints the bands one after the other between top and bottom (vertical) or left and right.
void GRADIENTFILL(QPainter &painter, int top, int left, int bottom, int right,
                  const std::vector<GradientBand> &bands, bool vertical = true);

// The bar's two-band blue, or the inverted yellow.
std::vector<GradientBand> barGradient(bool inverted = false);

// The program's button bar: bitmap buttons side by side at one edge of their owner, groups
// separated by a gap and an engraved line, docked at another edge or floating on request.
class TBar final : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Top = 1, Left = 2, Right = 3, Bottom = 4, Floating = 5 };

    // New. owner: not owned, the bar is its child. position: "TOP", "LEFT", "RIGHT", "BOTTOM"
    // or "FLOAT".
    explicit TBar(QWidget *owner, int buttonWidth = 28, int buttonHeight = 28, bool threeD = false,
                  const QString &position = QStringLiteral("TOP"),
                  std::optional<QCursor> cursor = std::nullopt, bool gradient = true);
    ~TBar() override;

    // A bitmap button created on the bar: it takes the place GetBtnLeft/GetBtnTop give and joins
    // the bar. caption may be empty (bitmap only); message goes to the owner's message bar.
    QToolButton *AddButton(const QString &bitmap, const QString &tooltip,
                           std::function<void()> action, bool groupStart = false,
                           const QString &caption = {}, const QString &message = {});

    // Where a new button goes.
    int GetBtnTop(bool groupStart, int position = 0) const;
    int GetBtnLeft(bool groupStart, int position = 0) const;
    // Appends the button (or inserts it before position, 1-based) as a child of the bar.
    void Add(QAbstractButton *button, int position = 0, bool groupStart = false);
    // Makes button number (1-based) a group start.
    void AddGroup(int buttonNumber);

    // Re-fits the bar to its owner (after a resize of the owner).
    void Adjust();
    // Moves every button to its place for the current position.
    void BtnAdjust();

    void GoTop();
    void GoLeft();
    void GoRight();
    void GoDown();
    void Float();

    // Runs instead of the docking menu on a right click (the main bar sets one doing nothing).
    void setRightClickHandler(std::function<void(QPoint)> handler);

    // A label at the right end of the bar, kept there as the bar changes size (a window's
    // balance). Shown only while the bar lies across the top or the bottom. The label becomes
    // the bar's child; null takes it away.
    void setRightLabel(QWidget *label);
    QWidget *rightLabel() const { return m_rightLabel; }

    Mode mode() const { return m_mode; }
    int groups() const { return m_groups; }
    int buttonWidth() const { return m_buttonWidth; }
    int buttonHeight() const { return m_buttonHeight; }
    bool isGradient() const { return m_gradient; }
    bool isFramed() const { return m_threeD && !m_gradient; }
    const std::vector<QPointer<QAbstractButton>> &buttons() const { return m_buttons; }
    bool isGroupStart(int buttonNumber) const;
    // The floating tool window, null while docked.
    QWidget *floatWindow() const { return m_floatWindow; }

    // The bar docked at that edge of owner, null when none.
    static TBar *barAt(QWidget *owner, Mode mode);
    // Whether owner shows a message bar at its foot.
    static bool hasMessageBar(QWidget *owner);
    // owner's rectangle less its docked bars: where its other contents go.
    static QRect clientArea(QWidget *owner);

signals:
    // The bar moved to another edge or floats: the owner lays out its contents again.
    void placementChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RButtonDown(QPoint point);
    void dock(Mode mode);
    void showDockMenu(QWidget *window, QPoint point);
    void setSlot(Mode mode);
    void clearSlot();
    void placeRightLabel();

    QPointer<QWidget> m_owner;
    int m_groups = 0;
    Mode m_mode = Top;
    int m_buttonWidth;
    int m_buttonHeight;
    bool m_threeD;
    bool m_gradient;
    std::vector<QPointer<QAbstractButton>> m_buttons;
    std::vector<bool> m_groupStarts;
    std::function<void(QPoint)> m_rightClick;
    QPointer<QWidget> m_floatWindow;
    QPointer<QWidget> m_rightLabel;
};

} // namespace gui
