/*
 * Gives the job tests a GoogleTest fixture built on the invoice one. SetUp adds the MURENO,
 * MURENO2, CONTAMUR and SCARICO tables and two articles. Helpers build a card the way the editing
 * dialog would, save it through MUR_REG and reload it through MUR_RIE. Readers then return what a
 * save left in the unloads, the charges, the articles and the customers' counters. The expected
 * order of calls is newCard, then any edits, then reprice, then saveCard. A refused save is
 * checked by comparing jobTablesHash taken before and after it.
 */
#pragma once

#include "documents/invoice_fixture.h"
#include "jobs/mureno.h"
#include "jobs/schemas.h"
#include "warehouse/schemas.h"
#include "platform/xbase/numbers.h"

#include <QFile>

// One unload row as the warehouse holds it.
struct UnloadRow
{
    // Fields follow the brace order used by unloads() and by the tests' expected vectors: code,
    // quantity, card number, card date, customer. Reordering them silently changes what every
    // expectation means.
    QString code;
    double quantity = 0;
    int number = 0;
    xbase::Date date;
    int customer = 0;
    // The defaulted equality compares all five fields exactly, doubles included.
    friend bool operator==(const UnloadRow &, const UnloadRow &) = default;
    // GoogleTest calls PrintTo to show a row when an expectation on a vector of rows fails.
    friend void PrintTo(const UnloadRow &r, std::ostream *out)
    {
        *out << r.code.toStdString() << " x " << r.quantity << " n " << r.number << ' '
             << xbase::dtoc(r.date).toStdString() << " cli " << r.customer;
    }
};

// One charge row of job accounting.
struct ChargeRow
{
    // In the tests the letter is the site's first two characters: "VIA ROMA" gives "VI" and "CORSO
    // PO" gives "CO".
    int number = 0;
    QString letter;
    xbase::Date date;
    int customer = 0;
    double total = 0;
    friend bool operator==(const ChargeRow &, const ChargeRow &) = default;
    friend void PrintTo(const ChargeRow &r, std::ostream *out)
    {
        *out << r.number << '/' << r.letter.toStdString() << ' '
             << xbase::dtoc(r.date).toStdString() << " cli " << r.customer << " tot " << r.total;
    }
};

// The invoices' data folder with the job tables, the unloads, job accounting and two articles:
// "TUBO" (cost 10,00, sale 15,00, VAT 22) and "POSA" (labour, cost 0, sale 30,00, VAT 22).
class JobTest : public InvoiceTest
{
protected:
    // The base set-up runs first and the job tables and articles are added on top of it. Each test
    // therefore starts with the four job tables empty.
    void SetUp() override
    {
        InvoiceTest::SetUp();
        makeTables({&jobs::MURENO, &jobs::MURENO2, &jobs::CONTAMUR, &warehouse::SCARICO});
        addRecord("ARTICOLI", {{"CODART", "TUBO"},
                               {"DESART", "TUBO RAME"},
                               {"CODIVA", 22},
                               {"PRCOS", 10},
                               {"PRVEN", 15},
                               {"CONSUMO", true}});
        addRecord("ARTICOLI", {{"CODART", "POSA"},
                               {"DESART", "POSA IN OPERA"},
                               {"CODIVA", 22},
                               {"PRVEN", 30},
                               {"MANODOP", true}});
    }

    // Builds a material line from its cost alone. Price and amount stay unset until reprice
    // derives them from the mark-up. The description is "MATERIALE " plus the code, e.g.
    // "MATERIALE TUBO".
    static documents::LineRow material(const char *code, double quantity, double cost,
                                       int vat = 22)
    {
        documents::LineRow row;
        row.code = QString::fromLatin1(code);
        row.description = QStringLiteral("MATERIALE ") + row.code;
        row.vatCode = vat;
        row.quantity = quantity;
        row.cost = cost;
        row.material = true;
        return row;
    }

    // Builds a labour line that is already priced: the amount is quantity times price, rounded to
    // cents when built (2 x 30 gives 60.00). No cost is set, and in the tests repricing leaves
    // these lines at the price given.
    static documents::LineRow labour(const char *code, double quantity, double price,
                                     int vat = 22)
    {
        documents::LineRow row;
        row.code = QString::fromLatin1(code);
        row.description = QStringLiteral("MANODOPERA");
        row.vatCode = vat;
        row.quantity = quantity;
        row.price = price;
        row.amount = xbase::round(quantity * price, 2);
        row.labour = true;
        return row;
    }

    // A new card of the customer as the dialog would save it: priced at the mark-up, with its
    // totals, and 40 spare rows.
    static documents::DocumentState newCard(int customer, const xbase::Date &date, double markUp,
                                            std::vector<documents::LineRow> rows,
                                            const char *site = "VIA ROMA")
    {
        documents::DocumentState state;
        documents::startBlank(jobs::jobCardKind(), state);
        state.buffers.set("ACODCLI", customer);
        state.buffers.set("AMURNUM", jobs::MUR_PRG(customer).number); // shown, not taken
        state.buffers.set("AMURDEL", date);
        state.buffers.set("AMURDES", QString::fromLatin1(site));
        state.buffers.set("ARICPER", markUp);
        // The 40 spare rows are blank LineRows after the real ones. A card with no lines stores no
        // MURENO2 record, so blanks are not written.
        state.rows = std::move(rows);
        state.rows.resize(state.rows.size() + 40);
        // Repricing last makes the buffer totals match the rows before any save.
        reprice(state);
        return state;
    }

    // Sets each costed line's price from its cost and the card's mark-up, then recomputes the card
    // totals into the buffers. The totals must come second or they would be summed from the old
    // prices. The expected figures fit price = cost / (1 - mark-up / 100): cost 10,00 at 25 gives
    // 13,33, and at 20 gives 12,50.
    static void reprice(documents::DocumentState &state)
    {
        documents::applyMarkup(state.rows, state.buffers.value("ARICPER").number(),
                               documents::RepriceScope::CostedLines);
        jobs::jobCardKind().totals(state.rows, state.buffers);
    }

    // Saves in mode, answering the save's boxes in order (the last one is its message).
    static documents::SaveOutcome saveCard(int mode, documents::DocumentState &state,
                                           SeenBox *seen = nullptr)
    {
        // The answer is queued before MUR_REG because the boxes it shows are modal. Only one
        // answer is queued, so saves that first ask a question or hit a lock queue their own
        // answers through modals().
        modals().answer(QStringLiteral("OK"), seen);
        // In the tests mode 1 ends with "MURENO SALVATO !", 2 with "MURENO AGGIORNATO !" and 3
        // with "MURENO CANCELLATO !". The call may change state, e.g. the card's AMURNUM.
        return jobs::MUR_REG(mode, state);
    }

    // The stored card of this number (the first visible one), loaded as the agenda would.
    static documents::DocumentState loadCard(int number)
    {
        documents::DocumentState state;
        documents::startBlank(jobs::jobCardKind(), state);
        table::WorkArea area;
        EXPECT_EQ(area.open("MURENO", false), table::OpenResult::Opened);
        // Order 2 is sought by card number alone. When two customers both have card 1, the first
        // in that order is loaded, and the tests read OCODCLI to tell which.
        area.setOrder(2);
        area.seek(xbase::Value(number));
        EXPECT_TRUE(jobs::MUR_RIE(area, state));
        // The card is padded with the same 40 blank rows as newCard, so a reloaded card is saved
        // in the dialog's shape.
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // Scans all of CLIENTI for the customer and returns PRGMUR as stored, or -1 when no record has
    // that code. In the tests a counter of 0 gives card 1 and then reads 2.
    static int jobCounter(int customer)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"CODCLI").number() == customer)
                return int(area.value(u"PRGMUR").number());
        return -1;
    }

    // Writes PRGMUR under a record lock, then commits and unlocks, for every matching record. A
    // failing ASSERT here returns only from this helper, so the calling test carries on with the
    // old counter.
    static void setJobCounter(int customer, int next)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"CODCLI").number() == customer) {
                ASSERT_TRUE(area.lockRecord());
                area.setValue(u"PRGMUR", next);
                area.commit();
                area.unlockAll();
            }
    }

    // Returns the article's SCAQT, which saves add to and deletes subtract from: cards of 2 and 1
    // TUBO give 3. The value -1 means there is no such article, unlike 0 for an article never
    // unloaded.
    static double unloaded(const char *code)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"CODART").text().trimmed() == QLatin1String(code))
                return area.value(u"SCAQT").number();
        return -1;
    }

    // Returns SCARICO's rows in the order the opened area walks them. It first checks that the
    // index agrees with the table, so a save that leaves a stale index fails here.
    static std::vector<UnloadRow> unloads()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("SCARICO", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<UnloadRow> rows;
        for (area.goTop(); !area.eof(); area.skip())
            rows.push_back({area.value(u"CODART").text().trimmed(), area.value(u"QT").number(),
                            int(area.value(u"MURNUM").number()), area.value(u"MURDEL").date(),
                            int(area.value(u"CODCLI").number())});
        return rows;
    }

    // Each CONTAMUR row is expected to carry LINK "X" and DOCTIPO "L", and this is checked row by
    // row as the rows are read.
    static std::vector<ChargeRow> charges()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("CONTAMUR", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<ChargeRow> rows;
        for (area.goTop(); !area.eof(); area.skip()) {
            EXPECT_EQ(area.value(u"LINK").text(), QStringLiteral("X"));
            EXPECT_EQ(area.value(u"DOCTIPO").text(), QStringLiteral("L"));
            rows.push_back({int(area.value(u"DOCNUM").number()),
                            area.value(u"DOCLET").text().trimmed(), area.value(u"DOCDEL").date(),
                            int(area.value(u"CODCLI").number()), area.value(u"TOTDOC").number()});
        }
        return rows;
    }

    // Counts the records the area visits from top to end of file.
    static int count(const char *table)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open(QString::fromLatin1(table), false), table::OpenResult::Opened);
        int n = 0;
        for (area.goTop(); !area.eof(); area.skip())
            ++n;
        return n;
    }

    // The bytes of every table a card's save writes.
    QByteArray jobTablesHash() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const char *file :
             {"MURENO.DBF", "MURENO.CDX", "MURENO.FPT", "MURENO2.DBF", "MURENO2.CDX",
              "SCARICO.DBF", "SCARICO.CDX", "CONTAMUR.DBF", "CONTAMUR.CDX", "ARTICOLI.DBF",
              "CLIENTI.DBF"}) {
            QFile data(path(QString::fromLatin1(file)));
            if (data.open(QIODevice::ReadOnly))
                hash.addData(data.readAll());
        }
        return hash.result();
    }
};
