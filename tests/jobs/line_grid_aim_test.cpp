#include "documents/costed_fixture.h"
#include "job_fixture.h"

#include "documents/ddt.h"
#include "documents/notacre.h"
#include "documents/ordfor.h"
#include "documents/prevent.h"
#include "documents/schemas.h"
#include "framework/line_grid.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "platform/gui/edit_field.h"
#include "support/document_dialog.h"
#include "support/grid_shown.h"
#include "support/user_script.h"
#include "warehouse/carico_dialog.h"
#include "warehouse/produzio.h"
#include "warehouse/schemas.h"

#include <QApplication>

#include <functional>
#include <memory>

// Every line grid of the program, in its own dialog: where the user clicks is where the
// keyboard goes, whether a cell edit is open or was just left with Esc; and each grid's figures
// are asked again while 0 by its own rule.

namespace {

using UserStep = UserScript::When;

// A dialog with a line grid, open and ready for keys.
struct Entry
{
    std::unique_ptr<documents::DocumentState> state; // a document's, under its dialog
    std::unique_ptr<QWidget> dialog;
    framework::LineGrid *grid = nullptr;
    gui::EditField *dateField = nullptr;
    std::function<QString(int row)> code;
};

struct GridCase
{
    const char *name;
    Entry (*open)();
    // A row typed from its code to the next row's code edit, each entry ended with Enter.
    std::vector<const char *> row;
    int quantityColumn;
    // The documents' rule: a first Esc on a quantity of 0 asks once more.
    bool quantityAsksOnceMoreOnEsc;
};

void show(QWidget &dialog, framework::LineGrid &grid)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    grid.grid().view()->setFocus();
    EXPECT_TRUE(waitUntilGridShown(grid.grid()));
}

// A new document of the kind for customer 1 (supplier 4), dated 15 March 2026.
Entry openDocument(const documents::DocumentKind &kind, const documents::DocumentLayout &layout)
{
    Entry entry;
    entry.state = std::make_unique<documents::DocumentState>();
    documents::DocumentState &state = *entry.state;
    const bool supplier = kind.party == documents::DocumentKind::Party::Supplier;
    documents::startBlank(kind, state);
    state.rows.resize(40);
    state.buffers.set("A" + kind.partyField, supplier ? 4 : 1);
    state.buffers.set("A" + kind.dateField, day("15-03-2026"));
    documents::readPartyAgain(kind, state.buffers);
    if (supplier)
        masterdata::FOR_DATI(state.buffers);
    else
        masterdata::CLI_DATI(state.buffers);
    auto dialog = std::make_unique<documents::DocumentDialog>(kind, layout, 1, state,
                                                              QStringLiteral("Nuovo"));
    entry.grid = &dialog->lineGrid();
    entry.dateField = dialog->findChild<gui::EditField *>("A" + kind.dateField);
    entry.code = [&state](int row) { return state.rows[size_t(row)].code.trimmed(); };
    show(*dialog, *entry.grid);
    entry.dialog = std::move(dialog);
    return entry;
}

Entry openInvoice()
{
    return openDocument(documents::invoiceKind(), documents::invoiceLayout());
}
Entry openCreditNote()
{
    return openDocument(documents::creditNoteKind(), documents::creditNoteLayout());
}
Entry openDeliveryNote()
{
    return openDocument(documents::deliveryNoteKind(), documents::deliveryNoteLayout());
}
Entry openQuote()
{
    return openDocument(documents::quote().kind, documents::quote().layout);
}
Entry openSupplierOrder()
{
    return openDocument(documents::supplierOrder().kind, documents::supplierOrder().layout);
}
Entry openJobCard()
{
    return openDocument(jobs::jobCardKind(), jobs::jobCardLayout());
}

Entry openGoodsReceived()
{
    auto dialog = std::make_unique<warehouse::CarMagDialog>();
    Entry entry;
    entry.grid = &dialog->lineGrid();
    entry.dateField = dialog->field(QStringLiteral("AFATDEL"));
    entry.code = [rows = &dialog->rows()](int row) { return (*rows)[size_t(row)].code; };
    show(*dialog, *entry.grid);
    entry.dialog = std::move(dialog);
    return entry;
}

Entry openProduction()
{
    auto dialog = std::make_unique<warehouse::ProMagDialog>();
    Entry entry;
    entry.grid = &dialog->productsGrid();
    entry.dateField = dialog->findChild<gui::EditField *>(QStringLiteral("ADATAREG"));
    entry.code = [rows = &dialog->products()](int row) { return (*rows)[size_t(row)].code; };
    show(*dialog, *entry.grid);
    entry.dialog = std::move(dialog);
    return entry;
}

class LineGridAim : public CostedTables<JobTest>, public testing::WithParamInterface<GridCase>
{
protected:
    void SetUp() override
    {
        CostedTables<JobTest>::SetUp();
        makeTables({&documents::NOTACRE, &documents::NOTACRE2, &documents::DDT, &documents::DDT2,
                    &warehouse::CARICO, &warehouse::PRODUZIO});
        entry = GetParam().open();
        ASSERT_NE(entry.dateField, nullptr);
    }

    void TearDown() override
    {
        entry = {};
        CostedTables<JobTest>::TearDown();
    }

    gui::Grid &grid() { return entry.grid->grid(); }

    // Clicks the date field and types a date there, the keyboard wherever it is; the field
    // must show it, with no cell edit open.
    void typeDateAfterClick(UserScript &user, UserStep when)
    {
        // At the field's left end: the caret at its first digit.
        user.click(when, entry.dateField, QPoint(3, entry.dateField->height() / 2));
        user.type(UserStep::NoEdit, QStringLiteral("01052026"), Qt::Key_unknown);
        ASSERT_TRUE(user.run());
        EXPECT_EQ(QApplication::focusWidget(), entry.dateField) << "the keyboard stays there";
        EXPECT_EQ(entry.dateField->text(), QStringLiteral("01-05-2026"));
        EXPECT_EQ(user.openEdit(), nullptr) << "no cell edit opened again";
    }

    Entry entry;
};

TEST_P(LineGridAim, AClickElsewhereWhileACellIsEditedTakesTheKeyboardThere)
{
    UserScript user(*entry.dialog);
    user.clickCell(UserStep::Now, grid(), 0, 0)
        .press(UserStep::NoEdit, Qt::Key_Return)
        .type(UserStep::EditOpen, QStringLiteral("TUB"), Qt::Key_unknown);
    typeDateAfterClick(user, UserStep::Now);
    EXPECT_EQ(entry.code(0), QString()) << "the edit the click ended stores nothing";
}

TEST_P(LineGridAim, AClickElsewhereAfterEscOnTheNewRowTakesTheKeyboardThere)
{
    UserScript user(*entry.dialog);
    user.clickCell(UserStep::Now, grid(), 0, 0).press(UserStep::NoEdit, Qt::Key_Return);
    user.entries(GetParam().row).press(UserStep::EditOpen, Qt::Key_Escape);
    typeDateAfterClick(user, UserStep::Now);
    EXPECT_EQ(entry.code(0), QStringLiteral("TUBO"));
    EXPECT_EQ(entry.code(1), QString());
}

TEST_P(LineGridAim, AQuantityOfZeroIsAskedAgainByTheGridsOwnRule)
{
    UserScript user(*entry.dialog);
    user.clickCell(UserStep::Now, grid(), 0, GetParam().quantityColumn)
        .press(UserStep::NoEdit, Qt::Key_Return)
        .press(UserStep::EditOpen, Qt::Key_Escape);
    if (GetParam().quantityAsksOnceMoreOnEsc)
        user.press(UserStep::EditOpen, Qt::Key_Escape);
    EXPECT_TRUE(user.run(5000)) << "an Esc too many or too few";
    EXPECT_EQ(user.stepsRun(), GetParam().quantityAsksOnceMoreOnEsc ? 4u : 3u);
    EXPECT_EQ(user.openEdit(), nullptr);
}

// The rows: the article TUBO (VAT 22, cost 10, sale price 15) through each grid's cells.
INSTANTIATE_TEST_SUITE_P(
    EveryLineGrid, LineGridAim,
    testing::Values(GridCase{"Fattura", openInvoice, {"TUBO", "", "1", ""}, 3, true},
                    GridCase{"NotaCredito", openCreditNote, {"TUBO", "", "1", ""}, 3, true},
                    GridCase{"DocumentoTrasporto", openDeliveryNote, {"TUBO", "1", "PZ"}, 2, true},
                    GridCase{"Preventivo", openQuote, {"TUBO", "", "1", ""}, 3, false},
                    GridCase{"OrdineFornitore", openSupplierOrder, {"TUBO", "", "1", ""}, 3, false},
                    GridCase{"SchedaMureno", openJobCard, {"TUBO", "", "1", ""}, 3, false},
                    GridCase{
                        "CaricoMagazzino", openGoodsReceived, {"TUBO", "1", "1", "", ""}, 3, false},
                    GridCase{"Produzione", openProduction, {"TUBO", "1", "1", ""}, 3, false}),
    [](const testing::TestParamInfo<GridCase> &info) { return std::string(info.param.name); });

} // namespace
