/*
 * Tests delivery notes from end to end: saving and reloading them through DDT_REG and DDT_RIE,
 * editing them in the entry dialog, and printing them with DDT_PRINT. SetUp creates the DDT header
 * table and the DDT2 line table, a series whose counter starts at 1234, and one article, VITE.
 * Helpers build rows and states. saveNote queues an OK answer before it registers the note,
 * storedLines reads DDT2 back, and print saves the note and then prints the last header. open
 * keeps its dialog in the fixture, where field and type look for their widgets.
 */
#include "document_print_fixture.h"

#include "documents/ddt.h"
#include "framework/line_grid.h"
#include "masterdata/clienti.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "support/accessible_names.h"
#include "support/cell_script.h"
#include "support/document_dialog.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

using documents::SaveOutcome;

namespace {

// One stored delivery-note line: code, description, quantity, unit.
using StoredGoods = std::tuple<QString, QString, double, QString>;

class DeliveryNoteTest : public DocumentPrintTest
{
protected:
    void SetUp() override
    {
        DocumentPrintTest::SetUp();
        // Both tables must exist before any save, because a save writes the header to DDT and the
        // lines to DDT2.
        makeTable(documents::DDT);
        makeTable(documents::DDT2);
        // The counter starts at 1234, so a test's first saved note is loaded as 1234 and its
        // second as 1235; seriesCounter(4) reads the counter back.
        addSeries("D", 4, 1234, "");
        // With this article in place, typing its code in the grid fills the description VITE 4X20
        // and the unit PZ.
        addRecord("ARTICOLI", {{"CODART", "VITE"}, {"DESART", "VITE 4X20"}, {"UM", "PZ"}});
    }

    // Only code, description, quantity and unit are set; the unit defaults to empty, and every
    // string is read as Latin-1.
    static documents::LineRow goods(const char *code, const char *description, double quantity,
                                    const char *unit = "")
    {
        documents::LineRow row;
        row.code = QString::fromLatin1(code);
        row.description = QString::fromLatin1(description);
        row.quantity = quantity;
        row.unit = QString::fromLatin1(unit);
        return row;
    }

    static documents::DocumentState newNote(int customer, const xbase::Date &date,
                                            std::vector<documents::LineRow> rows)
    {
        return newDocument(documents::deliveryNoteKind(), customer, date, std::move(rows));
    }

    // The OK answer is queued before DDT_REG because the save shows a message box; when seen is
    // given, it captures that box's text. Mode 1 stores a new note and mode 2 updates a stored
    // one.
    static SaveOutcome saveNote(int mode, documents::DocumentState &state, SeenBox *seen = nullptr)
    {
        modals().answer(QStringLiteral("OK"), seen);
        return documents::DDT_REG(mode, state).outcome;
    }

    static documents::DocumentState loadNote(int number)
    {
        return loadNumbered(documents::deliveryNoteKind(), documents::DDT_RIE, number);
    }

    // The fields come back trimmed and in table order, which lets tests compare them with plain
    // literals. The checks are EXPECT rather than ASSERT because ASSERT cannot be used in a
    // function that returns a value.
    static std::vector<StoredGoods> storedLines()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("DDT2", false), table::OpenResult::Opened);
        EXPECT_TRUE(area.indexMatchesTable());
        std::vector<StoredGoods> rows;
        for (area.goTop(); !area.eof(); area.skip())
            rows.emplace_back(area.value(u"CODSER").text().trimmed(),
                              area.value(u"DESSER").text().trimmed(), area.value(u"QT").number(),
                              area.value(u"UM").text().trimmed());
        return rows;
    }

    // Saves the note and prints it from its header; the preview's pages.
    std::vector<Page> print(documents::DocumentState state)
    {
        // Mode 1 stores the note as new; goBottom then reaches the last header, which is the
        // record print takes as the one just saved.
        EXPECT_EQ(saveNote(1, state), SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("DDT", false), table::OpenResult::Opened);
        area.goBottom();
        EXPECT_TRUE(documents::DDT_PRINT(area));
        return previewPages();
    }

    void open(int mode, documents::DocumentState &state)
    {
        // The customer's data is loaded into the buffers before the dialog shows them.
        masterdata::CLI_DATI(state.buffers);
        dialog = showDocumentDialog(documents::deliveryNoteKind(), documents::deliveryNoteLayout(),
                                    mode, state, QStringLiteral("Nuovo Documento di Trasporto"));
    }

    gui::EditField *field(const char *buffer)
    {
        return dialog->findChild<gui::EditField *>(QString::fromLatin1(buffer));
    }

    // Types text into a field of the transport page and leaves it with Enter; false when the
    // field refused to be left.
    bool type(const char *buffer, const QString &text)
    {
        // Page 2 of the folder holds the transport fields, and it must be current before its field
        // can take focus.
        dialog->findChild<gui::Folder *>("folder")->setCurrentIndex(2);
        gui::EditField *edit = field(buffer);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // A field that refuses its text keeps the focus after Enter, so comparing focus tells
        // whether it was accepted.
        return dialog->focusWidget() != edit;
    }

    // Each call to open replaces this dialog, and the fixture owns it until the next test.
    std::unique_ptr<documents::DocumentDialog> dialog;
};

TEST_F(DeliveryNoteTest, ALineNeedsBothADescriptionAndAQuantityAndKeepsTenCharactersOfItsCode)
{
    // Of these four rows, two lack a description or a quantity and are not stored. The code
    // ABCDEFGHIJKL is cut to its first ten characters, ABCDEFGHIJ.
    documents::DocumentState state = newNote(
        1, day("20-03-2026"),
        {goods("ABCDEFGHIJKL", "VITI", 2, "PZ"), goods("", "SOLO TESTO", 0), goods("X", "", 3),
         goods("", "DADI", 1.5, "KG")});
    // The reserved invoice reference and carrier code go out as they came in.
    state.buffers.set("AFATNUM", 77);
    state.buffers.set("ACODVET", 5);
    SeenBox seen;
    ASSERT_EQ(saveNote(1, state, &seen), SaveOutcome::Saved);
    EXPECT_EQ(seen.text, QStringLiteral("DOCUMENTO DI TRASPORTO SALVATO !"));
    // Only the rows VITI 2 and DADI 1.5 remain, so the total quantity is 2 + 1.5 = 3.5.
    EXPECT_EQ(storedLines(), (std::vector<StoredGoods>{{"ABCDEFGHIJ", "VITI", 2, "PZ"},
                                                       {"", "DADI", 1.5, "KG"}}));
    EXPECT_TRUE(posted().empty()) << "a delivery note posts no ledger row";
    // Saving the new note used number 1234 and moved the counter on by one.
    EXPECT_EQ(seriesCounter(4), 1235);

    documents::DocumentState loaded = loadNote(1234);
    EXPECT_EQ(loaded.rows[0].code.trimmed(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(loaded.buffers.value("ATOTQTA").number(), 3.5);
    SeenBox updated;
    // Mode 2 rewrites note 1234 in place. The two values set before the first save survive it, and
    // its two lines are not doubled.
    ASSERT_EQ(saveNote(2, loaded, &updated), SaveOutcome::Saved);
    EXPECT_EQ(updated.text, QStringLiteral("DOCUMENTO DI TRASPORTO AGGIORNATO !"));
    const documents::DocumentState again = loadNote(1234);
    EXPECT_EQ(again.buffers.value("AFATNUM").number(), 77);
    EXPECT_EQ(again.buffers.value("ACODVET").number(), 5);
    EXPECT_EQ(storedLines().size(), 2u);
}

TEST_F(DeliveryNoteTest, ANoteWithoutADateIsSaved)
{
    documents::DocumentState state = newNote(1, xbase::Date(), {goods("", "VITI", 2)});
    EXPECT_EQ(saveNote(1, state), SaveOutcome::Saved);
    EXPECT_EQ(storedLines().size(), 1u);
}

// The dialog's total adds every grid row, including the one without a description that a save
// would drop: 2 + 3 shown as 5,00.
TEST_F(DeliveryNoteTest, TheTotalQuantityCountsEveryRowOfTheGrid)
{
    documents::DocumentState state =
        newNote(1, day("20-03-2026"), {goods("", "VITI", 2), goods("", "", 3)});
    open(1, state);
    EXPECT_EQ(field("ATOTQTA")->text().trimmed(), QStringLiteral("5,00"));
    // A found code fills description and unit and goes on to the quantity.
    gui::Grid &grid = dialog->lineGrid().grid();
    grid.goTop();
    // From the top, skipping two rows lands on grid row 2, which is state.rows[2] below.
    grid.skip(2);
    // The code is typed in lowercase and found as VITE. Since the found code fills description and
    // unit, the next entry, 4, goes to the quantity; the last entry leaves the row with Escape.
    CellScript script(grid, {{"vite"}, {"4"}, {""}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    const documents::LineRow &row = state.rows[2];
    EXPECT_EQ(row.code.trimmed(), QStringLiteral("VITE"));
    EXPECT_EQ(row.description.trimmed(), QStringLiteral("VITE 4X20"));
    EXPECT_EQ(row.quantity, 4);
    EXPECT_EQ(row.unit.trimmed(), QStringLiteral("PZ"));
    // The new quantity joins the total: 2 + 3 + 4 = 9, shown as 9,00.
    EXPECT_EQ(field("ATOTQTA")->text().trimmed(), QStringLiteral("9,00"));
}

// Who transports is asked by the save of a new note as leaving its field asks it, on the page
// that holds it; a stored note is updated as it was stored.
TEST_F(DeliveryNoteTest, ANewNoteIsSavedWithWhoTransportsItAndAStoredOneAsItWas)
{
    documents::DocumentState state = newNote(1, day("20-03-2026"), {goods("", "VITI", 2)});
    open(1, state);
    auto *folder = dialog->findChild<gui::Folder *>("folder");
    ASSERT_NE(folder, nullptr);
    // Starting on page 0 lets the test see the refused save switch the folder to page 2.
    folder->setCurrentIndex(0);
    SeenBox told;
    modals().answer(QStringLiteral("OK"), &told);
    dialog->actionButton()->click();
    EXPECT_TRUE(dialog->isVisible()) << "not saved";
    EXPECT_EQ(told.text, "Il campo \"Trasporto a mezzo: Mittente / Destinatario / Vettore "
                         "( M / D / V )\" va compilato.");
    EXPECT_EQ(folder->currentIndex(), 2);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == field("AMEZZO"); }));
    // A lowercase d is typed, and it is stored as D.
    QTest::keyClicks(field("AMEZZO"), "d");
    modals().answer(QStringLiteral("OK"));
    dialog->actionButton()->click();
    ASSERT_FALSE(dialog->isVisible());
    EXPECT_EQ(loadNote(1234).buffers.value("AMEZZO").text(), QStringLiteral("D"));

    documents::DocumentState blank = newNote(1, day("21-03-2026"), {goods("", "DADI", 1)});
    // This note is registered directly, without any transport mode, and takes number 1235.
    ASSERT_EQ(saveNote(1, blank), SaveOutcome::Saved);
    documents::DocumentState stored = loadNote(1235);
    ASSERT_EQ(stored.buffers.value("AMEZZO").text().trimmed(), QString());
    // In mode 2 the blank transport mode is kept, and the save goes through without the prompt a
    // new note gets.
    open(2, stored);
    modals().answer(QStringLiteral("OK"));
    dialog->actionButton()->click();
    EXPECT_FALSE(dialog->isVisible()) << "updated without asking what it was stored with";
}

TEST_F(DeliveryNoteTest, TransportByCarrierEnablesTheCarrierLinesWhichKeepTheirTextOtherwise)
{
    documents::DocumentState state = newNote(1, day("20-03-2026"), {goods("", "VITI", 2)});
    open(1, state);
    // The empty string means that no control of the dialog lacks an accessible name.
    EXPECT_EQ(unnamedControls(*dialog), "");
    EXPECT_FALSE(field("ADESVET1")->isEnabled());
    // Both X and a blank are refused. Each refusal shows a box and keeps the focus on AMEZZO.
    for (const char *refused : {"X", " "}) {
        SeenBox told;
        modals().answer(QStringLiteral("OK"), &told);
        EXPECT_FALSE(type("AMEZZO", QString::fromLatin1(refused))) << refused;
        EXPECT_TRUE(told.shown) << refused << ": the refusal is told";
    }
    ASSERT_TRUE(type("AMEZZO", "V"));
    EXPECT_TRUE(field("ADESVET1")->isEnabled());
    EXPECT_TRUE(field("ADESVET2")->isEnabled());
    ASSERT_TRUE(type("ADESVET1", "CORRIERE ESPRESSO"));
    // Changing from V to M disables both carrier lines but leaves the text already typed in them.
    ASSERT_TRUE(type("AMEZZO", "M"));
    EXPECT_FALSE(field("ADESVET1")->isEnabled());
    EXPECT_FALSE(field("ADESVET2")->isEnabled());
    EXPECT_EQ(field("ADESVET1")->text().trimmed(), QStringLiteral("CORRIERE ESPRESSO"));

    modals().answer(QStringLiteral("OK"));
    dialog->actionButton()->click();
    ASSERT_FALSE(dialog->isVisible());
    const documents::DocumentState saved = loadNote(1234);
    EXPECT_EQ(saved.buffers.value("AMEZZO").text(), QStringLiteral("M"));
    EXPECT_EQ(saved.buffers.value("ADESVET1").text().trimmed(), QStringLiteral("CORRIERE ESPRESSO"));

    table::WorkArea area;
    ASSERT_EQ(area.open("DDT", false), table::OpenResult::Opened);
    area.goTop();
    // The first header is note 1234, which was just saved with mode M.
    ASSERT_TRUE(documents::DDT_PRINT(area));
    const std::vector<Page> pages = previewPages();
    ASSERT_EQ(pages.size(), 1u);
    // The carrier text is stored but not printed under mode M. The transport mark prints at column
    // 4.2, where mode V prints it at 36.8.
    EXPECT_FALSE(texts(pages[0]).contains("CORRIERE ESPRESSO"));
    EXPECT_EQ(rowOf(item(pages[0], "X")), 52);
    EXPECT_EQ(startColumnOf(item(pages[0], "X")), 4.2);
}

TEST_F(DeliveryNoteTest, PrintsItsHeadLinesAndTransportBoxAtTheirPlaces)
{
    // With a form placed, the page holds drawn items beyond its texts, which the check on
    // page.size() relies on.
    placeForm("DDT.EMF");
    documents::DocumentState state = newNote(
        1, day("20-03-2026"), {goods("ABCDEFGHIJKL", "VITI", 2, "PZ"), goods("", "DADI", 1.5, "KG")});
    state.buffers.set("ACAUTRA", QStringLiteral("VENDITA"));
    state.buffers.set("AASPBENI", QStringLiteral("SCATOLE"));
    state.buffers.set("APORTO", QStringLiteral("FRANCO"));
    state.buffers.set("AMEZZO", QStringLiteral("V"));
    state.buffers.set("ADESVET1", QStringLiteral("CORRIERE"));
    state.buffers.set("ARITDEL", day("21-03-2026"));
    state.buffers.set("ANOTE2", QStringLiteral("FRAGILE"));
    const std::vector<Page> pages = print(state);
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    EXPECT_GT(page.size(), texts(page).size()) << "the form is drawn under the page";
    // A text's expected row and column; when right is true, the column is where the text ends, for
    // right-aligned values.
    struct Place
    {
        const char *text;
        double row;
        double column;
        bool right;
    };
    // Some derived values: 1.234 is the note number with a thousands dot, 3,50 is 2 + 1.5, and the
    // quantity 2 prints without decimals while 1.5 prints as 1,50. LO STESSO fills the destination
    // when no ADES line is set.
    for (const Place p : {Place{"ROSSI MARIO", 10.9, 5, false}, Place{"VIA ROMA 1", 11.9, 5, false},
                          Place{"20100  MILANO  MI", 12.9, 5, false},
                          Place{"LO STESSO", 12, 42.2, false}, Place{"VENDITA", 18.5, 24, false},
                          Place{"20-03-2026", 18.5, 53, false}, Place{"1.234", 18.5, 70, true},
                          Place{"ABCDEFGHIJ", 21.7, 4.5, false}, Place{"VITI", 21.7, 15.9, false},
                          Place{"PZ", 21.7, 67.2, false}, Place{"2", 21.7, 75.6, true},
                          Place{"1,50", 22.5, 75.6, true}, Place{"SCATOLE", 49.7, 5.5, false},
                          Place{"FRANCO", 49.7, 51, false}, Place{"X", 52, 36.8, false},
                          Place{"CORRIERE", 53.9, 5.5, false}, Place{"0", 51.8, 59, true},
                          Place{"3,50", 51.8, 73, true}, Place{"21-03-2026", 54.2, 39, false},
                          Place{"FRAGILE", 56.9, 5.5, false}}) {
        const print::DrawnItem &drawn = item(page, QString::fromLatin1(p.text));
        EXPECT_EQ(rowOf(drawn), p.row) << p.text;
        EXPECT_EQ(p.right ? endColumnOf(drawn) : startColumnOf(drawn), p.column) << p.text;
    }
    EXPECT_EQ(item(page, "1.234").font.bold(), true);
}

// Each row has quantity 1, so the total is 34. Page 1 holds 33 rows, 0.8 apart from 21.7, plus
// CONTINUA; page 2 starts again at 21.7.
TEST_F(DeliveryNoteTest, ThirtyFourLinesPrintThirtyThreeThenContinueOnThenOne)
{
    std::vector<documents::LineRow> rows;
    for (int i = 1; i <= 34; ++i)
        rows.push_back(goods("", QByteArray("RIGA " + QByteArray::number(i)).constData(), 1));
    const std::vector<Page> pages = print(newNote(1, day("20-03-2026"), rows));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(countStarting(pages[0], "RIGA "), 33);
    EXPECT_EQ(rowOf(item(pages[0], "RIGA 2")), 22.5);
    EXPECT_EQ(rowOf(item(pages[0], "CONTINUA")), 56.4);
    EXPECT_EQ(startColumnOf(item(pages[0], "CONTINUA")), 63);
    EXPECT_FALSE(texts(pages[0]).contains("34")) << "the total only on the last page";
    EXPECT_EQ(countStarting(pages[1], "RIGA "), 1);
    EXPECT_EQ(rowOf(item(pages[1], "RIGA 34")), 21.7);
    EXPECT_EQ(rowOf(item(pages[1], "34")), 51.8);
    EXPECT_TRUE(texts(pages[1]).contains("1.234")) << "the head on every page";
}

TEST_F(DeliveryNoteTest, DestinationLinesAndTaxCodesTakeTheirRows)
{
    struct Case
    {
        const char *vatNumber;
        const char *fiscalCode;
        double vatRow;
        double fiscalRow;
    };
    // With both codes set, the VAT number prints at 18.1 and the fiscal code at 18.8; either one
    // alone prints at 18.5. A row of 0 skips that check.
    for (const Case c : {Case{"01234567890", "RSSMRA80A01F205X", 18.1, 18.8},
                         Case{"01234567890", "", 18.5, 0}, Case{"", "RSSMRA80A01F205X", 0, 18.5}}) {
        documents::DocumentState state = newNote(1, day("20-03-2026"), {goods("", "VITI", 1)});
        state.buffers.set("ADES1", QStringLiteral("CANTIERE"));
        state.buffers.set("ADES3", QStringLiteral("MONZA"));
        {
            // The scope closes the work area before print opens the tables again.
            table::WorkArea area;
            ASSERT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
            area.goTop();
            // The first customer must be locked before its two codes are set. After the commit,
            // every lock is released.
            ASSERT_TRUE(area.lockRecord());
            area.setValue(u"PIVA", xbase::Value(QString::fromLatin1(c.vatNumber)));
            area.setValue(u"CODFISC", xbase::Value(QString::fromLatin1(c.fiscalCode)));
            area.commit();
            area.unlockAll();
        }
        const std::vector<Page> pages = print(state);
        ASSERT_EQ(pages.size(), 1u);
        const Page &page = pages[0];
        if (c.vatRow > 0) {
            EXPECT_EQ(rowOf(item(page, c.vatNumber)), c.vatRow) << c.vatNumber << c.fiscalCode;
        }
        if (c.fiscalRow > 0) {
            EXPECT_EQ(rowOf(item(page, c.fiscalCode)), c.fiscalRow) << c.vatNumber << c.fiscalCode;
        }
        EXPECT_EQ(startColumnOf(item(page, c.vatRow > 0 ? c.vatNumber : c.fiscalCode)), 6);
        // The destination lines take the place of LO STESSO at column 42.2.
        EXPECT_EQ(rowOf(item(page, "CANTIERE")), 10.9);
        EXPECT_EQ(rowOf(item(page, "MONZA")), 12.9);
        EXPECT_EQ(startColumnOf(item(page, "MONZA")), 42.2);
        EXPECT_FALSE(texts(page).contains("LO STESSO"));
    }
}

} // namespace
