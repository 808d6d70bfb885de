#pragma once

#include "platform/gui/dialog_units.h"
#include "platform/gui/end_key.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;

namespace gui {

class EditField;

// The area a control placed at area needs to stay readable: fields and buttons at least one
// line of their own font high, labels and buttons wide enough for their text (the control's
// font and text must be set), pictures at the size they were made with.
QRect readableArea(const QWidget &control, QRect area);

// The base of the program's dialogs: controls placed at text rows and columns with sizes in
// the library's pixels (scaled by the container's font), "when" conditions re-evaluated after
// every change, and the keys of the system:
// - the dialog's order is the order its controls were added in (fields, grids, memos, check
//   boxes, buttons...): Tab and Shift+Tab move through it from any control, a ring; Enter, Tab
//   and Down leave an edit field forwards (after its validation), Shift+Tab and Up backwards;
// - Enter acts only on what has the keyboard: a button with the keyboard is pressed, and a
//   dialog given a default button (a prompt) presses it on Enter in its last field or outside
//   the fields; without one (a record or document dialog) Enter in a field leaves it for the
//   next control and does nothing elsewhere, so no key saves or deletes by itself;
// - Esc, the close box and reject() pass through the close check.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    // In the standard dialog font, or in the font the dialog names (which also sets its units).
    explicit Dialog(QWidget *parent = nullptr);
    Dialog(QWidget *parent, const QFont &font);

    // The units of a container: the dialog itself, a folder page, a group box.
    DialogUnits units(const QWidget *container = nullptr) const;
    // Size in window text units (top, left, bottom, right); the dialog is then centred.
    void setExtent(double top, double left, double bottom, double right);
    // The same for a small dialog in a font of its own (a prompt, the about box): its controls
    // stand in the same text columns as its size (DialogUnits::textGrid). Call it before adding
    // controls.
    void setTextExtent(double top, double left, double bottom, double right);
    void centreOnScreen();

    // Places a control made by the caller as a child of container (the dialog when null) at
    // (row, column) with a size in library pixels, in the container's units (edit fields, drop-
    // down lists and date pickers on field rows); controls that take the keyboard (themselves or
    // through their focus proxy, as a grid) join the dialog's order in the order they are added.
    // Set the control's font before adding it. Fields and push buttons are made at least one
    // line of their font high; a push button that would overlap a field or folder placed above
    // it moves just below it. Returns the control.
    template <class Control>
    Control *add(Control *control, double row, double column, double width, double height,
                 QWidget *container = nullptr)
    {
        place(control, row, column, width, height, container);
        return control;
    }
    // A push button; default: pressed by Enter outside the fields (and on the last one), for
    // the prompts that give Enter to a button (never a save or a delete);
    // skipsValidation: pressing it does not check the field being left (exit buttons). Any
    // other button, however pressed (a click, its Alt+letter, Enter as the default), first
    // runs the validation of every field typed into and not yet checked, as leaving the field
    // would; when one answers false the button does nothing and the focus goes to that field.
    QPushButton *addButton(const QString &caption, double row, double column, double width,
                           double height, std::function<void()> action, bool isDefault = false,
                           bool skipsValidation = false, QWidget *container = nullptr);

    // The font of the push buttons added from now on (measured with it).
    void setButtonFont(const QFont &font) { m_buttonFont = font; }

    // Runs the pending validations described at addButton; false when one refused its value.
    bool checkPendingFields();
    // Before a save: the validation of every field whose value has not passed it, typed or
    // not (a required field passed by with the mouse is asked too), as leaving it would; false
    // when one refused its value, which then has the focus.
    bool checkFieldsBeforeSave();
    // True while a save runs the check of a field never typed into: a lookup then opens no
    // list over its empty text (the user asked for none).
    static bool checkingUntouchedField();
    // The field must name something when saved (a movement's party, a heading): while it is
    // empty a save asks it again, however leaving it passed (the customer code left downwards),
    // and its check is told so (checkingRequiredField): a lookup then refuses the empty value,
    // where over an optional one (a town) it lets it pass.
    static void setRequired(EditField &field);
    static bool checkingRequiredField();
    // True while a button's press (a save among them) runs the check of a field: a lookup whose
    // list is closed without a choice then says why the button did nothing.
    static bool checkingForAButton();
    // The dialog shows a stored record: the values its fields hold when it is first shown were
    // checked when the record was saved, and a save asks only what is typed since.
    void setShowsStoredRecord(bool on) { m_showsStoredRecord = on; }

    // The control is enabled only while condition() holds; checked after every change.

    void setWhen(QWidget *control, std::function<bool()> condition);
    void refreshWhens();
    // Runs before the dialog closes by Esc, the close box or reject(); false keeps it open.
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }
    // Closes without the close check (after a save).
    void closeAccepted();

    // The button given Enter (addButton's default), when shown and enabled; null otherwise.
    QPushButton *defaultButton() const;
    // Gives the keyboard to the first control inside container in the dialog's order (a folder
    // page just turned to), unless it is there already; false when none takes it.
    bool enter(QWidget *container);
    // The key that left the last edit field (what the windows ask instead of the keyboard).
    EndKey lastEndKey() const { return m_lastEndKey; }

    // True while one of its buttons' actions, or a save, runs with its checks, waits and
    // questions: meanwhile the user's clicks, keys and shortcuts do not reach the dialog and its
    // close box does nothing, so nothing starts the action again or changes what it works on;
    // the windows that come up meanwhile (its questions, a picker) are answered as usual. A
    // button pressed while the dialog is busy does nothing.
    bool busy() const { return m_busyDepth > 0; }
    // Keeps the dialog busy while it lives; they nest.
    class Busy final
    {
    public:
        explicit Busy(Dialog &dialog);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        Dialog &m_dialog;
    };

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab from any control: the dialog's order.
    bool focusNextPrevChild(bool next) override;

private:
    void place(QWidget *control, double row, double column, double width, double height,
               QWidget *container);
    void onFieldLeft(EditField *field, EndKey key);
    // The control of the dialog's order that widget is, or stands in (a grid's view, a
    // folder's tabs); end() when none.
    std::vector<QPointer<QWidget>>::const_iterator placeInOrder(const QWidget *widget) const;
    // Gives the keyboard to the next control in the order that takes it, round from the last
    // to the first; false when there is none.
    bool focusNeighbour(QWidget *from, int direction);
    bool isFocusable(const QWidget *widget) const;
    // No control after field in the order takes the keyboard but buttons.
    bool isLastField(const QWidget *field) const;
    bool checkFields(bool untouchedToo);

    std::vector<QPointer<QWidget>> m_order; // children, in the dialog's order
    QPointer<QPushButton> m_defaultButton;  // a child
    std::vector<std::pair<QWidget *, std::function<bool()>>> m_whens;
    std::function<bool()> m_closeCheck;
    EndKey m_lastEndKey = EndKey::None;
    bool m_closing = false;
    bool m_textGrid = false;
    bool m_showsStoredRecord = false;
    bool m_shownOnce = false;
    std::optional<QFont> m_buttonFont;
    int m_busyDepth = 0;
    QObject *m_inputHold = nullptr; // while busy: drops the user's input to the dialog
};

} // namespace gui
