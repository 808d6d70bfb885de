/*
 * Tests the masterdata lookups for VAT codes and payment terms. LOAD_IVA fills the table read
 * through IVA_PUB, IVA_SEL and PAG_SEL fill edit buffers from a code or open a picker list, and
 * IVA_BRW and PAG_BRW open list windows. The VatCodes and PaymentTerms fixtures build on
 * ArticlesTest, seed records with addVat and addTerm, and preset the buffers the pickers write
 * into. inspectList records into a SeenList whether a list opened, with its caption, size, order
 * and row, and script->then queues a handler for the next modal window.
 */
#include "articles_fixture.h"

#include "framework/zefofw.h"
#include "platform/xbase/text.h"
#include "support/key_script.h"

#include <QHeaderView>

using masterdata::IVA_PUB;
using masterdata::IVA_SEL;
using masterdata::PAG_SEL;

// The three codes sort differently by description (ORDINARIA 22, RIDOTTA 10, SUPER RIDOTTA 4) than
// by code (4, 10, 22), so the tests can tell which order a list uses.
class VatCodes : public ArticlesTest
{
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        addVat(4, 4, "SUPER RIDOTTA");
        addVat(22, 22, "ORDINARIA");
        // Only code 10 gets a fourth argument: the exact-code test reads it back as AINDEDU 40,
        // and the list window's second row shows it as "  40 %  ".
        addVat(10, 10, "RIDOTTA", 40);
        // Both buffers start at 0, so any other value seen after IVA_SEL was written by it.
        for (const char *name : {"AALIIVA", "AINDEDU"})
            buffers.set(name, xbase::Value(0));
    }
    framework::EditBuffers buffers;
};

TEST_F(VatCodes, TableListsCodesInDescriptionOrderAndFindsTheFirst)
{
    // With 22 and 23 both ORDINARIA, the expected list keeps 22 before 23, and rate(22) still
    // answers 22.
    addVat(23, 5, "ORDINARIA"); // a second code with the same description
    EXPECT_TRUE(masterdata::LOAD_IVA());
    std::vector<int> codes;
    for (const auto &entry : IVA_PUB().entries())
        codes.push_back(entry.code);
    EXPECT_EQ(codes, (std::vector<int>{22, 23, 10, 4})) << "description order, not code order";
    EXPECT_EQ(IVA_PUB().rate(22), 22);
    EXPECT_EQ(IVA_PUB().description(10).trimmed(), "RIDOTTA");
    EXPECT_EQ(IVA_PUB().rate(99), 0) << "a missing code has rate 0";
    EXPECT_EQ(IVA_PUB().description(99), "");

    addVat(40, 0, "ESENTE");
    masterdata::LOAD_IVA();
    // Four codes plus ESENTE make 5; keeping the old entries would have given 9.
    EXPECT_EQ(IVA_PUB().entries().size(), 5u) << "the previous list is discarded";
}

TEST_F(VatCodes, ExactCodeFillsTheFourBuffersWithoutTheList)
{
    CallingFields fields(buffers, "ACODIVA", xbase::Value(0), "ADESIVA");
    // The field was built showing 0, so refresh is needed for it to show the buffer's new value 10
    // before IVA_SEL runs.
    buffers.set("ACODIVA", xbase::Value(10));
    fields.codeField->refresh();
    SeenList seen;
    // With false, a list that opens is left unchosen, which is why IVA_SEL returns false in
    // VatPositions; the payment test passes true and gets the row chosen.
    inspectList(seen, false);
    EXPECT_TRUE(IVA_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(buffers.value("ACODIVA").number(), 10);
    EXPECT_EQ(buffers.value("AALIIVA").number(), 10);
    EXPECT_EQ(buffers.value("AINDEDU").number(), 40);
    EXPECT_EQ(fields.descriptionField->text().trimmed(), "RIDOTTA");
    script->then([](QWidget &modal) { modal.close(); });
}

// One picker case: the text typed in the code field, and the description of the row the list
// should open on.
struct VatTyped
{
    const char *typed;
    const char *description; // the list's row
};

class VatPositions : public VatCodes, public testing::WithParamInterface<VatTyped>
{
};

TEST_P(VatPositions, ListOpensInDescriptionOrder)
{
    buffers.set("ACODIVA", xbase::Value(QString::fromLatin1(GetParam().typed)));
    CallingFields fields(buffers, "ACODIVA", xbase::Value(QString::fromLatin1(GetParam().typed)),
                         "ADESIVA");
    SeenList seen;
    inspectList(seen, false);
    // Text that is not an exact code opens the list, and with no row chosen IVA_SEL returns false.
    EXPECT_FALSE(IVA_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.caption, "Archivio Codici IVA - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(seen.size, QSize(740, 400));
    // Order 2 is not the code order: in the header test only column 0 switches the area to order
    // 1.
    EXPECT_EQ(seen.order, 2);
    EXPECT_EQ(seen.row.value(3), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(Texts, VatPositions,
                         testing::Values(VatTyped{"ord", "ORDINARIA"},
                                         VatTyped{"0", "ORDINARIA"}, // read as 0: descriptions
                                         VatTyped{"", "ORDINARIA"},  // no shortcut: the first
                                         VatTyped{"s", "SUPER RIDOTTA"}));

TEST_F(VatCodes, PickerColumnsAndHeaderOrders)
{
    CallingFields fields(buffers, "ACODIVA", xbase::Value(QStringLiteral("ord")), "ADESIVA");
    std::vector<int> orders;
    QStringList cells;
    script->then([&](QWidget &modal) {
        auto *list = qobject_cast<framework::PickerDialog *>(&modal);
        ASSERT_TRUE(list);
        for (int c = 0; c < list->grid()->columnCount(); ++c)
            cells << list->grid()->cellText(c);
        auto *header = list->grid()->view()->horizontalHeader();
        // Clicks on columns 2, 0, 1, 3 give orders 2, 1, 2, 2, so column 1 after column 0 brings
        // back order 2 rather than keeping the code order.
        for (int c : {2, 0, 1, 3}) {
            emit header->sectionClicked(c);
            orders.push_back(list->record().area()->order());
        }
        // Rejecting ends the picker without a choice, so IVA_SEL returns and the recorded values
        // can be checked.
        list->reject();
    });
    IVA_SEL(buffers, fields.codeField, fields.descriptionField);
    EXPECT_EQ(orders, (std::vector<int>{2, 1, 2, 2})) << "only \"Codice\" sets the code order";
    // Cells of the row the list opened on for "ord": code 22, rate "22 %", a blank non-deductible
    // share, then the description.
    EXPECT_EQ(cells, (QStringList{"  22 ", "  22 % ", " ", " ORDINARIA"}));
}

TEST_F(VatCodes, CodeMadeElsewhereEntersTheTableWhenThePickerSettlesOnIt)
{
    // Loading before code 5 exists leaves IVA_PUB without it, so rate(5) reads 0 until the table
    // is loaded again.
    masterdata::LOAD_IVA();
    addVat(5, 5, "ALIQUOTA CINQUE"); // saved by another workstation
    EXPECT_EQ(IVA_PUB().rate(5), 0);
    CallingFields fields(buffers, "ACODIVA", xbase::Value(5), "ADESIVA");
    EXPECT_TRUE(IVA_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_EQ(IVA_PUB().rate(5), 5) << "loaded again as soon as the picker settled";
}

// Term 3 has four bank lines, terms 7 and 9 have none, so a chosen term is seen to replace the
// buffers' lines.
class PaymentTerms : public ArticlesTest
{
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        addTerm(3, "BONIFICO 30 GG", {"BANCA ROSSI", "IBAN IT00X", "ABI 1", "CAB 2"});
        addTerm(7, "RIMESSA DIRETTA");
        addTerm(9, "RIBA 60 GG");
        // ABON1 to ABON4 start as 50 spaces; PAG_SEL overwrites them with the chosen term's lines.
        for (const char *name : {"ABON1", "ABON2", "ABON3", "ABON4"})
            buffers.set(name, xbase::Value(QString(50, QLatin1Char(' '))));
    }
    framework::EditBuffers buffers;
};

TEST_F(PaymentTerms, ExactCodeRightAlignedInFiveWithTheFourLines)
{
    CallingFields fields(buffers, "ACODPAG", xbase::Value(QStringLiteral("3")), "ADESPAG");
    SeenList seen;
    inspectList(seen, false);
    EXPECT_TRUE(PAG_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_FALSE(seen.opened);
    // The code "3" comes back right-aligned in five characters, in both the field and the buffer.
    EXPECT_EQ(xbase::trimRight(fields.codeField->text()), "    3");
    EXPECT_EQ(buffers.value("ACODPAG").text(), "    3");
    EXPECT_EQ(fields.descriptionField->text().trimmed(), "BONIFICO 30 GG");
    const QStringList lines = {"BANCA ROSSI", "IBAN IT00X", "ABI 1", "CAB 2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buffers.value(QStringLiteral("ABON%1").arg(i + 1)).text().trimmed(), lines[i]);
    script->then([](QWidget &modal) { modal.close(); });
}

TEST_F(PaymentTerms, TextOpensTheListNearItAndEnterChooses)
{
    CallingFields fields(buffers, "ACODPAG", xbase::Value(QStringLiteral("rib")), "ADESPAG");
    SeenList seen;
    // True makes the inspector take the row with Enter, so PAG_SEL returns true.
    inspectList(seen, true);
    EXPECT_TRUE(PAG_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.caption, "Archivio Codici Pagamento - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(seen.order, 2);
    // "rib" lands on RIBA 60 GG, code 9, in description order; the payment list shows two columns.
    EXPECT_EQ(seen.row, (QStringList{"9", "RIBA 60 GG"}));
    EXPECT_EQ(xbase::trimRight(fields.codeField->text()), "    9");
    // Term 9 has no lines, so the 50-space ABON1 buffer stays blank once trimmed.
    EXPECT_EQ(buffers.value("ABON1").text().trimmed(), "") << "the chosen term's lines";
}

TEST_F(PaymentTerms, ListWindowCountsDeletedTermsOnce)
{
    {
        // A separate work area marks the record at goTop deleted and commits, then closes before
        // the list window opens.
        table::WorkArea area;
        ASSERT_EQ(area.open("PAGAMENT", false), table::OpenResult::Opened);
        area.goTop();
        ASSERT_TRUE(area.lockRecord());
        area.markDeleted();
        area.commit();
        area.close();
    }
    masterdata::PAG_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO PAGAMENTI - [ 3 Pagamenti ]")
        << "the table's record count, deleted included";
    EXPECT_EQ(window->record().area()->order(), 2);
    // With the deleted BONIFICO row hidden, RIBA 60 GG is first in description order, ahead of
    // RIMESSA DIRETTA.
    EXPECT_EQ(window->grid()->cellText(1), " RIBA 60 GG") << "the deleted term is hidden";
    // A term added while the window is open leaves the title at 3, because the count is taken
    // once.
    addTerm(11, "ALTRO");
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO PAGAMENTI - [ 3 Pagamenti ]") << "set once";
}

TEST_F(VatCodes, ListWindowCaptionAndColumns)
{
    masterdata::IVA_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "CODICI IVA");
    // IVA_BRW opens in code order, so the first row is code 4 and skip(1) reaches code 10 with its
    // 40 % share.
    EXPECT_EQ(window->record().area()->order(), 1);
    gui::Grid &grid = *window->grid();
    EXPECT_EQ(grid.cellText(0), "   4  ");
    EXPECT_EQ(grid.cellText(1), "   4 %  ");
    EXPECT_EQ(grid.cellText(2), "  ") << "no non-deductible share";
    EXPECT_EQ(grid.cellText(3), "  SUPER RIDOTTA");
    grid.skip(1);
    EXPECT_EQ(grid.cellText(2), "  40 %  ");
}

// A rate typed, left, entered again and typed again is replaced, not added to.
TEST_F(VatCodes, ARateTypedAgainAfterLeavingItIsTheOneStored)
{
    masterdata::IVA_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    QStringList shown;
    script->then([&](QWidget &dialog) {
        auto *rate = dialog.findChild<gui::EditField *>("AALIQUOTA");
        ASSERT_TRUE(rate);
        dialog.findChild<gui::EditField *>("ACODIVA")->setFocus(Qt::OtherFocusReason);
        // Types 5 in the code, 5 in the rate, goes back to the rate and types 4: the rate shows "
        // 4 %", not 54 or 45.
        playKeys("5{TAB}5{TAB}{BTAB}4");
        shown << rate->text();
        playKeys("{TAB}ALIQUOTA CINQUE{BTAB}22{TAB}{BTAB}10");
        shown << rate->text();
        playKeys("{TAB}{BTAB}4");
        shown << rate->text();
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
            if (candidate->text() == "&SALVA")
                candidate->click();
    });
    // Answers the "Codice IVA Salvato !" message that saving brings up.
    script->answer("OK");
    EXPECT_TRUE(framework::callEdit(window->record(), 1));
    EXPECT_TRUE(script->done());
    EXPECT_EQ(shown, (QStringList{" 4 %", "10 %", " 4 %"}));
    ASSERT_FALSE(script->seen.empty());
    EXPECT_EQ(script->seen.back().text, "Codice IVA Salvato !");

    table::WorkArea area;
    ASSERT_EQ(area.open("CODIVA", false), table::OpenResult::Opened);
    area.setOrder(1);
    // The record is read back in code order to prove the rate stored is the last one typed, 4.
    ASSERT_TRUE(area.seek(xbase::Value(5)));
    EXPECT_EQ(area.value(u"ALIQUOTA").number(), 4);
    EXPECT_EQ(area.value(u"DESIVA").text().trimmed(), "ALIQUOTA CINQUE");
}
