#include "warehouse/ver_mag.h"

#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "masterdata/article_stock.h"
#include "platform/gui/meter.h"
#include "platform/table/table_files.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/numbers.h"
#include "warehouse/article_counters.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <cstdint>

namespace warehouse {

namespace {

// What one article's movements add up to. Quantities and amounts are held in cents and
// packages whole, so any number of rows sums exactly.
struct Entry
{
    std::int64_t openingQuantity = 0;
    std::int64_t openingPackages = 0;
    std::int64_t loadedQuantity = 0;
    std::int64_t loadedPackages = 0;
    std::int64_t unloadedQuantity = 0;
    std::int64_t unloadedPackages = 0;
    double lastCost = 0;
    std::int64_t costAmount = 0;
    xbase::Date lastLoad;
    xbase::Date lastUnload;
};

// Keyed by the code as stored (15 characters): codes are compared exactly.
using Entries = QHash<QString, Entry>;

std::int64_t cents(double value)
{
    return std::llround(xbase::round(value, 2) * 100);
}

std::int64_t whole(double value)
{
    return std::llround(value);
}

double fromCents(std::int64_t value)
{
    return double(value) / 100;
}

enum class PassKind {
    Opening,    // RIMANENZ: opening quantity, cost amount, last cost
    Loads,      // CARICO: loaded quantity, cost amount, net last cost, last load date
    ByMovement, // PRODUZIO, RETTIFI: "C" loaded, "S" unloaded, any other skipped
    Unloads,    // SCARICO: unloaded quantity, last unload date
};

struct MovementPass
{
    const char *table;
    PassKind kind;
    double meterBefore;
    // The last cost and the last dates are those of an article's last row in the order of the
    // first tag. Loads and unloads are read in that order; the other tables in record order,
    // which gives the same figures (production and adjustments set no "last" slot, and the
    // opening rows of one code stand in the code tag in record order) at a third of the cost.
    bool inTagOrder;
};

constexpr MovementPass kPasses[] = {
    {"RIMANENZ", PassKind::Opening, 100.0 / 6, false},
    {"CARICO", PassKind::Loads, 200.0 / 6, true},
    {"PRODUZIO", PassKind::ByMovement, 50, false},
    {"RETTIFI", PassKind::ByMovement, 400.0 / 6, false},
    {"SCARICO", PassKind::Unloads, 500.0 / 6, true},
};

QString notAvailable(const QString &table)
{
    return QStringLiteral("Giacenze non ricalcolate: archivio ") + table +
           QStringLiteral(" non disponibile");
}

// The field positions one pass reads, resolved once.
struct RowFields
{
    explicit RowFields(const table::WorkArea &area)
        : code(area.fieldIndex(u"CODART")), quantity(area.fieldIndex(u"QT")),
          packages(area.fieldIndex(u"COLLI")), price(area.fieldIndex(u"PU")),
          amount(area.fieldIndex(u"IMP")), discount(area.fieldIndex(u"SCO")),
          documentDate(area.fieldIndex(u"CARDEL")), registered(area.fieldIndex(u"DATAREG")),
          movement(area.fieldIndex(u"MOV"))
    {}
    int code, quantity, packages, price, amount, discount, documentDate, registered, movement;
};

// Adds one movement row to its article's entry.
void countRow(const table::WorkArea &area, const RowFields &fields, PassKind kind,
              Entries &entries)
{
    const std::int64_t quantity = cents(area.value(fields.quantity).number());
    const std::int64_t packages = whole(area.value(fields.packages).number());
    switch (kind) {
    case PassKind::Opening: {
        Entry &entry = entries[area.value(fields.code).text()];
        entry.openingQuantity += quantity;
        entry.openingPackages += packages;
        entry.costAmount += cents(area.value(fields.amount).number());
        entry.lastCost = area.value(fields.price).number();
        break;
    }
    case PassKind::Loads: {
        Entry &entry = entries[area.value(fields.code).text()];
        entry.loadedQuantity += quantity;
        entry.loadedPackages += packages;
        entry.costAmount += cents(area.value(fields.amount).number());
        const double price = area.value(fields.price).number();
        entry.lastCost =
            xbase::round(price - price * area.value(fields.discount).number() / 100, 4);
        entry.lastLoad = area.value(fields.documentDate).date();
        break;
    }
    case PassKind::ByMovement: {
        const QString movement = area.value(fields.movement).text();
        const bool loaded = movement == QLatin1String("C");
        if (!loaded && movement != QLatin1String("S"))
            break;
        Entry &entry = entries[area.value(fields.code).text()];
        (loaded ? entry.loadedQuantity : entry.unloadedQuantity) += quantity;
        (loaded ? entry.loadedPackages : entry.unloadedPackages) += packages;
        break;
    }
    case PassKind::Unloads: {
        Entry &entry = entries[area.value(fields.code).text()];
        entry.unloadedQuantity += quantity;
        entry.unloadedPackages += packages;
        entry.lastUnload = area.value(fields.registered).date();
        break;
    }
    }
}

// Reads one movement table into entries. False when it cannot be opened shared with its index.
bool countTable(const MovementPass &pass, const xbase::Date &date, Entries &entries)
{
    const QString name = QString::fromLatin1(pass.table);
    if (!QFileInfo::exists(table::tableFilePath(name, QStringLiteral("DBF"))))
        return false;
    const framework::OpenTable opening = framework::APRI_DB(name);
    if (!opening)
        return false;
    table::WorkArea &area = opening.area();
    if (!area.setOrder(1) || !area.setOrder(pass.inTagOrder ? 1 : 0))
        return false;
    const RowFields fields(area);
    const bool dated = !date.isEmpty() && pass.kind != PassKind::Opening;
    for (area.goTop(); !area.eof(); area.skip(1)) {
        if (dated && area.value(fields.registered).date() > date)
            continue;
        countRow(area, fields, pass.kind, entries);
    }
    return true;
}

// Sets the counters of the current article from its entry (zero quantities without one).
// False when a value would not fit its field; the record is then left as it was.
bool recountArticle(table::WorkArea &articles, const Entries &entries)
{
    CounterChanges changes(articles);
    const auto it = entries.constFind(articles.value(u"CODART").text());
    const Entry none;
    const Entry &entry = it != entries.cend() ? *it : none;
    changes.setNumber(u"INIQT", fromCents(entry.openingQuantity));
    changes.setNumber(u"INICOL", double(entry.openingPackages));
    changes.setNumber(u"CARQT", fromCents(entry.loadedQuantity));
    changes.setNumber(u"CARCOL", double(entry.loadedPackages));
    changes.setNumber(u"SCAQT", fromCents(entry.unloadedQuantity));
    changes.setNumber(u"SCACOL", double(entry.unloadedPackages));
    if (it != entries.cend()) {
        changes.setNumber(u"PRCOS", entry.lastCost);
        changes.setNumber(u"IMPCOS", fromCents(entry.costAmount));
        changes.setDate(u"ULTCAR", entry.lastLoad);
        changes.setDate(u"ULTSCA", entry.lastUnload);
        changes.setNumber(u"MEDCOS",
                          masterdata::averageCost(changes.number(u"IMPCOS"),
                                                  changes.number(u"INIQT"),
                                                  changes.number(u"CARQT")));
    }
    if (!changes.fit())
        return false;
    changes.write();
    return true;
}

// "<what> in <table> per: A1, B2" with at most ten codes named.
QString articlesLeftOut(const QString &what, const QString &table, const QStringList &codes)
{
    constexpr int kNamed = 10;
    QStringList named = codes.mid(0, kNamed);
    if (codes.size() > kNamed)
        named << QStringLiteral("e altri %1").arg(codes.size() - kNamed);
    return what + QStringLiteral(" in ") + table + QStringLiteral(" per: ") +
           named.join(QStringLiteral(", "));
}

// Writes the entries into every article of articles, in code order.
QStringList writeArticles(table::WorkArea &articles, const QString &name, const Entries &entries,
                          gui::Meter &meter)
{
    const bool registered = table::workAreas().find(articles.alias()) == &articles;
    QStringList busy;
    QStringList tooLarge;
    articles.setOrder(1);
    for (articles.goTop(); !articles.eof(); articles.skip(1)) {
        const std::uint32_t record = articles.recordNumber();
        const QString code = articles.value(u"CODART").text().trimmed();
        if (!articles.isExclusive()) {
            const bool held =
                registered ? framework::R_LOCK(articles.alias()) : articles.lockRecord();
            if (!held) {
                busy << code;
                continue;
            }
        }
        if (!recountArticle(articles, entries))
            tooLarge << code;
        articles.commit();
        if (!articles.isExclusive())
            articles.unlockRecord(record);
    }
    meter.set(100);
    QStringList notDone;
    if (!busy.isEmpty())
        notDone << articlesLeftOut(QStringLiteral("Giacenza non ricalcolata (articolo occupato)"),
                                   name, busy);
    if (!tooLarge.isEmpty())
        notDone << articlesLeftOut(QStringLiteral("Giacenza non ricalcolata (valori troppo grandi)"),
                                   name, tooLarge);
    return notDone;
}

} // namespace

QStringList VER_MAG(gui::MeterLabel &label, gui::Meter &meter, const xbase::Date &date,
                    table::WorkArea *dateCopy)
{
    Q_ASSERT(date.isEmpty() || dateCopy);
    label.say(QStringLiteral("Verifica Magazzino Articoli in corso ..."));
    Entries entries;
    for (const MovementPass &pass : kPasses) {
        meter.set(pass.meterBefore);
        if (!countTable(pass, date, entries))
            return {notAvailable(QString::fromLatin1(pass.table))};
    }
    meter.set(100);
    label.say(QStringLiteral("Aggiornamento Esistenze Magazzino in corso ..."));
    meter.set(100.0 / 3);
    if (!date.isEmpty())
        return writeArticles(*dateCopy, QStringLiteral("T_ARTICO"), entries, meter);
    const QString articlesName = QStringLiteral("ARTICOLI");
    if (!QFileInfo::exists(table::tableFilePath(articlesName, QStringLiteral("DBF"))))
        return {notAvailable(articlesName)};
    const framework::OpenTable articles = framework::APRI_DB(articlesName);
    if (!articles || !articles.area().hasIndex())
        return {notAvailable(articlesName)};
    return writeArticles(articles.area(), articlesName, entries, meter);
}

} // namespace warehouse
