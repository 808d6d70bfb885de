#pragma once

#include "platform/gui/end_key.h"
#include "platform/gui/value_ref.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/picture_edit_state.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace gui {

// The edit field ("get"): a value typed under a picture. Every change is written back to the
// bound value at once (so "when" conditions and validations see the live value). The field is
// left by Enter, Tab, Shift+Tab, Up, Down or a click elsewhere; the validation runs then, and
// when it answers false the focus stays in the field. endKey() tells which key left it.
// Esc is not handled here: it reaches the dialog (or the cell editor), which cancels.
// A paste (Ctrl+V, Shift+Insert) types the clipboard's first line key by key: the picture,
// the separators and the field's length check it as they check typing. A number with no room
// in the field is refused as a whole, however it comes in: the field shows what it held before,
// with a beep and the largest (or smallest) value it holds. Text written into the
// field by other means (a screen reader's or an on-screen keyboard's text interface, voice
// control, an input method) is typed the same way, and a display field gives it back.
// A password field holds in the line edit only a mask as long as its text, so nothing typed
// reaches what the line edit tells a screen reader; its value lives in the edit state.
class EditField : public QLineEdit
{
    Q_OBJECT
public:
    // width and decimals are the buffer's, used when the picture has no template.
    EditField(ValueRef value, const QString &picture, QWidget *parent = nullptr, int width = -1,
              int decimals = -1);

    void setValid(std::function<bool(EditField &)> valid) { m_valid = std::move(valid); }
    // The field shows, and tells a screen reader, only a mask of what is typed.
    void setPassword(bool on);
    // Display fields take no input, tell a screen reader so and are drawn on the window's
    // colour, unless they were given a background of their own.
    void setDisplayOnly(bool on);
    void setColours(const QColor &text, const QColor &background);
    // When the field gets the focus holding a non-blank text, the caret goes after the first
    // character (a search prompt prefilled with one typed key goes on from it).
    void setCaretAfterFirst(bool on) { m_caretAfterFirst = on; }
    // Fields whose focus must not be checked by a click here (a dialog's exit button) carry
    // this mark: leaving towards them runs no validation.
    static void markSkipsValidation(QWidget *widget);
    // Buttons that run the pending validations themselves when pressed (a dialog's buttons)
    // carry this mark: a click on them leaves the check to the press, so it is asked once.
    static void markChecksPendingFields(QWidget *widget);

    xbase::Value value() const { return m_state->value(); }
    const xbase::Picture &picture() const { return m_picture; }
    // Reads the bound value again and starts a new edit over it (after a picker wrote it).
    void refresh();
    // Writes value into the bound value, then refreshes (a picker setting its caller's field).
    void assign(const xbase::Value &value);

    // The key that left the field last (or is leaving it while its validation runs).
    EndKey endKey() const { return m_endKey; }
    // Runs the validation for leaving with key; false keeps the focus here. A date field first
    // refuses, with a message, digits that form no date: they are never taken for an empty date.
    bool tryLeave(EndKey key);
    // The value was typed since the validation last passed, or the field shows a date that does
    // not exist (its value stays the empty date, so no change tells it): leaving the field must
    // check it (the focus may have left it without a check, taken by a button's shortcut).
    bool pending() const;
    // The value holds what the validation last passed, or the field has none: a save need not
    // ask it. False for the value the field opened with, until a check passes it.
    bool checked() const;
    // The value it holds counts as checked (a stored record's, checked when it was saved).
    void acceptValue();

signals:
    // The value changed by typing.
    void edited();
    // The field was left by key after its validation passed.
    void left(gui::EndKey key);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Text dragged onto the field is refused: it would pass neither the picture nor the length.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool isPassword() const { return echoMode() != QLineEdit::Normal; }
    // What the line edit holds for the state's text: the text, or a password's mask.
    QString shownText() const;
    // Text written over a password's mask, with each mask character the real one it covers.
    QString unmasked(const QString &written) const;
    void showState();
    void restart();
    // Types each character as its key would be (a paste too); a refusal beeps once and shows
    // the reason of the last refused character that has one. A number refused as a whole ends
    // the typing: the rest was part of it.
    void typeCharacters(const QString &typed);
    // The characters of written stand at the layout's positions: a literal is the layout's own
    // and a blank where a digit belongs is left blank.
    void typeOverLayout(const QString &written);
    // Text set on the widget from outside the keys: typed as it would be, then stored.
    void takeWrittenText(const QString &written);
    void typeWrittenText(const QString &shown, const QString &written);
    // Shows the state and writes a changed value back.
    void storeEdit(const xbase::Value &before);
    // False when the text is a date typed halfway or one that does not exist.
    bool holdsReadableDate() const;
    bool acceptsDate();
    // Digits after a point taken for a thousands separator that turned out to be the decimal
    // point are refused on leaving, with the reason: false keeps the focus here.
    bool settlesNumber();
    // After a refusal: the field starts again as on entry.
    void enterAgain();
    // A refusal by a check that showed no message of its own: a message naming the field.
    void signRefusal();
    // Leaving refused keeps the keyboard here: the user is told in a box that stays until
    // answered, so that what is typed next (meant for the field clicked or tabbed to) never
    // lands here unawares.
    void tellRefusal(const QString &text);

    ValueRef m_value;
    xbase::Picture m_picture;
    int m_width;
    int m_decimals;
    std::optional<xbase::PictureEditState> m_state;
    std::function<bool(EditField &)> m_valid;
    EndKey m_endKey = EndKey::None;
    bool m_caretAfterFirst = false;
    bool m_validating = false;
    bool m_pending = false;
    bool m_passed = false;           // the validation passed since the field was made
    bool m_entered = false;          // the focus is in the field, or only in another window
    bool m_enteredByClick = false;   // the focus came with the mouse press being handled
    bool m_clickAwaitsFocus = false; // a click landed before the focus (an inactive window)
    int m_clickedPosition = 0;       // where that click put the caret
    bool m_refusedLeaving = false;   // the focus comes back after a refused click elsewhere
    bool m_ownBackground = false;
};

} // namespace gui
