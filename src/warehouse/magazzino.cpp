/*
 * Applies one stock movement to an article's counters and reads stock on hand. AGG_ART maps an
 * operation code to a pair of counter fields and a sign. It finds the article by code, either in
 * an area that is already open or in ARTICOLI opened for the call. It locks the record unless it
 * is already locked, checks the record again under the lock, and writes the changes through
 * CounterChanges. Opening-stock and load operations also keep the last cost, the cost amount and
 * the average cost. The ESI functions read on-hand figures from the current record of a named
 * area.
 */
#include "warehouse/magazzino.h"

#include "masterdata/article_stock.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/text.h"
#include "framework/open_table.h"
#include "framework/zefofw.h"
#include "warehouse/article_counters.h"

#include <QLatin1StringView>

namespace warehouse {

namespace {

// The seek key is the code padded with spaces to 15 characters, so "AB12" is followed by 11
// spaces.
constexpr int kCodeWidth = 15;

// One operation code: the counters of its group and its sign.
struct StockOperation
{
    const char *code;
    QStringView quantityField;
    QStringView packagesField;
    int sign;
    bool carriesCost; // opening stock and loads: last cost and cost amount
};

// In the order the operations are compared.
constexpr StockOperation kOperations[] = {
    {"I-", u"INIQT", u"INICOL", -1, true},  {"I+", u"INIQT", u"INICOL", +1, true},
    {"C-", u"CARQT", u"CARCOL", -1, true},  {"C+", u"CARQT", u"CARCOL", +1, true},
    {"S-", u"SCAQT", u"SCACOL", -1, false}, {"S+", u"SCAQT", u"SCACOL", +1, false},
};

const StockOperation *operationFor(const QString &code)
{
    for (const StockOperation &operation : kOperations) {
        // The match is exact. "c+", or "C+" with a trailing space, finds nothing, and AGG_ART then
        // does nothing.
        if (code == QLatin1StringView(operation.code))
            return &operation;
    }
    return nullptr;
}

// Moves the date field forward to date when date is given and later (an empty stored date is
// earlier than any).
void moveDateForward(CounterChanges &changes, table::WorkArea &articles, QStringView name,
                     const xbase::Date &date)
{
    // For example, a stored 10th with a date of the 12th moves the field to the 12th, while a date
    // of the 8th leaves it. An empty date never moves the field.
    if (!date.isEmpty() && date > articles.value(name).date())
        changes.setDate(name, date);
}

// Positions articles on the article of code (code order) and tells whether it is there.
bool seekArticle(table::WorkArea &articles, const QString &code)
{
    // The caller's index order is restored before returning. The record pointer is left where the
    // seek put it.
    const int callerOrder = articles.order();
    articles.setOrder(1);
    articles.seek(xbase::Value(xbase::padRight(code, kCodeWidth)));
    // Landing on a record is not taken as a match: its trimmed code must equal the wanted code
    // exactly.
    const bool found =
        !articles.eof() && xbase::trimRight(articles.value(u"CODART").text()) == code;
    articles.setOrder(callerOrder);
    return found;
}

} // namespace

bool AGG_ART(const QString &alias, const QString &operation, const QString &code, double quantity,
             double packages, double price, double amount, const xbase::Date &loadDate,
             const xbase::Date &unloadDate)
{
    const StockOperation *stockOperation = operationFor(operation);
    const QString wanted = xbase::trimRight(code);
    // An unknown operation or a blank code changes nothing and counts as success.
    if (!stockOperation || wanted.isEmpty())
        return true;

    // With no alias given, ARTICOLI is opened here and held open until AGG_ART returns.
    framework::OpenTable ownOpening;
    QString articlesAlias = alias;
    if (alias.isEmpty()) {
        ownOpening = framework::APRI_DB(QStringLiteral("ARTICOLI"));
        if (!ownOpening)
            return false;
        articlesAlias = ownOpening.alias();
    }
    table::WorkArea *articles = table::workAreas().find(articlesAlias);
    if (!articles)
        throw table::TableError(articlesAlias, QStringLiteral("l'alias non esiste"));
    // An article that is not found is skipped and still reported as true.
    if (!seekArticle(*articles, wanted))
        return true;

    const std::uint32_t record = articles->recordNumber();
    // A lock the caller already held is kept afterwards. Only a lock taken here is released.
    const bool lockedBefore = articles->isLocked(record);
    if (!lockedBefore && !framework::R_LOCK(articlesAlias))
        return false;
    // R_LOCK may have waited with events running: find the area again.
    articles = table::workAreas().find(articlesAlias);
    if (!articles)
        return false;
    // Read again under the lock: another workstation may have deleted or recoded it meanwhile.
    bool changed = true;
    if (!articles->isDeleted() && xbase::trimRight(articles->value(u"CODART").text()) == wanted) {
        const int sign = stockOperation->sign;
        CounterChanges changes(*articles);
        // The sign applies to the figures as passed. "C-" with quantity 5 lowers CARQT by 5, and
        // "C+" with quantity -5 also lowers it.
        changes.setNumber(stockOperation->quantityField,
                          changes.number(stockOperation->quantityField) + sign * quantity);
        changes.setNumber(stockOperation->packagesField,
                          changes.number(stockOperation->packagesField) + sign * packages);
        if (stockOperation->carriesCost) {
            // PRCOS changes only on an incoming movement that carries a nonzero price.
            if (sign > 0 && price != 0)
                changes.setNumber(u"PRCOS", price);
            if (amount != 0) {
                changes.setNumber(u"IMPCOS", changes.number(u"IMPCOS") + sign * amount);
                // The average is recomputed from the updated IMPCOS together with INIQT and CARQT
                // as they stand after this movement.
                changes.setNumber(u"MEDCOS",
                                  masterdata::averageCost(changes.number(u"IMPCOS"),
                                                          changes.number(u"INIQT"),
                                                          changes.number(u"CARQT")));
            }
        }
        if (operation == QLatin1StringView("C+"))
            moveDateForward(changes, *articles, u"ULTCAR", loadDate);
        if (operation == QLatin1StringView("S+"))
            moveDateForward(changes, *articles, u"ULTSCA", unloadDate);
        // When fit reports false, nothing is written and AGG_ART returns false.
        changed = changes.fit();
        if (changed)
            changes.write();
    }
    // A record found deleted or recoded under the lock is left untouched. It is still committed,
    // unlocked and reported as true.
    articles->commit();
    if (!lockedBefore)
        articles->unlockRecord(record);
    return changed;
}

QString stockNotUpdatedMessage(const QStringList &codes)
{
    QStringList trimmed;
    for (const QString &code : codes) {
        const QString shown = xbase::trimRight(code);
        // Codes are trimmed, and duplicates are dropped while the first order is kept. "A1 ",
        // "A1", "B" gives "A1, B".
        if (!trimmed.contains(shown))
            trimmed << shown;
    }
    return QStringLiteral("Giacenza non aggiornata per: ") + trimmed.join(QStringLiteral(", ")) +
           QStringLiteral(". Eseguire Verifica Archivi.");
}

namespace {

table::WorkArea &articlesUnder(const QString &alias)
{
    // An alias with no open area is an error that is thrown, not a zero stock.
    table::WorkArea *articles = table::workAreas().find(alias);
    if (!articles)
        throw table::TableError(alias, QStringLiteral("l'alias non esiste"));
    return *articles;
}

} // namespace

double ESI_QTF(const QString &alias)
{
    return masterdata::quantityOnHand(articlesUnder(alias));
}

double ESI_CLF(const QString &alias)
{
    return masterdata::packagesOnHand(articlesUnder(alias));
}

} // namespace warehouse
