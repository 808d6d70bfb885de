/*
 * Builds the Mureno agenda: a costed list of the MURENO job cards, narrowed by customer and by
 * site. MUR_BRW lets the user pick a customer and hands over to MUR2_BRW, which builds the list
 * window from the shared agendaList spec, stores the filter in the window record's extra as a
 * variant map, and applies it to the area through prepare. MUR_FIL later reads that map back with
 * agendaFilter, changes the site and applies it again through applyFilter, so between calls the
 * filter lives only in extra. MUR_TGN adds up TOTFAT over the filtered cards, split by their FATTO
 * flag.
 */
#include "jobs/agenda.h"

#include "jobs/job_customers.h"
#include "jobs/mureno.h"
#include "jobs/mureno_print.h"
#include "jobs/site_filter.h"
#include "documents/costed_list.h"
#include "documents/document_list.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/window_record.h"

#include <QVariantMap>

namespace jobs {

namespace {

const QString kCaption = QStringLiteral("Agenda Mureno");

framework::RegisterNames agendaNames()
{
    // The caption serves as both singular and plural, so dialogs, messages and tooltips all say
    // "Agenda Mureno".
    framework::RegisterNames names = framework::RegisterNames::standard(
        QStringLiteral("MURENO"), QStringLiteral("MUR_"), kCaption, kCaption);
    names.caption = QStringLiteral("AGENDA MURENO");
    // A card is saved anew at the end of its table; its number is counted per customer.
    names.sameRecordFields = {QStringLiteral("MURNUM"), QStringLiteral("CODCLI")};
    names.sameRecordOrder = 2;
    return names;
}

// The agenda is the costed list of the job cards, their completed flag in the place of the
// accepted one; its totals count only the cards it shows.
const documents::CostedListSpec &agendaList()
{
    // Built once, on first use, by the lambda called in place; every caller gets the same spec for
    // the life of the process.
    static const documents::CostedListSpec spec = [] {
        documents::CostedListSpec s;
        s.names = agendaNames();
        s.partyHeader = QStringLiteral("Cliente");
        s.partyField = QStringLiteral("DESCLI");
        s.numberHeader = QStringLiteral("Scheda N.");
        s.numberField = QStringLiteral("MURNUM");
        s.dateHeader = QStringLiteral("Mureno del");
        s.dateField = QStringLiteral("MURDEL");
        s.referenceHeader = QStringLiteral("Cantiere");
        s.referenceField = QStringLiteral("MURDES");
        s.totalHeader = QStringLiteral("Totale Mureno");
        s.pendingColour = Qt::black;
        s.printBitmap = QStringLiteral("MUR_BAR");
        s.statusTip = QStringLiteral("Mureno Completato");
        s.totalsTip = QStringLiteral("Totale dei Mureno");
        s.printDocument = MUR_GUI;
        s.toPendingQuestion = QStringLiteral("Cambiare Status in Mureno Aperto ?");
        s.toAcceptedQuestion = QStringLiteral("Confermi Status come Mureno Completato ?");
        // The totals button of the costed list shows MUR_TGN's summary.
        s.showTotals = [](framework::WindowRecord &record) { MUR_TGN(record); };
        s.reportReferenceHeader = QStringLiteral("Cantiere");
        s.reportTotalHeader = QStringLiteral("Totale Mureno");
        s.reportTotalWidth = 10;
        return s;
    }();
    return spec;
}

QVariant toVariant(const AgendaFilter &filter)
{
    // These keys must match the ones agendaFilter reads back.
    return QVariantMap{{QStringLiteral("customer"), filter.customer},
                       {QStringLiteral("name"), filter.name},
                       {QStringLiteral("site"), filter.site}};
}

JobFilter jobFilter(const AgendaFilter &filter)
{
    // The name is left out: it only feeds the title.
    JobFilter rows;
    rows.customer = filter.customer;
    rows.site = filter.site;
    return rows;
}

// Sets the window's filter and title, then back to the first row.
void applyFilter(framework::WindowRecord &record, const AgendaFilter &filter)
{
    // extra is written first, so any later agendaFilter call sees this filter; the caption is kept
    // in the record so that the count caption does not replace the filter title.
    record.extra = toVariant(filter);
    record.caption = agendaTitle(filter);
    if (record.window)
        record.window->setWindowTitle(record.caption);
    if (table::WorkArea *area = record.area())
        jobFilter(filter).apply(*area);
    if (record.grid) {
        // Back to the first row of the new selection before the grid redraws.
        record.grid->goTop();
        record.grid->refresh();
    }
}

QString amount(double value)
{
    return xbase::Picture(documents::kListTotalPicture).format(xbase::Value(value)).trimmed();
}

} // namespace

AgendaFilter agendaFilter(const framework::WindowRecord &record)
{
    const QVariantMap map = record.extra.toMap();
    AgendaFilter filter;
    // A missing key gives -1; agendaTitle treats -1, and 0 as well, as no customer.
    filter.customer = map.value(QStringLiteral("customer"), -1).toInt();
    filter.name = map.value(QStringLiteral("name")).toString();
    filter.site = map.value(QStringLiteral("site")).toString();
    return filter;
}

QString agendaTitle(const AgendaFilter &filter)
{
    QString title = QStringLiteral("AGENDA MURENO");
    if (filter.customer > 0)
        title += QStringLiteral(": ") + customerTitlePart(filter.customer, filter.name);
    return siteFilterTitle(title, filter.site);
}

bool MUR_BRW()
{
    CustomerChoice choice;
    choice.title = QStringLiteral("AGENDA MURENO");
    choice.icon = QStringLiteral("MUR_ICO");
    choice.bitmap = QStringLiteral("MUR_GET");
    choice.allEntry = QStringLiteral("TUTTE LE SCHEDE MURENO");
    const std::optional<JobCustomer> chosen = preselectCustomer(choice);
    // Cancelling the choice opens nothing and is not a failure.
    if (!chosen)
        return true;
    return MUR2_BRW(int(chosen->code), chosen->name);
}

bool MUR2_BRW(int customer, const QString &name)
{
    AgendaFilter filter;
    // A customer of 0 or below becomes -1 with no name, so the title names no customer.
    filter.customer = customer > 0 ? customer : -1;
    filter.name = customer > 0 ? name.trimmed() : QString();

    framework::ListWindowSpec window = documents::costedListWindow(agendaList());
    window.extra = toVariant(filter);
    window.caption = agendaTitle(filter);
    // The filter is captured by value, so the opening applies the filter chosen here.
    window.prepare = [filter](table::WorkArea &area) { jobFilter(filter).apply(area); };
    // The agenda's list preview is "Elenco" in place of the standard "Anteprima"; the site
    // filter comes last.
    window.standardButtons = 4;
    // Put at the front, so "Elenco" comes before the other buttons; it previews MUR_STA.
    window.buttons.insert(window.buttons.begin(),
                          {QStringLiteral("325"), QStringLiteral("Elenco   "),
                           QStringLiteral("[F5] Anteprima Stampa Elenco ") + kCaption,
                           [](framework::WindowRecord &record) { MUR_STA(record, true); }});
    window.buttons.push_back({QStringLiteral("INFO_BAR"), QStringLiteral("Filtro   "),
                              QStringLiteral("Filtro Cantiere"),
                              [](framework::WindowRecord &record) { MUR_FIL(record); }});
    framework::ListWindow::open(window);
    return true;
}

bool MUR_STA(framework::WindowRecord &record, bool preview)
{
    return documents::printCostedList(agendaList(), record, preview);
}

bool MUR_SRC(framework::WindowRecord &record, int key)
{
    return documents::searchCostedList(record, key);
}

bool MUR_SPU(framework::WindowRecord &record)
{
    documents::switchAccepted(agendaList(), record);
    return true;
}

bool MUR_TGN(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    // Kept so that a window without a grid can go back to its card after the loop.
    const std::uint32_t current = area->recordNumber();
    double completed = 0;
    double open = 0;
    // The filter of the window holds: only the cards it shows count.
    for (area->goTop(); !area->eof(); area->skip())
        (area->value(u"FATTO").logical() ? completed : open) += area->value(u"TOTFAT").number();
    // Rounded once, after the sum, to two decimals.
    completed = xbase::round(completed, 2);
    open = xbase::round(open, 2);
    // With a grid the position ends on the first row rather than the starting card; without one
    // the area goes back to the card it was on, unless it was on none.
    if (record.grid)
        record.grid->goTop();
    else if (current != 0)
        area->goTo(current);
    const AgendaFilter filter = agendaFilter(record);
    QString text = QStringLiteral("RIEPILOGO DEI MURENO:\n\n");
    // A chosen customer replaces the summary heading with the customer's code and name; it is not
    // added in front of it.
    if (filter.customer > 0)
        text = QStringLiteral("CLIENTE: ") + QString::number(filter.customer) +
               QLatin1Char('\n') + filter.name + QStringLiteral("\n\n");
    text += QStringLiteral("TOTALE MURENO COMPLETATI € ") + amount(completed) +
            QStringLiteral("\n\nTOTALE MURENO DA COMPLETARE € ") + amount(open);
    gui::msgInfo(text, framework::program().PRG_TIT, record.window);
    return true;
}

bool MUR_FIL(framework::WindowRecord &record)
{
    const std::optional<QString> site = askSiteFilter();
    if (!site)
        return true;
    // Customer and name stay as stored in extra; only the site changes.
    AgendaFilter filter = agendaFilter(record);
    filter.site = *site;
    applyFilter(record, filter);
    return true;
}

void declareAgenda()
{
    // The costed list is declared with MUR_GET as its edit function, passed the record's address.
    documents::declareCostedList(agendaList(), [](int mode, framework::WindowRecord &record) {
        return MUR_GET(mode, &record);
    });
}

} // namespace jobs
