/*
 * Checks how ledger rows become open-item lists. Rows go into a ledger book's table through addRow
 * or are posted with AGG_CONT, and then partyOpenItems, groupRows or summaryItems builds the
 * OpenItem lists. Seen reduces each item to the text one of INF_PAP, FINF_PAP, INF_RCL or INF_RFO
 * gives it, plus its credit, paid and balance in cents, so a whole list compares in one EXPECT_EQ.
 * The text tests build OpenItem values by hand, without any table.
 */
#include "accounts/ledger_book.h"
#include "accounts/movcli.h"
#include "accounts/open_items.h"

#include "ledger_fixture.h"

using accounts::Cents;
using accounts::OpenItem;
using xbase::Date;

namespace {

// A ledger row of either book: supplier rows carry PAGATO, CODFOR, DESFOR.
struct Row
{
    // In the supplier book a non-empty link marks the row whose credit counts toward the debt, as
    // ASuppliersDebtCountsOnlyOnMarkedRows shows.
    const char *link;
    const char *type;
    int number;
    const char *letter;
    const char *documentDate; // "" for none
    const char *registered;
    int party;
    const char *name;
    double credit;
    double paid;
};

// Uses the book's own field names for party, party name and paid amount, so one Row shape fits
// both books. The deleted flag is passed on to addRecord unchanged.
void addRow(const accounts::LedgerBook &book, const Row &row, bool deleted = false)
{
    addRecord(book.names.table,
              {{"LINK", QString::fromLatin1(row.link)},
               {"DOCTIPO", QString::fromLatin1(row.type)},
               {"DOCNUM", row.number},
               {"DOCLET", QString::fromLatin1(row.letter)},
               {"DOCDEL", day(row.documentDate)},
               {"DATAREG", day(row.registered)},
               {book.partyField, row.party},
               {book.partyNameField, QString::fromLatin1(row.name)},
               {"TOTDOC", row.credit},
               {book.amountField, row.paid}},
              deleted);
}

// An item as the tests compare it: its text and its three amounts in cents.
struct Seen
{
    QString text;
    Cents credit;
    Cents paid;
    Cents balance;
    friend bool operator==(const Seen &, const Seen &) = default;
    // Lets googletest print a mismatching Seen as [text credit/paid/balance] rather than as raw
    // bytes.
    friend void PrintTo(const Seen &seen, std::ostream *out)
    {
        *out << '[' << seen.text.toStdString() << ' ' << seen.credit << '/' << seen.paid << '/'
             << seen.balance << ']';
    }
};

// Pairs each item with the text the given function builds from the whole list and its index,
// keeping the list's order, so any reordering of items shows as a mismatch. In every expectation
// below, the balance equals credit minus paid.
std::vector<Seen> seen(const std::vector<OpenItem> &items,
                       QString (*text)(const std::vector<OpenItem> &, std::size_t))
{
    std::vector<Seen> list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list.push_back({text(items, i), items[i].credit, items[i].paid, items[i].balance()});
    return list;
}

} // namespace

// Gives each test both ledger books and a helper that reads one customer's open items with INF_PAP
// texts.
class OpenItems : public LedgerTest
{
protected:
    const accounts::LedgerBook &customers = accounts::customerLedger();
    const accounts::LedgerBook &suppliers = accounts::supplierLedger();

    // A failed partyOpenItems marks the test failed but does not stop it. The helper then returns
    // an empty list, so the comparison that follows also fails instead of dereferencing an empty
    // result.
    std::vector<Seen> customerItems(int party)
    {
        const auto items = accounts::partyOpenItems(customers, party);
        EXPECT_TRUE(items);
        return items ? seen(*items, accounts::INF_PAP) : std::vector<Seen>{};
    }
};

TEST_F(OpenItems, ACustomersRowsGroupByDocumentSortedByNumber)
{
    // Invoice 12 of 1.000,00 posted, two receipts picked on it; a credit note 3 of 100,00;
    // invoice 9 posted and then deleted, its receipt of 50,00 left; two receipts without any
    // reference; a hand-typed credit of 80,00 on a document 20 counts here; another customer.
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("10-03-2011"), 12, "A", 1000.00, 7, "ROSSI",
                                   Date(), 0, "", 0));
    // Both receipts carry invoice 12/A's type, number and letter, so they merge into its item:
    // 400,00 + 100,00 gives paid 50000 against credit 100000, balance 50000.
    addRow(customers, {"", "F", 12, "A", "10-03-2011", "20-03-2011", 7, "ROSSI", 0, 400.00});
    addRow(customers, {"", "F", 12, "A", "10-03-2011", "25-03-2011", 7, "ROSSI", 0, 100.00});
    ASSERT_TRUE(accounts::AGG_CONT(1, "N", day("12-03-2011"), 3, "", 100.00, 7, "ROSSI", Date(),
                                   0, "", 0));
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("01-02-2011"), 9, "", 300.00, 7, "ROSSI", Date(),
                                   0, "", 0));
    addRow(customers, {"", "F", 9, "", "01-02-2011", "05-02-2011", 7, "ROSSI", 0, 50.00});
    // The call with 3 and invoice 9's date and number takes the invoice's credit away: its item
    // later shows credit 0 and only the 5000 paid.
    ASSERT_TRUE(accounts::AGG_CONT(3, "F", Date(), 0, "", 0, 7, "ROSSI", day("01-02-2011"), 9, "",
                                   7));
    // Rows with a blank type and number 0 group into one "Incasso" item: 20,00 + 0,10 gives paid
    // 2010, balance -2010.
    addRow(customers, {"", "", 0, "", "", "01-04-2011", 7, "ROSSI", 0, 20.00});
    addRow(customers, {"", "", 0, "", "", "02-04-2011", 7, "ROSSI", 0, 0.10});
    // A blank type with number 20 and a credit forms its own item, with credit 8000, and sorts
    // last by number.
    addRow(customers, {"", "", 20, "", "03-04-2011", "03-04-2011", 7, "ROSSI", 80.00, 0});
    // Same document as ROSSI's invoice but party 8, so it must stay out of customer 7's list.
    addRow(customers, {"", "F", 12, "A", "10-03-2011", "20-03-2011", 8, "BIANCHI", 0, 999.99});

    // Items come in number order 0, 3, 9, 12, 20, and the credit note's 100,00 enters as credit
    // -10000.
    EXPECT_EQ(customerItems(7),
              (std::vector<Seen>{
                  {"Incasso", 0, 2010, -2010},
                  {"Nota Cred.        03 del 12-03-2011", -10000, 0, -10000},
                  {"Fattura N.        09 del 01-02-2011", 0, 5000, -5000},
                  {"Fattura N.        12/A del 10-03-2011", 100000, 50000, 50000},
                  {"Incasso", 8000, 0, 8000},
              }));
    // A party with no rows still gives a successful, empty list.
    EXPECT_TRUE(customerItems(99).empty());
}

TEST_F(OpenItems, ASuppliersDebtCountsOnlyOnMarkedRows)
{
    addRow(suppliers, {"X", "F", 7, "B", "02-05-2011", "03-05-2011", 4, "ACME", 1220.00, 0});
    // Unmarked row: its 500,00 of credit is ignored, but its 300,00 paid counts.
    addRow(suppliers, {"", "F", 7, "B", "02-05-2011", "10-05-2011", 4, "ACME", 500.00, 300.00});
    // A row marked once keeps its mark when its debt is set to 0: it adds nothing.
    addRow(suppliers, {"X", "F", 7, "B", "02-05-2011", "11-05-2011", 4, "ACME", 0, 20.00});
    const auto items = accounts::partyOpenItems(suppliers, 4);
    ASSERT_TRUE(items);
    // Credit 1220,00 comes from the marked row only; paid is 300,00 + 20,00 = 32000; balance is
    // 122000 - 32000 = 90000.
    EXPECT_EQ(seen(*items, accounts::FINF_PAP),
              (std::vector<Seen>{{"F       07/B del 02-05-2011", 122000, 32000, 90000}}));
}

TEST(DocumentTexts, NumbersKeepTheirBlanksAndLeadingZero)
{
    // INF_PAP right-aligns the number in ten characters after the type word: 7 becomes eight
    // blanks and 07, and 1234567 becomes a blank and 1.234.567. FINF_PAP uses nine characters
    // after the type letter. A leading blank in the letter is dropped, and INF_RCL gives no text
    // for type R or a blank type.
    const struct
    {
        const char *type;
        double number;
        const char *letter;
        const char *date;
        const char *words;      // INF_PAP
        const char *letterText; // FINF_PAP
        const char *customer;   // INF_RCL
        const char *supplier;   // INF_RFO
    } cases[] = {
        {"F", 7, "B", "02-05-2011", "Fattura N.        07/B del 02-05-2011",
         "F       07/B del 02-05-2011", "Fatt. N.        07/B del 02-05-2011",
         "Fatt. N.        07/B del 02-05-2011"},
        {"N", 1234567, "", "31-12-2010", "Nota Cred. 1.234.567 del 31-12-2010",
         "N1.234.567 del 31-12-2010", "N.C. N. 1.234.567 del 31-12-2010",
         "N.C. N. 1.234.567 del 31-12-2010"},
        {"F", 10, " A", "01-01-2011", "Fattura N.        10/A del 01-01-2011",
         "F       10/A del 01-01-2011", "Fatt. N.        10/A del 01-01-2011",
         "Fatt. N.        10/A del 01-01-2011"},
        {"R", 1000, "", "15-06-2011", "Incasso", "R    1.000 del 15-06-2011", "",
         "R    1.000 del 15-06-2011"},
        {"", 5, "", "15-06-2011", "Incasso", "        05 del 15-06-2011", "", ""},
    };
    // Each case is a one-item list read at index 0, since the text functions take the list and an
    // index.
    for (const auto &c : cases) {
        std::vector<OpenItem> items(1);
        items[0].type = QString::fromLatin1(c.type);
        items[0].number = c.number;
        items[0].letter = QString::fromLatin1(c.letter);
        items[0].date = day(c.date);
        EXPECT_EQ(accounts::INF_PAP(items, 0), c.words) << c.number;
        EXPECT_EQ(accounts::FINF_PAP(items, 0), c.letterText) << c.number;
        EXPECT_EQ(accounts::INF_RCL(items, 0), c.customer) << c.number;
        EXPECT_EQ(accounts::INF_RFO(items, 0), c.supplier) << c.number;
    }
}

TEST(Grouping, AKeyedMapAddsCentsExactly)
{
    // 0,10 added ten thousand times is 1.000,00 to the cent.
    std::vector<accounts::LedgerEntry> rows(10000);
    for (auto &row : rows) {
        row.number = 1;
        row.type = "F";
        row.marked = true;
        row.credit = accounts::toCents(0.10);
    }
    // Every row has type F, number 1 and the mark, so all fall into one item (the second argument
    // is left empty). The sum is exact because each 0.10 is already 10 integer cents, so 10000
    // rows give 100000 with no floating drift.
    const auto items = accounts::groupRows(rows, {});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].credit, 100000);
    EXPECT_EQ(accounts::fromCents(items[0].credit), 1000.00);
}

class Summaries : public OpenItems
{};

TEST_F(Summaries, OnlyDocumentsCountAndTheTypeSplitsItems)
{
    // Invoice 5 of 500,00 with a receipt of 200,00 picked on it; invoice 6 of 500,00 fully
    // received; a hand-typed credit of 80,00; a receipt of 30,00 with invoice 5's reference but
    // a blank type; a credit note of 100,00 of another customer.
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("10-02-2011"), 5, "", 500.00, 7, "ROSSI", Date(),
                                   0, "", 0));
    addRow(customers, {"", "F", 5, "", "10-02-2011", "05-03-2011", 7, "ROSSI", 0, 200.00});
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("11-02-2011"), 6, "", 500.00, 7, "ROSSI", Date(),
                                   0, "", 0));
    addRow(customers, {"", "F", 6, "", "11-02-2011", "06-03-2011", 7, "ROSSI", 0, 500.00});
    // A hand-typed credit with a blank type becomes an item with credit 0 here, so only document
    // rows add credit to a summary.
    addRow(customers, {"", "", 9, "", "12-02-2011", "12-02-2011", 7, "ROSSI", 80.00, 0});
    // Same number as invoice 5 but a blank type, so it forms a separate item and does not lower
    // invoice 5's balance.
    addRow(customers, {"", "", 5, "", "10-02-2011", "07-03-2011", 7, "ROSSI", 0, 30.00});
    ASSERT_TRUE(accounts::AGG_CONT(1, "N", day("15-03-2011"), 2, "", 100.00, 3, "BIANCHI",
                                   Date(), 0, "", 0));

    const auto all = accounts::summaryItems(customers, {});
    ASSERT_TRUE(all);
    // Invoice 5 is 50000 credit, 20000 paid, balance 30000; the 30,00 receipt stands alone at
    // 0/3000/-3000. BIANCHI's note comes first, across parties.
    EXPECT_EQ(seen(*all, accounts::INF_RCL),
              (std::vector<Seen>{
                  {"N.C. N.        02 del 15-03-2011", -10000, 0, -10000},
                  {"Fatt. N.        05 del 10-02-2011", 50000, 20000, 30000},
                  {"Fatt. N.        06 del 11-02-2011", 50000, 50000, 0},
                  {"", 0, 0, 0},
                  {"", 0, 3000, -3000},
              }));
    // Names come back padded, hence the trim.
    EXPECT_EQ((*all)[0].partyName.trimmed(), "BIANCHI");

    // March only: the invoices registered in February are not read; their receipts stand alone.
    const auto march = accounts::summaryItems(customers, [](const Date &registered) {
        // The filter is given each row's registration date. Invoices 5 and 6 were registered in
        // February, so their credit is not read and their receipts remain, e.g. invoice 5 at
        // 0/20000/-20000. The February hand credit disappears with its item.
        return registered.month() == 3 && registered.year() == 2011;
    });
    ASSERT_TRUE(march);
    EXPECT_EQ(seen(*march, accounts::INF_RCL),
              (std::vector<Seen>{
                  {"N.C. N.        02 del 15-03-2011", -10000, 0, -10000},
                  {"Fatt. N.        05 del 10-02-2011", 0, 20000, -20000},
                  {"Fatt. N.        06 del 11-02-2011", 0, 50000, -50000},
                  {"", 0, 3000, -3000},
              }));

    // A filter that rejects every row still gives a successful result, only empty.
    const auto none = accounts::summaryItems(customers, [](const Date &) { return false; });
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}
