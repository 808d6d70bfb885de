#include "jobs/agenda.h"

#include "jobs/job_customers.h"
#include "jobs/mureno.h"
#include "jobs/mureno_print.h"
#include "jobs/site_filter.h"
#include "documents/document_list.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

#include <QVariantMap>

namespace jobs {

namespace {

const QString kCaption = QStringLiteral("Agenda Mureno");
const char16_t *const kNumberPicture = u"@E 999,999";
const char16_t *const kTotalPicture = u"@E 999,999,999.99";
const QColor kGreen{0, 128, 0};
const QColor kSelected{192, 192, 192};

constexpr int kNameOrder = 1;
constexpr int kNumberOrder = 2;

framework::RegisterNames agendaNames()
{
    framework::RegisterNames names = framework::RegisterNames::standard(
        QStringLiteral("MURENO"), QStringLiteral("MUR_"), kCaption, kCaption);
    names.caption = QStringLiteral("AGENDA MURENO");
    return names;
}

// The search of the document lists, on the agenda's orders.
const documents::DocumentListSpec &searchSpec()
{
    static const documents::DocumentListSpec spec = [] {
        documents::DocumentListSpec s;
        s.names = agendaNames();
        s.nameOrder = kNameOrder;
        s.numberOrder = kNumberOrder;
        return s;
    }();
    return spec;
}

QVariant toVariant(const AgendaFilter &filter)
{
    return QVariantMap{{QStringLiteral("customer"), filter.customer},
                       {QStringLiteral("name"), filter.name},
                       {QStringLiteral("site"), filter.site}};
}

JobFilter jobFilter(const AgendaFilter &filter)
{
    JobFilter rows;
    rows.customer = filter.customer;
    rows.site = filter.site;
    return rows;
}

std::vector<framework::ListColumn> agendaColumns()
{
    using framework::BRW_COL;
    return {
        {QStringLiteral("Cliente"),
         [](const table::WorkArea &area) { return area.value(u"DESCLI").text(); },
         int(BRW_COL(36)), false, 1},
        {QStringLiteral("Scheda N."),
         [](const table::WorkArea &area) {
             return xbase::Picture(kNumberPicture).format(area.value(u"MURNUM")) +
                    QLatin1Char(' ');
         },
         int(BRW_COL(11)), true, 2},
        // The date's header orders by total, as the agenda always did.
        {QStringLiteral("Mureno del"),
         [](const table::WorkArea &area) { return xbase::dtoc(area.value(u"MURDEL").date()); },
         int(BRW_COL(12)), false, 3},
        {QStringLiteral("Cantiere"),
         [](const table::WorkArea &area) { return area.value(u"MURDES").text(); },
         int(BRW_COL(24)), false, 4},
        {QStringLiteral("Totale Mureno"),
         [](const table::WorkArea &area) {
             return xbase::Picture(kTotalPicture).format(area.value(u"TOTFAT"));
         },
         int(BRW_COL(12)), true, 0},
    };
}

// Sets the window's filter and title, then back to the first row.
void applyFilter(framework::WindowRecord &record, const AgendaFilter &filter)
{
    record.extra = toVariant(filter);
    record.caption = agendaTitle(filter);
    if (record.window)
        record.window->setWindowTitle(record.caption);
    if (table::WorkArea *area = record.area())
        jobFilter(filter).apply(*area);
    if (record.grid) {
        record.grid->goTop();
        record.grid->refresh();
    }
}

QString amount(double value)
{
    return xbase::Picture(kTotalPicture).format(xbase::Value(value)).trimmed();
}

} // namespace

AgendaFilter agendaFilter(const framework::WindowRecord &record)
{
    const QVariantMap map = record.extra.toMap();
    AgendaFilter filter;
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
    if (!chosen)
        return true;
    return MUR2_BRW(int(chosen->code), chosen->name);
}

bool MUR2_BRW(int customer, const QString &name)
{
    AgendaFilter filter;
    filter.customer = customer > 0 ? customer : -1;
    filter.name = customer > 0 ? name.trimmed() : QString();

    framework::ListWindowSpec window;
    window.names = agendaNames();
    window.order = kNameOrder;
    window.columns = agendaColumns();
    window.standardButtons = 4;
    window.extra = toVariant(filter);
    window.caption = agendaTitle(filter);
    window.font = framework::program().OELEFNT;
    window.prepare = [filter](table::WorkArea &area) { jobFilter(filter).apply(area); };
    window.colours = [](const table::WorkArea &area) {
        gui::RowColours colours;
        colours.foreground = area.value(u"FATTO").logical() ? kGreen : QColor(Qt::black);
        colours.background = QColor();
        return colours;
    };
    window.buttons = {
        {QStringLiteral("325"), QStringLiteral("Elenco   "),
         QStringLiteral("[F5] Anteprima Stampa Elenco ") + kCaption,
         [](framework::WindowRecord &record) { MUR_STA(record, true); }},
        {QStringLiteral("MUR_BAR"), QStringLiteral("Stampa   "), QStringLiteral("Stampa ") + kCaption,
         [](framework::WindowRecord &record) { MUR_GUI(record); }},
        {QStringLiteral("CIT_BAR"), QStringLiteral("Status   "),
         QStringLiteral("Mureno Completato"),
         [](framework::WindowRecord &record) { MUR_SPU(record); }},
        {QStringLiteral("TOT_BAR"), QStringLiteral("Totali   "),
         QStringLiteral("Totale dei Mureno"),
         [](framework::WindowRecord &record) { MUR_TGN(record); }},
        {QStringLiteral("INFO_BAR"), QStringLiteral("Filtro   "), QStringLiteral("Filtro Cantiere"),
         [](framework::WindowRecord &record) { MUR_FIL(record); }},
    };
    framework::ListWindow *opened = framework::ListWindow::open(window);
    if (opened && opened->grid())
        opened->grid()->setSelectedBackground(kSelected);
    return true;
}

bool MUR_STA(framework::WindowRecord &record, bool preview)
{
    QPointer<gui::Grid> grid = record.grid;
    table::WorkArea *area = record.area();
    if (!grid || !area)
        return false;
    framework::ListReport report = framework::listReportFor(record, preview);
    report.titles = QStringList{record.caption.isEmpty() ? agendaTitle(agendaFilter(record))
                                                         : record.caption,
                                QString()};
    report.pageTotal = false;
    auto cell = [&record](int column) { return framework::gridCell(record, column); };
    auto field = [&record](const char16_t *name) {
        return framework::fieldFigure(record, QString::fromUtf16(name));
    };
    report.columns.push_back({QStringLiteral("Cliente"), 30, false, cell(0)});
    framework::ListReportColumn number;
    number.title = QStringLiteral("Scheda N.");
    number.width = 8;
    number.alignRight = true;
    number.number = field(u"MURNUM");
    number.picture = QString::fromUtf16(kNumberPicture);
    report.columns.push_back(number);
    report.columns.push_back({QStringLiteral("Mureno del"), 8, false, cell(2)});
    report.columns.push_back({QStringLiteral("Cantiere"), 20, false, cell(3)});
    framework::ListReportColumn total;
    total.title = QStringLiteral("Totale Mureno");
    total.width = 10;
    total.alignRight = true;
    total.number = field(u"TOTFAT");
    total.picture = QString::fromUtf16(kTotalPicture);
    total.total = true;
    report.columns.push_back(total);
    return framework::printGridRows(record, report);
}

bool MUR_SRC(framework::WindowRecord &record, int key)
{
    return documents::searchDocumentList(searchSpec(), record, key);
}

bool MUR_SPU(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area || area->eof())
        return true;
    const bool completed = area->value(u"FATTO").logical();
    const QString question = completed
                                 ? QStringLiteral("Cambiare Status in Mureno Aperto ?")
                                 : QStringLiteral("Confermi Status come Mureno Completato ?");
    if (!gui::msgYesNo(question, framework::program().PRG_TIT, record.window))
        return true;
    if (!framework::R_LOCK(area->alias()))
        return true;
    area->setValue(u"FATTO", !completed);
    area->commit();
    area->unlockRecord(area->recordNumber());
    if (record.grid)
        record.grid->refresh();
    return true;
}

bool MUR_TGN(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    if (!area)
        return true;
    const std::uint32_t current = area->recordNumber();
    double completed = 0;
    double open = 0;
    // The filter of the window holds: only the cards it shows count.
    for (area->goTop(); !area->eof(); area->skip())
        (area->value(u"FATTO").logical() ? completed : open) += area->value(u"TOTFAT").number();
    completed = xbase::round(completed, 2);
    open = xbase::round(open, 2);
    if (record.grid)
        record.grid->goTop();
    else if (current != 0)
        area->goTo(current);
    const AgendaFilter filter = agendaFilter(record);
    QString text = QStringLiteral("RIEPILOGO DEI MURENO:\n\n");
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
    AgendaFilter filter = agendaFilter(record);
    filter.site = *site;
    applyFilter(record, filter);
    return true;
}

void declareAgenda()
{
    framework::RegisterDeclaration declaration;
    declaration.prefix = QStringLiteral("MUR_");
    declaration.GET = [](int mode, framework::WindowRecord &record) {
        return MUR_GET(mode, &record);
    };
    declaration.INF = [](framework::WindowRecord &record) {
        if (record.window)
            record.window->setWindowTitle(agendaTitle(agendaFilter(record)));
        return true;
    };
    declaration.STA = MUR_STA;
    declaration.SRC = MUR_SRC;
    framework::RegisterFunctions::instance().declare(declaration);
}

} // namespace jobs
