/*
 * Drives the movements windows of the customer and supplier ledgers through their keys and
 * dialogs. Each test opens a window with activate(openMovements(...)), queues a handler with
 * modals().then that runs when the next modal dialog appears, and then presses the key that opens
 * it; the handler runs inside that press, so it has to be queued first. A then call made inside a
 * handler queues the answer to a list dialog that a button of the outer dialog opens. Results come
 * from what the handlers captured, from boxesSince a count taken before the action, and from the
 * table read back afterwards.
 */
#include "ledger_window_fixture.h"

#include "accounts/ledger_dialog.h"
#include "accounts/ledger_windows.h"
#include "accounts/movcli.h"
#include "support/date_entry.h"

using xbase::Date;

class MovementsWindow : public LedgerWindowTest
{};

TEST_F(MovementsWindow, AGeneratedRowOpensReadOnlyTitledWithItsReference)
{
    // Posting writes a generated row, marked "X", which the window must treat as read only.
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("15-03-2011"), 5, "A", 1220.00, 7, "ROSSI", Date(),
                                   0, "", 0));
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "MOVIMENTI CLIENTI");
    // The reference column pads the number to two digits: 5 shows as "05".
    EXPECT_EQ(window->grid()->cellText(4), "F 05/A del 15-03-2011");
    EXPECT_EQ(window->grid()->cellText(2).trimmed(), "1.220,00");

    // Both keys are tried on the same generated row, and each must open the same read-only dialog.
    for (int key : {Qt::Key_F2, Qt::Key_F3}) {
        QString title;
        QStringList captions;
        bool readOnly = false;
        modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
            title = modal->windowTitle();
            captions = pressableButtonCaptions(*modal);
            // readOnly stays false if the field is missing, so a missing field fails the check.
            readOnly = field(*modal, "ATOTDOC") && field(*modal, "ATOTDOC")->isReadOnly();
            modal->close();
        });
        press(window, key);
        // The dialog title is the row's reference text, the same as column 4.
        EXPECT_EQ(title, "F 05/A del 15-03-2011") << key;
        EXPECT_EQ(captions, QStringList{"&ESCI"}) << key;
        EXPECT_TRUE(readOnly) << key;
    }
    EXPECT_EQ(ledgerRows().size(), 1u) << "nothing changed or deleted";
}

TEST_F(MovementsWindow, AReceiptPicksItsInvoiceAndTakesTheBalance)
{
    // Worked numbers: invoice 12/A owes 1000 and a typed receipt of 400 is on it, so the open
    // balance is 600.
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("10-03-2011"), 12, "A", 1000.00, 7, "ROSSI",
                                   Date(), 0, "", 0));
    addTyped("F", 12, "A", day("10-03-2011"), 7, 0, 400.00, "Acconto");
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);

    // The saved message box is answered OK and counted from this baseline.
    modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
    QString title, listTitle, firstItem, received;
    modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
        title = modal->windowTitle();
        // Typing the party code fills the name field from the customer register.
        type(field(*modal, "ASRCPAR"), "7");
        EXPECT_EQ(field(*modal, "ADESCLI")->value().text().trimmed(), "ROSSI");
        // Queued inside the dialog handler, so it answers the list of open items that RIFERIMENTO
        // opens, not the outer dialog.
        modals().then<gui::ListDialog>([&](gui::ListDialog &list) {
            listTitle = list.windowTitle();
            firstItem = list.grid()->cellText(0);
            // The amounts without the picture's leading blanks: the columns show them whole.
            EXPECT_EQ(list.grid()->cellText(1), "1.000,00  ");
            EXPECT_EQ(list.grid()->cellText(3), "600,00  ");
            list.choose();
        });
        button(*modal, "RIFERIMENTO")->click();
        received = field(*modal, "AINCASSO")->text().trimmed();
        button(*modal, "&SALVA")->click();
    });
    press(window, Qt::Key_F1);

    EXPECT_EQ(title, "Nuovo Movimento Cliente");
    EXPECT_EQ(listTitle, "Partite Aperte - ROSSI");
    EXPECT_EQ(firstItem, "Fattura N.        12/A del 10-03-2011");
    // The pick fills the receipt with the balance 1000 - 400 = 600.
    EXPECT_EQ(received, "600,00");
    ASSERT_EQ(boxesSince(messages).size(), 1u);
    EXPECT_EQ(boxesSince(messages)[0].text, "Movimento Cliente Salvato !");
    const std::vector<LedgerRow> rows = ledgerRows();
    // The generated row, the typed receipt, and the new row appended as the third record.
    ASSERT_EQ(rows.size(), 3u);
    // The new row is typed, so its LINK is empty, yet it carries the invoice's type, number,
    // letter and date; its registration date is today.
    EXPECT_EQ(rows[2].link, "");
    EXPECT_EQ(rows[2].type, "F");
    EXPECT_EQ(rows[2].number, 12);
    EXPECT_EQ(rows[2].letter, "A");
    EXPECT_EQ(rows[2].documentDate, day("10-03-2011"));
    EXPECT_EQ(rows[2].registered, Date::today());
    EXPECT_EQ(rows[2].customer, 7);
    EXPECT_EQ(rows[2].customerName, "ROSSI");
    // Compared in cents, so a rounding difference in the double does not matter.
    EXPECT_EQ(accounts::toCents(rows[2].received), 60000);
}

// A receipt of 50 typed before the pick is kept, while the document number still comes from the
// picked invoice.
TEST_F(MovementsWindow, APickKeepsAReceiptAlreadyTyped)
{
    ASSERT_TRUE(accounts::AGG_CONT(1, "F", day("10-03-2011"), 12, "A", 1000.00, 7, "ROSSI",
                                   Date(), 0, "", 0));
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    QString received, number;
    modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
        type(field(*modal, "ASRCPAR"), "7");
        type(field(*modal, "AINCASSO"), "50");
        modals().then<gui::ListDialog>([](gui::ListDialog &list) { list.choose(); });
        button(*modal, "RIFERIMENTO")->click();
        received = field(*modal, "AINCASSO")->text().trimmed();
        number = field(*modal, "ADOCNUM")->text().trimmed();
        modal->close();
    });
    press(window, Qt::Key_F1);
    EXPECT_EQ(received, "50,00");
    EXPECT_EQ(number, "12");
    EXPECT_EQ(ledgerRows().size(), 1u) << "left without saving";
}

TEST_F(MovementsWindow, AnEmptyRegistrationDateClosesTheDialogUnsaved)
{
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    bool closed = false;
    modals().then([&](QWidget &dialog) {
        type(field(dialog, "ASRCPAR"), "7");
        gui::EditField *date = field(dialog, "ADATAREG");
        // Clearing the date by keys must leave a truly empty date, which the next line checks.
        eraseDateByKeys(date);
        EXPECT_TRUE(date->value().date().isEmpty());
        // Pressing tab on the empty registration date closes the dialog, and nothing is written.
        closed = tabClosesDialog(date, dialog);
    });
    press(window, Qt::Key_F1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ledgerRows().empty());
}

TEST_F(MovementsWindow, AMistypedDateNeitherClosesTheRowNorIsStored)
{
    // The customer and the supplier ledgers share the row dialog, as job accounting does.
    for (const accounts::LedgerBook *book : {&customers(), &suppliers()}) {
        framework::ListWindow *window = activate(accounts::openMovements(*book, {}));
        ASSERT_TRUE(window);
        modals().answerEveryBox("OK");
        const std::size_t before = modals().seen.size();
        // Party 7 is a customer and party 4 a supplier, both made by the window fixture.
        const QString party = book == &customers() ? "7" : "4";
        for (const char *buffer : {"ADATAREG", "ADOCDEL"}) {
            for (DatePress way : everyPress()) {
                // The same impossible date is used for both date fields and every way of pressing.
                const TypedDate &date = impossibleDates()[1];
                QString shown;
                bool open = false;
                modals().then([&](QWidget &dialog) {
                    type(field(dialog, "ASRCPAR"), party);
                    type(field(dialog, "ADES1"), "Acconto");
                    // The date is typed into buffer and then the press goes to SALVA; in every
                    // case the dialog must stay open with the typed text untouched.
                    typeDateThenPress(field(dialog, buffer), date.typed, way,
                                      button(dialog, "&SALVA"));
                    open = dialog.isVisible();
                    shown = field(dialog, buffer)->text();
                    dialog.close();
                });
                press(window, Qt::Key_F1);
                EXPECT_TRUE(open) << buffer << ' ' << testing::PrintToString(way);
                EXPECT_EQ(shown, date.shown) << buffer << ": what was typed stays";
            }
        }
        const std::vector<SeenBox> told = boxesSince(before);
        // One message box per try: two fields times every kind of press.
        EXPECT_EQ(told.size(), 2 * everyPress().size());
        for (const SeenBox &box : told)
            EXPECT_TRUE(toldImpossibleDate(box, impossibleDates()[1])) << box.text.toStdString();
        // A fresh area reads the book's table to prove that no try saved a row.
        table::WorkArea area;
        ASSERT_EQ(area.open(book->names.table, false), table::OpenResult::Opened);
        area.goTop();
        EXPECT_TRUE(area.eof()) << "nothing stored";
        // Deleted here because the loop opens a new window for the next book.
        delete window;
    }
}

TEST_F(MovementsWindow, ModifyAndDeleteOnAnEmptyListOpenNothing)
{
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    // Modes 2, 3 and 4 each return false when there is no row to act on.
    for (int mode : {2, 3, 4})
        EXPECT_FALSE(framework::callEdit(window->record(), mode)) << mode;
}

class SupplierLedger : public LedgerWindowTest
{
protected:
    // Opens a new row in the supplier movements window and gives what the dialog proposed as
    // protocol; the dialog is left without saving.
    QString proposedProtocol()
    {
        // Opens a new window on each call, so the proposal reflects the rows written since.
        framework::ListWindow *window = activate(accounts::openMovements(suppliers(), {}));
        EXPECT_TRUE(window);
        if (!window)
            return {};
        const std::uint32_t before = window->record().area()->recordNumber();
        QString proposed;
        modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
            proposed = field(*modal, "APROTNUM")->text().trimmed();
            modal->close();
        });
        press(window, Qt::Key_F1);
        // Closing the new-row dialog must leave the area on the record it was on before.
        EXPECT_EQ(window->record().area()->recordNumber(), before) << "back on its row";
        // Deleted so that the next call starts from a new window.
        delete window;
        return proposed;
    }

    // Saves the dialog of mode with the debt and payment typed.
    void saveRow(framework::ListWindow *window, int key, const QString &debt,
                 const QString &paid)
    {
        // Answers and counts the saved message; exactly one box is expected per save.
        modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
        modals().then([&](QWidget &dialog) {
        QWidget *modal = &dialog;
            // Only a new row needs the supplier typed; a modify acts on the current row.
            if (key == Qt::Key_F1)
                type(field(*modal, "ASRCPAR"), "4");
            type(field(*modal, "ATOTDOC"), debt);
            type(field(*modal, "APAGATO"), paid);
            button(*modal, key == Qt::Key_F1 ? "&SALVA" : "&AGGIORNA")->click();
        });
        press(window, key);
        EXPECT_EQ(boxesSince(messages).size(), 1u);
    }
};

// Empty ledger: 1. Protocols 1 to 7 with 5 deleted: the highest visible is 7, so 8. With record 7
// also deleted the highest visible is 6, so 7.
TEST_F(SupplierLedger, ProtocolNumbersFollowTheHighestVisibleOne)
{
    EXPECT_EQ(proposedProtocol(), "1");
    for (int protocol = 1; protocol <= 7; ++protocol)
        addLedgerRow(suppliers(), "", "01-01-2011", 4, "ACME", 0, 0, protocol, {},
                     protocol == 5);
    EXPECT_EQ(proposedProtocol(), "8");
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("CONTAFOR", false), table::OpenResult::Opened);
        // Record 7 holds protocol 7 because the rows were added in protocol order.
        area.goTo(7);
        // The record is locked before it is marked deleted, and close writes the change before the
        // next window reads it.
        ASSERT_TRUE(area.lockRecord());
        area.markDeleted();
        area.close();
    }
    EXPECT_EQ(proposedProtocol(), "7");
}

TEST_F(SupplierLedger, ASearchedProtocolThatIsMissingKeepsTheRow)
{
    // Written in the order 3, 1, 2, so record order differs from protocol order.
    for (int protocol : {3, 1, 2})
        addLedgerRow(suppliers(), "", "0" + QString::number(protocol) + "-01-2011", 4, "ACME", 0,
                     0, protocol);
    framework::ListWindow *window = activate(accounts::openMovements(suppliers(), {}));
    ASSERT_TRUE(window);
    window->grid()->goBottom();
    table::WorkArea &area = *window->record().area();
    const std::uint32_t last = area.recordNumber();

    // "1" opens the search holding it; "2" typed after it: protocol 12.
    auto search = [&](int key, const QString &more) {
        modals().then([more](QWidget &dialog) {
        QWidget *modal = &dialog;
            auto *prompt = modal->findChild<gui::EditField *>();
            QTest::keyClicks(prompt, more);
            QTest::keyClick(prompt, Qt::Key_Return);
        });
        press(window, key);
    };
    {
        modals().answerEveryBox("OK");
    const std::size_t alert = modals().seen.size();
        // Key 1 opens the search holding "1", and with "2" typed the search is for protocol 12,
        // which does not exist.
        search(Qt::Key_1, "2");
        ASSERT_EQ(boxesSince(alert).size(), 1u);
        EXPECT_EQ(boxesSince(alert)[0].text, "PROTOCOLLO 12 NON TROVATO !");
        EXPECT_EQ(boxesSince(alert)[0].caption, "Mureno");
    }
    // A failed search leaves the row and the order as they were.
    EXPECT_EQ(area.recordNumber(), last);
    EXPECT_EQ(area.order(), 1);

    modals().answerEveryBox("OK");
    const std::size_t none = modals().seen.size();
    // F8 opens the same search empty, so "2" finds protocol 2 with no message.
    search(Qt::Key_F8, "2");
    EXPECT_TRUE(boxesSince(none).empty());
    EXPECT_EQ(int(area.value(u"PROTNUM").number()), 2);
    EXPECT_EQ(area.order(), 1);
}

TEST_F(SupplierLedger, ADebtMarksTheRowForGoodAndAPaymentAloneStaysUnmarked)
{
    framework::ListWindow *window = activate(accounts::openMovements(suppliers(), {}));
    ASSERT_TRUE(window);
    saveRow(window, Qt::Key_F1, "1220", "0");
    saveRow(window, Qt::Key_F1, "0", "200");
    table::WorkArea read;
    // Opens and closes the table on each call, so every call reads what is on file at that moment.
    auto marks = [&read] {
        std::vector<QString> links;
        EXPECT_EQ(read.open("CONTAFOR", false), table::OpenResult::Opened);
        for (read.goTop(); !read.eof(); read.skip())
            links.push_back(read.value(u"LINK").text().trimmed() + "/" +
                            QString::number(read.value(u"PROTNUM").number()));
        read.close();
        return links;
    };
    // The debt row is marked "X", and the payment-only row stays unmarked.
    EXPECT_EQ(marks(), (std::vector<QString>{"X/1", "/2"}));

    // The debt set to 0 later: the mark stays.
    window->grid()->goTop();
    saveRow(window, Qt::Key_F2, "0", "0");
    EXPECT_EQ(marks(), (std::vector<QString>{"X/1", "/2"}));

    // The payment counts in the open items of the unreferenced rows.
    const auto items = accounts::partyOpenItems(suppliers(), 4);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ((*items)[0].credit, 0);
    EXPECT_EQ((*items)[0].paid, 20000);
}

TEST_F(SupplierLedger, ARowLockedElsewhereIsLeftUnchangedAfterTheQuestion)
{
    addLedgerRow(suppliers(), "X", "01-03-2011", 4, "ACME", 100.00, 0, 1);
    OtherWorkstation elsewhere{folder()};
    // Another process locks record 1 of CONTAFOR, the only row, until finish.
    ASSERT_TRUE(elsewhere.hold({.table = "CONTAFOR", .record = 1}));
    framework::ListWindow *window = activate(accounts::openMovements(suppliers(), {}));
    ASSERT_TRUE(window);
    const std::size_t before = modals().seen.size();
    bool closed = false;
    modals().then([&](QWidget &dialog) {
        // A QPointer, since the click may destroy the dialog; closed then counts a null pointer as
        // closed.
        QPointer<QWidget> open = &dialog;
        type(field(dialog, "ATOTDOC"), "250");
        // Queued before the click, so it answers the lock retry question that the update raises.
        modals().answer("Annulla"); // the lock's retry question
        button(dialog, "&AGGIORNA")->click();
        closed = !open || !open->isVisible();
        if (open && open->isVisible())
            open->close();
    });
    press(window, Qt::Key_F2);
    EXPECT_TRUE(closed) << "a refused lock closes the dialog";
    EXPECT_EQ(boxesSince(before).size(), 1u) << "the question only, no saved message";
    // Releases the other process before the table is read back.
    EXPECT_TRUE(elsewhere.finish());
    table::WorkArea area;
    ASSERT_EQ(area.open("CONTAFOR", false), table::OpenResult::Opened);
    area.goTop();
    // The row still holds its old 100.00, that is 10000 cents, not the 250 typed.
    EXPECT_EQ(accounts::toCents(area.value(u"TOTDOC").number()), 10000);
}
