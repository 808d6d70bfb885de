// Two workstations in "Movimenti Clienti" on one folder: what one saves is what the other's grid
// paints and what its next dialog shows; a dialog opened before the other's save still wins
// when it saves later (the last writer wins, without a question).

#include "ledger_window_fixture.h"

#include "accounts/ledger_windows.h"
#include "masterdata/party_register.h"

namespace {

// The other workstation: "Movimenti Clienti" open, then for each pair of arguments (description,
// receipt), once told "GO<n>", F2 on its current row, both typed, "&AGGIORNA"; then "DONE<n>".
// Tells the texts of the boxes it saw.
OTHER_WORKSTATION_ROLE(changeLedgerRows)
{
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    framework::program().PC_COD = QStringLiteral("@E 999,999");
    masterdata::declareRegister(masterdata::customers());
    accounts::declareLedgers();
    framework::ListWindow *window =
        activate(accounts::openMovements(accounts::customerLedger(), {}));
    ASSERT_TRUE(window);
    modals().answerEveryBox(QStringLiteral("OK"));
    otherWorkstation().ready();
    const QStringList arguments = otherWorkstation().arguments();
    for (int change = 0; change + 1 < arguments.size(); change += 2) {
        const QString number = QString::number(change / 2);
        ASSERT_TRUE(otherWorkstation().waitFor(QStringLiteral("GO") + number));
        modals().then([&](QWidget &dialog) {
            // Typed over the whole width: the field overwrites what it holds.
            gui::EditField *description = field(dialog, QStringLiteral("ADES1"));
            ASSERT_TRUE(description);
            type(description,
                 arguments[change].leftJustified(int(description->value().text().size())));
            type(field(dialog, QStringLiteral("AINCASSO")), arguments[change + 1]);
            button(dialog, QStringLiteral("&AGGIORNA"))->click();
        });
        press(window, Qt::Key_F2);
        otherWorkstation().signal(QStringLiteral("DONE") + number);
    }
    QStringList seen;
    for (const SeenBox &box : modals().seen)
        seen << box.text;
    otherWorkstation().tell(seen.join(QLatin1Char('|')));
    closeListWindows();
}

class ColleagueChanges : public LedgerWindowTest
{
protected:
    // The other workstation's change number n, made while this one waits.
    static void changeElsewhere(OtherWorkstation &other, int n)
    {
        other.signal(QStringLiteral("GO") + QString::number(n));
        ASSERT_TRUE(other.waitFor(QStringLiteral("DONE") + QString::number(n)));
    }
    // The window loses the focus to another window, then gets it back.
    static void focusAwayAndBack(framework::ListWindow *window)
    {
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QApplication::processEvents();
        activate(window);
    }
    static QString receiptShown(framework::ListWindow *window)
    {
        return window->grid()->cellText(3).trimmed();
    }
};

TEST_F(ColleagueChanges, WhatOneSavesTheOtherPaintsAndOpensAndADialogOpenedBeforeStillWins)
{
    addTyped("F", 12, "A", day("10-03-2011"), 7, 0, 10.00, "VECCHIA");
    OtherWorkstation other{folder()};
    ASSERT_TRUE(other.run(QStringLiteral("changeLedgerRows"),
                          {"NUOVA", "20", "NUOVA", "30", "TERZA", "40"}));
    framework::ListWindow *window = activate(accounts::openMovements(customers(), {}));
    ASSERT_TRUE(window);
    ASSERT_EQ(receiptShown(window), "10,00");

    // The grid paints what the file holds.
    changeElsewhere(other, 0);
    window->grid()->view()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(receiptShown(window), "20,00") << "a repaint shows the colleague's save";
    changeElsewhere(other, 1);
    focusAwayAndBack(window);
    EXPECT_EQ(receiptShown(window), "30,00") << "so does the focus coming back";

    // F2 opens the row as saved; while the dialog is open the colleague saves again, and this
    // dialog, saved later, wins.
    modals().answerEveryBox(QStringLiteral("OK"));
    const std::size_t before = modals().seen.size();
    QString description, receipt;
    modals().then([&](QWidget &dialog) {
        description = field(dialog, QStringLiteral("ADES1"))->text().trimmed();
        receipt = field(dialog, QStringLiteral("AINCASSO"))->text().trimmed();
        changeElsewhere(other, 2);
        type(field(dialog, QStringLiteral("AINCASSO")), QStringLiteral("44,44"));
        button(dialog, QStringLiteral("&AGGIORNA"))->click();
    });
    press(window, Qt::Key_F2);
    EXPECT_EQ(description, "NUOVA");
    EXPECT_EQ(receipt, "30,00");
    ASSERT_EQ(boxesSince(before).size(), 1u) << "no question: the last writer wins";
    EXPECT_EQ(boxesSince(before)[0].text, "Modifiche Salvate !");
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.told(), "Modifiche Salvate !|Modifiche Salvate !|Modifiche Salvate !");

    const std::vector<LedgerRow> rows = ledgerRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].description, "NUOVA") << "the colleague's first change kept";
    EXPECT_EQ(accounts::toCents(rows[0].received), 4444) << "this dialog, saved last, wins";
    EXPECT_EQ(receiptShown(window), "44,44");
}

} // namespace
