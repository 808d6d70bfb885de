/*
 * Tests the header of every document kind in its entry dialog. Each test runs over kKinds: a typed
 * date that does not exist stops the save with one message and stores nothing, and modes 3 and 4
 * show the header read-only. The fixture adds the credit-note and delivery-note tables and a
 * series for each kind. newState builds a document of a kind with its party, today's date, one
 * priced row and spare rows, works out its totals and loads the party's data.
 */
#include "costed_fixture.h"
#include "document_kinds.h"
#include "document_print_fixture.h"

#include "documents/ddt.h"
#include "documents/notacre.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "support/date_entry.h"
#include "support/document_dialog.h"
#include "support/list_windows.h"
#include "support/read_only_fields.h"

#include <QPushButton>

namespace {

// Every kind of document over one folder: invoices, credit notes, delivery notes, quotes and
// supplier orders, each with its numbering series.
class DocumentDates : public CostedTables<DocumentPrintTest>
{
protected:
    void SetUp() override
    {
        CostedTables<DocumentPrintTest>::SetUp();
        makeTables({&documents::NOTACRE, &documents::NOTACRE2, &documents::DDT, &documents::DDT2});
        addSeries("F", 1, 10, "A");
        addSeries("N", 5, 4, "N");
        addSeries("D", 6, 1234, "");
    }
};

const Kind kKinds[] = {
    {"invoice", documents::invoiceKind, documents::invoiceLayout},
    {"credit note", documents::creditNoteKind, documents::creditNoteLayout},
    {"delivery note", documents::deliveryNoteKind, documents::deliveryNoteLayout},
    {"quote", quoteKind, quoteLayout},
    {"supplier order", orderKind, orderLayout},
};

// A new document of kind for its party, dated today, with one priced row and spare rows.
documents::DocumentState newState(const Kind &kind)
{
    const documents::DocumentKind &documentKind = kind.kind();
    const bool supplier = documentKind.party == documents::DocumentKind::Party::Supplier;
    documents::DocumentState state;
    documents::startBlank(documentKind, state);
    // Suppliers get party code 4 and customers get code 1.
    state.buffers.set("A" + documentKind.partyField, supplier ? 4 : 1);
    state.buffers.set(framework::EditBuffers::nameFor(documentKind.dateField),
                      xbase::Date::today());
    documents::LineRow row;
    row.description = QStringLiteral("VITI");
    row.vatCode = 22;
    row.quantity = 2;
    row.price = 3.10;
    row.amount = 6.20;
    state.rows = {row};
    // After resizing, the priced row is followed by 40 empty rows.
    state.rows.resize(41);
    // Totals are worked out from the rows before the party's data is loaded.
    documentKind.totals(state.rows, state.buffers);
    if (supplier)
        masterdata::FOR_DATI(state.buffers);
    else
        masterdata::CLI_DATI(state.buffers);
    return state;
}

} // namespace

TEST_F(DocumentDates, NoDocumentIsSavedWithADateThatDoesNotExist)
{
    modals().answerEveryBox("OK");
    for (const Kind &kind : kKinds) {
        const documents::DocumentKind &documentKind = kind.kind();
        const QString dateBuffer = framework::EditBuffers::nameFor(documentKind.dateField);
        for (DatePress way : everyPress()) {
            // The Tab press uses impossibleDates()[0], and every other press uses
            // impossibleDates()[5].
            const TypedDate &date = impossibleDates()[way == DatePress::Tab ? 0 : 5];
            documents::DocumentState state = newState(kind);
            auto dialog = showDocumentDialog(documentKind, kind.layout(), 1, state, "Nuovo");
            auto *field = dialog->findChild<gui::EditField *>(dateBuffer);
            ASSERT_TRUE(field) << kind.name;
            QPushButton *save = button(*dialog, "&SALVA");
            ASSERT_TRUE(save) << kind.name;
            // Counting the boxes seen before typing lets boxesSince return only those shown by
            // this attempt.
            const std::size_t before = modals().seen.size();
            typeDateThenPress(field, date.typed, way, save);
            EXPECT_TRUE(dialog->isVisible()) << kind.name << ' ' << testing::PrintToString(way);
            EXPECT_EQ(field->text(), date.shown) << kind.name << ": what was typed stays";
            const std::vector<SeenBox> told = boxesSince(before);
            ASSERT_EQ(told.size(), 1u) << kind.name << ' ' << testing::PrintToString(way);
            EXPECT_TRUE(toldImpossibleDate(told[0], date))
                << kind.name << ' ' << testing::PrintToString(way) << ": "
                << told[0].text.toStdString();
        }
        // The count is taken after all presses for the kind: no header may have been stored by any
        // of them.
        EXPECT_EQ(liveCount(QString::fromLatin1(documentKind.header->name)), 0)
            << kind.name << ": nothing stored";
    }
}

TEST_F(DocumentDates, DeleteAndShowDrawTheHeaderReadOnlyAndKeepTheStatedColours)
{
    for (const Kind &kind : kKinds) {
        const documents::DocumentKind &documentKind = kind.kind();
        // The checks cover the number field and every total buffer of the layout.
        QStringList stated{framework::EditBuffers::nameFor(documentKind.numberField)};
        for (const documents::TotalField &total : kind.layout().totals)
            stated << total.buffer;
        QStringList edited;
        // Mode 2 must run first, because it fills edited, which the checks in modes 3 and 4 use.
        for (int mode : {2, 3, 4}) {
            documents::DocumentState state = newState(kind);
            auto dialog = showDocumentDialog(documentKind, kind.layout(), mode, state, "Documento");
            if (mode == 2) {
                edited = editableFields(*dialog);
                EXPECT_TRUE(
                    edited.contains(framework::EditBuffers::nameFor(documentKind.dateField)) &&
                    edited.contains(framework::EditBuffers::nameFor(documentKind.memoField)))
                    << kind.name << ": " << edited.join(' ').toStdString();
                continue;
            }
            // An empty string means that no field looks open for input in modes 3 and 4.
            EXPECT_EQ(inputLookingFields(*dialog, edited), "") << kind.name << " mode " << mode;
            for (const QString &name : stated) {
                auto *field = dialog->findChild<gui::EditField *>(name);
                ASSERT_TRUE(field) << kind.name << ' ' << name.toStdString();
                // The listed fields keep navy text, (0, 0, 128), on a white background.
                EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0, 0, 128))
                    << kind.name << ' ' << name.toStdString();
                EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::white))
                    << kind.name << ' ' << name.toStdString();
            }
        }
    }
}
