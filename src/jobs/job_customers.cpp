/*
 * Lists the customers that have a job header in MURENO and lets the user pick one from a modal
 * combo-box dialog. jobCustomers reads MURENO in customer-name order and keeps each code once.
 * chooseCustomer can put an "all" entry with code -1 first and returns the confirmed entry.
 * preselectCustomer skips the dialog when the configuration turns pre-selection off, and then
 * returns that same -1 entry, which callers treat as every customer.
 */
#include "jobs/job_customers.h"

#include "framework/config_file.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"

#include <QDir>
#include <QMainWindow>
#include <QPushButton>

#include <set>

namespace jobs {

namespace {

constexpr int kCustomerNameOrder = 1; // DESCLI, number, date

} // namespace

std::optional<std::vector<JobCustomer>> jobCustomers()
{
    const framework::OpenTable headers = framework::APRI_DB(QStringLiteral("MURENO"));
    // No value when MURENO cannot be opened; callers treat this as an empty list.
    if (!headers)
        return std::nullopt;
    table::WorkArea &area = headers.area();
    area.setOrder(kCustomerNameOrder);
    const int code = area.fieldIndex(u"CODCLI");
    const int name = area.fieldIndex(u"DESCLI");
    std::vector<JobCustomer> customers;
    std::set<qint64> seen;
    // The read follows the name order, so the list comes out sorted by name. Each code is kept
    // only at its first header. Example: headers for codes 12, 12 and 7 give two entries.
    for (area.goTop(); !area.eof(); area.skip()) {
        const double customer = area.value(code).number();
        // Codes are compared as whole numbers, so any fractional part is ignored.
        if (seen.insert(qint64(customer)).second)
            customers.push_back({customer, area.value(name).text().trimmed()});
    }
    return customers;
}

bool wantsPreselection(const QString &folder)
{
    // No configuration file means pre-selection is wanted; otherwise C_MURSEL decides, and a
    // missing key counts as false.
    if (framework::ConfigFile::existingPath(folder).isEmpty())
        return true;
    return framework::ConfigReader(folder).logical(QStringLiteral("C_MURSEL"), false);
}

std::optional<JobCustomer> chooseCustomer(const CustomerChoice &choice,
                                          const std::vector<JobCustomer> &customers,
                                          QWidget *parent)
{
    std::vector<JobCustomer> entries;
    // The "all" entry takes position 1 with code -1, and every customer moves down by one
    // position.
    if (!choice.allEntry.isEmpty())
        entries.push_back({-1, choice.allEntry});
    entries.insert(entries.end(), customers.begin(), customers.end());
    QStringList names;
    for (const JobCustomer &entry : entries)
        names << entry.name;

    gui::Dialog dialog(parent);
    dialog.setWindowTitle(choice.title);
    dialog.setAccessibleName(choice.title);
    if (!choice.icon.isEmpty())
        dialog.setWindowIcon(gui::ResourceRegistry::icon(choice.icon));
    auto *label = new gui::Say(QStringLiteral("SELEZIONA CLIENTE"));
    label->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    dialog.add(label, 0.5, 1, 200, 10);
    // The combo box holds a 1-based position: it starts on the first entry, or at 0 when there are
    // no entries.
    xbase::Value chosen(entries.empty() ? 0 : 1);
    auto *list = new gui::ComboBox(names, gui::ValueRef::of(chosen));
    list->setObjectName(QStringLiteral("customerList"));
    list->setAccessibleName(QStringLiteral("SELEZIONA CLIENTE"));
    label->setBuddy(list);
    list->setFont(gui::FontRegistry::shared(gui::SharedFont::Get));
    list->setMaxVisibleItems(20);
    dialog.add(list, 1.6, 1, 260, 14);
    bool confirmed = false;
    dialog.setButtonFont(gui::FontRegistry::shared(gui::SharedFont::Button));
    dialog.addButton(
        QStringLiteral("&CONFERMA"), 3.2, 1, 60, 18,
        [&] {
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    dialog.addButton(
        QStringLiteral("&ESCI"), 3.2, 10, 60, 18, [&] { dialog.closeAccepted(); }, false, true);
    if (!choice.bitmap.isEmpty())
        dialog.add(new gui::Bitmap(choice.bitmap, dialog.units().size(28, 28)), 2.9, 30, 28, 28);
    const QRect content = dialog.childrenRect();
    const int margin = label->geometry().left();
    // The dialog is fixed to the size of its contents, with the label's left margin added on the
    // right and at the bottom.
    dialog.setFixedSize(content.right() + margin, content.bottom() + margin);
    dialog.centreOnScreen();
    dialog.exec();
    const int position = int(chosen.number());
    // ESCI or closing the window leaves confirmed false; position 0 or a position out of range
    // also gives no value. Example: with the "all" entry present, position 3 returns entries[2],
    // the second customer.
    if (!confirmed || position < 1 || position > int(entries.size()))
        return std::nullopt;
    return entries[std::size_t(position) - 1];
}

std::optional<JobCustomer> preselectCustomer(const CustomerChoice &choice, QWidget *parent)
{
    // The configuration is looked up in the process's current directory.
    if (!wantsPreselection(QDir::currentPath()))
        return JobCustomer{-1, {}};
    const std::vector<JobCustomer> customers = jobCustomers().value_or(std::vector<JobCustomer>{});
    return chooseCustomer(choice, customers, parent);
}

} // namespace jobs
