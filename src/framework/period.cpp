/*
 * Holds the period a register's card or list is limited to, and turns it, together with code
 * fields, into a row filter and a title. A Period keeps its kind in NPER, a month and year, and a
 * date range; accepts and titlePart read whichever of these the kind uses. CardSelection collects
 * conditions, each pairing a title part with a binder that looks a field up in a given work area
 * and returns a row test. bind joins these tests so a row must pass all of them, and apply sets or
 * clears the filter, then goes to the top. PeriodGroup and PeriodDialog lay out the period choices
 * in a dialog, tying the month fields or the date fields to the chosen kind.
 */
#include "framework/period.h"

#include "framework/program.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/radio_menu.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"

#include <QPushButton>
#include <QRadioButton>

namespace framework {

// ---- Period

Period Period::startingOn(const xbase::Date &today)
{
    Period period;
    period.NPER = ToDate;
    // An empty date gives month 1. Both range ends start on the given date.
    period.AMESE = today.isEmpty() ? 1 : today.month();
    period.AANNO = today.year();
    period.AINIZ = today;
    period.AFINE = today;
    return period;
}

bool Period::accepts(const xbase::Date &date) const
{
    switch (NPER) {
    case Month:
        // A month period rejects an empty date and needs both month and year to match, so the
        // right month of another year fails.
        return !date.isEmpty() && date.month() == AMESE && date.year() == AANNO;
    case Range:
        // A range includes both ends; how an empty date compares is decided by xbase::Date.
        return date >= AINIZ && date <= AFINE;
    default:
        // Every other kind accepts every date.
        return true;
    }
}

QString periodMonthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    // The program's own month names are used only when there are exactly twelve; otherwise
    // xbase::monthName supplies them. Both are upper-cased, and a month outside 1..12 gives an
    // empty string.
    const QStringList &names = program().MESE_A;
    if (names.size() == 12)
        return names.at(month - 1).toUpper();
    return xbase::monthName(month).toUpper();
}

QString Period::titlePart() const
{
    switch (NPER) {
    case Month:
        return QStringLiteral(" - MESE DI ") + periodMonthName(AMESE) + QLatin1Char(' ') +
               QStringLiteral("%1").arg(AANNO, 4, 10, QLatin1Char('0'));
    case Range:
        return QStringLiteral(" - DAL ") + xbase::dtoc(AINIZ) + QStringLiteral(" AL ") +
               xbase::dtoc(AFINE);
    default:
        // Other kinds add nothing to the title.
        return QString();
    }
}

// ---- CardSelection

namespace {

QString codeTitlePart(const QString &code, const QString &name)
{
    return QStringLiteral(" - (") + code.trimmed() + QStringLiteral(") ") + name.trimmed();
}

// The position of field in area; a missing field reads as no row passing.
int fieldPosition(const table::WorkArea &area, const QString &field)
{
    return area.fieldIndex(field);
}

} // namespace

CardSelection &CardSelection::textCode(const QString &field, const QString &code,
                                       const QString &name)
{
    // A code that is blank after trimming adds no condition and no title part.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return *this;
    return condition(
        [field, wanted](const table::WorkArea &area) -> RowTest {
            // The field is looked up once per bind. A field the table lacks makes every row fail
            // rather than every row pass.
            const int position = fieldPosition(area, field);
            if (position < 0)
                return [](const table::WorkArea &) { return false; };
            return [position, wanted](const table::WorkArea &row) {
                // Both sides are trimmed, so a field holding " AB " matches the code "AB".
                return row.value(position).text().trimmed() == wanted;
            };
        },
        codeTitlePart(wanted, name));
}

CardSelection &CardSelection::numberCode(const QString &field, double code, const QString &name)
{
    // A code of zero adds no condition and no title part.
    if (code == 0)
        return *this;
    return condition(
        [field, code](const table::WorkArea &area) -> RowTest {
            const int position = fieldPosition(area, field);
            if (position < 0)
                return [](const table::WorkArea &) { return false; };
            return [position, code](const table::WorkArea &row) {
                // The comparison is exact, with no tolerance.
                return row.value(position).number() == code;
            };
        },
        codeTitlePart(QString::number(code, 'f', 0), name));
}

CardSelection &CardSelection::period(const Period &chosen, const QString &dateField)
{
    // A period that does not restrict leaves both the filter and the title unchanged.
    if (!chosen.restricts())
        return *this;
    return condition(
        [chosen, dateField](const table::WorkArea &area) -> RowTest {
            const int position = fieldPosition(area, dateField);
            if (position < 0)
                return [](const table::WorkArea &) { return false; };
            return [position, chosen](const table::WorkArea &row) {
                return chosen.accepts(row.value(position).date());
            };
        },
        chosen.titlePart());
}

CardSelection &CardSelection::condition(std::function<RowTest(const table::WorkArea &)> bind,
                                        const QString &titlePart)
{
    // Conditions keep the order they were added in; both the tests and the title parts follow that
    // order.
    m_conditions.push_back({std::move(bind), titlePart});
    return *this;
}

QString CardSelection::title() const
{
    // The title starts from m_title and appends each condition's part in turn.
    QString title = m_title;
    for (const Condition &condition : m_conditions)
        title += condition.titlePart;
    return title;
}

RowTest CardSelection::bind(const table::WorkArea &area) const
{
    // Each condition is bound to this area once, so its field positions hold only for this area.
    // The joined test runs the conditions in order and stops at the first that fails; with none,
    // every row passes.
    std::vector<RowTest> tests;
    tests.reserve(m_conditions.size());
    for (const Condition &condition : m_conditions)
        tests.push_back(condition.bind(area));
    return [tests = std::move(tests)](const table::WorkArea &row) {
        for (const RowTest &test : tests) {
            if (!test(row))
                return false;
        }
        return true;
    };
}

void CardSelection::apply(table::WorkArea &area) const
{
    // An empty selection clears any filter already set. Either way the area goes to its top, the
    // first row that passes.
    if (isEmpty())
        area.clearFilter();
    else
        area.setFilter(bind(area));
    area.goTop();
}

// ---- PeriodGroup

PeriodGroup::PeriodGroup(gui::Dialog &dialog, Period &period, double row, double column,
                         const QString &firstChoice, QWidget *container)
{
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);

    // The 100 by 40 size is only a start; the box is resized below to fit what is placed in it.
    m_box = dialog.add(new gui::GroupBox(QStringLiteral("Periodo")), row, column, 100, 40, container);
    m_box->setFont(labelFont);
    m_box->setAccessibleName(QStringLiteral("Periodo"));

    m_kinds = new gui::RadioMenu(
        gui::ValueRef{[&period] { return xbase::Value(period.NPER); },
                      [&period](const xbase::Value &value) { period.NPER = int(value.number()); }},
        m_box);
    // The first kind's text comes from the caller; the other two name the month choice and the
    // range choice.
    const QString texts[] = {firstChoice, QStringLiteral("Movimenti di"),
                             QStringLiteral("Movimenti dal")};
    for (int kind = 0; kind < 3; ++kind) {
        QRadioButton *button = m_kinds->addItem(texts[kind], m_box);
        button->setFont(labelFont);
        button->setAccessibleName(texts[kind]);
        // The three buttons go on rows 1 to 3 of the box, one below the other.
        dialog.add(button, gui::SAY_R(1 + kind), 1, 72, 10, m_box);
    }

    // The month list and the year, for "Movimenti di".
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << periodMonthName(month);
    m_month = new gui::ComboBox(
        months, gui::ValueRef{[&period] { return xbase::Value(period.AMESE); },
                              [&period](const xbase::Value &value) {
                                  const int month = int(value.number());
                                  // A month outside 1..12 coming back from the list is ignored,
                                  // and AMESE keeps its value.
                                  if (month >= 1 && month <= 12)
                                      period.AMESE = month;
                              }});
    m_month->setFont(fieldFont);
    m_month->setAccessibleName(QStringLiteral("Mese"));
    dialog.add(m_month, gui::GET_R(2), 7.5, 64, 12, m_box);
    m_year = new gui::EditField(
        gui::ValueRef{[&period] { return xbase::Value(period.AANNO); },
                      [&period](const xbase::Value &value) { period.AANNO = int(value.number()); }},
        QStringLiteral("@E 9999"));
    m_year->setFont(fieldFont);
    m_year->setAccessibleName(QStringLiteral("Anno"));
    dialog.add(m_year, gui::GET_R(2), 14.2, 34, 12, m_box);

    // The two dates, for "Movimenti dal".
    m_start = new gui::DatePicker(
        gui::ValueRef{[&period] { return xbase::Value(period.AINIZ); },
                      [&period](const xbase::Value &value) { period.AINIZ = value.date(); }});
    m_start->setFont(fieldFont);
    m_start->setAccessibleName(QStringLiteral("Dal"));
    dialog.add(m_start, gui::GET_R(3), 7.5, 56, 12, m_box);
    auto *al = new gui::Say(QStringLiteral("al"));
    al->setFont(labelFont);
    al->setAlignment(Qt::AlignCenter);
    dialog.add(al, gui::SAY_R(3), 12.9, 9, 10, m_box);
    m_end = new gui::DatePicker(
        gui::ValueRef{[&period] { return xbase::Value(period.AFINE); },
                      [&period](const xbase::Value &value) { period.AFINE = value.date(); }});
    m_end->setFont(fieldFont);
    m_end->setAccessibleName(QStringLiteral("Al"));
    dialog.add(m_end, gui::GET_R(3), 14.2, 56, 12, m_box);

    // The box holds what was placed in it, with the margin of its first column all round.
    const QRect content = m_box->childrenRect();
    const int margin = m_box->childrenRect().left();
    m_box->resize(content.right() + margin, content.bottom() + margin / 2);

    // Month and year are tied to NPER being Month, and the two dates to Range. A change of kind
    // refreshes them, and refreshWhens runs once now for the starting kind.
    dialog.setWhen(m_month, [&period] { return period.NPER == Period::Month; });
    dialog.setWhen(m_year, [&period] { return period.NPER == Period::Month; });
    dialog.setWhen(m_start, [&period] { return period.NPER == Period::Range; });
    dialog.setWhen(m_end, [&period] { return period.NPER == Period::Range; });
    QObject::connect(m_kinds, &gui::RadioMenu::changed, &dialog, &gui::Dialog::refreshWhens);
    dialog.refreshWhens();
}

// ---- PeriodDialog

PeriodDialog::PeriodDialog(const QString &caption, const QString &icon, Period &period,
                           const QString &firstChoice, QWidget *parent)
    : gui::Dialog(parent), m_group(*this, period, 0.5, 1, firstChoice)
{
    setWindowTitle(caption);
    setAccessibleName(caption);
    if (!icon.isEmpty())
        setWindowIcon(gui::ResourceRegistry::icon(icon));
}

double PeriodDialog::ownRow() const
{
    // The group's bottom edge in the dialog's rows, and a little air.
    const gui::DialogUnits dialogUnits = units();
    const int bottom = m_group.box()->geometry().bottom();
    // The group's pixel bottom, divided by a row's pixel height, gives the dialog row under the
    // group; 0.5 is added as a gap.
    return bottom / dialogUnits.rowPixels() + 0.5;
}

double PeriodDialog::addChoiceList(double row, const QString &title, const QStringList &names,
                                   xbase::Value &chosen, const QString &objectName)
{
    auto *box = new gui::GroupBox(title);
    box->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    // The box starts 250 wide. Once the list is placed, the box takes the period box's width, and
    // the list is widened to leave its left offset on both sides.
    add(box, row, 1, 250, 46);
    auto *list = new gui::ComboBox(names, gui::ValueRef::of(chosen));
    list->setObjectName(objectName);
    list->setAccessibleName(title);
    list->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    add(list, 1.0, 1, 230, 14, box);
    const QWidget *periodBox = m_group.box();
    box->resize(periodBox->width(), box->height());
    list->resize(box->width() - 2 * list->x(), list->height());
    // Returns the row for whatever is placed next, 3.6 rows lower.
    return row + 3.6;
}

void PeriodDialog::addButtons(double row, const QString &bitmap, std::function<bool()> confirm)
{
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    QPushButton *confirmButton = addButton(
        QStringLiteral("&CONFERMA"), row, 1, 60, 18,
        [this, confirm = std::move(confirm)] {
            // A confirm callback that returns false keeps the dialog open; with no callback,
            // confirming always closes it. Only this button sets m_confirmed, while ESCI closes
            // the same way without setting it.
            if (confirm && !confirm())
                return;
            m_confirmed = true;
            closeAccepted();
        },
        true);
    confirmButton->setFont(buttonFont);
    QPushButton *exit =
        addButton(QStringLiteral("&ESCI"), row, 10, 60, 18, [this] { closeAccepted(); }, false, true);
    exit->setFont(buttonFont);
    if (!bitmap.isEmpty()) {
        const gui::DialogUnits dialogUnits = units();
        // The 28 by 28 bitmap sits 0.3 rows higher, beside the buttons.
        add(new gui::Bitmap(bitmap, dialogUnits.size(28, 28)), row - 0.3, 40, 28, 28);
    }
    // Wide and tall enough for what was placed, with the same margin all round.
    const QRect content = childrenRect();
    // The margin is the period box's left edge, added to the right and bottom of everything
    // placed. The dialog is then fixed at that size and centred.
    const int margin = m_group.box()->geometry().left();
    setFixedSize(content.right() + margin, content.bottom() + margin);
    centreOnScreen();
}

} // namespace framework
