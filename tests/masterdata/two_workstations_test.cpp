#include "party_fixture.h"

#include "support/other_workstation.h"

using masterdata::customers;

namespace {

// One workstation: opens the customer list and the new-customer dialog (which proposes the
// next code), types the name, meets the other workstation (once both dialogs have proposed
// their code), then saves. Gives the proposed code and the texts of the boxes it saw.
QStringList saveNewCustomer(const QString &name, const std::function<bool()> &meetTheOther)
{
    masterdata::openList(customers());
    framework::ListWindow *window = lastShownListWindow();
    if (!window)
        return {QStringLiteral("no window")};
    modals().answerEveryBox(QStringLiteral("OK"));
    QString proposed;
    modals().then<masterdata::PartyEditDialog>([&](masterdata::PartyEditDialog &dialog) {
        proposed = dialog.field(QStringLiteral("ACODCLI"))->text().trimmed();
        gui::EditField *field = dialog.field(QStringLiteral("ADESCLI"));
        field->setFocus();
        QTest::keyClicks(field, name);
        if (!meetTheOther()) {
            ADD_FAILURE() << "the other workstation did not come";
            dialog.reject();
            return;
        }
        dialog.actionButton()->click();
    });
    framework::callEdit(window->record(), 1);
    delete window;
    QStringList seen{QStringLiteral("proposto ") + proposed};
    for (const SeenBox &box : modals().seen)
        seen << box.text;
    return seen;
}

} // namespace

// The other workstation of TwoWorkstations: saves "FIGLIO" and tells what it saw.
OTHER_WORKSTATION_ROLE(saveNewCustomer)
{
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    framework::program().PC_COD = QStringLiteral("@E 999,999");
    masterdata::declareRegister(customers());
    const QStringList seen = saveNewCustomer(QStringLiteral("FIGLIO"), [] {
        otherWorkstation().ready();
        return otherWorkstation().waitFor(QStringLiteral("GO"));
    });
    otherWorkstation().tell(seen.join(QLatin1Char('|')));
    table::workAreas().closeAll();
}

TEST_F(PartyTest, TwoWorkstationsSavingANewCustomerAtOnceGetDifferentCodes)
{
    addCustomers({{1, "UNO"}, {2, "DUE"}, {7, "SETTE"}});
    OtherWorkstation other(folder());
    ASSERT_TRUE(other.run(QStringLiteral("saveNewCustomer"), {}, false));
    // Both dialogs are open and both proposed their code: now both save at once.
    const QStringList mine = saveNewCustomer(QStringLiteral("PADRE"), [&] {
        if (!other.waitFor(QStringLiteral("READY")))
            return false;
        other.signal(QStringLiteral("GO"));
        return true;
    });
    ASSERT_TRUE(other.finish());
    const QStringList theirs = other.told().split('|');

    EXPECT_EQ(mine.value(0), "proposto 8");
    EXPECT_EQ(theirs.value(0), "proposto 8");

    table::WorkArea area;
    ASSERT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
    area.setOrder(1);
    std::map<QString, int> codes;
    for (area.goTop(); !area.eof(); area.skip(1))
        codes[area.value(u"DESCLI").text().trimmed()] = int(area.value(u"CODCLI").number());
    area.close();
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_NE(codes["PADRE"], codes["FIGLIO"]);
    EXPECT_EQ(std::min(codes["PADRE"], codes["FIGLIO"]), 8);
    EXPECT_EQ(std::max(codes["PADRE"], codes["FIGLIO"]), 9);

    // The one that lost the code was told which code was saved.
    const QStringList &loser = codes["PADRE"] == 9 ? mine : theirs;
    const QStringList &winner = codes["PADRE"] == 9 ? theirs : mine;
    ASSERT_EQ(loser.size(), 3) << loser.join(" | ").toStdString();
    EXPECT_EQ(loser[1], "Il Codice 8 è stato usato nel frattempo da un'altra postazione:\n"
                        "Nominativo salvato con il Codice 9 !");
    EXPECT_EQ(loser[2], "Nominativo Salvato !");
    EXPECT_EQ(winner, QStringList({"proposto 8", "Nominativo Salvato !"}));
}
