#include "entry_fixture.h"
#include "support/accessible_names.h"
#include "support/screen_reader.h"
#include "warehouse/produzio.h"

#include <QPointer>

using warehouse::ProMagDialog;

namespace {

class Production : public EntryTest
{
protected:
    std::unique_ptr<ProMagDialog> openDialog()
    {
        auto dialog = std::make_unique<ProMagDialog>();
        dialog->buffers().set("ADATAREG", xbase::Value(day(2026, 4, 1)));
        dialog->buffers().set("ANOTEPRO", xbase::Value(QStringLiteral("LOTTO 1").leftJustified(50)));
        present(*dialog, dialog->materialsGrid().grid());
        return dialog;
    }

    // Types a row from its code: code, packages, quantity, then the price steps.
    static void typeRow(framework::LineGrid &grid, std::vector<CellScript::Step> steps)
    {
        place(grid, 0, 0);
        grid.grid().view()->setFocus();
        CellScript script(grid.grid(), std::move(steps));
        ASSERT_TRUE(script.run());
    }
};

TEST_F(Production, CountersMoveByQuantityAndPackagesOnlyAndCostsStay)
{
    auto dialog = openDialog();
    // A material accepts price 0; a product's price is asked again while it is 0.
    typeRow(dialog->materialsGrid(), {{"M"}, {"1"}, {"2"}, {"0"}, {"", Qt::Key_Escape}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->materials()[0].price, 0);
    EXPECT_EQ(dialog->materials()[0].quantity, 2);
    typeRow(dialog->productsGrid(),
            {{"P"}, {"1"}, {"1"}, {"0"}, {"20"}, {"", Qt::Key_Escape}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->products()[0].price, 20);
    EXPECT_DOUBLE_EQ(dialog->productsTotal(), 20);
    EXPECT_DOUBLE_EQ(dialog->materialsTotal(), 0);

    modals().answer("OK");
    dialog->save();
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "PRODUZIONE SALVATA !");
    EXPECT_FALSE(dialog->isVisible());

    const auto rows = liveRows("PRODUZIO");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("MOV").text(), "S");
    EXPECT_EQ(rows[0].at("CODART").text().trimmed(), "M");
    EXPECT_EQ(rows[1].at("MOV").text(), "C");
    EXPECT_EQ(rows[1].at("IMP").number(), 20);
    EXPECT_EQ(rows[1].at("DATAREG").date(), day(2026, 4, 1));
    EXPECT_EQ(rows[1].at("NOTEPRO").text().trimmed(), "LOTTO 1");

    EXPECT_EQ(article("M"), (Counters{.PRCOS = 5, .MEDCOS = 5, .IMPCOS = 50, .INIQT = 10,
                                      .SCAQT = 2, .SCACOL = 1}));
    EXPECT_EQ(article("P"), (Counters{.CARQT = 1, .CARCOL = 1})) << "no cost, no load date";
}

TEST_F(Production, TheCodeAndThePackagesAreAskedAgainWhileEmpty)
{
    auto dialog = openDialog();
    // Esc on an empty code opens it again; the second Esc leaves.
    typeRow(dialog->materialsGrid(), {{"", Qt::Key_Escape}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->materials()[0].code, QString());
    typeRow(dialog->materialsGrid(), {{"M"}, {"0"}, {"2"}, {"3"}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->materials()[0].packages, 2);
    EXPECT_EQ(dialog->materials()[0].quantity, 3);
}

TEST_F(Production, NoRowGivesTheAlertAndWritesNothing)
{
    auto dialog = openDialog();
    dialog->materials()[0] = {1, "M", "", 0, 5, 0, 0};   // a code without quantity
    dialog->products()[0] = {1, "", "TESTO", 4, 5, 0, 20}; // a quantity without code
    modals().answer("OK");
    dialog->save();
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "Nessuna Produzione inserita !");
    EXPECT_EQ(modals().seen[0].caption, "Produzione");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(liveRows("PRODUZIO").empty());
    EXPECT_EQ(article("M").SCAQT, 0);
}

TEST_F(Production, ProductsOnlyAreSavedAndLeavingAsks)
{
    auto dialog = openDialog();
    modals().answer("No");
    dialog->reject();
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "Uscire da Produzione ?");
    EXPECT_TRUE(dialog->isVisible());

    dialog->products()[0] = {0, "P", "ARTICOLO P", 4, 5, 0, 20};
    modals().answer("OK");
    dialog->save();
    EXPECT_EQ(liveRows("PRODUZIO").size(), 1u);
    EXPECT_EQ(article("P").CARQT, 4);
}

TEST_F(Production, AScreenReaderHearsEachGridByItsHeadingAndEachEditByItsCell)
{
    ScreenReader reader;
    auto dialog = openDialog();
    EXPECT_EQ(heardAs(dialog->materialsGrid().grid().view()), "MATERIE IMPIEGATE");
    EXPECT_EQ(heardAs(dialog->productsGrid().grid().view()), "ARTICOLI RICAVATI");
    EXPECT_EQ(sameNamedControls(*dialog), "");

    // Each edit of a product's row as it takes the focus: its name, and the table the reader
    // finds it in, walking the dialog.
    QStringList heard;
    QStringList tables;
    gui::Grid &products = dialog->productsGrid().grid();
    const auto connection =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) {
            auto *field = qobject_cast<gui::EditField *>(now);
            if (!field || !products.view()->isAncestorOf(field))
                return;
            heard << heardAs(field);
            const QList<QAccessibleInterface *> path = ScreenReader::pathTo(dialog.get(), field);
            tables << (path.size() >= 3 ? path[path.size() - 3]->text(QAccessible::Name)
                                        : QStringLiteral("(fuori dalla tabella)"));
        });
    typeRow(dialog->productsGrid(), {{"P"}, {"1"}, {"1"}, {"20"}, {"", Qt::Key_Up}});
    QObject::disconnect(connection);
    const QString quantity = QString::fromUtf8("Quantit\u00e0, rigo 1");
    EXPECT_EQ(heard, (QStringList{"Cod.Art., rigo 1", "Colli, rigo 1", quantity, "Prezzo, rigo 1",
                                  "Cod.Art., rigo 2"}));
    EXPECT_EQ(tables, QStringList(heard.size(), QStringLiteral("ARTICOLI RICAVATI")));
    EXPECT_EQ(dialog->products()[0].price, 20);
    EXPECT_EQ(reader.vanished, 0);
}

} // namespace
