/*
 * Drives the municipality lookup COMUNE through a Qt fixture. A town typed into an edit field
 * either matches a row of the COMUNI table exactly, which fills the province and postcode buffers
 * at once, or opens a picker list. In that list Return chooses the current row, Esc keeps the
 * typed text, and F1 or F2 open a register dialog that adds or changes a municipality. The
 * fixture's script handles the modal windows in the order they appear, one queued then or answer
 * step each, so every test queues its steps before the call that raises the first modal. The
 * fixture seeds the table with addTowns and binds three edit fields to buffers holding sentinel
 * values, so a test can tell which fields the lookup wrote. Later tests drive the same lookup from
 * customer, supplier and configuration dialogs.
 */
#include "party_fixture.h"

#include "framework/config_file.h"
#include "framework/picker.h"
#include "masterdata/archivi.h"
#include "masterdata/comuni.h"
#include "platform/gui/folder.h"
#include "setup/config.h"
#include "support/window_click.h"

#include <QDir>
#include <QHeaderView>
#include <QTabWidget>

#include <ostream>
#include <tuple>

using masterdata::COMUNE;
using masterdata::customers;

namespace {

// One COMUNI row to seed; code is left empty unless a test needs it, as with {"MILANO", "MI",
// "20100", "F205"}.
struct Town
{
    const char *name;
    const char *province;
    const char *postcode;
    const char *code = "";
};

} // namespace

// The municipality table beside the customers, and town fields over buffers of their own.
class TownLookup : public PartyTest
{
protected:
    // Opens and indexes the municipality table, declares the municipality register, then builds
    // three fields over buffers the lookup can fill.
    void SetUp() override
    {
        PartyTest::SetUp();
        // CIT_IDX needs a label and meter to report indexing progress; the locals only live for
        // this call.
        masterdata::CIT_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::CIT_IDX(label, meter);
        masterdata::declareMunicipalities();
        // APROV "XX" and ACAP "99999" are sentinels: a test that still reads them knows the lookup
        // left that field alone.
        buffers.set("ACITTA", xbase::Value(QString(30, ' ')));
        buffers.set("APROV", xbase::Value(QStringLiteral("XX")));
        buffers.set("ACAP", xbase::Value(QStringLiteral("99999")));
        // Widths 30, 2 and 5 match the buffer lengths, so typeTown pads the town to 30 to keep
        // buffer and field the same size.
        town = std::make_unique<gui::EditField>(buffers.ref("ACITTA"), "@K!", nullptr, 30);
        province = std::make_unique<gui::EditField>(buffers.ref("APROV"), "@K!", nullptr, 2);
        postcode = std::make_unique<gui::EditField>(buffers.ref("ACAP"), "@K!", nullptr, 5);
    }

    void TearDown() override
    {
        // Forgets the "CIT_" registration made by declareMunicipalities before the base fixture
        // tears down, so the next test declares it afresh.
        framework::RegisterFunctions::instance().forget(QStringLiteral("CIT_"));
        PartyTest::TearDown();
    }

    // Appends each town as its own committed record, releasing its lock before the next append; an
    // ASSERT failure here returns from this helper only, not from the calling test.
    static void addTowns(const std::vector<Town> &towns)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("COMUNI", false), table::OpenResult::Opened);
        for (const Town &t : towns) {
            ASSERT_TRUE(area.append());
            area.setValue(u"COMUNE", xbase::Value(QString::fromLatin1(t.name)));
            area.setValue(u"PROV", xbase::Value(QString::fromLatin1(t.province)));
            area.setValue(u"CAP", xbase::Value(QString::fromLatin1(t.postcode)));
            area.setValue(u"CODICE", xbase::Value(QString::fromLatin1(t.code)));
            area.commit();
            area.unlockAll();
        }
        area.close();
    }

    // name -> "PROV CAP" of every municipality stored.
    static std::map<QString, QString> stored()
    {
        std::map<QString, QString> towns;
        table::WorkArea area;
        if (area.open("COMUNI", false) != table::OpenResult::Opened)
            return towns;
        // Walks the table in its current order; a repeated name keeps only the last row read, and
        // PROV and CAP stay untrimmed, so "MI 20100" compares with padding included.
        for (area.goTop(); !area.eof(); area.skip(1))
            towns[area.value(u"COMUNE").text().trimmed()] =
                area.value(u"PROV").text() + ' ' + area.value(u"CAP").text();
        return towns;
    }

    // Writes straight into the buffer and refreshes the field, as the lookup reads the buffer; an
    // empty text becomes 30 blanks.
    void typeTown(const QString &text)
    {
        buffers.set("ACITTA", xbase::Value(text.leftJustified(30)));
        town->refresh();
    }

    // What the lookup list showed when it opened.
    struct SeenList
    {
        bool opened = false;
        QString caption;
        QSize size;
        // -1 until seeList runs, so a list that never opened is told apart from an empty one (0).
        int rows = -1;
        QString current; // the "Comune" cell of its current row
    };
    // Called from a script step while the list is the active modal; it fails the step if the
    // window is not a PickerDialog.
    static void seeList(QWidget &modal, SeenList &seen)
    {
        auto *list = qobject_cast<framework::PickerDialog *>(&modal);
        ASSERT_TRUE(list);
        seen.opened = true;
        seen.caption = list->windowTitle();
        seen.size = list->size();
        seen.rows = int(list->record().area()->visibleCount());
        // Column 0 of the current row; left empty when the list's area is at end of file, as with
        // an empty table.
        seen.current = list->record().area()->eof() ? QString() : list->grid()->cellText(0);
    }
    // Keys go to the grid's view, which is where the list handles Return, Esc, F1 and F2.
    static void key(framework::PickerDialog &list, int qtKey)
    {
        QTest::keyClick(list.grid()->view(), Qt::Key(qtKey));
    }

    framework::EditBuffers buffers;
    std::unique_ptr<gui::EditField> town;
    std::unique_ptr<gui::EditField> province;
    std::unique_ptr<gui::EditField> postcode;
};

// MILANO matches a whole row, so no list opens even though MILAZZO shares its start.
TEST_F(TownLookup, ExactTownFillsProvinceAndPostcodeWithoutAList)
{
    addTowns({{"MILANO", "MI", "20100"}, {"MILAZZO", "ME", "98057"}});
    typeTown("MILANO");
    // A list coming up would be a modal window no step answers: the test would fail.
    EXPECT_TRUE(COMUNE(*town, province.get(), postcode.get()));
    // Nothing appeared that no step handled, which confirms the lookup finished without a modal
    // window.
    EXPECT_TRUE(script->unexpected.isEmpty());
    // The town buffer keeps its 30-character padding after an exact match.
    EXPECT_EQ(buffers.value("ACITTA").text(), QString("MILANO").leftJustified(30));
    EXPECT_EQ(buffers.value("APROV").text(), "MI");
    EXPECT_EQ(buffers.value("ACAP").text(), "20100");
    EXPECT_EQ(province->text(), "MI") << "the fields show it";
    EXPECT_EQ(postcode->text(), "20100");
}

// MILA is only the start of MILANO and MILAZZO, so the list opens on the first of them in name
// order.
TEST_F(TownLookup, StartOfALongerNameOpensTheListThereAndEscKeepsTheText)
{
    addTowns({{"ROMA", "RM", "00100"}, {"MILAZZO", "ME", "98057"}, {"MILANO", "MI", "20100"}});
    typeTown("MILA");
    SeenList seen;
    QStringList headers;
    std::vector<int> orders;
    script->then([&](QWidget &modal) {
        seeList(modal, seen);
        auto &list = static_cast<framework::PickerDialog &>(modal);
        for (int c = 0; c < list.grid()->columnCount(); ++c)
            headers << list.grid()->header(c);
        auto *header = list.grid()->view()->horizontalHeader();
        // Clicks the column headers in the order Prov., CAP, Codice, Comune; the orders expected
        // below map them to 3, 4, 2 and 1.
        for (int c : {1, 2, 3, 0}) {
            emit header->sectionClicked(c);
            orders.push_back(list.record().area()->order());
        }
        // Esc closes the list without a choice; COMUNE still returns true, so the field is
        // accepted as typed.
        key(list, Qt::Key_Escape);
    });
    EXPECT_TRUE(COMUNE(*town, province.get(), postcode.get())) << "the field is accepted";
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.caption, "Archivio Comuni - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(seen.size, QSize(500, 298));
    // MILANO is current rather than MILAZZO because N sorts before Z, even though MILAZZO was
    // added first.
    EXPECT_EQ(seen.current, "MILANO");
    EXPECT_EQ(headers, (QStringList{"Comune", "Prov.", "CAP", "Codice"}));
    EXPECT_EQ(orders, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(buffers.value("ACITTA").text().trimmed(), "MILA");
    // The sentinels survive because Esc chose nothing.
    EXPECT_EQ(buffers.value("APROV").text(), "XX");
    EXPECT_EQ(buffers.value("ACAP").text(), "99999");
}

TEST_F(TownLookup, ChoiceFromTheListFillsTheGivenFieldsOnly)
{
    // Only MILANO has a code, so the check on ACODICE below shows the code is not copied even when
    // a row has one.
    addTowns({{"MILANO", "MI", "20100", "F205"}, {"MILAZZO", "ME", "98057"}});
    typeTown("MILAN");
    script->then([&](QWidget &modal) {
        key(static_cast<framework::PickerDialog &>(modal), Qt::Key_Return);
    });
    // A null province field means the chosen row's PROV is never written, while the postcode still
    // is.
    EXPECT_TRUE(COMUNE(*town, nullptr, postcode.get()));
    EXPECT_EQ(buffers.value("ACITTA").text().trimmed(), "MILANO");
    EXPECT_EQ(buffers.value("APROV").text(), "XX") << "no province field given";
    EXPECT_EQ(buffers.value("ACAP").text(), "20100");
    // The lookup writes only into buffers that already exist; it does not create new ones for the
    // row's other columns.
    EXPECT_FALSE(buffers.has("ACODICE")) << "the municipality's other fields stay out";
}

// ASTI is current although ROMA was added first: an empty town lands on the first row in name
// order.
TEST_F(TownLookup, EmptyTownOpensTheListAtTheFirstTown)
{
    addTowns({{"ROMA", "RM", "00100"}, {"ASTI", "AT", "14100"}});
    typeTown("");
    SeenList seen;
    script->then([&](QWidget &modal) {
        seeList(modal, seen);
        modal.close();
    });
    // The return value is not checked here; the list was closed without a choice.
    COMUNE(*town, province.get(), postcode.get());
    EXPECT_EQ(seen.current, "ASTI");
    EXPECT_EQ(buffers.value("APROV").text(), "XX");
}

// With no rows the list still opens, at zero rows, and F1 from there reaches the new-municipality
// dialog.
TEST_F(TownLookup, EmptyTableOpensAnEmptyListWhereF1CreatesTheFirstMunicipality)
{
    typeTown("PAVIA");
    SeenList seen;
    QString caption;
    QStringList pages;
    // Steps run in the order the modals appear: list, register dialog, save message, then the list
    // again for the choice.
    script->then([&](QWidget &modal) {
        seeList(modal, seen);
        key(static_cast<framework::PickerDialog &>(modal), Qt::Key_F1);
    });
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<framework::RegisterDialog *>(&modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        auto *folder = dialog->findChild<QTabWidget *>();
        for (int i = 0; folder && i < folder->count(); ++i)
            pages << folder->tabText(i);
        // Typed in lower case; the table shows PAVIA PV, so the register stores the name and
        // province upper-cased.
        for (const auto &[buffer, text] :
             std::vector<std::pair<QString, QString>>{{"ACOMUNE", "pavia"},
                                                      {"APROV", "pv"},
                                                      {"ACAP", "27100"},
                                                      {"ACODICE", "g388"},
                                                      {"ACODREG", "03"}}) {
            gui::EditField *field = dialog->field(buffer);
            ASSERT_TRUE(field) << buffer.toStdString();
            // Each field of the register dialog must carry an accessible name.
            EXPECT_FALSE(field->accessibleName().isEmpty()) << buffer.toStdString();
            field->setFocus();
            QTest::keyClicks(field, text);
        }
        dialog->actionButton()->click();
    });
    // Answers the "Comune Salvato !" box that follows the save.
    script->answer("OK");
    // After saving, the list comes back and Return chooses the new row, which fills the fixture's
    // buffers.
    script->then([&](QWidget &modal) {
        key(static_cast<framework::PickerDialog &>(modal), Qt::Key_Return);
    });
    EXPECT_TRUE(COMUNE(*town, province.get(), postcode.get()));
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.rows, 0);
    EXPECT_EQ(caption, "Nuovo Comune");
    EXPECT_EQ(pages, (QStringList{" Comune ", " Codici "}));
    ASSERT_FALSE(script->seen.empty());
    EXPECT_EQ(script->seen[0].text, "Comune Salvato !");
    // Only name, province and postcode are compared; the code and region typed are not checked
    // here.
    EXPECT_EQ(stored(), (std::map<QString, QString>{{"PAVIA", "PV 27100"}}));
    EXPECT_EQ(buffers.value("ACITTA").text().trimmed(), "PAVIA");
    EXPECT_EQ(buffers.value("APROV").text(), "PV");
    EXPECT_EQ(buffers.value("ACAP").text(), "27100");
}

TEST_F(TownLookup, ClearingTheNameClosesTheDialogUnsaved)
{
    addTowns({{"MILANO", "MI", "20100"}});
    // "M" opens the list on MILANO, so F2 edits that row.
    typeTown("M");
    bool dialogClosed = false;
    script->then(
        [&](QWidget &modal) { key(static_cast<framework::PickerDialog &>(modal), Qt::Key_F2); });
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<framework::RegisterDialog *>(&modal);
        ASSERT_TRUE(dialog);
        gui::EditField *postcodeField = dialog->field("ACAP");
        postcodeField->setFocus();
        QTest::keyClicks(postcodeField, "20121");
        gui::EditField *name = dialog->field("ACOMUNE");
        name->setFocus();
        name->selectAll();
        // Thirty deletes clear the whole 30-character name before Tab leaves the field.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClick(name, Qt::Key_Tab);
        // The dialog is already gone right after Tab, without a save button being pressed.
        dialogClosed = !dialog->isVisible();
    });
    // Closes the list the dialog returns to, without a choice.
    script->then([&](QWidget &modal) { modal.close(); });
    COMUNE(*town, province.get(), postcode.get());
    EXPECT_TRUE(dialogClosed);
    // No save message, and the postcode typed before clearing was not stored.
    EXPECT_TRUE(script->seen.empty()) << "no save message";
    EXPECT_EQ(stored(), (std::map<QString, QString>{{"MILANO", "MI 20100"}}));
}

// The lookup of a customer dialog's town: the municipality edited in its list has buffers of
// its own.
TEST_F(TownLookup, EditingAMunicipalityFromACustomerLeavesTheCustomerAlone)
{
    addTowns({{"MILANO", "MI", "20100", "F205"}});
    // Editing goes through the customer list window; callEdit below with mode 1 opens a
    // new-customer dialog.
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    std::map<QString, QString> customerBuffers;
    QStringList customerNames;
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
        ASSERT_TRUE(dialog);
        gui::EditField *townField = dialog->field("ACITTA");
        townField->setFocus();
        QTest::keyClicks(townField, "mil");
        // The Tab opens the list inside this step, so the steps queued after it (F2, edit, save
        // message, closing the list) run before the buffers below are read.
        QTest::keyClick(townField, Qt::Key_Tab); // the lookup runs as the field is left
        for (const char *name : {"ACITTA", "APROV", "ACAP"})
            customerBuffers[name] = dialog->buffers().value(name).text();
        // The names recorded here show the register dialog's buffers never joined the customer
        // dialog's.
        customerNames = dialog->buffers().names();
        dialog->reject();
    });
    script->then(
        [&](QWidget &modal) { key(static_cast<framework::PickerDialog &>(modal), Qt::Key_F2); });
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<framework::RegisterDialog *>(&modal);
        ASSERT_TRUE(dialog);
        gui::EditField *field = dialog->field("ACAP");
        field->setFocus();
        QTest::keyClicks(field, "20121");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    // The list is closed without a choice, so the customer's town stays as typed.
    script->then([&](QWidget &modal) { modal.close(); }); // the list, without a choice
    framework::callEdit(window->record(), 1);
    EXPECT_EQ(stored(), (std::map<QString, QString>{{"MILANO", "MI 20121"}}));
    // The customer keeps its blank province and postcode: the edit of MILANO reached only the
    // table.
    EXPECT_EQ(customerBuffers["ACITTA"].trimmed(), "MIL");
    EXPECT_EQ(customerBuffers["APROV"], "  ");
    EXPECT_EQ(customerBuffers["ACAP"], "     ");
    for (const char *name : {"ACOMUNE", "ACODICE", "ACODREG", "ACODPRV", "ACODCOM"})
        EXPECT_FALSE(customerNames.contains(name)) << name;
}

// A new customer types an unknown town, adds it with F1 and chooses it; the next customer typed
// with that town gets province and postcode as the field is left.
TEST_F(TownLookup, TownAddedFromOneCustomerFillsTheNext)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    // Queues the dialog step for one new customer. The name is captured by value because the step
    // runs after newCustomer has returned.
    const auto newCustomer = [&](const QString &name) {
        script->then([&, name](QWidget &modal) {
            auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
            ASSERT_TRUE(dialog);
            gui::EditField *nameField = dialog->field("ADESCLI");
            nameField->setFocus();
            QTest::keyClicks(nameField, name);
            gui::EditField *townField = dialog->field("ACITTA");
            townField->setFocus();
            // VIGEVANO is not in the table, so Tab opens the list inside this step; the steps
            // queued next handle it before the save click.
            QTest::keyClicks(townField, "vigevano");
            QTest::keyClick(townField, Qt::Key_Tab);
            dialog->actionButton()->click();
        });
    };
    newCustomer("PRIMO");
    // The first customer's list is empty, and F1 adds the municipality from there.
    script->then(
        [&](QWidget &modal) { key(static_cast<framework::PickerDialog &>(modal), Qt::Key_F1); });
    script->then([&](QWidget &modal) {
        auto *dialog = qobject_cast<framework::RegisterDialog *>(&modal);
        ASSERT_TRUE(dialog);
        for (const auto &[buffer, text] : std::vector<std::pair<QString, QString>>{
                 {"ACOMUNE", "VIGEVANO"}, {"APROV", "PV"}, {"ACAP", "27029"}}) {
            dialog->field(buffer)->setFocus();
            QTest::keyClicks(dialog->field(buffer), text);
        }
        dialog->actionButton()->click();
    });
    script->answer("OK"); // "Comune Salvato !"
    script->then([&](QWidget &modal) {
        key(static_cast<framework::PickerDialog &>(modal), Qt::Key_Return);
    });
    // The customer's own save message, answered after the chosen town has filled its fields.
    script->answer("OK"); // "Nominativo Salvato !"
    framework::callEdit(window->record(), 1);

    bool listOpened = false;
    newCustomer("SECONDO");
    // This step takes whatever appears first. The customer's save message is answered here, and
    // listOpened is set only if a list came up instead.
    script->then([&](QWidget &modal) {
        if (auto *box = qobject_cast<QMessageBox *>(&modal)) {
            box->buttons().first()->click();
            return;
        }
        listOpened = true;
        modal.close();
    });
    framework::callEdit(window->record(), 1);
    // The town added for PRIMO now matches exactly, so the second customer's Tab filled the fields
    // with no list.
    EXPECT_FALSE(listOpened);

    table::WorkArea area;
    ASSERT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
    std::map<QString, QString> addresses;
    // Keyed by trimmed customer name, so both records are compared as "town province postcode".
    for (area.goTop(); !area.eof(); area.skip(1))
        addresses[area.value(u"DESCLI").text().trimmed()] = area.value(u"CITTA").text().trimmed() +
                                                            ' ' + area.value(u"PROV").text() + ' ' +
                                                            area.value(u"CAP").text();
    EXPECT_EQ(addresses, (std::map<QString, QString>{{"PRIMO", "VIGEVANO PV 27029"},
                                                     {"SECONDO", "VIGEVANO PV 27029"}}));
}

// The first click after the town list closed over a party dialog follows the rule of every
// click: in the blanks after a text it puts the caret right after it. A new supplier and a
// customer changed.
TEST_F(TownLookup, FirstClickAfterTheListClosedLandsAfterTheText)
{
    addTowns({{"MILANO", "MI", "20100"}, {"MILAZZO", "ME", "98057"}});
    // The customer case edits this existing record, whose street is already VIA ROMA, so it types
    // neither name nor street.
    addParty(customers(), {7, "ROSSI SRL", "", "VIA ROMA"});
    struct Case
    {
        const masterdata::PartyRegister &reg;
        int mode;
        const char *name;   // typed in RAGIONE SOCIALE first
        const char *street; // typed in INDIRIZZO then
    };
    // Mode 1 creates a supplier and mode 2 changes the one customer; both end with the street VIA
    // ROMAX.
    const Case cases[] = {{masterdata::suppliers(), 1, "beta", "VIA ROMA"},
                          {customers(), 2, "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reg.names.table.toStdString());
        framework::ListWindow *window = openList(c.reg);
        ASSERT_TRUE(window);
        QString shown;
        bool activeAfterTheList = false;
        script->then([&](QWidget &modal) {
            auto *dialog = qobject_cast<masterdata::PartyEditDialog *>(&modal);
            ASSERT_TRUE(dialog);
            gui::EditField *name = dialog->field(framework::EditBuffers::nameFor(c.reg.nameField));
            gui::EditField *street = dialog->field("AVIA");
            gui::EditField *townField = dialog->field("ACITTA");
            clickActivating(name, name->rect().center());
            QTest::keyClicks(name, c.name);
            clickActivating(street, street->rect().center());
            QTest::keyClicks(street, c.street);
            clickActivating(townField, townField->rect().center());
            QTest::keyClicks(townField, "mil");
            // The list opens inside this keystroke, and the Return step queued below chooses
            // MILANO before the next line runs.
            QTest::keyClick(townField, Qt::Key_Tab); // the list opens; Enter chooses MILANO
            // Waits up to 10000 ms for the dialog to become active again after the list closes.
            activeAfterTheList =
                QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 10000);
            // Clicks at nine tenths of the street field's width, in the blanks after the text;
            // typing X then shows whether the caret landed right after "VIA ROMA".
            clickActivating(street, QPoint(street->width() * 9 / 10, street->height() / 2));
            ASSERT_EQ(QApplication::focusWidget(), street);
            QTest::keyClicks(street, "X");
            shown = street->text();
            dialog->actionButton()->click();
        });
        script->then([&](QWidget &modal) {
            key(static_cast<framework::PickerDialog &>(modal), Qt::Key_Return);
        });
        script->answer("OK");
        // Runs the queued steps in order: dialog, list choice, save message.
        framework::callEdit(window->record(), c.mode);
        EXPECT_TRUE(script->done());
        EXPECT_TRUE(activeAfterTheList) << "the list gives the keyboard back to the dialog";
        EXPECT_EQ(shown.trimmed(), "VIA ROMAX");
        table::WorkArea area;
        ASSERT_EQ(area.open(c.reg.names.table, false), table::OpenResult::Opened);
        // The last record is the supplier just created or the one customer changed.
        area.goBottom();
        EXPECT_EQ(area.value(u"VIA").text().trimmed(), "VIA ROMAX");
        EXPECT_EQ(area.value(u"CITTA").text().trimmed(), "MILANO");
        EXPECT_EQ(area.value(u"PROV").text(), "MI");
        EXPECT_EQ(area.value(u"CAP").text(), "20100");
        // Closes the list window so the next case opens its own.
        closeListWindows();
    }
}

// ---- a town the municipalities do not know, kept as typed by every save

namespace {

// A dialog with a town field: where it opens, the button that saves it and what it says then.
struct TownDialog
{
    const char *name;
    // A null register means the configuration dialog, opened through CFG_PRG instead of a list
    // window.
    const masterdata::PartyRegister &(*reg)(); // none: "Configurazione"
    int mode;
    const char *nameField; // typed first, when given
    const char *townField;
    const char *saveButton;
    const char *saved; // the save's message
};

// Lets googletest print a parameter by its name in test output.
void PrintTo(const TownDialog &dialog, std::ostream *out)
{
    *out << dialog.name;
}

// Each entry gives the button text with its '&' shortcut marker, and the one message its save
// should raise.
const TownDialog kTownDialogs[] = {
    {"Configurazione", nullptr, 0, "C_RAG1", "C_CITTA", "&SALVA", "Configurazione Salvata !"},
    {"new customer", masterdata::customers, 1, "ADESCLI", "ACITTA", "&SALVA",
     "Nominativo Salvato !"},
    {"customer changed", masterdata::customers, 2, nullptr, "ACITTA", "&AGGIORNA",
     "Modifiche Salvate !"},
    {"new supplier", masterdata::suppliers, 1, "ADESFOR", "ACITTA", "&SALVA",
     "Fornitore Salvato !"},
};

// How the save is reached after the town is typed.
enum class SaveWay { ClickWhileInTheTown, ShortcutWhileInTheTown, ClickAfterLeavingTheTown };

// Names each save route in test output.
void PrintTo(SaveWay way, std::ostream *out)
{
    *out << (way == SaveWay::ClickWhileInTheTown      ? "click"
             : way == SaveWay::ShortcutWhileInTheTown ? "Alt+letter"
                                                      : "Tab, then click");
}

// The town, province and postcode the dialog stored.
QStringList storedAddress(const TownDialog &dialog)
{
    // The configuration stores its address in the config file of the current directory, not in a
    // table.
    if (!dialog.reg) {
        const framework::ConfigReader config(QDir::currentPath());
        return {config.text("C_CITTA").trimmed(), config.text("C_PROV").trimmed(),
                config.text("C_CAP").trimmed()};
    }
    table::WorkArea area;
    // An empty list, which no expectation matches, when the register's table does not open.
    if (area.open(dialog.reg().names.table, false) != table::OpenResult::Opened)
        return {};
    // The last record: the one just created, or for mode 2 the only record, added before the edit.
    area.goBottom();
    return {area.value(u"CITTA").text().trimmed(), area.value(u"PROV").text().trimmed(),
            area.value(u"CAP").text().trimmed()};
}

} // namespace

// Runs every dialog of kTownDialogs with every SaveWay, twelve cases in all.
class UnknownTown : public TownLookup,
                    public testing::WithParamInterface<std::tuple<TownDialog, SaveWay>>
{
};

// Esc in the list keeps the typed town: the save goes through with its own message only, and
// the town is stored as typed, province and postcode untouched.
TEST_P(UnknownTown, EscInTheListKeepsTheTypedTownAndTheSaveSaysOnlyThatItSaved)
{
    const auto &[c, way] = GetParam();
    // BERGAMO is in neither row, and BRESCIA follows it in name order.
    addTowns({{"BRESCIA", "BS", "25121"}, {"MILANO", "MI", "20100"}});
    // A party with a full address, so mode 2 can show that province and postcode stay as they
    // were.
    if (c.reg)
        addParty(c.reg(), {7, "ROSSI SRL", "", "VIA ROMA", "MILANO", "MI", "20100"});
    QString listStartedAt;
    bool saveReached = false;
    // The first modal is the dialog under test, found by its field names and button text whatever
    // its class.
    script->then([&](QWidget &dialog) {
        if (c.nameField) {
            auto *name = dialog.findChild<gui::EditField *>(c.nameField);
            ASSERT_TRUE(name);
            name->setFocus();
            QTest::keyClicks(name, "bianchi spa");
        }
        auto *townField = dialog.findChild<gui::EditField *>(c.townField);
        ASSERT_TRUE(townField);
        QPushButton *save = nullptr;
        // If several buttons carry the text, the last one found is used.
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
            if (candidate->text() == QLatin1String(c.saveButton))
                save = candidate;
        ASSERT_TRUE(save);
        clickActivating(townField, townField->rect().center());
        QTest::keyClicks(townField, "bergamo");
        switch (way) {
        case SaveWay::ClickWhileInTheTown:
            clickActivating(save, save->rect().center());
            break;
        case SaveWay::ShortcutWhileInTheTown:
            // Character 1 of the button text is the letter after '&', S or A, sent with Alt as the
            // shortcut.
            QTest::keyClick(townField, Qt::Key(save->text().at(1).unicode()), Qt::AltModifier);
            break;
        case SaveWay::ClickAfterLeavingTheTown:
            // With Tab the list opens inside this keystroke and is handled by the next step before
            // the click.
            QTest::keyClick(townField, Qt::Key_Tab); // the list opens as the town is left
            clickActivating(save, save->rect().center());
            break;
        }
        saveReached = true;
    });
    // The Esc step takes only the picker, so the list opens once in each save route.
    script->then<framework::PickerDialog>([&](framework::PickerDialog &list) {
        listStartedAt = list.grid()->cellText(0);
        key(list, Qt::Key_Escape);
    });
    // Answers the save message, and any other box, with OK; the boxes stay in script->seen for the
    // check below.
    script->answerEveryBox("OK");
    if (c.reg) {
        framework::ListWindow *window = openList(c.reg());
        ASSERT_TRUE(window);
        framework::callEdit(window->record(), c.mode);
    } else {
        // The configuration is opened directly; it has no list window.
        EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    }
    EXPECT_TRUE(script->done());
    EXPECT_TRUE(saveReached);
    // The list opens on the next town in name order, not on an empty or typed row.
    EXPECT_EQ(listStartedAt, "BRESCIA") << "the list opened at the next town";
    QStringList messages;
    for (const SeenBox &box : script->seen)
        messages << box.text;
    // The save's own message is the only box; there is no further prompt about the unknown town.
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.saved)});
    // A changed customer keeps MI and 20100; a new record or the configuration saves them empty.
    const QStringList untouched =
        c.mode == 2 ? QStringList{"MI", "20100"} : QStringList{QString(), QString()};
    // The typed "bergamo" is stored upper-cased as BERGAMO.
    EXPECT_EQ(storedAddress(c), QStringList({"BERGAMO"}) + untouched);
}

// Combine yields each (dialog, way) pair as one instance of the test.
INSTANTIATE_TEST_SUITE_P(TownDialogs, UnknownTown,
                         testing::Combine(testing::ValuesIn(kTownDialogs),
                                          testing::Values(SaveWay::ClickWhileInTheTown,
                                                          SaveWay::ShortcutWhileInTheTown,
                                                          SaveWay::ClickAfterLeavingTheTown)));
