#pragma once

// Typing into a date field a date the calendar does not have, then leaving the field or pressing
// a dialog's button in one of the ways a user can.

#include "platform/gui/edit_field.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <vector>

// A date as typed (digits only: the field puts the dashes) and as the field shows it.
struct TypedDate
{
    const char *typed;
    const char *shown;
};

// Days past a month's end, a month 13, day and month 0, 29 February of a common year.
inline const std::vector<TypedDate> &impossibleDates()
{
    static const std::vector<TypedDate> dates = {
        {"31022026", "31-02-2026"}, {"30022026", "30-02-2026"}, {"31042026", "31-04-2026"},
        {"31112026", "31-11-2026"}, {"15132026", "15-13-2026"}, {"00002026", "00-00-2026"},
        {"29022027", "29-02-2027"},
    };
    return dates;
}

// Leaving the field by Tab or Enter, or pressing the button by a click or its Alt+letter.
enum class DatePress { Tab, Enter, Click, Shortcut };

inline void PrintTo(DatePress press, std::ostream *out)
{
    static const char *const names[] = {"Tab", "Enter", "click", "Alt+letter"};
    *out << names[int(press)];
}

inline const std::vector<DatePress> &everyPress()
{
    static const std::vector<DatePress> presses = {DatePress::Tab, DatePress::Enter,
                                                   DatePress::Click, DatePress::Shortcut};
    return presses;
}

// Types digits into date (entering it, its first key replaces what it showed; still in it, over
// what it shows from its first place), then presses as told; button
// is the one a click or Alt+letter presses. A shortcut presses its button after a short
// animation: then it returns once a message box was answered or the button's window closed.
inline void typeDateThenPress(gui::EditField *date, const QString &digits, DatePress press,
                              QPushButton *button)
{
    const std::size_t boxes = modals().seen.size();
    QPointer<QWidget> window = button ? button->window() : date->window();
    // A message box answered before leaves no window active here, as a window manager would.
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    if (date->hasFocus()) {
        // Still in the field (a date refused before): typed over from its first place.
        QTest::keyClick(date, Qt::Key_Home);
    } else {
        date->setFocus();
        QApplication::processEvents();
    }
    QTest::keyClicks(date, digits);
    switch (press) {
    case DatePress::Tab:
        QTest::keyClick(date, Qt::Key_Tab);
        break;
    case DatePress::Enter:
        QTest::keyClick(date, Qt::Key_Return);
        break;
    case DatePress::Click:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case DatePress::Shortcut: {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        QTest::keyClick(date, Qt::Key(mnemonic[0].key()), Qt::AltModifier);
        (void)QTest::qWaitFor(
            [&] { return modals().seen.size() > boxes || !window || !window->isVisible(); }, 2000);
        break;
    }
    }
    QApplication::processEvents();
}

// The box told a date that does not exist, naming it.
inline bool toldImpossibleDate(const SeenBox &box, const TypedDate &date)
{
    return box.caption == QStringLiteral("Controllo Data") &&
           box.text.startsWith(
               QStringLiteral("La data %1 non esiste.").arg(QString::fromLatin1(date.shown)));
}
