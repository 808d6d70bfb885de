#include "costed_fixture.h"
#include "document_kinds.h"

#include "documents/ddt.h"
#include "documents/notacre.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "support/document_dialog.h"
#include "support/focus_walk.h"
#include "support/qt_print.h"

// The keyboard's own way through a document's entry dialog: Tab and Shift+Tab follow the
// dialog's order (header fields, the line grid, the kind's fields under it, the buttons), and
// Enter acts only on what has the keyboard, so no key saves or deletes a document by itself.

namespace {

struct KeyboardKind
{
    Kind kind;
    // From the date, what Tab visits in a new document, round to the date.
    std::vector<const char *> ring;
};

void PrintTo(const KeyboardKind &c, std::ostream *out)
{
    *out << c.kind.name;
}

class DocumentKeyboard : public CostedTest, protected DocumentEntry
{
protected:
    void SetUp() override
    {
        CostedTest::SetUp();
        makeTables({&documents::NOTACRE, &documents::NOTACRE2, &documents::DDT, &documents::DDT2});
        addRecord("PAGAMENT", {{"CODPAG", 1}, {"DESPAG", "RIMESSA DIRETTA"}});
        addSeries("F", 1, 7, "A");
    }

    void TearDown() override
    {
        dialog.reset();
        CostedTest::TearDown();
    }

    // The kind's document in mode over one priced row, payment 1, shown with the keyboard in
    // its grid.
    void open(const Kind &kind, int mode)
    {
        const documents::DocumentKind &document = kind.kind();
        const bool supplier = document.party == documents::DocumentKind::Party::Supplier;
        documents::startBlank(document, state);
        state.rows = {costed("", "RIGO", 22, 2, 10, 10)};
        state.rows.resize(state.rows.size() + 40);
        state.buffers.set("A" + document.partyField, supplier ? 4 : 1);
        state.buffers.set("A" + document.dateField, day("15-03-2026"));
        state.buffers.set("A" + document.numberField, 7);
        documents::readPartyAgain(document, state.buffers);
        state.buffers.set("ACODPAG", 1);
        documents::setPaymentSearch(state.buffers);
        if (state.buffers.has("ARITIMP"))
            state.buffers.set("ARITIMP", 100);
        state.buffers.set(documents::kShownLetter, QString());
        if (supplier)
            masterdata::FOR_DATI(state.buffers);
        else
            masterdata::CLI_DATI(state.buffers);
        showDialog(document, kind.layout(), mode, QString::fromLatin1(kind.name));
    }

    gui::EditField *field(const QString &buffer)
    {
        return dialog->findChild<gui::EditField *>(buffer);
    }

};

class KeyboardRing : public DocumentKeyboard, public testing::WithParamInterface<KeyboardKind>
{
};

TEST_P(KeyboardRing, TabAndShiftTabFollowTheDialogsOrderThroughTheGridAndTheButtons)
{
    const KeyboardKind c = GetParam();
    open(c.kind, 1);
    ASSERT_TRUE(keyboardTo(field("A" + c.kind.kind().dateField)));
    QStringList expected;
    for (const char *name : c.ring)
        expected << QString::fromUtf8(name);
    const QStringList forwards = focusRing();
    EXPECT_EQ(forwards, expected);
    EXPECT_EQ(focusRing(true), reversedRing(forwards));
    // From the grid too, both ways.
    ASSERT_TRUE(keyboardTo(grid().view()));
    const QStringList fromGrid = focusRing();
    EXPECT_EQ(fromGrid.last(), "lines");
    EXPECT_EQ(fromGrid.size(), expected.size());
    EXPECT_TRUE(modals().seen.empty()) << "no key saved, asked or told anything";
    EXPECT_TRUE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, KeyboardRing,
    testing::Values(
        KeyboardKind{{"Fattura", documents::invoiceKind, documents::invoiceLayout},
                     {"ASRCPAG", "lines", "ARITENU", "SALVA", "ESCI", "CLIENTE", "AFATDEL"}},
        KeyboardKind{{"NotaCredito", documents::creditNoteKind, documents::creditNoteLayout},
                     {"ASRCPAG", "lines", "SALVA", "ESCI", "CLIENTE", "ANOTDEL"}},
        KeyboardKind{
            {"DocumentoDiTrasporto", documents::deliveryNoteKind, documents::deliveryNoteLayout},
            {"ADES1", "ADES2", "ADES3", "lines", "SALVA", "ESCI", "CLIENTE", "ADDTDEL"}},
        KeyboardKind{{"Preventivo", quoteKind, quoteLayout},
                     {"APRVDES", "ASRCPAG", "lines", "AFATTO", "SALVA", "ESCI", "CLIENTE",
                      "RICALCOLO", "APRVDEL"}},
        KeyboardKind{
            {"OrdineFornitore", orderKind, orderLayout},
            {"AORDDES", "ASRCPAG", "lines", "AFATTO", "SALVA", "ESCI", "Fornitore", "AORDDEL"}}),
    [](const testing::TestParamInfo<KeyboardKind> &info) {
        return std::string(info.param.kind.name);
    });

struct ShownKind
{
    Kind kind;
    int mode; // 3 delete, 4 show
};

void PrintTo(const ShownKind &c, std::ostream *out)
{
    *out << c.kind.name << " mode " << c.mode;
}

class EnterInAGridThatOnlyShows : public DocumentKeyboard,
                                  public testing::WithParamInterface<ShownKind>
{
};

// In modes 3 and 4 the grid only moves: Enter there neither deletes the document nor asks to
// leave; only the button with the keyboard acts.
TEST_P(EnterInAGridThatOnlyShows, DoesNothing)
{
    const ShownKind c = GetParam();
    open(c.kind, c.mode);
    QTest::keyClick(grid().view(), Qt::Key_Down);
    QTest::keyClick(grid().view(), Qt::Key_Return);
    QTest::keyClick(grid().view(), Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_TRUE(modals().seen.empty()) << "nothing deleted, nothing asked";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid().view());
    EXPECT_EQ(state.NOK, 1);
}

std::vector<ShownKind> shownKinds()
{
    const Kind kinds[] = {
        {"Fattura", documents::invoiceKind, documents::invoiceLayout},
        {"NotaCredito", documents::creditNoteKind, documents::creditNoteLayout},
        {"DocumentoDiTrasporto", documents::deliveryNoteKind, documents::deliveryNoteLayout},
        {"Preventivo", quoteKind, quoteLayout},
        {"OrdineFornitore", orderKind, orderLayout}};
    std::vector<ShownKind> cases;
    for (const Kind &kind : kinds)
        for (int mode : {3, 4})
            cases.push_back({kind, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EnterInAGridThatOnlyShows, testing::ValuesIn(shownKinds()),
                         [](const testing::TestParamInfo<ShownKind> &info) {
                             return std::string(info.param.kind.name) + "Mode" +
                                    std::to_string(info.param.mode);
                         });

// A stray Enter in the withholding fields of a new invoice takes no number: it moves on to the
// buttons, and only Enter on "&SALVA", which then has the keyboard, saves.
TEST_F(DocumentKeyboard, EnterInTheLastFieldOfANewInvoiceMovesToSalvaWithoutSaving)
{
    open({"Fattura", documents::invoiceKind, documents::invoiceLayout}, 1);
    gui::EditField *rate = field("ARITENU");
    QTest::mouseClick(rate, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([rate] { return rate->hasFocus(); }));
    QTest::keyClicks(rate, "4");
    QTest::keyClick(rate, Qt::Key_Return);
    gui::EditField *base = field("ARITIMP");
    ASSERT_EQ(QApplication::focusWidget(), base) << "the base opens under a rate";
    QTest::keyClick(base, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->actionButton());
    QApplication::processEvents();
    EXPECT_TRUE(modals().seen.empty());
    EXPECT_TRUE(headers().empty()) << "nothing stored";
    EXPECT_EQ(seriesCounter(1), 7) << "no number taken";

    SeenBox saved;
    modals().answer("OK", &saved);
    QTest::keyClick(dialog->actionButton(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.shown; }, 3000));
    EXPECT_TRUE(saved.text.startsWith("FATTURA SALVATA !")) << saved.text.toStdString();
    ASSERT_EQ(headers().size(), 1u);
    EXPECT_EQ(headers()[0].number, 7);
    EXPECT_EQ(seriesCounter(1), 8);
}

// In a stored invoice shown for deletion, Enter in the grid deletes nothing; "&CANCELLA" deletes
// when it is pressed, by Enter while it has the keyboard.
TEST_F(DocumentKeyboard, OnlyTheCancellaButtonDeletesAnInvoice)
{
    documents::DocumentState stored =
        newInvoice(1, day("15-03-2026"), {priced("A", "RIGO", 22, 1, 10, 10)});
    ASSERT_EQ(save(1, stored), documents::SaveOutcome::Saved);
    ASSERT_EQ(headers().size(), 1u);
    const int number = headers()[0].number;
    state = load(number);
    dialog = showDocumentDialog(documents::invoiceKind(), documents::invoiceLayout(), 3, state,
                                "Cancella Fattura");
    const std::size_t mark = modals().seen.size();
    QTest::keyClick(grid().view(), Qt::Key_Down);
    QTest::keyClick(grid().view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(modals().seen.size(), mark);
    EXPECT_EQ(headers().size(), 1u);
    EXPECT_EQ(lines().size(), 1u);

    QTest::keyClick(grid().view(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->actionButton());
    SeenBox deleted;
    modals().answer("OK", &deleted);
    QTest::keyClick(dialog->actionButton(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.shown; }, 3000));
    EXPECT_TRUE(deleted.text.startsWith("FATTURA CANCELLATA !")) << deleted.text.toStdString();
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(lines().empty());
}

} // namespace
