#include "costed_fixture.h"
#include "document_kinds.h"

#include "documents/notacre.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "support/cell_script.h"
#include "support/document_dialog.h"

// Every document kind with VAT codes on its lines enters them through one grid: a fifth
// distinct code is refused whether it comes from the VAT cell or from a picked article.

namespace {

const QString kRefusal =
    QString::fromUtf8("Un documento può avere al massimo quattro codici IVA diversi.");

class FifthVatCode : public CostedTest,
                     protected DocumentEntry,
                     public ::testing::WithParamInterface<Kind>
{
protected:
    void SetUp() override
    {
        CostedTest::SetUp();
        makeTables({&documents::NOTACRE, &documents::NOTACRE2});
        // 15 is a code of the VAT table that none of the four rows below has.
        addRecord("ARTICOLI", {{"CODART", "QUINTO"},
                               {"DESART", "ARTICOLO ESENTE"},
                               {"CODIVA", 15},
                               {"PRVEN", 2},
                               {"PRCOS", 2}});
    }

    // The kind's new document over rows, shown and ready for keys.
    void open(std::vector<documents::LineRow> rows)
    {
        const documents::DocumentKind &kind = GetParam().kind();
        const bool supplier = kind.party == documents::DocumentKind::Party::Supplier;
        documents::startBlank(kind, state);
        state.rows = std::move(rows);
        state.rows.resize(state.rows.size() + 40);
        state.buffers.set("A" + kind.partyField, supplier ? 4 : 1);
        state.buffers.set("A" + kind.dateField, day("15-03-2026"));
        documents::readPartyAgain(kind, state.buffers);
        documents::clearPaymentSearch(state.buffers);
        state.buffers.set(documents::kShownLetter, QString());
        if (supplier)
            masterdata::FOR_DATI(state.buffers);
        else
            masterdata::CLI_DATI(state.buffers);
        showDialog(kind, GetParam().layout(), 1, QString::fromLatin1(GetParam().name));
    }

    // Four rows of 1,00 (costing 1,00: a quote prices from cost) with four codes: 22, 4, 10
    // and 5.
    static std::vector<documents::LineRow> fourCodes()
    {
        return {costed("", "A", 22, 1, 1, 1), costed("", "B", 4, 1, 1, 1),
                costed("", "C", 10, 1, 1, 1), costed("", "D", 5, 1, 1, 1)};
    }

    // The four buckets' codes and the taxable total, as the dialog shows them.
    std::vector<int> bucketCodes()
    {
        std::vector<int> codes;
        for (const char *bucket : {"AICOD1", "AICOD2", "AICOD3", "AICOD4"})
            codes.push_back(int(state.buffers.value(bucket).number()));
        return codes;
    }
};

TEST_P(FifthVatCode, AnArticlesFifthCodeIsRefusedAndEscKeepsTheRowWithoutIt)
{
    open(fourCodes());
    grid().skip(4);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    // The article is taken without its code; the VAT cell opens on 0 and Esc leaves it (on an
    // invoice or a credit note, Esc on 0 asks once more first).
    std::vector<CellScript::Step> steps{{"QUINTO"}, {"", Qt::Key_Escape}};
    const std::string name = GetParam().name;
    if (name == "Fattura" || name == "NotaCredito")
        steps.push_back({"", Qt::Key_Escape});
    CellScript script(grid(), steps);
    ASSERT_TRUE(script.run());
    EXPECT_EQ(refused.text, kRefusal);
    const documents::LineRow &row = state.rows[4];
    EXPECT_EQ(row.code.trimmed(), QStringLiteral("QUINTO"));
    EXPECT_EQ(row.vatCode, 0) << "the refused code is not kept";
    EXPECT_EQ(bucketCodes(), (std::vector<int>{22, 4, 10, 5}));
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("4,00"));
}

TEST_P(FifthVatCode, AnArticlesFifthCodeIsReplacedByOneOfTheFour)
{
    open(fourCodes());
    grid().skip(4);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    CellScript script(grid(), {{"QUINTO"}, {"22"}, {"3"}, {"2"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(refused.text, kRefusal);
    const documents::LineRow &row = state.rows[4];
    EXPECT_EQ(row.vatCode, 22);
    EXPECT_DOUBLE_EQ(row.amount, 6);
    // 22: 1,00 + 6,00 = 7,00, VAT 1,54; 4, 10 and 5 on 1,00 each: 0,04, 0,10, 0,05.
    EXPECT_EQ(bucketCodes(), (std::vector<int>{22, 4, 10, 5}));
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("10,00"));
    EXPECT_EQ(shown("ATOTIVA"), QStringLiteral("1,73"));
}

// Four codes where 22 stands twice: 15 typed over the first 22 would push the other out.
TEST_P(FifthVatCode, ACodeThatPushesAnotherRowsCodeOutIsRefused)
{
    std::vector<documents::LineRow> rows = fourCodes();
    rows.push_back(costed("", "E", 22, 1, 1, 1));
    open(std::move(rows));
    grid().setCurrentColumn(2);
    SeenBox refused;
    modals().answer(QStringLiteral("OK"), &refused);
    CellScript script(grid(), {{"15"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(refused.text, kRefusal);
    EXPECT_EQ(state.rows[0].vatCode, 22);
    EXPECT_EQ(shown("ATOTIMP"), QStringLiteral("5,00"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FifthVatCode,
    ::testing::Values(Kind{"Fattura", documents::invoiceKind, documents::invoiceLayout},
                      Kind{"NotaCredito", documents::creditNoteKind, documents::creditNoteLayout},
                      Kind{"Preventivo", quoteKind, quoteLayout},
                      Kind{"OrdineFornitore", orderKind, orderLayout}),
    [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

} // namespace
