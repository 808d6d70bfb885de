#include "platform/gui/edit_field.h"

#include "platform/gui/colours.h"
#include "platform/gui/message_box.h"
#include "platform/xbase/dates.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace gui {

namespace {
const char *const kSkipsValidation = "skipsValidation";
const char *const kChecksPendingFields = "checksPendingFields";

// A password's mask has a character of its own at each position, from the private use area that
// no key types: a text written over the mask tells which of the real characters it kept.
constexpr char16_t kFirstMaskCharacter = 0xE000;
constexpr int kMaskCharacters = 0x1900;

QChar maskCharacter(int position)
{
    return QChar(char16_t(kFirstMaskCharacter + position % kMaskCharacters));
}

// Taking the focus this way enters the field; the others (another window closing, a menu)
// only give it back.
bool entersField(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// What a paste types: the clipboard's first line that is not empty (a field holds one line; a
// cell copied from a spreadsheet comes with a line break after it).
QString pastedLine(const QString &clipboard)
{
    const QStringList lines = clipboard.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (const QString &line : lines) {
        if (!line.isEmpty())
            return line;
    }
    return {};
}

// Notes whether a window (a message, a picker) came up while it lives: a check that showed one
// has told the user why it refused.
class WindowShownWatch final : public QObject
{
public:
    WindowShownWatch() { qApp->installEventFilter(this); }
    ~WindowShownWatch() override { qApp->removeEventFilter(this); }
    WindowShownWatch(const WindowShownWatch &) = delete;
    WindowShownWatch &operator=(const WindowShownWatch &) = delete;

    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && widget->windowType() != Qt::ToolTip)
                m_seen = true;
        }
        return false;
    }

private:
    bool m_seen = false;
};

// What a user is told when a character, or the number it was typed for, has no room.
QString refusalText(const xbase::PictureEditState &state)
{
    const int decimals = state.decimalPlaces();
    switch (state.refusal()) {
    case xbase::Refusal::TextFull: {
        const int places = state.textPlaces();
        const QString what =
            state.takesDigitsOnly()
                ? (places == 1 ? QStringLiteral("cifra") : QStringLiteral("cifre"))
                : (places == 1 ? QStringLiteral("carattere") : QStringLiteral("caratteri"));
        return QStringLiteral("Il campo accetta al massimo %1 %2.").arg(places).arg(what);
    }
    case xbase::Refusal::AboveLargest:
        return QStringLiteral("Il valore massimo per questo campo è %1.").arg(state.largestShown());
    case xbase::Refusal::BelowSmallest: {
        const QString smallest = state.smallestShown();
        return smallest.isEmpty()
                   ? QStringLiteral("Il campo non accetta numeri negativi.")
                   : QStringLiteral("Il valore minimo per questo campo è %1.").arg(smallest);
    }
    case xbase::Refusal::TooManyDecimals:
        if (decimals == 0)
            return QStringLiteral("Il campo non accetta decimali.");
        return decimals == 1
                   ? QStringLiteral("Il campo accetta al massimo 1 decimale.")
                   : QStringLiteral("Il campo accetta al massimo %1 decimali.").arg(decimals);
    default:
        return {};
    }
}
} // namespace

EditField::EditField(ValueRef value, const QString &picture, QWidget *parent, int width,
                     int decimals)
    : QLineEdit(parent), m_value(std::move(value)), m_picture(picture), m_width(width),
      m_decimals(decimals)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    restart();
    // The field shows its state with signals blocked: a change told here was written by
    // someone else.
    connect(this, &QLineEdit::textChanged, this, &EditField::takeWrittenText);
}

void EditField::markSkipsValidation(QWidget *widget)
{
    widget->setProperty(kSkipsValidation, true);
}

void EditField::markChecksPendingFields(QWidget *widget)
{
    widget->setProperty(kChecksPendingFields, true);
}

void EditField::setPassword(bool on)
{
    // The echo mode alone hides the text on the screen only: the line edit tells a screen reader
    // of every change with the text it holds.
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    showState();
}

void EditField::setDisplayOnly(bool on)
{
    setReadOnly(on);
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    if (!m_ownBackground)
        showReadOnlyLook(*this, on);
}

void EditField::setColours(const QColor &text, const QColor &background)
{
    QPalette colours = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (text.isValid())
            colours.setColor(group, QPalette::Text, text);
        if (background.isValid())
            colours.setColor(group, QPalette::Base, background);
    }
    m_ownBackground = m_ownBackground || background.isValid();
    setPalette(colours);
}

void EditField::restart()
{
    xbase::Value start = m_value.get();
    if (start.isNil() || start.isLogical())
        start = xbase::Value(QString());
    const bool insert = m_state && m_state->isInsertMode();
    m_state.emplace(m_picture, start, m_width, m_decimals);
    if (insert)
        m_state->press(xbase::EditKey::Insert);
    showState();
}

void EditField::refresh()
{
    restart();
}

void EditField::assign(const xbase::Value &value)
{
    if (m_value.set)
        m_value.set(value);
    restart();
}

QString EditField::shownText() const
{
    QString shown = m_state->text();
    if (isPassword()) {
        for (int position = 0; position < shown.size(); ++position)
            shown[position] = maskCharacter(position);
    }
    return shown;
}

QString EditField::unmasked(const QString &written) const
{
    const QString real = m_state->text();
    QString plain = written;
    for (QChar &ch : plain) {
        const int position = ch.unicode() - kFirstMaskCharacter;
        if (position >= 0 && position < std::min(int(real.size()), kMaskCharacters))
            ch = real[position];
    }
    return plain;
}

void EditField::showState()
{
    const bool blocked = blockSignals(true);
    // Setting the same text again would tell a screen reader of a change that is none.
    if (const QString shown = shownText(); text() != shown)
        setText(shown);
    if (m_state->isAllSelected())
        setSelection(0, int(text().size()));
    else
        setCursorPosition(m_state->cursor());
    blockSignals(blocked);
}

bool EditField::pending() const
{
    return m_pending || !holdsReadableDate();
}

bool EditField::checked() const
{
    return (m_passed || !m_valid) && !pending();
}

void EditField::acceptValue()
{
    m_passed = !pending();
}

bool EditField::holdsReadableDate() const
{
    if (isReadOnly() || !m_state->value().isDate())
        return true;
    const xbase::DateEntry entry = xbase::readDateEntry(m_state->text());
    return entry == xbase::DateEntry::Empty || entry == xbase::DateEntry::Valid;
}

bool EditField::acceptsDate()
{
    if (holdsReadableDate())
        return true;
    const QString typed = m_state->text();
    const QString text = xbase::readDateEntry(typed) == xbase::DateEntry::Impossible
                             ? QStringLiteral("La data %1 non esiste.\nCorreggere giorno, mese o "
                                              "anno.")
                                   .arg(typed.trimmed())
                             : QStringLiteral("La data \"%1\" è incompleta.\nScrivere giorno, "
                                              "mese e anno.")
                                   .arg(typed);
    m_validating = true; // the message takes the focus: that is not leaving
    msgStop(text, QStringLiteral("Controllo Data"), window());
    m_validating = false;
    return false;
}

bool EditField::tryLeave(EndKey key)
{
    m_endKey = key;
    if (!settlesNumber() || !acceptsDate()) {
        enterAgain();
        return false;
    }
    if (!m_valid || isReadOnly()) {
        m_pending = false;
        m_passed = true;
        return true;
    }
    m_validating = true;
    bool ok;
    bool explained;
    {
        const WindowShownWatch watch;
        ok = m_valid(*this);
        explained = watch.seen();
    }
    m_validating = false;
    // The validation may have written this field's buffer (a picker's choice).
    if (m_value.get() != m_state->value())
        restart();
    if (ok) {
        m_pending = false;
        m_passed = true;
    } else {
        enterAgain();
        if (!explained)
            signRefusal();
    }
    return ok;
}

void EditField::signRefusal()
{
    const xbase::Value held = m_state->value();
    const bool empty = held.isDate()     ? held.date().isEmpty()
                       : held.isNumber() ? held.number() == 0
                                         : held.text().trimmed().isEmpty();
    const QString name = accessibleName().trimmed();
    if (name.isEmpty())
        tellRefusal(empty ? QStringLiteral("Il campo va compilato.")
                          : QStringLiteral("Il valore del campo non è ammesso."));
    else
        tellRefusal(empty
                        ? QStringLiteral("Il campo \"%1\" va compilato.").arg(name)
                        : QStringLiteral("Il valore del campo \"%1\" non è ammesso.").arg(name));
}

void EditField::tellRefusal(const QString &text)
{
    m_validating = true; // the box takes the focus: that is not leaving
    msgStop(text, QStringLiteral("Controllo Campo"), window());
    m_validating = false;
}

bool EditField::settlesNumber()
{
    if (isReadOnly())
        return true;
    const xbase::Value before = m_state->value();
    if (m_state->settle())
        return true;
    storeEdit(before);
    tellRefusal(refusalText(*m_state));
    return false;
}

void EditField::enterAgain()
{
    // A refused value is typed again, as on any entry: the first key replaces it (shown
    // selected), so a user correcting it is not left with digits refused at the field's end.
    if (isReadOnly())
        return;
    m_state->enter();
    showState();
}

bool EditField::event(QEvent *event)
{
    // Tab must reach keyPressEvent: leaving by Tab runs the validation first.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    EndKey leaving = EndKey::None;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        leaving = EndKey::Enter;
        break;
    case Qt::Key_Tab:
        leaving = event->modifiers() & Qt::ShiftModifier ? EndKey::BackTab : EndKey::Tab;
        break;
    case Qt::Key_Backtab:
        leaving = EndKey::BackTab;
        break;
    case Qt::Key_Up:
        leaving = EndKey::Up;
        break;
    case Qt::Key_Down:
        leaving = EndKey::Down;
        break;
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        break;
    }
    if (leaving != EndKey::None) {
        if (tryLeave(leaving))
            emit left(leaving);
        return;
    }
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        m_state->selectAll();
        showState();
        return;
    }
    const xbase::Value before = m_state->value();
    if (event->matches(QKeySequence::Paste)) {
        typeCharacters(pastedLine(QGuiApplication::clipboard()->text()));
        storeEdit(before);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore(); // mnemonics and shortcuts
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        m_state->press(xbase::EditKey::Left);
        break;
    case Qt::Key_Right:
        m_state->press(xbase::EditKey::Right);
        break;
    case Qt::Key_Home:
        m_state->press(xbase::EditKey::Home);
        break;
    case Qt::Key_End:
        m_state->press(xbase::EditKey::End);
        break;
    case Qt::Key_Backspace:
        m_state->press(xbase::EditKey::Backspace);
        break;
    case Qt::Key_Delete:
        m_state->press(xbase::EditKey::Delete);
        break;
    case Qt::Key_Insert:
        m_state->press(xbase::EditKey::Insert);
        break;
    default: {
        QString typed = event->text();
        if (typed.isEmpty() || !typed[0].isPrint()) {
            event->ignore();
            return;
        }
        // The keypad's decimal key is the decimal key whatever the layout makes it type.
        if (m_state->isNumber() && event->modifiers() & Qt::KeypadModifier &&
            (typed == u"." || typed == u","))
            typed = m_state->decimalKey();
        typeCharacters(typed);
        break;
    }
    }
    storeEdit(before);
}

void EditField::typeCharacters(const QString &typed)
{
    bool refused = false;
    QString refusal;
    for (QChar ch : typed) {
        if (m_state->type(ch))
            continue;
        refused = true;
        if (const QString why = refusalText(*m_state); !why.isEmpty())
            refusal = why;
        if (m_state->refusedTheNumber())
            break; // what follows belongs to the number refused
    }
    if (refused)
        beep();
    if (!refusal.isEmpty()) {
        showState();
        QToolTip::showText(mapToGlobal(cursorRect().bottomLeft()), refusal, this);
    }
}

void EditField::takeWrittenText(const QString &written)
{
    if (written == shownText())
        return;
    if (isReadOnly()) {
        showState();
        return;
    }
    const xbase::Value before = m_state->value();
    typeWrittenText(m_state->text(), isPassword() ? unmasked(written) : written);
    storeEdit(before);
}

void EditField::typeWrittenText(const QString &shown, const QString &written)
{
    // A number is typed afresh: its separators and decimals are read as typing reads them.
    if (m_state->isNumber()) {
        m_state->selectAll();
        const QString number = written.trimmed();
        if (number.isEmpty())
            m_state->press(xbase::EditKey::Delete);
        else
            typeCharacters(number);
        return;
    }
    // What was written and what it replaced, between the part kept before and the part kept
    // after (an insertion at the caret, a deletion, a whole new text).
    const qsizetype shorter = std::min(shown.size(), written.size());
    qsizetype keptBefore = 0;
    while (keptBefore < shorter && shown[keptBefore] == written[keptBefore])
        ++keptBefore;
    qsizetype keptAfter = 0;
    while (keptAfter < shorter - keptBefore &&
           shown[shown.size() - 1 - keptAfter] == written[written.size() - 1 - keptAfter])
        ++keptAfter;
    bool onLayout = true; // every literal of the layout still stands in its place
    for (int position = 0; position < shorter && onLayout; ++position)
        onLayout = m_state->isEditable(position) || written[position] == shown[position];
    QString typed = written;
    while (typed.endsWith(u' '))
        typed.chop(1);
    if (onLayout) {
        m_state->selectAll();
        m_state->press(xbase::EditKey::Delete);
        typeOverLayout(typed);
    } else if (keptBefore == 0 && keptAfter == 0) {
        m_state->selectAll();
        typeCharacters(typed); // as a paste over the whole value
    } else {
        // A literal moved: only the part written goes in, at its place.
        m_state->setCursor(int(keptBefore));
        for (qsizetype removed = shown.size() - keptBefore - keptAfter; removed > 0; --removed)
            m_state->press(xbase::EditKey::Delete);
        typeCharacters(written.mid(keptBefore, written.size() - keptBefore - keptAfter));
    }
}

void EditField::typeOverLayout(const QString &written)
{
    QString run;
    for (int position = 0; position < written.size(); ++position) {
        const QChar ch = written[position];
        if (position < m_state->text().size() && !m_state->isEditable(position))
            continue;
        if (ch == u' ' && !m_state->accepts(position, ch)) {
            typeCharacters(std::exchange(run, {}));
            m_state->press(xbase::EditKey::Right);
            continue;
        }
        run += ch;
    }
    typeCharacters(run);
}

void EditField::storeEdit(const xbase::Value &before)
{
    showState();
    const xbase::Value after = m_state->value();
    if (after != before || m_value.get() != after) {
        m_value.set(after);
        m_pending = true;
        emit edited();
    }
}

void EditField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click on a window that is not active (a list, a picker or a message just closed over
    // it, with nothing giving the window back its activation) comes before the focus: the
    // focus then comes with the window's activation, and enters the field by this click.
    m_clickAwaitsFocus = !hasFocus();
    m_clickedPosition = cursorPosition();
    // The click that enters a field that clears on entry is an entry like any other; a click
    // in the field being typed in, or in a text typed over in place, places the caret.
    if (!std::exchange(m_enteredByClick, false) || !m_state->clearsOnEntry())
        m_state->setCursor(cursorPosition());
    showState();
}

void EditField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    showState();
}

void EditField::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    showState(); // no word selection: the caret stays where the click put it
}

void EditField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Every entry starts the same way (the first key replaces the value where the picture says
    // so); a field given the focus back after its validation refused it goes on as it was.
    // The first focus of a window just shown comes as its activation.
    const bool entering = (entersField(event->reason()) || !m_entered) && !m_refusedLeaving;
    const bool byEarlierClick =
        std::exchange(m_clickAwaitsFocus, false) && event->reason() == Qt::ActiveWindowFocusReason;
    m_entered = true;
    if (entering) {
        m_state->enter();
        m_enteredByClick = event->reason() == Qt::MouseFocusReason;
        if (byEarlierClick && !m_state->clearsOnEntry())
            m_state->setCursor(m_clickedPosition); // where the click put it, as on any click
        else if (m_caretAfterFirst && !m_state->text().trimmed().isEmpty())
            m_state->setCursor(1);
    }
    showState();
}

void EditField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Keys that leave the field were checked in keyPressEvent; a click elsewhere is checked
    // here. Focus lost to another window (a picker opened by the validation) is not leaving.
    m_enteredByClick = false;
    m_clickAwaitsFocus = false;
    if (!entersField(event->reason()) || m_validating)
        return;
    QWidget *next = QApplication::focusWidget();
    if (next && next->window() != window())
        return;
    m_entered = false;
    const bool checked = event->reason() == Qt::MouseFocusReason && !isReadOnly() &&
                         !(next && next->property(kSkipsValidation).toBool()) &&
                         // a button's press checks this field before it acts
                         !(next && next->property(kChecksPendingFields).toBool());
    if (checked && !tryLeave(EndKey::Click)) {
        m_entered = true;
        QTimer::singleShot(0, this, [this] {
            m_refusedLeaving = true;
            setFocus(Qt::OtherFocusReason);
            m_refusedLeaving = false;
        });
        return;
    }
    // Left: a number shows as the picture lays it out (no zeros in front, no lone sign).
    if (m_state->isNumber() && m_value.get() == m_state->value())
        restart();
    if (checked)
        emit left(EndKey::Click);
}

void EditField::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void EditField::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void EditField::dropEvent(QDropEvent *event)
{
    event->ignore();
}

void EditField::inputMethodEvent(QInputMethodEvent *event)
{
    // The line edit would insert a password's characters into its mask and tell them to a
    // screen reader as it inserts them: they are typed as keys are, and no composition shows.
    if (!isPassword() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const xbase::Value before = m_state->value();
    typeCharacters(event->commitString());
    storeEdit(before);
    event->accept();
}

} // namespace gui
