/*
 * Builds and prints a journal of the rows of CONTACLI and CONTAFOR that fall in a date period.
 * STA_PNT asks for the period in a dialog that opens on the previous month. On confirmation,
 * STA2_PNT gathers the rows through journalEntries under a progress meter, then either reports
 * that nothing was found or hands the rows to printJournal as a list report. journalEntries reads
 * CONTACLI, then CONTAFOR, and orders the result by registration date. Amounts are carried as
 * whole cents from reading to printing.
 */
#include "accounts/journal.h"

#include "accounts/movcli.h"
#include "accounts/open_items_list.h"
#include "framework/list_report.h"
#include "framework/list_rows.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/date_picker.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/group_box.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"

#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace accounts {

namespace {

// What tells the two ledgers apart in the journal.
struct JournalLedger
{
    // 'C' for CONTACLI and 'F' for CONTAFOR, copied into each entry's kind.
    char kind;
    const char *table;
    // A field name in the ledger's table, looked up by name when the table is read.
    const char *partyName;
    const char *amount;     // INCASSO, PAGATO
    bool amountIsIncoming;  // the receipt goes under "Entrate", the credit under "Uscite"
};

// CONTACLI comes first, and journalEntries relies on that order for rows that share a date.
constexpr JournalLedger kLedgers[] = {
    {'C', "CONTACLI", "DESCLI", "INCASSO", true},
    {'F', "CONTAFOR", "DESFOR", "PAGATO", false},
};

QString trimmedText(const table::WorkArea &area, int field)
{
    return area.value(field).text().trimmed();
}

// Appends to entries every row whose DATAREG lies in period, both ends included. It returns false
// only when the table cannot be opened. Rows are walked in record order; the date order comes from
// the sort in journalEntries.
bool readLedger(const JournalLedger &ledger, const JournalPeriod &period,
                std::vector<JournalEntry> &entries,
                const std::function<void(double)> &progress)
{
    const framework::OpenTable table = framework::APRI_DB(QString::fromLatin1(ledger.table));
    if (!table)
        return false;
    table::WorkArea &area = table.area();
    area.setOrder(0);
    const int registered = area.fieldIndex(u"DATAREG");
    const int first = area.fieldIndex(u"DES1");
    const int second = area.fieldIndex(u"DES2");
    const int name = area.fieldIndex(QString::fromLatin1(ledger.partyName));
    const int total = area.fieldIndex(u"TOTDOC");
    const int amount = area.fieldIndex(QString::fromLatin1(ledger.amount));
    // At least 1, so an empty table does not divide by zero.
    const double count = std::max<double>(1, area.recordCount());
    int shown = -1;
    for (area.goTop(); !area.eof(); area.skip()) {
        if (progress) {
            // progress is called only when the whole percent changes, at most about 101 times per
            // table. The second ledger starts again from its own first record.
            const int percent = int(area.recordNumber() * 100.0 / count);
            if (percent != shown) {
                shown = percent;
                progress(percent);
            }
        }
        const xbase::Date date = area.value(registered).date();
        if (date < period.start || date > period.end)
            continue;
        JournalEntry entry;
        entry.kind = ledger.kind;
        entry.registered = date;
        // Amounts become whole cents before they are compared or stored.
        const Cents paid = toCents(area.value(amount).number());
        const Cents credit = toCents(area.value(total).number());
        const QString party = trimmedText(area, name);
        // A row with a payment shows its two descriptions and the party, and in and out are
        // swapped by ledger. In CONTACLI, a receipt of 150.00 goes to in as 15000, with TOTDOC to
        // out. In CONTAFOR, the payment goes to out and TOTDOC to in.
        if (paid != 0) {
            entry.text = trimmedText(area, first) + QLatin1Char(' ') + trimmedText(area, second) +
                         QStringLiteral(" - ") + party;
            entry.in = ledger.amountIsIncoming ? paid : credit;
            entry.out = ledger.amountIsIncoming ? credit : paid;
        } else {
            entry.text = MOV_INF(area) + QStringLiteral(" - Tot.Doc. ") +
                         amountText(fromCents(credit)).trimmed() + QStringLiteral(" - ") + party;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

QString dateText(const xbase::Date &date)
{
    // An empty date prints as blank instead of going through dtoc.
    return date.isEmpty() ? QString() : xbase::dtoc(date);
}

bool printJournal(const QString &title, std::vector<JournalEntry> entries)
{
    // Shared so the column lambdas, which the report runs after they are built, keep the rows
    // alive as long as any of them exists.
    auto rows = std::make_shared<std::vector<JournalEntry>>(std::move(entries));
    framework::ListReport report;
    report.titles << title;
    report.header = QStringLiteral("Data: ") + xbase::dtoc(xbase::Date::today());
    report.name = title;
    report.preview = true;
    report.fonts = {framework::reportFont(10), framework::reportFont(14, true, true)};
    report.pageTotal = false;

    // walkRows gives the index of the row being printed, and each column reads its cell through
    // row() at that index.
    const auto index = framework::walkRows(report, rows->size());
    auto row = [rows, index]() -> const JournalEntry & { return (*rows)[*index]; };
    report.columns.push_back(
        {QStringLiteral("Data Reg."), 8, false, [row] { return dateText(row().registered); }});
    report.columns.push_back({QStringLiteral("Descrizione"), 50, false, [row] { return row().text; }});
    // One pass per amount column, with the member pointer choosing in or out.
    for (const auto &[title, amount] :
         {std::pair{QStringLiteral("Entrate €"), &JournalEntry::in},
          std::pair{QStringLiteral("Uscite €"), &JournalEntry::out}}) {
        framework::ListReportColumn column;
        column.title = title;
        column.width = 10;
        column.alignRight = true;
        column.number = [row, amount] { return fromCents(row().*amount); };
        // Blank for 0 on the rows; the totals at the end show 0,00.
        column.picture = QStringLiteral("@ZE 999,999,999.99");
        column.total = true;
        column.totalPicture = QString::fromUtf16(kAmountPicture);
        report.columns.push_back(column);
    }
    // Returns whatever the installed list-report runner returns.
    return framework::listReportRunner()(report);
}

} // namespace

JournalPeriod previousMonth(const xbase::Date &today)
{
    // A day in March gives the first of February through the last of February, whatever its
    // length, because the end is the day before the first of March. A day in January gives all of
    // December of the year before.
    const int year = today.month() == 1 ? today.year() - 1 : today.year();
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    const xbase::Date start = xbase::Date::fromYmd(year, month, 1);
    // The day before the first of today's month.
    const xbase::Date end = xbase::Date::fromYmd(today.year(), today.month(), 1).addDays(-1);
    return {start, end};
}

std::optional<std::vector<JournalEntry>>
journalEntries(const JournalPeriod &period, const std::function<void(double)> &progress)
{
    std::vector<JournalEntry> entries;
    for (const JournalLedger &ledger : kLedgers) {
        // If either ledger cannot be opened, nothing is returned, even when CONTACLI was already
        // read.
        if (!readLedger(ledger, period, entries, progress))
            return std::nullopt;
    }
    // Customers were read first: a stable sort on the date keeps them first on each date,
    // and each ledger's rows in the order they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) {
                         return a.registered < b.registered;
                     });
    return entries;
}

bool STA2_PNT(const JournalPeriod &period)
{
    const QString title = QStringLiteral("PRIMA NOTA DAL ") + xbase::dtoc(period.start) +
                          QStringLiteral(" AL ") + xbase::dtoc(period.end);
    std::optional<std::vector<JournalEntry>> entries;
    {
        // The progress dialog lives only in this block, so it is gone before the message or the
        // report is shown.
        gui::MeterDialog progress(framework::program().OMAINWIN.data(),
                                  QStringLiteral("Prima Nota dal ") + xbase::dtoc(period.start) +
                                      QStringLiteral(" AL ") + xbase::dtoc(period.end));
        progress.label()->say(title);
        gui::Meter &meter = *progress.meter();
        meter.set(0);
        // Percentages go straight to the meter, so each ledger in turn moves it from about 0 to
        // 100.
        entries = journalEntries(period, [&meter](double percent) { meter.set(percent); });
    }
    // False here means a table could not be opened. False below means nothing fell in the period.
    // Otherwise the report's own result is returned.
    if (!entries)
        return false;
    if (entries->empty()) {
        gui::msgInfo(QStringLiteral("Nessun Movimento Trovato !"), title);
        return false;
    }
    return printJournal(title, std::move(*entries));
}

bool STA_PNT()
{
    // The dialog opens on the previous month.
    JournalPeriod period = previousMonth(xbase::Date::today());
    gui::Dialog dialog(framework::program().OMAINWIN.data());
    dialog.setWindowTitle(QStringLiteral("Stampa Prima Nota"));
    dialog.setAccessibleName(QStringLiteral("Stampa Prima Nota"));
    dialog.setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("ELEPN_ICO")));
    const QFont labelFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    const QFont fieldFont = gui::FontRegistry::shared(gui::SharedFont::Get);

    auto *box = dialog.add(new gui::GroupBox(QStringLiteral("Periodo")), 0.5, 1, 100, 40);
    box->setFont(labelFont);
    box->setAccessibleName(QStringLiteral("Periodo"));
    const struct
    {
        const char *label;
        xbase::Date *date;
    } rows[] = {{"DALLA DATA", &period.start}, {"ALLA DATA", &period.end}};
    double row = 1;
    for (const auto &r : rows) {
        auto *label = new gui::Say(QString::fromLatin1(r.label));
        label->setFont(labelFont);
        dialog.add(label, gui::SAY_R(row), 1, 60, 10, box);
        xbase::Date *date = r.date;
        // The picker reads and writes period through the pointer, so an edited date lands in
        // period itself, which STA2_PNT then receives.
        auto *picker = new gui::DatePicker(
            gui::ValueRef{[date] { return xbase::Value(*date); },
                          [date](const xbase::Value &value) { *date = value.date(); }});
        picker->setObjectName(QString::fromLatin1(r.label));
        picker->setFont(fieldFont);
        picker->setAccessibleName(QString::fromLatin1(r.label));
        label->setBuddy(picker);
        dialog.add(picker, gui::GET_R(row), 8, 60, 12, box);
        row += 1.2;
    }
    // The group box is shrunk to its contents, with the left margin repeated on the right and half
    // of it at the bottom.
    const QRect content = box->childrenRect();
    const int margin = content.left();
    box->resize(content.right() + margin, content.bottom() + margin / 2);

    // Buttons go half a row below the box, with the box's bottom turned from pixels into rows.
    const double buttonsRow = box->geometry().bottom() / dialog.units().rowPixels() + 0.5;
    bool confirmed = false;
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    // Both buttons close the dialog the same way. Only CONFERMA sets confirmed, which decides
    // whether the journal is printed.
    dialog.addButton(
              QStringLiteral("&CONFERMA"), buttonsRow, 1, 60, 18,
              [&] {
                  confirmed = true;
                  dialog.closeAccepted();
              },
              true)
        ->setFont(buttonFont);
    dialog.addButton(QStringLiteral("&ESCI"), buttonsRow, 10, 60, 18, [&] { dialog.closeAccepted(); },
                     false, true)
        ->setFont(buttonFont);
    dialog.add(new gui::Bitmap(QStringLiteral("ELEPN_GET"), dialog.units().size(28, 28)),
               buttonsRow - 0.3, 19, 28, 28);
    const QRect all = dialog.childrenRect();
    // Fixed size: the widgets' extent, plus the box's left offset as a margin to the right and
    // below.
    dialog.setFixedSize(all.right() + box->geometry().left(), all.bottom() + box->geometry().left());
    dialog.centreOnScreen();
    dialog.exec();
    if (confirmed)
        STA2_PNT(period);
    // Always true, whether or not the journal was confirmed or printed.
    return true;
}

} // namespace accounts
