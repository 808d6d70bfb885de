/*
 * Tests the customer and supplier registers through the list window that openList opens and the
 * PartyEditDialog that its keys open. Covered are the count caption, column layout, header sort
 * orders, search keys and the next free code. Also covered are the new, modify, delete and show
 * dialogs: their captions, messages, field layout, read-only state, notes page, keyboard paging
 * between pages and screen-reader names. Every modal is handled by a step queued on script before
 * the key press or call that opens it. script->answer answers the message box that follows with
 * OK, and script->seen keeps its text and caption. Values read inside a modal are copied into
 * locals captured by reference and checked after the press returns.
 */
#include "party_fixture.h"

#include "framework/entry_registry.h"
#include "framework/list_framework.h"
#include "framework/picker.h"
#include "framework/register_helpers.h"
#include "framework/zefofw.h"
#include "masterdata/entries.h"
#include "masterdata/schemas.h"
#include "platform/gui/font_registry.h"
#include "support/accessible_names.h"
#include "support/focus_walk.h"
#include "support/form_layout.h"
#include "support/read_only_fields.h"
#include "support/schema_tables.h"
#include "support/screen_reader.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>

using masterdata::customers;
using masterdata::suppliers;

namespace {

const std::vector<Party> &threeCustomers()
{
    // The codes 12, 3 and 7 are out of order, so name order (BIANCHI, ROSSI, VERDI), code order
    // (3, 7, 12) and town order (ASTI, MILANO, TORINO) all differ, and the next free code is 13.
    // Only VERDI SPA has a second name line.
    static const std::vector<Party> parties = {
        {12, "ROSSI MARIO", "", "VIA ROMA 1", "TORINO", "TO", "10100", "", "", "011 111", "333 1",
         "rossi@example.it"},
        {3, "BIANCHI SRL", "", "VIA PO 2", "MILANO", "MI", "20100", "", "", "02 222", "",
         "bianchi@example.it"},
        {7, "VERDI SPA", "FILIALE", "CORSO FRANCIA 3", "ASTI", "AT", "14100", "", "", "", "347 7",
         ""}};
    return parties;
}

} // namespace

TEST_F(PartyTest, CaptionCountsTheRecordsNotMarkedDeleted)
{
    addCustomers(threeCustomers());
    // The fourth party is written already marked deleted and must not be counted.
    addParty(customers(), {20, "CANCELLATO"}, true);
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO CLIENTI - [ 3 Nominativi ]");
    EXPECT_EQ(window->record().area()->order(), 2) << "the window starts in name order";
    // BIANCHI SRL's cell ends in a blank because the column joins the name, a blank and the empty
    // second name line, as "VERDI SPA FILIALE" shows in the column test.
    EXPECT_EQ(window->grid()->cellText(0), "BIANCHI SRL ");
}

TEST_F(PartyTest, CountCaptionFormsThousandsAndKeepsThePluralForOne)
{
    // A count of one still reads "Nominativi", and counts take a dot every three digits from the
    // right: 1234 gives "1.234" and 1234567 gives "1.234.567".
    EXPECT_EQ(framework::countCaption(customers().names, 1), "ARCHIVIO CLIENTI - [ 1 Nominativi ]");
    EXPECT_EQ(framework::countCaption(customers().names, 1234),
              "ARCHIVIO CLIENTI - [ 1.234 Nominativi ]");
    EXPECT_EQ(framework::countCaption(suppliers().names, 1234567),
              "ARCHIVIO FORNITORI - [ 1.234.567 Nominativi ]");
}

TEST_F(PartyTest, ColumnsShowTheRecordAsTheListWindowDescribesIt)
{
    addCustomers(threeCustomers());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    gui::Grid &grid = *window->grid();
    const QStringList headers = {"Nominativo", "Codice",      "Indirizzo",      "Citta'",   "Prov.",
                                 "CAP",        "Partita IVA", "Codice Fiscale", "Telefono", "Fax",
                                 "Cellulare",  "e-mail",      "Sito Web"};
    ASSERT_EQ(grid.columnCount(), headers.size());
    for (int c = 0; c < grid.columnCount(); ++c)
        EXPECT_EQ(grid.header(c), headers[c]);
    grid.goBottom(); // VERDI SPA, with a second name line
    EXPECT_EQ(grid.cellText(0), "VERDI SPA FILIALE");
    EXPECT_EQ(grid.cellText(1), "      7 ") << "PC_COD and one blank";
    EXPECT_TRUE(grid.cellText(2).startsWith(" CORSO FRANCIA 3")) << "a leading blank";
    EXPECT_EQ(grid.cellText(3).trimmed(), "ASTI");
    EXPECT_NEAR(grid.columnWidth(0), framework::BRW_COL(40), 1);
    EXPECT_NEAR(grid.columnWidth(1), framework::BRW_COL(8), 1);
}

TEST_F(PartyTest, EveryHeaderClickSetsItsOrder)
{
    addCustomers(threeCustomers());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QHeaderView *header = window->grid()->view()->horizontalHeader();
    // Column 0 (the name) maps to order 2 and column 1 (the code) to order 1; every other column c
    // maps to order c + 1, so the town in column 3 maps to order 4.
    const int expected[13] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // The walk runs from the last column down so that every click changes the order. The window
    // starts in order 2, which a first click on column 0 would leave unchanged.
    for (int column = 12; column >= 0; --column) {
        emit header->sectionClicked(column);
        QApplication::processEvents();
        EXPECT_EQ(window->record().area()->order(), expected[column]) << "column " << column;
    }
    // Town order: ASTI, MILANO, TORINO.
    emit header->sectionClicked(3);
    window->grid()->goTop();
    EXPECT_EQ(window->grid()->cellText(3).trimmed(), "ASTI");
}

TEST_F(PartyTest, NewCustomerIsSavedWithTheNextCodeAndTheCaptionCountsIt)
{
    addCustomers(threeCustomers());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QString caption, code;
    QStringList buttons;
    // The step reads the caption, buttons and code while the dialog is up and copies them out,
    // then fills the name and the street and saves.
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        buttons = shownButtonCaptions(*dialog);
        code = dialog->field("ACODCLI")->text();
        // The first page: fields at column 10 (or on the line after their label), with their
        // widths and pictures.
        const struct
        {
            const char *buffer;
            bool atColumnTen;
            double pixels;
            const char *picture;
        } fields[] = {{"ADESCLI", true, 280, "@!"}, {"ADESAGG", true, 280, ""},
                      {"AVIA", true, 280, ""},      {"ACITTA", true, 170, "@K!"},
                      {"APROV", false, 16, "@K!"},  {"ACAP", false, 32, "@K!"},
                      {"APIVA", true, 65, "@!"},    {"ACODFISC", false, 93, "@!"},
                      {"ATELEFONO", true, 280, ""}, {"AFAX", true, 280, ""},
                      {"ACELL", true, 280, ""},     {"AEMAIL", true, 280, ""},
                      {"AWEB", true, 280, ""},      {"ACODCLI", true, 44, "@E 999,999"}};
        for (const auto &expected : fields) {
            gui::EditField *field = dialog->field(expected.buffer);
            ASSERT_TRUE(field) << expected.buffer;
            // Positions are measured in the dialog units of the page that holds the field.
            const gui::DialogUnits units = dialog->units(field->parentWidget());
            // APROV, ACAP and ACODFISC are the three fields that do not start at column 10; each
            // must start more than 65 units to its right.
            if (expected.atColumnTen)
                EXPECT_EQ(field->x(), units.x(10)) << expected.buffer;
            else
                EXPECT_GT(field->x(), units.x(10) + units.size(65)) << expected.buffer;
            EXPECT_EQ(field->width(), units.size(expected.pixels)) << expected.buffer;
            EXPECT_EQ(field->picture().text(), expected.picture) << expected.buffer;
        }
        gui::EditField *name = dialog->field("ADESCLI");
        name->setFocus();
        QTest::keyClicks(name, "neri luca");
        QTest::keyClicks(dialog->field("AVIA"), "Via Nuova 9");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    // F1 opens the new-party dialog, and the step above runs inside it; press returns after the
    // dialog and the message box have closed.
    press(window, Qt::Key_F1);
    EXPECT_TRUE(script->done());
    EXPECT_EQ(caption, "Nuovo Nominativo");
    EXPECT_EQ(buttons, QStringList({"&SALVA", "&ESCI"}));
    EXPECT_EQ(code.trimmed(), "13") << "highest 12 + 1";
    // Exactly one message is shown, the save confirmation, so the dialog raised no complaint about
    // the fields.
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].text, "Nominativo Salvato !");
    EXPECT_EQ(script->seen[0].caption, "Mureno");
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO CLIENTI - [ 4 Nominativi ]");

    table::WorkArea &area = *window->record().area();
    // Order 1 is the code order, so seek finds the new record by its code 13.
    area.setOrder(1);
    ASSERT_TRUE(area.seek(xbase::Value(13)));
    EXPECT_EQ(area.value(u"DESCLI").text().trimmed(), "NERI LUCA") << "picture @!";
    EXPECT_EQ(area.value(u"VIA").text().trimmed(), "Via Nuova 9");
    EXPECT_EQ(area.value(u"PRGMUR").number(), 0);

    // Other readers see 0 in every numeric field of the new record, not "no value".
    QProcess reader;
    // python3 with the dbfread package reads CLIENTI.DBF in code page 850 and prints four numeric
    // fields of record 13. The file name is relative, so it is found through the working directory
    // this process passes on.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import dbfread\n"
                                 "for r in dbfread.DBF('CLIENTI.DBF', encoding='cp850'):\n"
                                 "    if r['CODCLI'] == 13:\n"
                                 "        print(repr([r[f] for f in ('PRGMUR', 'DARE', 'AVERE', "
                                 "'SALDO')]))\n")});
    // The reader gets up to 20 seconds; when its output differs, its standard error goes into the
    // failure message.
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), "[0, 0.0, 0.0, 0.0]")
        << reader.readAllStandardError().toStdString();
}

TEST_F(PartyTest, ModifyDeleteAndShowUseTheirCaptionsAndMessages)
{
    addCustomers(threeCustomers());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    window->grid()->goTop(); // BIANCHI SRL, code 3

    QString caption;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        EXPECT_EQ(dialog->field("ACODCLI")->text().trimmed(), "3");
        gui::EditField *street = dialog->field("AVIA");
        street->setFocus();
        // Selecting all and then pressing End leaves the cursor after the text, so " BIS" is
        // appended to "VIA PO 2" instead of replacing it.
        street->selectAll();
        QTest::keyClick(street, Qt::Key_End);
        QTest::keyClicks(street, " BIS");
        EXPECT_EQ(dialog->actionButton()->text(), "&AGGIORNA");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    press(window, Qt::Key_F2);
    EXPECT_EQ(caption, "Modifica Nominativo");
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].text, "Modifiche Salvate !");
    // The stored street is compared by its start, so whatever blanks fill the rest of the field do
    // not matter.
    EXPECT_TRUE(window->record().area()->value(u"VIA").text().startsWith("VIA PO 2 BIS"));

    // Show (F4) offers only "&ESCI" and saves nothing, so it adds no message; the delete message
    // below is therefore the second entry in script->seen.
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        EXPECT_EQ(shownButtonCaptions(*dialog), QStringList({"&ESCI"}));
        EXPECT_TRUE(dialog->field("ADESCLI")->isReadOnly());
        button(*dialog, "&ESCI")->click();
    });
    press(window, Qt::Key_F4);
    EXPECT_EQ(caption, "Visualizza Nominativo");

    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        EXPECT_EQ(dialog->actionButton()->text(), "&CANCELLA");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    press(window, Qt::Key_F3);
    EXPECT_EQ(caption, "Cancella Nominativo");
    ASSERT_EQ(script->seen.size(), 2u);
    EXPECT_EQ(script->seen[1].text, "Nominativo Cancellato !");
    // Deleting BIANCHI SRL leaves two customers, and ROSSI MARIO becomes the first in name order.
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO CLIENTI - [ 2 Nominativi ]");
    window->grid()->goTop();
    EXPECT_EQ(window->grid()->cellText(0), "ROSSI MARIO ") << "the deleted row vanished";
}

TEST_F(PartyTest, DeleteAndShowDrawEveryFieldReadOnlyAndTellItToAScreenReader)
{
    addCustomers(threeCustomers());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    window->grid()->goTop();
    QStringList edited;
    script->then([&](QWidget &modal) {
        // The modify dialog (F2) gives the list of fields it lets the user edit. The delete (F3)
        // and show (F4) dialogs must draw none of them as input, and inputLookingFields reports an
        // empty string when that holds.
        edited = editableFields(modal);
        button(modal, "&ESCI")->click();
    });
    press(window, Qt::Key_F2);
    ASSERT_TRUE(edited.contains("ADESCLI") && edited.contains("ANOTECLI"))
        << edited.join(' ').toStdString();
    for (int key : {Qt::Key_F3, Qt::Key_F4}) {
        std::string inputLooking;
        script->then([&](QWidget &modal) {
            inputLooking = inputLookingFields(modal, edited);
            button(modal, "&ESCI")->click();
        });
        press(window, key);
        EXPECT_EQ(inputLooking, "") << (key == Qt::Key_F3 ? "Cancella" : "Visualizza");
    }
}

TEST_F(PartyTest, EmptyNameKeepsTheDialogOpenAndSavesNothing)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    bool stillOpen = false;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        // With the name empty the action button shows a message, captured in told, and keeps the
        // dialog up with the keyboard back on the name; ESCI then closes it unsaved.
        dialog->actionButton()->click();
        QApplication::processEvents();
        stillOpen = dialog->isVisible();
        gui::EditField *name = dialog->field("ADESCLI");
        EXPECT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
        button(*dialog, "&ESCI")->click();
    });
    SeenBox told;
    script->answer("OK", &told);
    // Insert opens a PartyEditDialog for a new record, as F1 does in the other tests.
    press(window, Qt::Key_Insert);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(told.text, "Il campo \"RAGIONE SOCIALE\" va compilato.");
    // Nothing reached the table, and the caption still counts zero.
    EXPECT_EQ(window->record().area()->recordCount(), 0u);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO CLIENTI - [ 0 Nominativi ]");
}

TEST_F(PartyTest, ModifyOnAnEmptyTableOpensNoDialog)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    for (int mode : {2, 3, 4})
        EXPECT_FALSE(framework::callEdit(window->record(), mode)) << mode;
}

struct NextCodeCase
{
    std::vector<int> codes;
    std::vector<int> deleted;
    int expected;
};

class NextCode : public PartyTest, public testing::WithParamInterface<NextCodeCase>
{
};

TEST_P(NextCode, IsTheHighestVisibleCodePlusOne)
{
    // codes are written as live parties, and deleted as parties already marked deleted.
    for (int code : GetParam().codes)
        addParty(customers(), {code, "CLIENTE"});
    for (int code : GetParam().deleted)
        addParty(customers(), {code, "CANCELLATO"}, true);
    // The table is opened separately and set to name order at its first record, so the test can
    // check that nextCode puts back both the order and the record it moved from.
    framework::OpenTable opened = framework::APRI_DB("CLIENTI");
    ASSERT_TRUE(opened);
    opened.area().setOrder(2);
    opened.area().goTop();
    const std::uint32_t record = opened.area().recordNumber();
    EXPECT_EQ(framework::nextCode(opened.area(), customers().names.codeField).number(),
              GetParam().expected);
    EXPECT_EQ(opened.area().order(), 2) << "order restored";
    EXPECT_EQ(opened.area().recordNumber(), record) << "record restored";
}

// An empty table gives 1, and 1, 2, 7 give 8. A deleted 8 is not counted, so that case also gives
// 8. 999 and 5 give 1000, the highest code by value plus one.
INSTANTIATE_TEST_SUITE_P(Codes, NextCode,
                         testing::Values(NextCodeCase{{}, {}, 1}, NextCodeCase{{1, 2, 7}, {}, 8},
                                         NextCodeCase{{1, 2, 7}, {8}, 8},
                                         NextCodeCase{{999, 5}, {}, 1000}));

TEST_F(PartyTest, LetterKeySearchesByNameAndDigitsByCode)
{
    addCustomers(threeCustomers());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QString caption, prefilled;
    script->then([&](QWidget &modal) {
        caption = modal.windowTitle();
        auto *field = modal.findChild<gui::EditField *>();
        ASSERT_TRUE(field);
        // The letter key opens the name search with that letter already in the field; typing "OS"
        // after it searches for "ROS" and lands on ROSSI MARIO in name order.
        prefilled = field->value().text().trimmed();
        QTest::keyClicks(field, "OS");
        button(modal, "&CERCA")->click();
    });
    press(window, Qt::Key_R);
    EXPECT_EQ(caption, "Ricerca Nominativo");
    EXPECT_EQ(prefilled, "R");
    EXPECT_EQ(window->record().area()->order(), 2);
    EXPECT_EQ(window->grid()->cellText(0), "ROSSI MARIO ");

    script->then([&](QWidget &modal) {
        auto *field = modal.findChild<gui::EditField *>();
        ASSERT_TRUE(field);
        // F8 opens the search prompt again; the digits "7" take the window into code order 1 on
        // code 7, whose code cell is compared.
        QTest::keyClicks(field, "7");
        button(modal, "&CERCA")->click();
    });
    press(window, Qt::Key_F8);
    EXPECT_EQ(window->record().area()->order(), 1);
    EXPECT_EQ(window->grid()->cellText(1).trimmed(), "7");
}

TEST_F(PartyTest, MenuEntriesOpenTheLists)
{
    // registerEntries makes CLI_BRW and FOR_BRW known; running FOR_BRW must leave exactly one
    // visible list window, the suppliers' one.
    masterdata::registerEntries();
    EXPECT_TRUE(framework::hasEntry("CLI_BRW"));
    EXPECT_TRUE(framework::hasEntry("FOR_BRW"));
    addParty(suppliers(), {4, "FORNITORE UNO"});
    framework::runEntry("FOR_BRW");
    QApplication::processEvents();
    QStringList titles;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<framework::ListWindow *>(widget) && widget->isVisible())
            titles << widget->windowTitle();
    EXPECT_EQ(titles, QStringList({"ARCHIVIO FORNITORI - [ 1 Nominativi ]"}));
    // Both entries are cleared again before the test ends, so later tests do not run them.
    framework::registerEntry("CLI_BRW", nullptr);
    framework::registerEntry("FOR_BRW", nullptr);
}

TEST_F(PartyTest, SupplierDialogHasItsOwnCaptionPageAndMessages)
{
    // Supplier 4 already exists, so the new supplier is offered code 5.
    addParty(suppliers(), {4, "ALFA FORNITURE"});
    framework::ListWindow *window = openList(suppliers());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO FORNITORI - [ 1 Nominativi ]");
    QString caption, page, code;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        page = dialog->findChild<QTabWidget *>()->tabText(0);
        code = dialog->field("ACODFOR")->text().trimmed();
        gui::EditField *name = dialog->field("ADESFOR");
        name->setFocus();
        QTest::keyClicks(name, "beta");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    press(window, Qt::Key_F1);
    EXPECT_EQ(caption, "Nuovo Fornitore");
    // The page caption keeps the blanks around its text.
    EXPECT_EQ(page, " Anagrafica Fornitore ");
    EXPECT_EQ(code, "5");
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].text, "Fornitore Salvato !");
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO FORNITORI - [ 2 Nominativi ]");
}

TEST_F(PartyTest, NotesPageSavesTheMemo)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QString page, box;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        page = dialog->findChild<QTabWidget *>()->tabText(1);
        box = dialog->findChild<QGroupBox *>()->title();
        gui::EditField *name = dialog->field("ADESCLI");
        name->setFocus();
        QTest::keyClicks(name, "CON NOTE");
        // The notes are a QPlainTextEdit named after their buffer ANOTECLI, and they are editable
        // in a new record.
        auto *notes = dialog->findChild<QPlainTextEdit *>("ANOTECLI");
        ASSERT_TRUE(notes);
        EXPECT_FALSE(notes->isReadOnly());
        notes->setPlainText("Consegna al mattino");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    press(window, Qt::Key_F1);
    EXPECT_EQ(page, " Annotazioni ");
    EXPECT_EQ(box, "ANNOTAZIONI");
    table::WorkArea &area = *window->record().area();
    area.goTop();
    EXPECT_EQ(area.value(u"NOTECLI").text(), "Consegna al mattino");
    EXPECT_EQ(area.value(u"CODCLI").number(), 1) << "an empty table gives code 1";
}

TEST_F(PartyTest, BarCarriesThePrivacyButtonAfterTheStandardSeven)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QStringList tooltips;
    for (QToolButton *b : window->findChildren<QToolButton *>())
        tooltips << b->toolTip();
    // The seven standard buttons come first and "Stampa Privacy" is the eighth, reached by index
    // 7.
    ASSERT_EQ(tooltips.size(), 8);
    EXPECT_EQ(tooltips[0], "[F1] Nuovo Nominativo");
    EXPECT_EQ(tooltips[4], "[F5] Anteprima Stampa Elenco Nominativi");
    EXPECT_EQ(tooltips[7], "Stampa Privacy");

    QString alias, type;
    // The privacy-letter function is swapped for one that records its arguments. The saved
    // function is put back right after the click, so later tests get the real one.
    const auto letter = masterdata::privacyLetter();
    masterdata::privacyLetter() = [&](const QString &a, const QString &t) {
        alias = a;
        type = t;
    };
    // A customer is added and the grid refreshed before the click, so the list has a row to act
    // on.
    addParty(customers(), {1, "UNO"});
    window->grid()->refresh();
    window->findChildren<QToolButton *>()[7]->click();
    QApplication::processEvents();
    masterdata::privacyLetter() = letter;
    EXPECT_EQ(alias, window->record().alias);
    // The button passes the list's alias and the register type "CLI".
    EXPECT_EQ(type, "CLI");
}

TEST_F(PartyTest, SavingFromThePickerListCaptionsItWithTheCount)
{
    addCustomers(threeCustomers());
    framework::EditBuffers buffers;
    // Code 0 matches no customer, so CLI_SEL opens the picker list. F3 in the list opens the
    // delete dialog and its button deletes. The message is answered with OK. The list, shown
    // again, is read for its caption and closed without a choice, so CLI_SEL returns false.
    buffers.set("ACODCLI", xbase::Value(0));
    QString captionAfterSave;
    script->then([](QWidget &modal) {
        auto *list = qobject_cast<framework::PickerDialog *>(&modal);
        ASSERT_TRUE(list);
        QTest::keyClick(list->grid()->view(), Qt::Key_F3);
    });
    script->then([](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Cancella Nominativo");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    script->then([&](QWidget &modal) {
        captionAfterSave = modal.windowTitle();
        modal.close();
    });
    gui::EditField code(buffers.ref("ACODCLI"), "999999");
    EXPECT_FALSE(masterdata::CLI_SEL(buffers, &code));
    // Three customers less the deleted one.
    EXPECT_EQ(captionAfterSave, "ARCHIVIO CLIENTI - [ 2 Nominativi ]");
}

// Every label of the first page stands on its own field's line, in the dialog's fonts and in
// larger ones; the fields fit in the folder and the buttons stand below it.
class PartyDialogRows : public PartyTest, public testing::WithParamInterface<double>
{
protected:
    void TearDown() override
    {
        // The text scale goes back to 1.0 before the base teardown, so a 1.5 run leaves no larger
        // fonts for later tests.
        gui::FontRegistry::setTextScale(1.0);
        PartyTest::TearDown();
    }
};

TEST_P(PartyDialogRows, EveryLabelStandsBesideItsField)
{
    gui::FontRegistry::setTextScale(GetParam());
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    // The dialog is built and shown directly, without a key press or script step, and its layout
    // is read after one event pass.
    masterdata::PartyEditDialog dialog(customers(), 1, window->record());
    dialog.show();
    QApplication::processEvents();
    auto *folder = dialog.findChild<QTabWidget *>();
    ASSERT_TRUE(folder);
    // Thirteen labels of the first page are each checked to sit on their own field's line; the
    // helper returns how many it checked.
    EXPECT_EQ(expectLabelsBesideTheirFields(*folder->widget(0)), 13);
    // The code field must still end inside the page at either text scale, and the action button
    // must start below the folder.
    EXPECT_LE(dialog.field("ACODCLI")->geometry().bottom(), folder->widget(0)->height());
    EXPECT_GT(dialog.actionButton()->y(), folder->geometry().bottom());
    // No label of its own: a screen reader names it as the name's second line.
    EXPECT_EQ(dialog.field("ADESAGG")->accessibleName(), "RAGIONE SOCIALE riga 2");
    // unnamedControls lists the controls a screen reader could not name, and the list must be
    // empty.
    EXPECT_EQ(unnamedControls(dialog), "");
}

INSTANTIATE_TEST_SUITE_P(Fonts, PartyDialogRows, testing::Values(1.0, 1.5));

namespace {

// The dialog's pages by keys, from an edit field (which takes plain Tab for itself): to the
// notes, typed there, back to the field, and both saved.
struct PageKeysCase
{
    const char *name;
    bool suppliers;
    const char *startField;
    Qt::Key forward;
    Qt::KeyboardModifiers forwardModifiers;
    Qt::Key back;
    Qt::KeyboardModifiers backModifiers;
};

// gtest prints the case by this name instead of its bytes in failure messages.
void PrintTo(const PageKeysCase &c, std::ostream *os)
{
    *os << c.name;
}

class PartyPageKeys : public PartyTest, public testing::WithParamInterface<PageKeysCase>
{
};

// The page tabs as a screen reader hears them: their names, the selected one starred.
QStringList pageTabsHeard(QTabWidget &folder)
{
    QStringList heard;
    // The tab strip is read through Qt's accessibility interface, keeping only children with the
    // page-tab role. Each is kept as its name with "*" added when selected; with the notes shown
    // the list is {first page, "Annotazioni*"}.
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(folder.tabBar());
    for (int index = 0; strip && index < strip->childCount(); ++index) {
        QAccessibleInterface *tab = strip->child(index);
        if (tab && tab->role() == QAccessible::PageTab)
            heard << tab->text(QAccessible::Name) + (tab->state().selected ? "*" : "");
    }
    return heard;
}

TEST_P(PartyPageKeys, ReachTheNotesFromAFieldAndComeBack)
{
    const PageKeysCase &c = GetParam();
    const masterdata::PartyRegister &reg = c.suppliers ? suppliers() : customers();
    // The register's page caption is trimmed because it carries surrounding blanks, such as "
    // Anagrafica Fornitore ", that the tab names heard do not.
    const QString firstPage = reg.firstPage.trimmed();
    framework::ListWindow *window = openList(reg);
    ASSERT_TRUE(window);
    int pageAfterForward = -1, pageAfterBack = -1;
    bool notesHadTheKeyboard = false, fieldHadItBack = false;
    QStringList tabsAfterForward, tabsAfterBack;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        auto *folder = dialog->findChild<QTabWidget *>();
        auto *notes = dialog->findChild<QPlainTextEdit *>();
        ASSERT_TRUE(folder && notes);
        // The name is filled first so the record can be saved at the end; an empty name keeps the
        // dialog open.
        gui::EditField *name = dialog->field(framework::EditBuffers::nameFor(reg.nameField));
        name->setFocus();
        QTest::keyClicks(name, "alfa");
        gui::EditField *start = dialog->field(QString::fromLatin1(c.startField));
        ASSERT_TRUE(start);
        start->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([start] { return start->hasFocus(); }));

        // Each key goes to whichever widget has the keyboard at that moment, so each step starts
        // where the previous key left the focus.
        QTest::keyClick(QApplication::focusWidget(), c.forward, c.forwardModifiers);
        pageAfterForward = folder->currentIndex();
        notesHadTheKeyboard = QApplication::focusWidget() == notes;
        tabsAfterForward = pageTabsHeard(*folder);
        // The text reaches the notes only if they hold the keyboard after the forward key, and the
        // saved notes check that it did.
        QTest::keyClicks(QApplication::focusWidget(), "Consegna al mattino");

        QTest::keyClick(QApplication::focusWidget(), c.back, c.backModifiers);
        pageAfterBack = folder->currentIndex();
        fieldHadItBack = QApplication::focusWidget() == start;
        tabsAfterBack = pageTabsHeard(*folder);
        dialog->actionButton()->click();
    });
    script->answer("OK");
    {
        // The ScreenReader object lives only while F1 runs the dialog, and the tab names are read
        // with it in place.
        ScreenReader reader;
        press(window, Qt::Key_F1);
    }
    EXPECT_EQ(pageAfterForward, 1);
    EXPECT_TRUE(notesHadTheKeyboard);
    EXPECT_EQ(tabsAfterForward, (QStringList{firstPage, "Annotazioni*"}));
    EXPECT_EQ(pageAfterBack, 0);
    EXPECT_TRUE(fieldHadItBack);
    EXPECT_EQ(tabsAfterBack, (QStringList{firstPage + "*", "Annotazioni"}));
    table::WorkArea &area = *window->record().area();
    area.goTop();
    ASSERT_FALSE(area.eof()) << "the new record was saved";
    EXPECT_EQ(area.value(reg.nameField).text().trimmed(), "ALFA");
    EXPECT_EQ(area.value(reg.notesField).text(), "Consegna al mattino");
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Each register is driven with both key pairs, Ctrl+Tab with Ctrl+Shift+Backtab and Ctrl+PageDown
// with Ctrl+PageUp, from different start fields; the last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Registers, PartyPageKeys,
    testing::Values(PageKeysCase{"CustomerCtrlTab", false, "ADESCLI", Qt::Key_Tab, kCtrl,
                                 Qt::Key_Backtab, kCtrlShift},
                    PageKeysCase{"CustomerCtrlPage", false, "AEMAIL", Qt::Key_PageDown, kCtrl,
                                 Qt::Key_PageUp, kCtrl},
                    PageKeysCase{"SupplierCtrlTab", true, "ATELEFONO", Qt::Key_Tab, kCtrl,
                                 Qt::Key_Backtab, kCtrlShift},
                    PageKeysCase{"SupplierCtrlPage", true, "ADESFOR", Qt::Key_PageDown, kCtrl,
                                 Qt::Key_PageUp, kCtrl}),
    [](const testing::TestParamInfo<PageKeysCase> &info) { return std::string(info.param.name); });

// The keyboard on a button below the folder: a page key takes it into the page shown, so that
// the next Space types there instead of pressing "&ESCI" and losing what was typed.
TEST_P(PartyPageKeys, FromAButtonTakeTheKeyboardIntoThePage)
{
    const PageKeysCase &c = GetParam();
    const masterdata::PartyRegister &reg = c.suppliers ? suppliers() : customers();
    framework::ListWindow *window = openList(reg);
    ASSERT_TRUE(window);
    QString afterTwoTabs;
    bool stillOpen = false;
    bool pageShown = false;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        auto *folder = dialog->findChild<QTabWidget *>();
        gui::EditField *name = dialog->field(framework::EditBuffers::nameFor(reg.nameField));
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
        QTest::keyClicks(name, "alfa");
        // From the name, the forward key goes to the notes, where "Nota" is typed. Two plain Tabs
        // then move the keyboard out of the notes to the ESCI button, and no tab is typed into the
        // notes.
        QTest::keyClick(name, c.forward, c.forwardModifiers);
        QTest::keyClicks(QApplication::focusWidget(), "Nota");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        afterTwoTabs = controlName(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), c.back, c.backModifiers);
        // The back key must show page 0 and put the keyboard inside it, not leave it on the
        // button.
        pageShown = folder->currentIndex() == 0 &&
                    folder->currentWidget()->isAncestorOf(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        stillOpen = dialog->isVisible();
        dialog->actionButton()->click();
    });
    script->answer("OK");
    press(window, Qt::Key_F1);
    EXPECT_EQ(afterTwoTabs, "ESCI");
    EXPECT_TRUE(pageShown) << "the keyboard is in the page shown";
    EXPECT_TRUE(stillOpen) << "the Space pressed no button";
    table::WorkArea &area = *window->record().area();
    area.goTop();
    ASSERT_FALSE(area.eof()) << "the new record was saved";
    // The Space went into the name, the page's first field, over its first letter as a field
    // entered by the keyboard takes it.
    EXPECT_EQ(area.value(reg.nameField).text().trimmed(), "LFA");
    EXPECT_EQ(area.value(reg.notesField).text(), "Nota");
}

// Enter in a field of a register's dialog moves on through its fields to its buttons: it saves
// nothing by itself, and the button pressed once it has the keyboard does.
TEST_F(PartyTest, EnterNeverSavesARecordByItself)
{
    // The municipalities table is made because Enter on the empty town opens its list.
    makeTables({&masterdata::COMUNI});
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QStringList visited;
    int storedBeforeTheButton = -1;
    // Enter on the empty town opens the municipalities: closed without a choice.
    script->always<QDialog>([](QDialog &list) {
        // Unlike a then step this handler stays in place, so every time the list opens it is
        // rejected.
        if (list.windowTitle().startsWith("Archivio Comuni"))
            list.reject();
    });
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        gui::EditField *name = dialog->field("ADESCLI");
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
        QTest::keyClicks(name, "rossi");
        // Up to 40 Enters, enough to cross every field, each recording the control with the
        // keyboard and stopping at the action button; after each Enter the dialog must still be
        // visible.
        for (int press = 0; press < 40; ++press) {
            // After a list closed the keyboard comes back with the dialog's activation.
            ASSERT_TRUE(QTest::qWaitFor([dialog] {
                return QApplication::focusWidget() &&
                       QApplication::focusWidget()->window() == dialog;
            }));
            QWidget *at = QApplication::focusWidget();
            visited << controlName(at);
            if (at == dialog->actionButton())
                break;
            QTest::keyClick(at, Qt::Key_Return);
            ASSERT_TRUE(dialog->isVisible());
        }
        // The table is counted just before Enter on the button, which alone must store the one
        // record.
        storedBeforeTheButton = int(window->record().area()->recordCount());
        QTest::keyClick(dialog->actionButton(), Qt::Key_Return);
    });
    script->answer("OK");
    press(window, Qt::Key_F1);
    EXPECT_EQ(visited.last(), "SALVA") << visited.join(", ").toStdString();
    // More than ten controls visited shows that Enter walked the fields one by one rather than
    // jumping to the button.
    EXPECT_GT(visited.size(), 10) << "through every field";
    EXPECT_EQ(storedBeforeTheButton, 0) << "no Enter in a field saved";
    EXPECT_EQ(window->record().area()->recordCount(), 1u);
}

} // namespace
