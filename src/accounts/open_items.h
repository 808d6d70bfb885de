#pragma once

#include "platform/xbase/date.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace table {
class WorkArea;
}

namespace accounts {

struct LedgerBook;

// Amounts are held in cents: sums and balances are exact, and "not zero" means not zero at the
// cent.
using Cents = std::int64_t;
Cents toCents(double amount);
double fromCents(Cents cents);

// One ledger row as the groupings read it.
struct LedgerEntry
{
    double party = 0;
    QString partyName;
    bool marked = false; // LINK "X"
    QString type;        // DOCTIPO, trailing blank removed
    double number = 0;
    QString letter; // DOCLET, trailing blanks removed
    xbase::Date date;
    Cents credit = 0; // TOTDOC
    Cents paid = 0;   // INCASSO or PAGATO
};

// A document's rows added up: its reference, the credit (or debt), the receipts (or payments)
// and, for the summaries, its party.
struct OpenItem
{
    double party = 0;
    QString partyName; // of the first row met
    QString type;      // of the first row met
    double number = 0;
    QString letter;
    xbase::Date date;
    Cents credit = 0;
    Cents paid = 0;
    Cents balance() const { return credit - paid; }
};

// How rows fall into items.
struct Grouping
{
    bool creditOnlyMarked = false; // a row's credit counts only when it is marked "X"
    bool byParty = false;          // the party is part of the document's key
    bool byType = false;           // the type letter is part of it
    bool byDocument = true;        // number, letter and date are (else one item per party)
};

// Rows added up per document (number, letter, date, and the party and type when the grouping
// says so) through a keyed map, in the order first met. Rows without any reference fall into
// one item.
std::vector<OpenItem> groupRows(const std::vector<LedgerEntry> &rows, const Grouping &grouping);
// The same added into items as the rows come, for a reader that does not keep the rows.
class ItemCollector final
{
public:
    explicit ItemCollector(const Grouping &grouping);
    ~ItemCollector();
    ItemCollector(const ItemCollector &) = delete;
    ItemCollector &operator=(const ItemCollector &) = delete;

    void add(const LedgerEntry &row);
    std::vector<OpenItem> take();

private:
    struct Map;
    Grouping m_grouping;
    std::vector<OpenItem> m_items;
    Map *m_map; // owned
};

// Items by document number (the open-items lists), or by party name (the summaries); the order
// of equal numbers or names stays the order first met.
void sortByNumber(std::vector<OpenItem> &items);
void sortByPartyName(std::vector<OpenItem> &items);

// The document number as every open-items text shows it: right-aligned in nine characters with
// a full stop every three digits, a leading zero below 10 ("       05"), then "/" and the
// letter when there is one.
QString documentNumberText(double number, const QString &letter);

// The texts of one item.
QString INF_PAP(const std::vector<OpenItem> &items, std::size_t index);  // "Fattura N. ..."
QString FINF_PAP(const std::vector<OpenItem> &items, std::size_t index); // "F       07/B del ..."
QString INF_RCL(const std::vector<OpenItem> &items, std::size_t index);  // "Fatt. N. ..."
QString INF_RFO(const std::vector<OpenItem> &items, std::size_t index);  // "Fatt. N. ...", "X ..."

// The rows of a ledger table as the groupings read them, each through the fields the book
// names; area must be positioned by the caller.
class EntryReader final
{
public:
    EntryReader(const table::WorkArea &area, const LedgerBook &book);
    LedgerEntry read() const;

private:
    const table::WorkArea &m_area;
    int m_party, m_partyName, m_link, m_type, m_number, m_letter, m_date, m_credit, m_paid;
};

// The open items of one party (its rows on the party tag, in the order they were entered),
// sorted by document number. Nothing when the ledger could not be opened.
std::optional<std::vector<OpenItem>> partyOpenItems(const LedgerBook &book, double party);

// The summary items of the ledger's rows whose registration date passes period (every row
// when period is empty), read in registration order, sorted by party name. Nothing when the
// ledger could not be opened.
using DateCondition = std::function<bool(const xbase::Date &registered)>;
std::optional<std::vector<OpenItem>> summaryItems(const LedgerBook &book,
                                                  const DateCondition &period);

} // namespace accounts
