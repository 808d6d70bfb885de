/*
 * Lays out button bars docked on an edge of an owner widget or floating in a tool window, and
 * paints their gradient or 3D background with group separators. A per-owner table records which
 * bar holds each edge; Adjust fits side bars between the top and bottom bars, clientArea works out
 * the space they leave, and the dock menu offers only free edges. Buttons are kept in order beside
 * a parallel list of group-start flags, placed by Add and re-laid by BtnAdjust. dock and Float
 * move the buttons between the bar and the tool window and update the table.
 */
#include "platform/gui/tbar.h"

#include "platform/gui/bitmap_button.h"
#include "platform/gui/tmenu.h"
#include "platform/gui/user_action.h"

#include <QEvent>
#include <QHash>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolButton>
#include <qdrawutil.h>

#include <array>

namespace gui {

namespace {

using Slots = std::array<QPointer<TBar>, 6>;

// Bars by owner, one slot per placement indexed by Mode; a destroyed bar reads as null, and
// clearSlot erases an owner's entry once all its slots are empty.
QHash<QWidget *, Slots> &ownerSlots()
{
    static QHash<QWidget *, Slots> map;
    return map;
}

// Trimmed and case-insensitive: " float " gives Floating; any other text, empty included, gives
// Top.
TBar::Mode modeFrom(const QString &position)
{
    const QString text = position.trimmed().toUpper();
    if (text == QLatin1String("LEFT"))
        return TBar::Left;
    if (text == QLatin1String("RIGHT"))
        return TBar::Right;
    if (text == QLatin1String("BOTTOM"))
        return TBar::Bottom;
    if (text == QLatin1String("FLOAT"))
        return TBar::Floating;
    return TBar::Top;
}

} // namespace

// Each band is a linear gradient along the span taking its fraction of the length; the last band
// always runs to the far edge. Across 0..99 with fractions 0.25 and 0.75: total is 99, the first
// band ends at 0 + int(24.75) - 1 = 23, the second covers 24..99.
void GRADIENTFILL(QPainter &painter, int top, int left, int bottom, int right,
                  const std::vector<GradientBand> &bands, bool vertical)
{
    const int first = vertical ? top : left;
    const int last = vertical ? bottom : right;
    const int total = last - first;
    int start = first;
    for (std::size_t i = 0; i < bands.size() && start <= last; ++i) {
        const bool lastBand = i + 1 == bands.size();
        const int end =
            lastBand ? last : std::min(last, start + int(total * bands[i].fraction) - 1);
        QRect band = vertical ? QRect(QPoint(left, start), QPoint(right, end))
                              : QRect(QPoint(start, top), QPoint(end, bottom));
        QLinearGradient gradient(band.topLeft(), vertical ? band.bottomLeft() : band.topRight());
        gradient.setColorAt(0, bands[i].from);
        gradient.setColorAt(1, bands[i].to);
        painter.fillRect(band, gradient);
        start = end + 1;
    }
}

// Two bands, a quarter and three quarters of the bar; paintEvent uses only the non-inverted set.
std::vector<GradientBand> barGradient(bool inverted)
{
    if (inverted) {
        return {{0.25, QColor(255, 253, 222), QColor(255, 231, 151)},
                {0.75, QColor(255, 215, 84), QColor(255, 233, 162)}};
    }
    return {{0.25, QColor(219, 230, 244), QColor(207, 221, 239)},
            {0.75, QColor(201, 217, 237), QColor(231, 242, 255)}};
}

TBar::TBar(QWidget *owner, int buttonWidth, int buttonHeight, bool threeD, const QString &position,
           std::optional<QCursor> cursor, bool gradient)
    : QWidget(owner), m_owner(owner), m_mode(modeFrom(position)), m_buttonWidth(buttonWidth),
      m_buttonHeight(buttonHeight), m_threeD(threeD), m_gradient(gradient)
{
    Q_ASSERT(owner);
    if (cursor)
        setCursor(*cursor);
    setAutoFillBackground(false);
    // The colour paintEvent fills a bar without gradient with: the button colour when 3D, mid grey
    // otherwise.
    QPalette colours = palette();
    colours.setColor(QPalette::Window,
                     threeD ? colours.color(QPalette::Button) : QColor(128, 128, 128));
    setPalette(colours);
    owner->installEventFilter(this);
    // A bar asked to float is first docked at the top, so Float places the tool window from the
    // bar's docked position.
    if (m_mode == Floating) {
        m_mode = Top;
        setSlot(Top);
        Adjust();
        Float();
    } else {
        setSlot(m_mode);
        Adjust();
    }
    show();
}

// The tool window is a child of the owner's window, not of the bar, and holds the buttons while
// floating, so it is deleted here.
TBar::~TBar()
{
    clearSlot();
    delete m_floatWindow.data();
}

void TBar::setSlot(Mode mode)
{
    ownerSlots()[m_owner.data()][mode] = this;
}

// Empties every slot holding this bar, whatever m_mode says.
void TBar::clearSlot()
{
    auto found = ownerSlots().find(m_owner.data());
    if (found == ownerSlots().end())
        return;
    bool empty = true;
    for (auto &slot : *found) {
        if (slot == this)
            slot = nullptr;
        empty = empty && !slot;
    }
    if (empty)
        ownerSlots().erase(found);
}

TBar *TBar::barAt(QWidget *owner, Mode mode)
{
    const auto found = ownerSlots().constFind(owner);
    return found == ownerSlots().constEnd() ? nullptr : (*found)[mode].data();
}

// A message bar at the owner's foot keeps the dock menu from offering the bottom edge.
bool TBar::hasMessageBar(QWidget *owner)
{
    if (!owner)
        return false;
    if (owner->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        return true;
    // The frame's contents sit in a main window whose message bar is the owner's.
    auto *window = qobject_cast<QMainWindow *>(owner->parentWidget());
    return window && window->centralWidget() == owner &&
           window->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// The owner's rectangle less its visible status bar and the docked bars; a floating bar has no
// slot and takes nothing.
QRect TBar::clientArea(QWidget *owner)
{
    QRect area = owner->rect();
    if (auto *status = owner->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        status && status->isVisible()) {
        area.setBottom(std::min(area.bottom(), status->geometry().top() - 1));
    }
    if (TBar *bar = barAt(owner, Top))
        area.setTop(bar->geometry().bottom() + 1);
    if (TBar *bar = barAt(owner, Bottom))
        area.setBottom(bar->geometry().top() - 1);
    if (TBar *bar = barAt(owner, Left))
        area.setLeft(bar->geometry().right() + 1);
    if (TBar *bar = barAt(owner, Right))
        area.setRight(bar->geometry().left() - 1);
    return area;
}

QToolButton *TBar::AddButton(const QString &bitmap, const QString &tooltip,
                             std::function<void()> action, bool groupStart, const QString &caption,
                             const QString &message)
{
    auto *button = new gui::BitmapButton(bitmap, caption, tooltip, this);
    if (!message.isEmpty())
        button->setMessage(message);
    button->setAutoRaise(true);
    // The name's part before the first underscore is shown: "CLI_BAR" shows "CLI".
    if (caption.isEmpty() && button->icon().isNull()) {
        // No picture yet: the name's prefix stands in for it.
        button->setText(bitmap.section(QLatin1Char('_'), 0, 0));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // A button without action keeps its place in the layout but is disabled.
    if (action) {
        connect(button, &QToolButton::clicked, this, [this, action] {
            if (!isBehindModalWindow(this))
                runUserAction(action);
        });
    } else {
        button->setEnabled(false);
    }
    Add(button, 0, groupStart);
    return button;
}

// The second argument is ignored. Side bars stack at the button height (less 3 when framed) plus 8
// per group: unframed, height 24, two buttons, one group and a new group start give 2 * 24 + 8 * 2
// = 64.
int TBar::GetBtnTop(bool groupStart, int) const
{
    switch (m_mode) {
    case Top:
    case Bottom:
        return isFramed() ? 3 : -1;
    case Left:
    case Right:
        return (isFramed() ? 2 : 0) +
               int(m_buttons.size()) * (m_buttonHeight - (isFramed() ? 3 : 0)) +
               8 * (m_groups + (groupStart ? 1 : 0));
    case Floating:
        break;
    }
    return 0;
}

// Across bars put the next button after the last one's right edge, plus 8 for a group start and 2
// when framed.
int TBar::GetBtnLeft(bool groupStart, int) const
{
    switch (m_mode) {
    case Top:
    case Bottom: {
        int left = isFramed() ? 9 : 0;
        if (!m_buttons.empty() && m_buttons.back())
            left = m_buttons.back()->geometry().right() + 1;
        return left + (groupStart ? 8 : 0) + (isFramed() ? 2 : 0);
    }
    case Left:
    case Right:
        return isFramed() ? 2 : 0;
    case Floating:
        break;
    }
    return 0;
}

// position is 1-based: between 1 and the button count it inserts before that button and re-lays
// all, otherwise it appends. BtnAdjust and paintEvent index m_buttons and m_groupStarts alike, so
// both must keep equal length.
void TBar::Add(QAbstractButton *button, int position, bool groupStart)
{
    const int left = GetBtnLeft(groupStart, position);
    const int top = GetBtnTop(groupStart, position);
    // While floating the button must belong to the tool window, or it would sit on the hidden bar.
    button->setParent(m_mode == Floating && m_floatWindow ? m_floatWindow.data() : this);
    button->setGeometry(left, top, m_buttonWidth - (isFramed() ? 2 : 0),
                        m_buttonHeight - (isFramed() ? 7 : 0));
    if (groupStart)
        ++m_groups;
    if (position > 0 && position <= int(m_buttons.size())) {
        m_buttons.insert(m_buttons.begin() + (position - 1), button);
        m_groupStarts.insert(m_groupStarts.begin() + (position - 1), groupStart);
        BtnAdjust();
    } else {
        m_buttons.push_back(button);
        m_groupStarts.push_back(groupStart);
        // The two-column floating grid comes only from BtnAdjust; GetBtnTop and GetBtnLeft give 0
        // for it.
        if (m_mode == Floating)
            BtnAdjust();
    }
    button->show();
}

bool TBar::isGroupStart(int buttonNumber) const
{
    return buttonNumber >= 1 && buttonNumber <= int(m_groupStarts.size()) &&
           m_groupStarts[buttonNumber - 1];
}

// Makes a button (1-based) start a group, moving it and all later buttons 8 pixels along the bar;
// out-of-range numbers, existing group starts and floating bars are ignored.
void TBar::AddGroup(int buttonNumber)
{
    if (buttonNumber < 1 || buttonNumber > int(m_buttons.size()) || isGroupStart(buttonNumber))
        return;
    if (m_mode == Floating)
        return;
    m_groupStarts[buttonNumber - 1] = true;
    ++m_groups;
    const bool across = m_mode == Top || m_mode == Bottom;
    for (std::size_t i = buttonNumber - 1; i < m_buttons.size(); ++i) {
        if (m_buttons[i])
            m_buttons[i]->move(m_buttons[i]->pos() + (across ? QPoint(8, 0) : QPoint(0, 8)));
    }
    update();
}

// Thickness is button height + 1, plus 2 when framed: 25 for height 24 unframed. Side bars run
// from the top bar's bottom to the bottom bar's or message bar's top, so they read those bars'
// current geometry.
void TBar::Adjust()
{
    if (!m_owner || m_mode == Floating)
        return;
    const QRect owner = m_owner->rect();
    const int extra = isFramed() ? 2 : 0;
    int messageTop = owner.bottom() + 1;
    if (auto *status = m_owner->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        status && status->isVisible()) {
        messageTop = status->geometry().top();
    }
    const int thickness = m_buttonHeight + 1 + extra;
    const int across = m_buttonWidth + 3 + (isFramed() ? 2 : 0);
    int top = 0;
    int bottom = messageTop;
    if (TBar *bar = barAt(m_owner, Top); bar && bar != this)
        top = bar->geometry().bottom() + 1;
    if (TBar *bar = barAt(m_owner, Bottom); bar && bar != this)
        bottom = bar->geometry().top();
    switch (m_mode) {
    case Top:
        // At y = -1 its top pixel row falls outside the owner.
        setGeometry(0, -1, owner.width(), thickness);
        break;
    case Bottom:
        setGeometry(0, messageTop - thickness, owner.width(), thickness);
        break;
    case Left:
        setGeometry(0, top, across, bottom - top);
        break;
    case Right:
        setGeometry(owner.width() - across, top, across, bottom - top);
        break;
    case Floating:
        break;
    }
}

// Each position comes from the index and the group starts up to and including it. Across,
// unframed, no gradient, width 24: button 0 at x 8, a group start at index 2 at 2 * 24 + 8 + 8 =
// 64. Null buttons keep their index and still count their group start.
void TBar::BtnAdjust()
{
    const bool framed = isFramed();
    const int width = m_buttonWidth - (framed ? 2 : 0);
    const int height = m_buttonHeight - (framed ? 7 : 0);
    int groupsSoFar = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        QAbstractButton *button = m_buttons[i];
        if (m_groupStarts[i])
            ++groupsSoFar;
        if (!button)
            continue;
        const int index = int(i);
        switch (m_mode) {
        case Top:
        case Bottom: {
            const int shift = m_gradient ? 0 : (framed ? 11 : 8);
            button->setGeometry(index * m_buttonWidth + 8 * groupsSoFar + shift, framed ? 3 : -1,
                                width, height);
            break;
        }
        case Left:
        case Right:
            button->setGeometry(framed ? 2 : 0,
                                (framed ? 2 : 0) + index * (m_buttonHeight - (framed ? 3 : 0)) +
                                    8 * groupsSoFar,
                                width, height);
            break;
        case Floating:
            // Two columns: index % 2 is the column, index / 2 the row; rows step by button height
            // + 1, or - 5 when framed.
            button->setGeometry((index % 2) * m_buttonWidth,
                                (index / 2) * (m_buttonHeight + (framed ? -5 : 1)), width, height);
            break;
        }
    }
    placeRightLabel();
}

// setSlot overwrites the new placement's slot whichever bar held it.
void TBar::dock(Mode mode)
{
    if (m_mode == mode)
        return;
    if (m_mode == Floating) {
        // The buttons return to the bar before the tool window goes, which would otherwise delete
        // them as its children.
        for (auto &button : m_buttons) {
            if (button) {
                button->setParent(this);
                button->show();
            }
        }
        m_floatWindow->deleteLater();
        m_floatWindow = nullptr;
        show();
    }
    clearSlot();
    m_mode = mode;
    setSlot(mode);
    Adjust();
    BtnAdjust();
    update();
    emit placementChanged();
}

void TBar::GoTop()
{
    dock(Top);
}
void TBar::GoLeft()
{
    dock(Left);
}
void TBar::GoRight()
{
    dock(Right);
}
void TBar::GoDown()
{
    dock(Bottom);
}

void TBar::Float()
{
    if (m_mode == Floating)
        return;
    // Without a slot, a floating bar no longer counts for clientArea or the other bars' Adjust.
    clearSlot();
    m_mode = Floating;
    auto *window = new QWidget(m_owner->window(), Qt::Tool);
    // A close is caught by eventFilter, which docks the bar at the top.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
    m_floatWindow = window;
    for (auto &button : m_buttons) {
        if (button) {
            button->setParent(window);
            button->show();
        }
    }
    const bool framed = isFramed();
    const int count = int(m_buttons.size());
    // Five buttons give (5 + 1) / 2 = 3 rows; unframed with height 24 the window is 1 + 3 * 25 +
    // 10 = 86 high.
    const int rows = (count + 1) / 2;
    const int rowHeight = m_buttonHeight + (framed ? -5 : 1);
    window->resize(2 * m_buttonWidth + (framed ? 0 : 2), 1 + rows * rowHeight + 10);
    window->move(mapToGlobal(QPoint(30, 30)));
    hide();
    emit placementChanged();
    window->show();
    BtnAdjust();
    window->activateWindow();
}

void TBar::setRightClickHandler(std::function<void(QPoint)> handler)
{
    m_rightClick = std::move(handler);
}

// A gradient bar always gets its group separators; a plain one only when 3D with an auto-raising
// first tool button.
void TBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool across = m_mode == Top || m_mode == Bottom;
    if (m_gradient) {
        GRADIENTFILL(painter, 0, 0, height() - 1, width() - 1, barGradient(false));
    } else {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        if (m_threeD)
            qDrawShadePanel(&painter, rect(), palette(), false, 1);
        auto *first = m_buttons.empty() ? nullptr : qobject_cast<QToolButton *>(m_buttons[0]);
        if (!m_threeD || !first || !first->autoRaise())
            return;
    }
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (!m_groupStarts[i] || !m_buttons[i])
            continue;
        const QRect place = m_buttons[i]->geometry();
        if (across) {
            painter.setPen(shadow);
            painter.drawLine(place.left() - 5, 2, place.left() - 5, height() - 3);
            painter.setPen(light);
            painter.drawLine(place.left() - 4, 2, place.left() - 4, height() - 3);
        } else {
            painter.setPen(shadow);
            painter.drawLine(2, place.top() - 5, width() - 3, place.top() - 5);
            painter.setPen(light);
            painter.drawLine(2, place.top() - 4, width() - 3, place.top() - 4);
        }
    }
}

// The bar takes the label as a child; a different earlier label is deleted, and null removes it.
void TBar::setRightLabel(QWidget *label)
{
    if (m_rightLabel && m_rightLabel != label)
        delete m_rightLabel.data();
    m_rightLabel = label;
    if (label)
        label->setParent(this);
    placeRightLabel();
}

// Shown only on across bars, 8 pixels from the right edge, centred vertically, never at a negative
// position, and raised over any button.
void TBar::placeRightLabel()
{
    if (!m_rightLabel)
        return;
    const bool across = m_mode == Top || m_mode == Bottom;
    m_rightLabel->setVisible(across);
    if (!across)
        return;
    constexpr int kMargin = 8;
    const QSize size = m_rightLabel->size();
    m_rightLabel->move(std::max(0, width() - size.width() - kMargin),
                       std::max(0, (height() - size.height()) / 2));
    m_rightLabel->raise();
}

void TBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRightLabel();
}

void TBar::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go on to QWidget.
    if (event->button() == Qt::RightButton) {
        RButtonDown(event->position().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void TBar::RButtonDown(QPoint point)
{
    if (m_rightClick) {
        m_rightClick(point);
        return;
    }
    showDockMenu(this, point);
}

void TBar::showDockMenu(QWidget *window, QPoint point)
{
    QPointer<QWidget> owner = m_owner;
    // Holding the owner as a QPointer, each check answers false instead of touching a deleted
    // owner.
    auto noBar = [owner](Mode mode) {
        return [owner, mode] { return owner && !barAt(owner, mode); };
    };
    TMenu menu(true, nullptr, true);
    const auto addTop = [&] {
        menu.Add({QStringLiteral("Barra dei menù in Alto"), QStringLiteral("FW_XBBTOP"),
                  [this] { GoTop(); }, noBar(Top)});
    };
    const auto addLeft = [&] {
        menu.Add({QStringLiteral("Barra dei menù a Sinistra"), QStringLiteral("FW_XBBSIN"),
                  [this] { GoLeft(); }, noBar(Left)});
    };
    const auto addRight = [&] {
        menu.Add({QStringLiteral("Barra dei menù a Destra"), QStringLiteral("FW_XBBDES"),
                  [this] { GoRight(); }, noBar(Right)});
    };
    // The bottom edge also needs the owner to show no message bar.
    const auto addBottom = [&] {
        menu.Add({QStringLiteral("Barra dei menù in Basso"), QStringLiteral("FW_XBBDOW"),
                  [this] { GoDown(); },
                  [owner] { return owner && !barAt(owner, Bottom) && !hasMessageBar(owner); }});
    };
    if (m_mode == Floating) {
        // The tool window's own docking items, in the order its system menu lists them.
        addTop();
        addBottom();
        addLeft();
        addRight();
    } else {
        if (m_mode != Top)
            addTop();
        if (m_mode != Left)
            addLeft();
        if (m_mode != Right)
            addRight();
        if (m_mode != Bottom)
            addBottom();
        menu.AddSeparator();
        menu.Add({QStringLiteral("Barra dei menù non ancorata"), QStringLiteral("FW_XBBFLT"),
                  [this] { Float(); }});
    }
    menu.Activate(point.y(), point.x(), window);
}

bool TBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Resize)
        Adjust();
    if (m_floatWindow && watched == m_floatWindow) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            // FloatClick: the docking items; the tool window goes once the bar is docked.
            showDockMenu(m_floatWindow, static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
        // Consumed so the window's own close handling does not run; dock deletes it later.
        if (event->type() == QEvent::Close) {
            dock(Top);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gui
