#include "costs/cards.h"

#include "costs/ledger_side.h"
#include "costs/movements.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "framework/period.h"
#include "framework/program.h"

#include <vector>

namespace costs {

namespace {

constexpr int kDescriptionOrder = 2;

struct Heading
{
    double code = 0;
    QString name;
};

std::vector<Heading> headingsByDescription(const LedgerSide &side)
{
    std::vector<Heading> list;
    const framework::OpenTable table = framework::APRI_DB(side.headings.table);
    if (!table)
        return list;
    table::WorkArea &area = table.area();
    area.setOrder(kDescriptionOrder);
    const int code = area.fieldIndex(side.headings.codeField);
    const int name = area.fieldIndex(side.headings.descriptionField);
    for (area.goTop(); !area.eof(); area.skip())
        list.push_back({area.value(code).number(), area.value(name).text().trimmed()});
    return list;
}

} // namespace

bool selectCard(const LedgerSide &side)
{
    framework::Period period = framework::Period::startingToday();
    framework::PeriodDialog dialog(side.cardDialogTitle, side.icon(), period);
    const std::vector<Heading> headings = headingsByDescription(side);
    QStringList names;
    for (const Heading &heading : headings)
        names << heading.name;
    xbase::Value chosen(0);
    const double row = dialog.ownRow();
    auto *box = new gui::GroupBox(side.cardGroup);
    box->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    dialog.add(box, row, 1, 250, 46);
    auto *list = new gui::ComboBox(names, gui::ValueRef::of(chosen));
    list->setObjectName(QStringLiteral("headingList"));
    list->setAccessibleName(side.cardGroup);
    list->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    dialog.add(list, 1.0, 1, 230, 14, box);
    // As wide as the period group above it.
    const QWidget *periodBox = dialog.periodGroup().box();
    box->resize(periodBox->width(), box->height());
    list->resize(box->width() - 2 * list->x(), list->height());
    dialog.addButtons(row + 3.6, side.bitmap(), [&] {
        if (chosen.number() < 1) {
            gui::msgAlert(side.cardNoHeading, framework::program().PRG_TIT, &dialog);
            return false;
        }
        return true;
    });
    dialog.exec();
    if (!dialog.confirmed())
        return true;
    const Heading &heading = headings[std::size_t(chosen.number()) - 1];
    openCard(side, heading.code, heading.name, period);
    return true;
}

} // namespace costs
