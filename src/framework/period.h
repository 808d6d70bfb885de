#pragma once

#include "platform/gui/dialog.h"
#include "platform/xbase/date.h"
#include "platform/xbase/value.h"

#include <QString>

#include <functional>
#include <vector>

namespace gui {
class ComboBox;
class DatePicker;
class EditField;
class GroupBox;
class RadioMenu;
} // namespace gui
namespace table {
class WorkArea;
}

namespace framework {

// The period of a card or summary, as its selection dialog leaves it.
struct Period
{
    enum Kind
    {
        ToDate = 1, // "Fino ad oggi": every row, also those dated after today
        Month = 2,  // "Movimenti di" a month of a year
        Range = 3,  // "Movimenti dal" a date "al" a date, both included
    };
    int NPER = ToDate;
    int AMESE = 1;     // 1-12
    int AANNO = 0;     // four digits
    xbase::Date AINIZ; // first day of a range
    xbase::Date AFINE; // last day of a range

    // The dialogs' defaults: "Fino ad oggi", the month and year of today, both dates today.
    static Period startingOn(const xbase::Date &today);
    static Period startingToday() { return startingOn(xbase::Date::today()); }

    // True when the period sets a condition on the date (kinds 2 and 3).
    bool restricts() const { return NPER == Month || NPER == Range; }
    // Whether a row dated date is in the period. A start after the end selects nothing; an empty
    // date is earlier than any date.
    bool accepts(const xbase::Date &date) const;
    // The title part: " - MESE DI " + month name + " " + year in four digits, " - DAL " + start
    // + " AL " + end ("dd-mm-yyyy"), nothing for "Fino ad oggi".
    QString titlePart() const;
};

// The upper-case name of month 1-12 from the program's month names; "" out of range.
QString periodMonthName(int month);

// A test of the current row of a work area.
using RowTest = std::function<bool(const table::WorkArea &area)>;

// The selection of a card or summary: its own conditions first, in the order given, the period
// last, all of them together, and the window title with one part per condition. Every value is
// bound as a value: no text of the user ever becomes expression text, so a code holding quotes
// or operators selects exactly the rows of that code.
class CardSelection
{
public:
    explicit CardSelection(QString title = QString()) : m_title(std::move(title)) {}

    // The row's text field, trimmed, equals code, trimmed; title part " - (" + code + ") " +
    // name (both trimmed). Nothing is added when code is blank (no code chosen).
    CardSelection &textCode(const QString &field, const QString &code, const QString &name);
    // The row's numeric field equals code; title part " - (" + the code + ") " + name (trimmed).
    // Nothing is added when code is 0 (no party chosen).
    CardSelection &numberCode(const QString &field, double code, const QString &name);
    // The period on the row's date field; its title part. Nothing for "Fino ad oggi".
    CardSelection &period(const Period &period, const QString &dateField = QStringLiteral("DATAREG"));
    // Any other condition: bind is given the work area once, when the selection is applied, and
    // returns the row test (field positions looked up there, not per row).
    CardSelection &condition(std::function<RowTest(const table::WorkArea &area)> bind,
                             const QString &titlePart = QString());

    // The title: the card's title followed by the parts of its conditions.
    QString title() const;
    // True when there is no condition: the table is shown whole.
    bool isEmpty() const { return m_conditions.empty(); }
    // All conditions together over area's fields; a test that passes every row when empty.
    RowTest bind(const table::WorkArea &area) const;
    // Sets the filter on area (none at all when there is no condition) and goes to the top.
    void apply(table::WorkArea &area) const;

private:
    struct Condition
    {
        std::function<RowTest(const table::WorkArea &area)> bind;
        QString titlePart;
    };
    QString m_title;
    std::vector<Condition> m_conditions;
};

// The group "Periodo" of a selection dialog, bound to a Period the caller keeps alive: a radio
// menu of the three kinds (the first one's text given: "Fino ad oggi", "Costi Attuali", ...),
// beside "Movimenti di" the month names and a year ("@E 9999"), enabled only for that kind,
// beside "Movimenti dal" two date pickers with "al" between them, enabled only for that kind
// and never empty. Every control has an accessible name.
class PeriodGroup final
{
public:
    // Placed on dialog (or in container) at row, column, as large as its controls need.
    PeriodGroup(gui::Dialog &dialog, Period &period, double row, double column,
                const QString &firstChoice = QStringLiteral("Fino ad oggi"),
                QWidget *container = nullptr);
    PeriodGroup(const PeriodGroup &) = delete;
    PeriodGroup &operator=(const PeriodGroup &) = delete;

    gui::GroupBox *box() const { return m_box; }
    gui::RadioMenu *kinds() const { return m_kinds; }
    gui::ComboBox *month() const { return m_month; }
    gui::EditField *year() const { return m_year; }
    gui::DatePicker *start() const { return m_start; }
    gui::DatePicker *end() const { return m_end; }

private:
    gui::GroupBox *m_box = nullptr;
    gui::RadioMenu *m_kinds = nullptr;
    gui::ComboBox *m_month = nullptr;
    gui::EditField *m_year = nullptr;
    gui::DatePicker *m_start = nullptr;
    gui::DatePicker *m_end = nullptr;
};

// The selection dialog every card and period summary starts from: caption and icon, the group
// "Periodo" at the top, the caller's own groups below it (from ownRow()), "&CONFERMA" and
// "&ESCI" at the bottom. exec() then confirmed() tell whether the user confirmed.
class PeriodDialog : public gui::Dialog
{
    Q_OBJECT
public:
    PeriodDialog(const QString &caption, const QString &icon, Period &period,
                 const QString &firstChoice = QStringLiteral("Fino ad oggi"),
                 QWidget *parent = nullptr);

    PeriodGroup &periodGroup() { return m_group; }
    // The row below the period group, where the card's own groups go.
    double ownRow() const;
    // "&CONFERMA" and "&ESCI" at row, the picture named bitmap (none when empty) beside them,
    // and the dialog's extent down to that row. confirm runs on "&CONFERMA": false keeps the
    // dialog open (a party that must be chosen).
    void addButtons(double row, const QString &bitmap = QString(),
                    std::function<bool()> confirm = {});
    bool confirmed() const { return m_confirmed; }
    // A group titled title at row (ownRow()), as wide as the period group, holding a drop-down
    // list of names named objectName: chosen takes the position (from 1) of the name chosen, 0
    // while there is none. Returns the row below the group, where the buttons go.
    double addChoiceList(double row, const QString &title, const QStringList &names,
                         xbase::Value &chosen, const QString &objectName);

private:
    PeriodGroup m_group;
    bool m_confirmed = false;
};

} // namespace framework
