/*
 * Tests the production dialog ProMagDialog: rows typed in the materials grid are unloaded and rows
 * typed in the products grid are loaded when it is saved. The fixture's openDialog sets a fixed
 * date and note, typeRow feeds one row's cell steps to a grid, and UserScript plays real clicks
 * and keys waiting on whether a cell editor is open. After a save the tests read the live PRODUZIO
 * rows, material rows with MOV S ahead of product rows with MOV C, and compare the article
 * counters. Other tests cover the re-asking of code, packages and price, focus moving to the note,
 * the empty-save alert, the exit question and screen-reader names.
 */
#include "entry_fixture.h"
#include "platform/gui/edit_field.h"
#include "support/accessible_names.h"
#include "support/screen_reader.h"
#include "support/user_script.h"
#include "warehouse/produzio.h"

#include <QPointer>
#include <QPushButton>

using warehouse::ProMagDialog;

namespace {

class Production : public EntryTest
{
protected:
    // Sets the registration date and a note padded to 50 characters, then shows the dialog with
    // the materials grid ready; the caller owns the returned dialog.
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
        // Starts on the first cell and gives the view the focus so the script's keys reach the
        // grid; a failing run ends this helper through ASSERT_TRUE.
        place(grid, 0, 0);
        grid.grid().view()->setFocus();
        CellScript script(grid.grid(), std::move(steps));
        ASSERT_TRUE(script.run());
    }

    static QPushButton *findButton(QWidget &dialog, const char *text)
    {
        // Compares the button's whole text and returns the first match, or nullptr when none
        // matches.
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QString::fromUtf8(text))
                return button;
        return nullptr;
    }
};

TEST_F(Production, CountersMoveByQuantityAndPackagesOnlyAndCostsStay)
{
    auto dialog = openDialog();
    // A material accepts price 0; a product's price is asked again while it is 0.
    typeRow(dialog->materialsGrid(), {{"M"}, {"1"}, {"2"}, {"0"}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->materials()[0].price, 0);
    EXPECT_EQ(dialog->materials()[0].quantity, 2);
    // The product's price 0 is refused and asked again, so 20 is taken and the products total is 1
    // × 20.
    typeRow(dialog->productsGrid(), {{"P"}, {"1"}, {"1"}, {"0"}, {"20"}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->products()[0].price, 20);
    EXPECT_DOUBLE_EQ(dialog->productsTotal(), 20);
    EXPECT_DOUBLE_EQ(dialog->materialsTotal(), 0);

    modals().answer("OK");
    // The save shows one box and then hides the dialog.
    dialog->save();
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "PRODUZIONE SALVATA !");
    EXPECT_FALSE(dialog->isVisible());

    // The C row takes the dialog's date, and its note comes back equal to the typed text once the
    // padding is trimmed.
    const auto rows = liveRows("PRODUZIO");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("MOV").text(), "S");
    EXPECT_EQ(rows[0].at("CODART").text().trimmed(), "M");
    EXPECT_EQ(rows[1].at("MOV").text(), "C");
    EXPECT_EQ(rows[1].at("IMP").number(), 20);
    EXPECT_EQ(rows[1].at("DATAREG").date(), day(2026, 4, 1));
    EXPECT_EQ(rows[1].at("NOTEPRO").text().trimmed(), "LOTTO 1");

    // On M only SCAQT 2 and SCACOL 1 come from this production; its cost fields are not touched by
    // it. P gets CARQT and CARCOL 1 and no cost even at price 20.
    EXPECT_EQ(article("M"), (Counters{.PRCOS = 5, .MEDCOS = 5, .IMPCOS = 50, .INIQT = 10,
                                      .SCAQT = 2, .SCACOL = 1}));
    EXPECT_EQ(article("P"), (Counters{.CARQT = 1, .CARCOL = 1})) << "no cost, no load date";
}

TEST_F(Production, TheCodeAndThePackagesAreAskedAgainUntilAValueOrEsc)
{
    auto dialog = openDialog();
    // Esc on an empty code closes it at once.
    typeRow(dialog->materialsGrid(), {{"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->materials()[0].code, QString());
    // Packages 0 with Enter are asked again.
    typeRow(dialog->materialsGrid(), {{"M"}, {"0"}, {"2"}, {"3"}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->materials()[0].packages, 2);
    EXPECT_EQ(dialog->materials()[0].quantity, 3);
    // Esc on packages of 0 leaves them at once, the code taken.
    typeRow(dialog->productsGrid(), {{"P"}, {"", Qt::Key_Escape}});
    EXPECT_EQ(dialog->products()[0].code, "P");
    EXPECT_EQ(dialog->products()[0].packages, 0);
}

// As a user does it, keys going where the keyboard is: a material, Esc on the next row's empty
// code, a click on the products, a product. The product is loaded, not unloaded.
TEST_F(Production, AProductTypedAfterAClickOnItsGridIsStoredAsAProduct)
{
    addArticle(QStringLiteral("A22"));
    addArticle(QStringLiteral("B33"));
    auto dialog = openDialog();
    // The save is done by clicking the real button, found by its text.
    QPushButton *save = findButton(*dialog, "REGISTRA PRODUZIONE");
    ASSERT_NE(save, nullptr);
    SeenBox saved;
    modals().answer("OK", &saved);
    UserScript user(*dialog);
    // The material is given price 0, which a material accepts; the Esc leaves the next row's empty
    // code before the click moves to the products grid.
    user.clickCell(UserScript::When::Now, dialog->materialsGrid().grid(), 0, 0)
        .press(UserScript::When::NoEdit, Qt::Key_Return)
        .entries({"A22", "1", "2", "0"})
        .press(UserScript::When::EditOpen, Qt::Key_Escape)
        .clickCell(UserScript::When::Now, dialog->productsGrid().grid(), 0, 0)
        .press(UserScript::When::NoEdit, Qt::Key_Return)
        .entries({"B33", "1", "5", "5"})
        .press(UserScript::When::EditOpen, Qt::Key_Escape)
        .click(UserScript::When::NoEdit, save);
    // stepsRun in the message shows how far the script got.
    ASSERT_TRUE(user.run()) << "steps run: " << user.stepsRun();
    EXPECT_EQ(saved.text, "PRODUZIONE SALVATA !");
    EXPECT_FALSE(dialog->isVisible());

    const auto rows = liveRows("PRODUZIO");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("MOV").text(), "S");
    EXPECT_EQ(rows[0].at("CODART").text().trimmed(), "A22");
    EXPECT_EQ(rows[0].at("COLLI").number(), 1);
    EXPECT_EQ(rows[0].at("QT").number(), 2);
    EXPECT_EQ(rows[0].at("IMP").number(), 0);
    EXPECT_EQ(rows[1].at("MOV").text(), "C");
    EXPECT_EQ(rows[1].at("CODART").text().trimmed(), "B33");
    EXPECT_EQ(rows[1].at("COLLI").number(), 1);
    EXPECT_EQ(rows[1].at("QT").number(), 5);
    EXPECT_EQ(rows[1].at("PU").number(), 5);
    // 25 = 5 × 5; the material's IMP is 0 from its price 0.
    EXPECT_EQ(rows[1].at("IMP").number(), 25);
    EXPECT_EQ(article("A22"), (Counters{.SCAQT = 2, .SCACOL = 1}));
    EXPECT_EQ(article("B33"), (Counters{.CARQT = 5, .CARCOL = 1}));
}

// A click on NOTE takes the keyboard from a cell being edited, and from one left with Esc.
TEST_F(Production, AClickOnTheNoteTakesTheKeyboardThere)
{
    // Runs once with an editor left open holding A and once after Esc has closed it.
    for (const bool escapedFirst : {false, true}) {
        auto dialog = openDialog();
        auto *note = dialog->findChild<gui::EditField *>("ANOTEPRO");
        ASSERT_NE(note, nullptr);
        // The note is blanked to 50 spaces so the typed text becomes its whole content.
        note->assign(xbase::Value(QString(50, QLatin1Char(' '))));
        UserScript user(*dialog);
        user.clickCell(UserScript::When::Now, dialog->materialsGrid().grid(), 0, 0)
            .press(UserScript::When::NoEdit, Qt::Key_Return)
            .type(UserScript::When::EditOpen, escapedFirst ? "" : "A",
                  escapedFirst ? Qt::Key_Escape : Qt::Key_unknown)
            .click(UserScript::When::Now, note, QPoint(3, note->height() / 2))
            .type(UserScript::When::NoEdit, "LOTTO 7", Qt::Key_unknown);
        ASSERT_TRUE(user.run()) << "Esc first: " << escapedFirst;
        EXPECT_EQ(QApplication::focusWidget(), note) << "Esc first: " << escapedFirst;
        EXPECT_EQ(note->text().trimmed(), "LOTTO 7") << "Esc first: " << escapedFirst;
        // The A typed in the cell is not stored as a code, and no editor is left open.
        EXPECT_EQ(dialog->materials()[0].code, QString()) << "Esc first: " << escapedFirst;
        EXPECT_EQ(user.openEdit(), nullptr) << "Esc first: " << escapedFirst;
    }
}

TEST_F(Production, NoRowGivesTheAlertAndWritesNothing)
{
    auto dialog = openDialog();
    // Neither row is complete, so nothing counts as a production.
    dialog->materials()[0] = {1, "M", "", 0, 5, 0, 0};   // a code without quantity
    dialog->products()[0] = {1, "", "TESTO", 4, 5, 0, 20}; // a quantity without code
    modals().answer("OK");
    dialog->save();
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "Nessuna Produzione inserita !");
    EXPECT_EQ(modals().seen[0].caption, "Produzione");
    // After the alert the dialog stays open and no row or counter is written.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(liveRows("PRODUZIO").empty());
    EXPECT_EQ(article("M").SCAQT, 0);
}

TEST_F(Production, ProductsOnlyAreSavedAndLeavingAsks)
{
    auto dialog = openDialog();
    // Answering No to the exit question keeps the dialog open.
    modals().answer("No");
    dialog->reject();
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, "Uscire da Produzione ?");
    EXPECT_TRUE(dialog->isVisible());

    // Only a product row is filled; it is saved on its own and loads P.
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
    // Each grid view is named by its heading, and sameNamedControls reports nothing.
    EXPECT_EQ(heardAs(dialog->materialsGrid().grid().view()), "MATERIE IMPIEGATE");
    EXPECT_EQ(heardAs(dialog->productsGrid().grid().view()), "ARTICOLI RICAVATI");
    EXPECT_EQ(sameNamedControls(*dialog), "");

    // Each edit of a product's row as it takes the focus: its name, and the table the reader
    // finds it in, walking the dialog.
    QStringList heard;
    QStringList tables;
    gui::Grid &products = dialog->productsGrid().grid();
    // Logs each editor that takes focus inside the products view: what the reader hears, and the
    // name of the accessible node three levels above it on the path from the dialog, taken as its
    // table.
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
    // Price 20 is accepted at once, and Up leaves the editor opened on row 2's code, so five
    // editors are heard.
    typeRow(dialog->productsGrid(), {{"P"}, {"1"}, {"1"}, {"20"}, {"", Qt::Key_Up}});
    // Disconnected here because the lambda holds references to locals that go away at the end of
    // the test.
    QObject::disconnect(connection);
    const QString quantity = QString::fromUtf8("Quantit\u00e0, rigo 1");
    EXPECT_EQ(heard, (QStringList{"Cod.Art., rigo 1", "Colli, rigo 1", quantity, "Prezzo, rigo 1",
                                  "Cod.Art., rigo 2"}));
    EXPECT_EQ(tables, QStringList(heard.size(), QStringLiteral("ARTICOLI RICAVATI")));
    EXPECT_EQ(dialog->products()[0].price, 20);
    EXPECT_EQ(reader.vanished, 0);
}

} // namespace
