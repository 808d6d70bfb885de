/*
 * Test fixture template that adds the quote and supplier-order tables, one supplier and two
 * numbering series on top of a base fixture. It also gives helpers to build, save, reload and read
 * back costed documents. newDocument builds a blank state; saveCosted computes its totals and
 * saves it; loadCosted reopens a stored document by number through the header table's order 2;
 * stored returns chosen header fields as text for comparison. SetUp has to run the base's SetUp
 * before anything else, because the tables and series are added to the folder the base prepares.
 */
#pragma once

#include "invoice_fixture.h"

#include "documents/costed_documents.h"
#include "masterdata/schemas.h"
#include "platform/xbase/numbers.h"

// A document fixture's folder (Base: the invoices' or the prints') with the quote and
// supplier-order tables, suppliers, and the numbering series "P" (code 2, next 5, letter "P")
// and "O" (code 3, next 9, letter "O").
template <class Base> class CostedTables : public Base
{
protected:
    using Base::addSeries;
    using Base::priced;

    void SetUp() override
    {
        // Runs first so the base's folder and tables exist before the costed tables, the supplier
        // and the series are added to it.
        Base::SetUp();
        makeTables({&documents::PREVENT, &documents::PREVENT2, &documents::ORDFOR,
                    &documents::ORDFOR2, &masterdata::FORNITO});
        // The only supplier, code 4. Supplier-order tests pass party 4 and look for "FERRAMENTA
        // SPA" and "VIA MILANO 9" in lists, prints and summaries.
        addRecord("FORNITO", {{"CODFOR", 4},
                              {"DESFOR", "FERRAMENTA SPA"},
                              {"VIA", "VIA MILANO 9"},
                              {"CITTA", "BERGAMO"},
                              {"PROV", "BG"},
                              {"CAP", "24100"},
                              {"PIVA", "11122233344"}});
        // The next numbers 5 and 9 are the numbers the tests expect the first saved quote and the
        // first saved order to take, printed as "05" and "09".
        addSeries("P", 2, 5, "P");
        addSeries("O", 3, 9, "O");
    }

    // Builds a line through the base's priced(), then adds the cost and the labour flag. The cost
    // is stored apart from the amount and does not change it.
    static documents::LineRow costed(const char *code, const char *description, int vat,
                                     double quantity, double price, double cost,
                                     bool labour = false)
    {
        // The amount is derived here rather than passed in: 2.5 × 12.4 gives 31.00, and rounding
        // to two places keeps 12345 × 0.1 at 1234.50.
        documents::LineRow row = priced(code, description, vat, quantity, price,
                                        xbase::round(quantity * price, 2));
        row.cost = cost;
        row.labour = labour;
        return row;
    }

    // A new document's state for the party, dated, with the rows and 40 spare rows.
    static documents::DocumentState newDocument(const documents::CostedDocument &document,
                                                int party, const xbase::Date &date,
                                                std::vector<documents::LineRow> rows)
    {
        documents::DocumentState state;
        documents::startBlank(document.kind, state);
        // The state shows the series' next number, so a save in new mode takes that number.
        Base::showNextNumber(document.kind, state.buffers);
        // Buffer names are the kind's field names with an "A" prefix, so the same helper fills the
        // customer field of a quote and the supplier field of an order.
        state.buffers.set("A" + document.kind.partyField, party);
        state.buffers.set("A" + document.kind.dateField, date);
        state.rows = std::move(rows);
        // Appends 40 default-constructed rows after the given ones.
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // Saves in mode with the totals computed, answering the message box.
    static documents::SaveOutcome saveCosted(const documents::CostedDocument &document, int mode,
                                             documents::DocumentState &state,
                                             SeenBox *seen = nullptr)
    {
        // The totals go into the buffers from the rows before the save, just as a key in the line
        // grid would leave them.
        document.kind.totals(state.rows, state.buffers);
        // The answer is queued before the save because the save shows a message box; when seen is
        // given, it receives that box's text.
        modals().answer(QStringLiteral("OK"), seen);
        return documents::saveDocument(document.kind, mode, state);
    }

    // The stored document of a number, loaded as its list would.
    static documents::DocumentState loadCosted(const documents::CostedDocument &document,
                                               int number)
    {
        documents::DocumentState state;
        documents::startBlank(document.kind, state);
        table::WorkArea area;
        EXPECT_EQ(area.open(QString::fromLatin1(document.kind.header->name), false),
                  table::OpenResult::Opened);
        // Order 2 is keyed on the document number, so the seek below lands on the document with
        // that number.
        area.setOrder(2);
        area.seek(xbase::Value(number));
        // Uses EXPECT, not ASSERT, because the helper returns a value. On failure the state is
        // still returned as startBlank left it.
        EXPECT_TRUE(documents::loadCostedDocument(document, area, state));
        return state;
    }

    // Field values of every stored header, in record order.
    static std::vector<QStringList> stored(const char *table, const QStringList &fields)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open(QString::fromLatin1(table), false), table::OpenResult::Opened);
        // Checks that the index agrees with the table, so the saves before this call left no stale
        // index behind.
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<QStringList> rows;
        area.setOrder(0);
        for (area.goTop(); !area.eof(); area.skip()) {
            QStringList row;
            for (const QString &field : fields) {
                const xbase::Value value = area.value(field);
                // Numbers are formatted with QString::number, so 9 becomes "9"; dates go through
                // dtoc, logicals become "T" or "F", and text is trimmed.
                row << (value.isNumber() ? QString::number(value.number())
                        : value.isDate() ? xbase::dtoc(value.date())
                        : value.isLogical() ? (value.logical() ? "T" : "F")
                                            : value.text().trimmed());
            }
            rows.push_back(row);
        }
        return rows;
    }
};

using CostedTest = CostedTables<InvoiceTest>;
