#pragma once

#include "invoice_fixture.h"

#include "support/printed_pages.h"

// Document prints onto recorded pages, over the invoices' data folder.
class DocumentPrintTest : public PrintedPages<InvoiceTest>
{
protected:
    // A new document of kind for a customer, dated, with rows, its totals and 40 spare rows.
    static documents::DocumentState newDocument(const documents::DocumentKind &kind, int customer,
                                                const xbase::Date &date,
                                                std::vector<documents::LineRow> rows)
    {
        documents::DocumentState state;
        documents::startBlank(kind, state);
        showNextNumber(kind, state.buffers);
        state.buffers.set("ACODCLI", customer);
        state.buffers.set(framework::EditBuffers::nameFor(kind.dateField), date);
        state.rows = std::move(rows);
        kind.totals(state.rows, state.buffers);
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // The stored document numbered number, loaded with load as its list would, with 40 spare rows.
    template <class Load>
    static documents::DocumentState loadNumbered(const documents::DocumentKind &kind, Load load,
                                                 int number)
    {
        documents::DocumentState state;
        documents::startBlank(kind, state);
        table::WorkArea area;
        EXPECT_EQ(area.open(QString::fromLatin1(kind.header->name), false),
                  table::OpenResult::Opened);
        area.setOrder(2);
        area.seek(xbase::Value(number));
        EXPECT_TRUE(load(area, state));
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // Puts the test form picture in the data folder under name.
    void placeForm(const QString &name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(MURENO_SOURCE_DIR "/tests/platform/print/fixtures/form.emf"),
                                path(name)));
    }
};
