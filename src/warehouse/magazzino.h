#pragma once

#include "platform/xbase/date.h"

#include <QString>
#include <QStringList>

namespace table {
class WorkArea;
}

namespace warehouse {

// `AGG_ART`: applies one signed operation to the stock counters of one article.
//   alias: an article table opened with APRI_DB (any order; code order is used and the
//     caller's order is given back), or empty: ARTICOLI is opened shared for this call.
//   operation: "I+", "I-" (opening), "C+", "C-" (loaded), "S+", "S-" (unloaded), compared
//     exactly; any other text changes nothing.
//   code: the article code; trailing blanks do not matter, an unknown, deleted or empty code
//     changes nothing.
//   quantity, packages: added ("+") or taken off ("-"). price, amount: 0 means none. The dates:
//     empty means none.
// The article is locked with R_LOCK, changed, written and released before the call returns, so
// a loop over articles in one area leaves none locked (a lock the area held before is kept).
// Every counter is rounded to its field's decimals. Returns false only when the counters could
// not be brought up to date: the article's lock was refused, ARTICOLI could not be opened, or a
// counter would no longer fit its field (then nothing is changed).
bool AGG_ART(const QString &alias, const QString &operation, const QString &code, double quantity,
             double packages, double price = 0, double amount = 0,
             const xbase::Date &loadDate = {}, const xbase::Date &unloadDate = {});

// The warning a save shows, once, after AGG_ART returned false for these article codes:
// "Giacenza non aggiornata per: " + the codes + ". Eseguire Verifica Archivi."
QString stockNotUpdatedMessage(const QStringList &codes);

// `ESI_QTF`, `ESI_CLF`: quantity and packages on hand of the current record of the article
// table open under alias (0 at end of file). A missing alias throws TableError.
double ESI_QTF(const QString &alias);
double ESI_CLF(const QString &alias);

} // namespace warehouse
