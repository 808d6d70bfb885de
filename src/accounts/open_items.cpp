/*
 * Turns ledger rows into open items. EntryReader reads the current row of a positioned work area
 * into a LedgerEntry with its amounts in cents. ItemCollector adds each entry into the item of its
 * key through a hash map from key to position in its item vector, and take hands the items over in
 * the order first met. partyOpenItems and summaryItems open the ledger, walk it on the party tag
 * or in registration order, feed a collector and sort the result. The text functions format one
 * item by index and give an empty string when the index is past the end.
 */
#include "accounts/open_items.h"

#include "accounts/ledger_book.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/text.h"
#include "framework/zefofw.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace accounts {

Cents toCents(double amount)
{
    // Rounds half away from zero, so 0.125 becomes 12.5 and then 13 cents, and -0.125 becomes -13.
    return Cents(std::llround(amount * 100.0));
}

// The inverse of toCents: 1235 cents gives 12.35.
double fromCents(Cents cents)
{
    return double(cents) / 100.0 + 0.0;
}

namespace {

// A document's key, packed so that a million rows hash quickly.
struct ItemKey
{
    // Zero when the grouping leaves the party out, so every party shares this part of the key.
    std::int64_t party = 0;
    std::int64_t number = 0;
    // The letter's first two UTF-16 units sit in the low 32 bits and the type's in the high 32
    // bits; bit 63 is also set when the letter is longer than two characters.
    std::uint64_t letterAndType = 0;
    // Julian day of the document date, zero when the grouping is not by document.
    std::int32_t date = 0;
    friend bool operator==(const ItemKey &, const ItemKey &) = default;
};

struct ItemKeyHash
{
    std::size_t operator()(const ItemKey &key) const noexcept
    {
        // Folds each field in turn into the running value, mixing in shifted copies of it, so that
        // keys differing in a single field land far apart.
        std::uint64_t h = std::uint64_t(key.party) * 0x9E3779B97F4A7C15ull;
        h ^= std::uint64_t(key.number) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= key.letterAndType + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        h ^= std::uint64_t(std::uint32_t(key.date)) + (h << 6) + (h >> 2);
        return std::size_t(h);
    }
};

// Packs up to two UTF-16 units, the first at shift and the second 16 bits higher: "AB" at shift 0
// gives 0x00420041.
std::uint64_t packText(const QString &text, int shift)
{
    std::uint64_t packed = 0;
    for (int i = 0; i < text.size() && i < 2; ++i)
        packed |= std::uint64_t(text.at(i).unicode()) << (shift + 16 * i);
    return packed;
}

// Fields the grouping excludes stay zero. When byDocument is false, number, letter and date are
// never set, so all rows of one party (or of one type) collapse into a single item.
ItemKey keyOf(const LedgerEntry &row, const Grouping &grouping)
{
    ItemKey key;
    if (grouping.byParty)
        key.party = std::llround(row.party);
    if (grouping.byType)
        key.letterAndType |= packText(row.type, 32);
    if (!grouping.byDocument)
        return key;
    // The number is rounded to an integer, so 12.0 and 12.4 fall into the same item.
    key.number = std::llround(row.number);
    key.letterAndType |= packText(row.letter, 0) | (row.letter.size() > 2 ? 1ull << 63 : 0);
    key.date = row.date.julianDay();
    return key;
}

QString dateText(const xbase::Date &date)
{
    return xbase::dtoc(date);
}

// The number as documentNumberText pads it, then " del " and the date, e.g. "       05/A del "
// followed by the date text.
QString referenceText(const OpenItem &item)
{
    return documentNumberText(item.number, item.letter) + QStringLiteral(" del ") +
           dateText(item.date);
}

// A null result for an index past the end is what makes every text function return an empty string
// there.
const OpenItem *itemAt(const std::vector<OpenItem> &items, std::size_t index)
{
    return index < items.size() ? &items[index] : nullptr;
}

} // namespace

// Keeps the hash map out of the header; each value is the index of the key's item in m_items.
struct ItemCollector::Map
{
    std::unordered_map<ItemKey, std::size_t, ItemKeyHash> positions;
};

ItemCollector::ItemCollector(const Grouping &grouping) : m_grouping(grouping), m_map(new Map) {}

// The collector owns the map; copying is deleted so that it is never deleted twice.
ItemCollector::~ItemCollector()
{
    delete m_map;
}

void ItemCollector::add(const LedgerEntry &row)
{
    // With creditOnlyMarked, an unmarked row still adds its paid amount but no credit: an unmarked
    // row with TOTDOC 100.00 adds 0 to the credit.
    const Cents credit = !m_grouping.creditOnlyMarked || row.marked ? row.credit : 0;
    // try_emplace stores the next index only when the key is new, so one lookup both finds an
    // existing item and reserves the place of a new one.
    const auto [place, isNew] = m_map->positions.try_emplace(keyOf(row, m_grouping), m_items.size());
    if (isNew) {
        // A new item takes the party name, type, number, letter and date of its first row; later
        // rows only add their amounts.
        m_items.push_back({row.party, row.partyName, row.type, row.number, row.letter, row.date,
                           credit, row.paid});
        return;
    }
    OpenItem &item = m_items[place->second];
    item.credit += credit;
    item.paid += row.paid;
}

std::vector<OpenItem> ItemCollector::take()
{
    // The positions index the vector being handed over, so they are cleared with it.
    m_map->positions.clear();
    return std::move(m_items);
}

std::vector<OpenItem> groupRows(const std::vector<LedgerEntry> &rows, const Grouping &grouping)
{
    ItemCollector collector(grouping);
    for (const LedgerEntry &row : rows)
        collector.add(row);
    return collector.take();
}

void sortByNumber(std::vector<OpenItem> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const OpenItem &a, const OpenItem &b) { return a.number < b.number; });
}

void sortByPartyName(std::vector<OpenItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const OpenItem &a, const OpenItem &b) {
        return xbase::compare(a.partyName, b.partyName) < 0;
    });
}

// Numbers from 0 up to below 10 get a leading zero and a right justification to nine characters (5
// gives "       05"); every other number, negatives included, goes through the picture. The letter
// is trimmed first: 5 with " B " gives "       05/B".
QString documentNumberText(double number, const QString &letter)
{
    QString text;
    if (number >= 0 && number < 10)
        text = (QLatin1Char('0') + QString::number(qint64(number))).rightJustified(9);
    else
        text = xbase::Picture(u"@E 9,999,999").format(xbase::Value(number));
    const QString trimmedLetter = letter.trimmed();
    if (!trimmedLetter.isEmpty())
        text += QLatin1Char('/') + trimmedLetter;
    return text;
}

// Any type other than "F" or "N", including an empty one, reads "Incasso" and carries no
// reference.
QString INF_PAP(const std::vector<OpenItem> &items, std::size_t index)
{
    const OpenItem *item = itemAt(items, index);
    if (!item)
        return {};
    if (item->type == QLatin1String("F"))
        return QStringLiteral("Fattura N. ") + referenceText(*item);
    if (item->type == QLatin1String("N"))
        return QStringLiteral("Nota Cred. ") + referenceText(*item);
    return QStringLiteral("Incasso");
}

QString FINF_PAP(const std::vector<OpenItem> &items, std::size_t index)
{
    const OpenItem *item = itemAt(items, index);
    if (!item)
        return {};
    // An empty type becomes one blank, so the reference keeps its column.
    const QString type = item->type.isEmpty() ? QStringLiteral(" ") : item->type;
    return type + referenceText(*item);
}

namespace {

// A blank type gives an empty text; types other than F and N are written with their letter only
// when typeLetter is set, so INF_RCL leaves them empty.
QString summaryText(const OpenItem *item, bool typeLetter)
{
    if (!item || item->type.trimmed().isEmpty())
        return {};
    if (item->type == QLatin1String("F"))
        return QStringLiteral("Fatt. N. ") + referenceText(*item);
    if (item->type == QLatin1String("N"))
        return QStringLiteral("N.C. N. ") + referenceText(*item);
    return typeLetter ? item->type + referenceText(*item) : QString();
}

} // namespace

QString INF_RCL(const std::vector<OpenItem> &items, std::size_t index)
{
    return summaryText(itemAt(items, index), false);
}

QString INF_RFO(const std::vector<OpenItem> &items, std::size_t index)
{
    return summaryText(itemAt(items, index), true);
}

// Field indexes are resolved once here, so read does no name lookups per row. The party, name and
// paid fields come from the book; the other fields have fixed names.
EntryReader::EntryReader(const table::WorkArea &area, const LedgerBook &book)
    : m_area(area), m_party(area.fieldIndex(book.partyField)),
      m_partyName(area.fieldIndex(book.partyNameField)), m_link(area.fieldIndex(u"LINK")),
      m_type(area.fieldIndex(u"DOCTIPO")), m_number(area.fieldIndex(u"DOCNUM")),
      m_letter(area.fieldIndex(u"DOCLET")), m_date(area.fieldIndex(u"DOCDEL")),
      m_credit(area.fieldIndex(u"TOTDOC")), m_paid(area.fieldIndex(book.amountField))
{}

// Reads the record the area stands on and does not move it.
LedgerEntry EntryReader::read() const
{
    LedgerEntry row;
    row.party = m_area.value(m_party).number();
    row.partyName = m_area.value(m_partyName).text();
    row.marked = m_area.value(m_link).text() == QLatin1String("X");
    row.type = xbase::trimRight(m_area.value(m_type).text());
    row.number = m_area.value(m_number).number();
    row.letter = xbase::trimRight(m_area.value(m_letter).text());
    row.date = m_area.value(m_date).date();
    row.credit = toCents(m_area.value(m_credit).number());
    row.paid = toCents(m_area.value(m_paid).number());
    return row;
}

namespace {

// Index tag numbers of the ledger table, passed to setOrder.
constexpr int kRegisteredOrder = 1; // DATAREG
constexpr int kPartyOrder = 4;      // the party code

} // namespace

std::optional<std::vector<OpenItem>> partyOpenItems(const LedgerBook &book, double party)
{
    const framework::OpenTable ledger = framework::APRI_DB(book.names.table);
    if (!ledger)
        return std::nullopt;
    table::WorkArea &area = ledger.area();
    // Without soft seek, seek fails when no row carries the party, and the list stays empty.
    area.setOrder(kPartyOrder);
    area.setSoftSeek(false);
    ItemCollector collector(book.openItems);
    const int partyField = area.fieldIndex(book.partyField);
    const EntryReader reader(area, book);
    if (area.seek(xbase::Value(party))) {
        // The loop stops at the first row of another party; this works because the party tag keeps
        // a party's rows together.
        for (; !area.eof() && area.value(partyField).number() == party; area.skip())
            collector.add(reader.read());
    }
    std::vector<OpenItem> items = collector.take();
    sortByNumber(items);
    return items;
}

std::optional<std::vector<OpenItem>> summaryItems(const LedgerBook &book, const DateCondition &period)
{
    const framework::OpenTable ledger = framework::APRI_DB(book.names.table);
    if (!ledger)
        return std::nullopt;
    table::WorkArea &area = ledger.area();
    area.setOrder(kRegisteredOrder);
    ItemCollector collector(book.summary);
    const EntryReader reader(area, book);
    const int registered = area.fieldIndex(u"DATAREG");
    for (area.goTop(); !area.eof(); area.skip()) {
        // An empty period function is false when tested, so every row is read.
        if (period && !period(area.value(registered).date()))
            continue;
        collector.add(reader.read());
    }
    std::vector<OpenItem> items = collector.take();
    sortByPartyName(items);
    return items;
}

} // namespace accounts
