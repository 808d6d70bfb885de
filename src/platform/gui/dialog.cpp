#include "platform/gui/dialog.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/keyboard_return.h"
#include "platform/os/wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace gui {

namespace {

// The widget that takes the keyboard when widget is given it (a grid's view).
const QWidget *focusTarget(const QWidget *widget)
{
    while (const QWidget *proxy = widget->focusProxy())
        widget = proxy;
    return widget;
}

} // namespace

QRect readableArea(const QWidget &control, QRect area)
{
    // Text must stay readable: fields and buttons are at least one line of their own font
    // high, and labels and buttons are wide enough for their text.
    const QFontMetrics metrics(control.font());
    const bool fieldLike =
        qobject_cast<const EditField *>(&control) || qobject_cast<const QComboBox *>(&control);
    if (fieldLike) {
        area.setHeight(std::max(area.height(), metrics.height() + 4));
    } else if (qobject_cast<const Bitmap *>(&control)) {
        area.setSize(control.size()); // a picture keeps the size it was made with
    } else if (auto *label = qobject_cast<const QLabel *>(&control)) {
        area.setHeight(std::max(area.height(), metrics.height() + 4)); // level with a field
        if (!label->wordWrap() && label->pixmap().isNull())
            area.setWidth(std::max(area.width(), metrics.horizontalAdvance(label->text()) + 4));
    } else if (auto *button = qobject_cast<const QPushButton *>(&control)) {
        area.setHeight(std::max(area.height(), metrics.height() + 6));
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        area.setWidth(std::max(area.width(), metrics.horizontalAdvance(caption) + 12));
    } else if (qobject_cast<const QAbstractButton *>(&control)) {
        area.setHeight(std::max(area.height(), metrics.height() + 2)); // check and radio boxes
    }
    return area;
}

Dialog::Dialog(QWidget *parent) : Dialog(parent, FontRegistry::dialogFont()) {}

Dialog::Dialog(QWidget *parent, const QFont &font) : QDialog(parent)
{
    setFont(font);
    setModal(true);
    returnKeyboardOnClose(*this);
}

DialogUnits Dialog::units(const QWidget *container) const
{
    const QFont &measured = container ? container->font() : font();
    return m_textGrid ? DialogUnits::textGrid(measured) : DialogUnits::forFont(measured);
}

void Dialog::setExtent(double top, double left, double bottom, double right)
{
    setFixedSize(units().extent(top, left, bottom, right));
    centreOnScreen();
}

void Dialog::setTextExtent(double top, double left, double bottom, double right)
{
    m_textGrid = true;
    setExtent(top, left, bottom, right);
}

void Dialog::centreOnScreen()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Dialog::place(QWidget *control, double row, double column, double width, double height,
                   QWidget *container)
{
    QWidget *owner = container ? container : this;
    control->setParent(owner);
    const DialogUnits grid = units(owner);
    const bool fieldLike = qobject_cast<EditField *>(control) || qobject_cast<QComboBox *>(control);
    QRect area = fieldLike ? grid.fieldRect(row, column, width, height)
                           : grid.rect(row, column, width, height);
    area = readableArea(*control, area);
    if (qobject_cast<QPushButton *>(control)) {
        // Fields grew to be readable and folders take their size in pixels: a button row
        // meant to stand below a field or a folder moves down to clear it.
        for (QWidget *other : owner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const bool clearsIt = qobject_cast<EditField *>(other) ||
                                  qobject_cast<QComboBox *>(other) ||
                                  qobject_cast<QTabWidget *>(other);
            if (other != control && clearsIt && other->geometry().intersects(area) &&
                other->geometry().top() < area.top())
                area.moveTop(other->geometry().bottom() + 4);
        }
    }
    if (qobject_cast<Bitmap *>(control)) {
        // A picture meant to stand below a folder that grew moves down to clear it too.
        for (auto *folder : owner->findChildren<QTabWidget *>(Qt::FindDirectChildrenOnly)) {
            if (folder->geometry().intersects(area) && folder->geometry().top() < area.top())
                area.moveTop(folder->geometry().bottom() + 4);
        }
    }
    control->setGeometry(area);
    control->show();
    // Enter presses a button only while it has the keyboard (or as the dialog's default button),
    // never as the first button Qt would otherwise make the default one.
    if (auto *button = qobject_cast<QPushButton *>(control))
        button->setAutoDefault(false);
    if (focusTarget(control)->focusPolicy() != Qt::NoFocus)
        m_order.push_back(control);
    if (auto *field = qobject_cast<EditField *>(control)) {
        connect(field, &EditField::edited, this, &Dialog::refreshWhens);
        connect(field, &EditField::left, this,
                [this, field](EndKey key) { onFieldLeft(field, key); });
    } else if (auto *check = qobject_cast<CheckBox *>(control)) {
        connect(check, &QCheckBox::toggled, this, &Dialog::refreshWhens);
    } else if (auto *combo = qobject_cast<ComboBox *>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this, &Dialog::refreshWhens);
    }
}

QPushButton *Dialog::addButton(const QString &caption, double row, double column, double width,
                               double height, std::function<void()> action, bool isDefault,
                               bool skipsValidation, QWidget *container)
{
    auto *button = new QPushButton(caption);
    if (m_buttonFont)
        button->setFont(*m_buttonFont);
    place(button, row, column, width, height, container);
    if (isDefault) {
        button->setDefault(true);
        m_defaultButton = button;
    }
    if (skipsValidation)
        EditField::markSkipsValidation(button);
    else
        EditField::markChecksPendingFields(button);
    connect(button, &QPushButton::clicked, this,
            [this, skipsValidation, action = std::move(action)] {
                if (busy())
                    return;
                const Busy held(*this);
                if (!skipsValidation && !checkPendingFields())
                    return;
                if (action)
                    action();
            });
    return button;
}

namespace {

// Drops the user's input to one dialog (its own window and every control on it).
class DialogInputHold final : public QObject
{
public:
    explicit DialogInputHold(QDialog &dialog) : QObject(&dialog), m_dialog(dialog)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~DialogInputHold() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        return os::isUserInput(*event) && reachesDialog(receiver);
    }

private:
    bool reachesDialog(QObject *receiver) const
    {
        if (receiver->isWidgetType())
            return static_cast<QWidget *>(receiver)->window() == &m_dialog;
        return receiver->isWindowType() && receiver == m_dialog.windowHandle();
    }

    QDialog &m_dialog;
};

} // namespace

Dialog::Busy::Busy(Dialog &dialog) : m_dialog(dialog)
{
    if (m_dialog.m_busyDepth++ == 0)
        m_dialog.m_inputHold = new DialogInputHold(m_dialog);
}

Dialog::Busy::~Busy()
{
    if (--m_dialog.m_busyDepth == 0) {
        delete m_dialog.m_inputHold;
        m_dialog.m_inputHold = nullptr;
    }
}

bool Dialog::checkPendingFields()
{
    return checkFields(false);
}

bool Dialog::checkFieldsBeforeSave()
{
    return checkFields(true);
}

namespace {
bool untouchedFieldChecked = false;
bool requiredFieldChecked = false;
bool fieldCheckedForAButton = false;

constexpr char kRequired[] = "mustNotBeSavedEmpty";

// Marks the check of one field by a button for its length (a validation may throw).
class SaveCheckMarks
{
public:
    SaveCheckMarks(bool untouched, bool required)
        : m_outerUntouched(std::exchange(untouchedFieldChecked, untouched)),
          m_outerRequired(std::exchange(requiredFieldChecked, required)),
          m_outerForAButton(std::exchange(fieldCheckedForAButton, true))
    {}
    ~SaveCheckMarks()
    {
        untouchedFieldChecked = m_outerUntouched;
        requiredFieldChecked = m_outerRequired;
        fieldCheckedForAButton = m_outerForAButton;
    }
    SaveCheckMarks(const SaveCheckMarks &) = delete;
    SaveCheckMarks &operator=(const SaveCheckMarks &) = delete;

private:
    bool m_outerUntouched;
    bool m_outerRequired;
    bool m_outerForAButton;
};

bool holdsNothing(const xbase::Value &value)
{
    if (value.isDate())
        return value.date().isEmpty();
    if (value.isNumber())
        return value.number() == 0;
    return value.text().trimmed().isEmpty();
}
} // namespace

bool Dialog::checkingUntouchedField()
{
    return untouchedFieldChecked;
}

void Dialog::setRequired(EditField &field)
{
    field.setProperty(kRequired, true);
}

bool Dialog::checkingRequiredField()
{
    return requiredFieldChecked;
}

bool Dialog::checkingForAButton()
{
    return fieldCheckedForAButton;
}

bool Dialog::checkFields(bool untouchedToo)
{
    // The field being typed in first, then the others in field order.
    std::vector<EditField *> fields;
    if (auto *focused = qobject_cast<EditField *>(focusWidget()))
        fields.push_back(focused);
    for (QWidget *widget : m_order) {
        if (auto *field = qobject_cast<EditField *>(widget);
            field && std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    for (EditField *field : fields) {
        // A save asks a required field again while it is empty: leaving may have passed it by
        // a key's rule, and a stored record may hold the empty value.
        const bool required = untouchedToo && field->property(kRequired).toBool();
        const bool missing = required && holdsNothing(field->value());
        const bool asked = untouchedToo ? !field->checked() || missing : field->pending();
        if (!asked || !field->isEnabled() || field->isReadOnly())
            continue;
        bool passed;
        {
            const SaveCheckMarks marked(!field->pending(), required);
            passed = field->tryLeave(EndKey::Click);
        }
        if (passed) {
            refreshWhens();
            continue;
        }
        // Back to the field, on its folder page when it stands on a hidden one.
        for (QWidget *page = field; page && page != this; page = page->parentWidget()) {
            QWidget *stack = page->parentWidget();
            auto *folder = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
            if (folder && folder->indexOf(page) >= 0)
                folder->setCurrentWidget(page);
        }
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void Dialog::setWhen(QWidget *control, std::function<bool()> condition)
{
    m_whens.emplace_back(control, std::move(condition));
    control->setEnabled(m_whens.back().second());
}

void Dialog::refreshWhens()
{
    for (auto &[control, condition] : m_whens)
        control->setEnabled(condition());
}

QPushButton *Dialog::defaultButton() const
{
    QPushButton *button = m_defaultButton;
    return button && button->isEnabled() && button->isVisibleTo(this) ? button : nullptr;
}

bool Dialog::isFocusable(const QWidget *widget) const
{
    if (!widget)
        return false; // deleted since it was added
    const QWidget *target = focusTarget(widget);
    return widget->isEnabled() && widget->isVisibleTo(this) && target->isEnabled() &&
           (target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

std::vector<QPointer<QWidget>>::const_iterator Dialog::placeInOrder(const QWidget *widget) const
{
    for (; widget && widget != this; widget = widget->parentWidget()) {
        const auto found = std::find(m_order.begin(), m_order.end(), widget);
        if (found != m_order.end())
            return found;
    }
    return m_order.end();
}

bool Dialog::focusNeighbour(QWidget *from, int direction)
{
    const auto at = placeInOrder(from);
    if (at == m_order.end())
        return false;
    const std::ptrdiff_t index = at - m_order.begin();
    const auto count = std::ptrdiff_t(m_order.size());
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        QWidget *candidate = m_order[size_t(((index + direction * step) % count + count) % count)];
        if (isFocusable(candidate)) {
            candidate->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool Dialog::isLastField(const QWidget *field) const
{
    const auto at = placeInOrder(field);
    return at != m_order.end() && std::none_of(at + 1, m_order.end(), [this](QWidget *control) {
               return isFocusable(control) && !qobject_cast<QPushButton *>(control);
           });
}

bool Dialog::enter(QWidget *container)
{
    const QWidget *focused = QApplication::focusWidget();
    if (focused && container->isAncestorOf(focused))
        return true;
    for (QWidget *control : m_order) {
        if (container->isAncestorOf(control) && isFocusable(control)) {
            control->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool Dialog::focusNextPrevChild(bool next)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->window() == this && placeInOrder(focused) != m_order.end())
        return focusNeighbour(focused, next ? 1 : -1);
    return QDialog::focusNextPrevChild(next);
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter acts on what has the keyboard: a button is pressed; from anywhere else it goes to
    // the default button of a prompt, and in a dialog without one (a record, a document) it
    // does nothing, so that no stray Enter saves or deletes.
    auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (button && button->window() == this) {
        if (button->isEnabled())
            button->click();
    } else if (QPushButton *preferred = defaultButton()) {
        preferred->click();
    }
    event->accept();
}

void Dialog::onFieldLeft(EditField *field, EndKey key)
{
    m_lastEndKey = key;
    refreshWhens();
    // A check that gave the keyboard to another control of the dialog (a load called up goes to
    // its grid) leaves it there.
    const QWidget *now = QApplication::focusWidget();
    if (now && now != field && now->window() == this)
        return;
    switch (key) {
    case EndKey::Enter:
        // A prompt's last field hands Enter to its default button; otherwise Enter moves on as
        // Tab does (a record's last field to its buttons, which act only when pressed).
        if (QPushButton *button = defaultButton(); button && isLastField(field)) {
            button->click();
            return;
        }
        focusNeighbour(field, 1);
        return;
    case EndKey::Tab:
    case EndKey::Down:
        focusNeighbour(field, 1);
        return;
    case EndKey::BackTab:
    case EndKey::Up:
        focusNeighbour(field, -1);
        return;
    default:
        return;
    }
}

void Dialog::closeAccepted()
{
    m_closing = true;
    accept();
}

void Dialog::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    if (m_closeCheck && !m_closeCheck())
        return;
    m_closing = true;
    QDialog::reject();
}

void Dialog::closeEvent(QCloseEvent *event)
{
    if (m_closing || result() == QDialog::Accepted) {
        QDialog::closeEvent(event);
        return;
    }
    if (busy()) {
        event->ignore(); // the close box while an action runs
        return;
    }
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
}

void Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_closing = false;
    if (m_showsStoredRecord && !std::exchange(m_shownOnce, true)) {
        for (EditField *field : findChildren<EditField *>())
            field->acceptValue();
    }
    refreshWhens();
    // Screen readers read each field by its label.
    nameFieldsByLabels(this);
}

} // namespace gui
