/*
 * Prints a summary of the documents that carry an accepted flag. askSummary runs a modal dialog
 * whose radio groups and optional customer combo write into local variables; only a confirmed
 * dialog copies them into the SummaryChoice. printSummary then opens the table itself, filters it
 * with summaryTakes, and builds a ListReport whose columns read the current record at print time.
 * The report's goTop, skip and more closures share one counter so the runner can walk the rows.
 * runSummary chains the two, with both dates starting today.
 */
#include "documents/costed_summary.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/radio_menu.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "framework/list_report.h"
#include "framework/zefofw.h"

#include <QFont>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>

namespace documents {

namespace {

// Number and amount pictures for the report columns; the amount columns are also totalled.
const char16_t *const kNumberPicture = u"@E 999,999";
const char16_t *const kAmountPicture = u"@E 999,999,999.99";

// A group box wraps what was placed in it, with the margin of its first column all round.
void fitBox(QWidget &box)
{
    const QRect content = box.childrenRect();
    const int margin = content.left();
    box.resize(std::max(box.width(), content.right() + margin), content.bottom() + margin / 2);
}

} // namespace

QString summaryTitle(const CostedSummarySpec &spec, const SummaryChoice &choice)
{
    // dtoc renders the dates in the platform's date format. The general title is used when no
    // period is chosen.
    const QString start = choice.period ? QStringLiteral("Riepilogo dal ") + xbase::dtoc(choice.from) +
                                              QStringLiteral(" al ") + xbase::dtoc(choice.to)
                                        : spec.generalTitle;
    // titleEnds[1] goes with accepted documents and titleEnds[0] with the others. For example, no
    // period, not accepted and no customer gives generalTitle followed by titleEnds[0].
    QString title = start + spec.titleEnds[choice.accepted ? 1 : 0];
    if (choice.customer != 0)
        title += QStringLiteral(" - ") + choice.customerName.trimmed();
    return title;
}

bool summaryTakes(const SummaryChoice &choice, const table::WorkArea &area,
                  const CostedSummarySpec &spec)
{
    const xbase::Date date = area.value(spec.dateField).date();
    // A record without a date is never taken, even for "Complessivo".
    if (date.isEmpty())
        return false;
    // Both bounds are included: a date equal to from or to passes.
    if (choice.period && (date < choice.from || choice.to < date))
        return false;
    // The customer code is compared with the numeric CODCLI field. The accepted flag is read from
    // the FATTO field by that name.
    if (choice.customer != 0 && area.value(u"CODCLI").number() != choice.customer)
        return false;
    return area.value(u"FATTO").logical() == choice.accepted;
}

bool askSummary(const CostedSummarySpec &spec, SummaryChoice &choice, QWidget *parent)
{
    gui::Dialog dialog(parent);
    dialog.setWindowTitle(spec.caption);
    dialog.setAccessibleName(spec.caption);
    dialog.setWindowIcon(gui::ResourceRegistry::icon(spec.icon));
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);

    // The radio values are 1 and 2 in the order the buttons are added, so 2 means "Periodo dal"
    // here and the accepted type further down.
    int periodKind = choice.period ? 2 : 1;
    auto *periodBox = dialog.add(new gui::GroupBox(QStringLiteral("Periodo")), 0.5, 1, 150, 36);
    periodBox->setFont(labelFont);
    periodBox->setAccessibleName(QStringLiteral("Periodo"));
    auto *periods = new gui::RadioMenu(
        gui::ValueRef{[&periodKind] { return xbase::Value(periodKind); },
                      [&periodKind](const xbase::Value &value) { periodKind = int(value.number()); }},
        periodBox);
    const QString periodTexts[] = {QStringLiteral("Complessivo"), QStringLiteral("Periodo dal")};
    for (int kind = 0; kind < 2; ++kind) {
        QRadioButton *button = periods->addItem(periodTexts[kind], periodBox);
        button->setFont(labelFont);
        button->setAccessibleName(periodTexts[kind]);
        dialog.add(button, gui::SAY_R(1 + kind), 1, 60, 10, periodBox);
    }
    auto dateRef = [](xbase::Date &date) {
        return gui::ValueRef{[&date] { return xbase::Value(date); },
                             [&date](const xbase::Value &value) { date = value.date(); }};
    };
    auto *from = new gui::DatePicker(dateRef(choice.from));
    from->setFont(fieldFont);
    from->setAccessibleName(QStringLiteral("Dal"));
    dialog.add(from, gui::GET_R(2), 9, 56, 12, periodBox);
    auto *al = new gui::Say(QStringLiteral("al"));
    al->setFont(labelFont);
    al->setAlignment(Qt::AlignCenter);
    dialog.add(al, gui::SAY_R(2), 15.2, 9, 10, periodBox);
    auto *to = new gui::DatePicker(dateRef(choice.to));
    to->setFont(fieldFont);
    to->setAccessibleName(QStringLiteral("Al"));
    dialog.add(to, gui::GET_R(2), 16.6, 56, 12, periodBox);
    // The date pickers are enabled only while "Periodo dal" is selected. The changed signal makes
    // the dialog evaluate these conditions again whenever the radio choice moves.
    dialog.setWhen(from, [&periodKind] { return periodKind == 2; });
    dialog.setWhen(to, [&periodKind] { return periodKind == 2; });
    QObject::connect(periods, &gui::RadioMenu::changed, &dialog, &gui::Dialog::refreshWhens);
    fitBox(*periodBox);
    const gui::DialogUnits units = dialog.units();
    // The next group's row is derived from the period box's bottom edge in pixels, converted to
    // dialog rows, plus a gap, so the groups stack whatever size fitBox gave them.
    const double typeRow = periodBox->geometry().bottom() / units.rowPixels() + 0.4;

    int typeKind = choice.accepted ? 2 : 1;
    auto *typeBox = dialog.add(new gui::GroupBox(spec.typeGroup), typeRow, 1, 150, 36);
    typeBox->setFont(labelFont);
    typeBox->setAccessibleName(spec.typeGroup);
    auto *types = new gui::RadioMenu(
        gui::ValueRef{[&typeKind] { return xbase::Value(typeKind); },
                      [&typeKind](const xbase::Value &value) { typeKind = int(value.number()); }},
        typeBox);
    for (int kind = 0; kind < 2; ++kind) {
        QRadioButton *button = types->addItem(spec.typeChoices[std::size_t(kind)], typeBox);
        button->setFont(labelFont);
        button->setAccessibleName(spec.typeChoices[std::size_t(kind)]);
        dialog.add(button, gui::SAY_R(1 + kind), 1, 120, 10, typeBox);
    }
    fitBox(*typeBox);
    // The type box is widened to the period box's width so the groups line up.
    typeBox->resize(periodBox->width(), typeBox->height());
    double buttonRow = typeBox->geometry().bottom() / units.rowPixels() + 0.6;

    // None preselected: no choice means every customer.
    std::vector<SummaryCustomer> customers;
    // Combo position 0 means no customer. Position n picks customers[n - 1].
    int customerPosition = 0;
    if (spec.customers) {
        customers = spec.customers();
        QStringList names;
        for (const SummaryCustomer &customer : customers)
            names << customer.name.trimmed();
        const QString caption = QStringLiteral("Seleziona Cliente");
        // The group starts 0.2 rows above the computed row; the buttons then move below it.
        auto *customerBox = dialog.add(new gui::GroupBox(caption), buttonRow - 0.2, 1, 150, 30);
        customerBox->setFont(labelFont);
        customerBox->setAccessibleName(caption);
        auto *list = new gui::ComboBox(
            names,
            gui::ValueRef{[&customerPosition] { return xbase::Value(customerPosition); },
                          [&customerPosition](const xbase::Value &value) {
                              customerPosition = int(value.number());
                          }});
        list->setFont(fieldFont);
        list->setAccessibleName(caption);
        list->setMaxVisibleItems(20);
        dialog.add(list, gui::GET_R(1), 1, 136, 12, customerBox);
        fitBox(*customerBox);
        customerBox->resize(periodBox->width(), customerBox->height());
        buttonRow = customerBox->geometry().bottom() / units.rowPixels() + 0.6;
    }

    // Only "&CONFERMA" sets this. "&ESCI" and closing the window both close without it, so the
    // function returns false and choice is left untouched.
    bool confirmed = false;
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    QPushButton *confirm = dialog.addButton(
        QStringLiteral("&CONFERMA"), buttonRow, 1, 60, 18,
        [&] {
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    confirm->setFont(buttonFont);
    QPushButton *exit = dialog.addButton(QStringLiteral("&ESCI"), buttonRow, 10, 60, 18,
                                         [&dialog] { dialog.closeAccepted(); }, false, true);
    exit->setFont(buttonFont);
    dialog.add(new gui::Bitmap(spec.bitmap, units.size(28, 28)), buttonRow - 0.3, 20, 28, 28);
    const QRect content = dialog.childrenRect();
    const int margin = periodBox->geometry().left();
    // The dialog keeps the period box's left offset as its margin on the right and bottom too.
    dialog.setFixedSize(content.right() + margin, content.bottom() + margin);
    dialog.centreOnScreen();
    // The conditions are evaluated once before showing, so the date pickers open disabled when
    // "Complessivo" is preselected.
    dialog.refreshWhens();
    dialog.exec();
    if (!confirmed)
        return false;
    // The radio values and combo position are copied only after confirmation. The customer is
    // cleared first, so an earlier pick does not survive a later "every customer".
    choice.period = periodKind == 2;
    choice.accepted = typeKind == 2;
    choice.customer = 0;
    choice.customerName.clear();
    // Positions outside 1 to the list's size, including 0, leave the summary open to every
    // customer.
    if (customerPosition >= 1 && customerPosition <= int(customers.size())) {
        const SummaryCustomer &chosen = customers[std::size_t(customerPosition) - 1];
        choice.customer = chosen.code;
        choice.customerName = chosen.name;
    }
    return true;
}

bool printSummary(const CostedSummarySpec &spec, const SummaryChoice &choice)
{
    const framework::OpenTable opened = framework::APRI_DB(spec.table);
    if (!opened)
        return false;
    table::WorkArea &area = opened.area();
    // Order 1 sets the report's row order. The filter copies choice and spec, so it stays valid as
    // long as the area uses it.
    area.setOrder(1);
    area.setFilter([choice, spec](const table::WorkArea &row) {
        return summaryTakes(choice, row, spec);
    });

    framework::ListReport report;
    report.titles = QStringList{summaryTitle(spec, choice), QString()};
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = spec.caption;
    report.preview = true;
    report.pageTotal = false;
    // Two report fonts of size 10; the second has its extra flags set.
    report.fonts = {framework::reportFont(10), framework::reportFont(10, true, true)};
    // These helpers return closures that read the area's current record each time the report asks.
    // At eof they give an empty text or 0.
    auto text = [&area](const QString &field) {
        return [&area, field] { return area.eof() ? QString() : area.value(field).text().trimmed(); };
    };
    auto number = [&area](const QString &field) {
        return [&area, field] { return area.eof() ? 0.0 : area.value(field).number(); };
    };
    report.columns.push_back({spec.dateHeader, 8, false, [&area, field = spec.dateField] {
                                  return area.eof() ? QString()
                                                    : xbase::dtoc(area.value(field).date());
                              }});
    framework::ListReportColumn name{QStringLiteral("Nominativo"), spec.nameWidth, false,
                                     text(spec.nameField)};
    // The name cell prints the street, city and phone under the name on further lines.
    name.moreLines = {text(QStringLiteral("VIA")), text(QStringLiteral("CITTA")),
                      text(QStringLiteral("TELEFONO"))};
    report.columns.push_back(name);
    report.columns.push_back(
        {spec.referenceHeader, spec.referenceWidth, false, text(spec.referenceField)});
    framework::ListReportColumn numberColumn;
    numberColumn.title = spec.numberHeader;
    numberColumn.width = 10;
    numberColumn.alignRight = true;
    numberColumn.number = number(spec.numberField);
    numberColumn.picture = QString::fromUtf16(kNumberPicture);
    report.columns.push_back(numberColumn);
    // Each amount from the spec becomes a right-aligned, totalled column in the order given.
    for (const CostedSummarySpec::Amount &amount : spec.amounts) {
        framework::ListReportColumn column;
        column.title = amount.header;
        column.width = amount.width;
        column.alignRight = true;
        column.number = number(amount.field);
        column.picture = QString::fromUtf16(kAmountPicture);
        column.total = true;
        report.columns.push_back(column);
    }
    // Each row once, the last one staying current when the rows end.
    auto moved = std::make_shared<int>(0);
    report.goTop = [&area, moved] {
        area.goTop();
        *moved = area.eof() ? 0 : 1;
    };
    // For example, with two taken rows A and B: goTop lands on A (1), skip lands on B (1), the
    // next skip hits eof (0) and goBottom makes a row current again, so more turns false.
    report.skip = [&area, moved] {
        area.skip();
        *moved = area.eof() ? 0 : 1;
        if (area.eof())
            area.goBottom();
        return *moved;
    };
    report.more = [moved] { return *moved == 1; };
    // Calling goTop before the runner sets the counter, so with no taken row more is false from
    // the start.
    report.goTop();
    // The result is the runner's, so the function reports whether a report started.
    const bool started = framework::listReportRunner()(report);
    return started;
}

bool runSummary(const CostedSummarySpec &spec)
{
    SummaryChoice choice;
    choice.from = choice.to = xbase::Date::today();
    // The report runs only on confirmation. Its result is ignored, so the function always returns
    // true.
    if (askSummary(spec, choice))
        printSummary(spec, choice);
    return true;
}

} // namespace documents
