/*
 * Drives the article dialog and a few related dialogs from their list windows by queueing scripted
 * handlers for each modal before the call that opens it. The fixture writes one article A1 with
 * costs, quantity counters and VAT code 22, plus VAT code 22 itself. Tests then modify, retype,
 * save and delete articles through framework::callEdit, and read ARTICOLI back to see what was
 * stored. The last two tests open a VAT or payment dialog from inside a picker. They check the
 * captions and messages and that the VAT table learns a new code at once.
 */
#include "articles_fixture.h"

#include "framework/register_dialog.h"
#include "masterdata/article_dialog.h"
#include "support/accessible_names.h"
#include "support/date_entry.h"
#include "support/key_script.h"
#include "support/qt_print.h"

#include <QCheckBox>

namespace {

// Types text into the dialog's field over buffer, replacing what it holds, and leaves it.
void typeInto(QWidget &dialog, const char *buffer, const QString &text)
{
    auto *field = dialog.findChild<gui::EditField *>(QString::fromLatin1(buffer));
    // An ASSERT failure here only leaves this helper, not the calling test.
    ASSERT_TRUE(field) << buffer;
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, text);
}

QPushButton *buttonOf(QWidget &dialog, const QString &caption)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == caption && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

class ArticleEdit : public ArticlesTest
{
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // These costs and counters are values the modify test expects to find unchanged after
        // saving.
        addRow("ARTICOLI", {{"CODART", xbase::Value(QStringLiteral("A1"))},
                            {"DESART", xbase::Value(QStringLiteral("ANCORA"))},
                            {"UM", xbase::Value(QStringLiteral("NR"))},
                            {"CODIVA", xbase::Value(22)},
                            {"MEDCOS", xbase::Value(1.2345)},
                            {"IMPCOS", xbase::Value(123.45)},
                            {"INIQT", xbase::Value(10.0)},
                            {"CARQT", xbase::Value(90.0)},
                            {"SCAQT", xbase::Value(12.5)},
                            {"INICOL", xbase::Value(1.0)},
                            {"CARCOL", xbase::Value(9.0)},
                            {"SCACOL", xbase::Value(2.0)},
                            {"INIQT2", xbase::Value(3.0)},
                            {"SCACOL2", xbase::Value(4.0)}});
        addVat(22, 22, "ORDINARIA");
    }
};

TEST_F(ArticleEdit, ModifyingWritesItsFieldsAndLeavesEveryCounter)
{
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    QString caption;
    QString stock;
    QStringList vatHeard;
    std::string sameNamed = "(not read)";
    script->then([&](QWidget &modal) {
        caption = modal.windowTitle();
        // The VAT code and the description beside it, each heard by its own name.
        for (const char *buffer : {"ACODIVA", "ADESIVA"})
            vatHeard << heardAs(modal.findChild<gui::EditField *>(QString::fromLatin1(buffer)));
        // An empty string means no two controls share an accessible name.
        sameNamed = sameNamedControls(modal);
        auto *onHand = modal.findChild<gui::EditField *>("AESIQT");
        stock = onHand ? onHand->text().trimmed() : QString();
        typeInto(modal, "ADESART", "ANCORA INOX");
        auto *labour = modal.findChild<QCheckBox *>("AMANODOP");
        if (labour)
            labour->click();
        // "&AGGIORNA" is the save button of modify mode, which callEdit mode 2 opens, as the
        // caption "Modifica Articolo" confirms.
        buttonOf(modal, "&AGGIORNA")->click();
    });
    script->answer("OK");
    EXPECT_TRUE(framework::callEdit(window->record(), 2));
    EXPECT_TRUE(script->done());
    EXPECT_EQ(caption, "Modifica Articolo");
    EXPECT_EQ(vatHeard, (QStringList{"CODICE I.V.A.", "Descrizione I.V.A."}));
    EXPECT_EQ(sameNamed, "");
    // The stock on hand comes from the counters: INIQT 10 plus CARQT 90 minus SCAQT 12.5 is 87.5,
    // shown with a decimal comma.
    EXPECT_EQ(stock, "87,50") << "10 + 90 - 12.50";
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].text, "Modifiche Salvate !");

    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    area.goTop();
    EXPECT_EQ(area.value(u"DESART").text().trimmed(), "ANCORA INOX");
    // MANODOP was not set in the fixture, so one click of the checkbox makes it true.
    EXPECT_TRUE(area.value(u"MANODOP").logical());
    const std::pair<const char16_t *, double> kept[] = {
        {u"MEDCOS", 1.2345}, {u"IMPCOS", 123.45}, {u"INIQT", 10},  {u"CARQT", 90},
        {u"SCAQT", 12.5},    {u"INICOL", 1},      {u"CARCOL", 9},  {u"SCACOL", 2},
        {u"INIQT2", 3},      {u"SCACOL2", 4},     {u"CODIVA", 22}};
    for (const auto &[field, value] : kept)
        EXPECT_EQ(area.value(field).number(), value) << QString::fromUtf16(field).toStdString();
}

// Prices and quantities typed on a field's first visit and typed again after leaving it, by
// Shift+Tab, Tab or a click: the second typing replaces the first.
TEST_F(ArticleEdit, FieldsTypedAgainHoldTheSecondTyping)
{
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    QStringList shown;
    script->then([&](QWidget &modal) {
        auto *perPackage = modal.findChild<gui::EditField *>("AQTCF");
        auto *price = modal.findChild<gui::EditField *>("APRVEN");
        ASSERT_TRUE(perPackage && price);
        // The first typing is 12,5 in AQTCF and 3,10 in APRVEN. Shift+Tab back then types 7, and
        // Tab types 4, so each field holds only its second typing.
        playKeys("{@AQTCF}12,5{TAB}3,10{BTAB}7{TAB}4");
        shown << perPackage->text() << price->text();
        // A dot typed in AQTCF is shown as the decimal comma, 12,500, and saved as 12.5.
        playKeys("{TAB}{@APRVEN}4,5{@AQTCF}12.500");
        shown << perPackage->text() << price->text();
        buttonOf(modal, "&AGGIORNA")->click();
    });
    script->answer("OK");
    EXPECT_TRUE(framework::callEdit(window->record(), 2));
    EXPECT_TRUE(script->done());
    // The quantity is shown with three decimals and the price with two, right-aligned.
    EXPECT_EQ(shown, (QStringList{"  7,000", "      4,00", " 12,500", "      4,50"}));

    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    area.goTop();
    EXPECT_EQ(area.value(u"QTCF").number(), 12.5);
    EXPECT_EQ(area.value(u"PRVEN").number(), 4.5);
}

TEST_F(ArticleEdit, TheLastLoadAndUnloadDatesTakeNoDateThatDoesNotExist)
{
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    // Each "OK" box is answered, so every try can finish whatever boxes it raises.
    script->answerEveryBox("OK");
    const std::size_t before = script->seen.size();
    std::size_t tries = 0;
    for (const char *buffer : {"AULTCAR", "AULTSCA"}) {
        for (DatePress way : everyPress()) {
            // The same impossible date from the shared list is tried in every buffer with every
            // way of leaving the field.
            const TypedDate &date = impossibleDates()[2];
            QString shown;
            script->then([&](QWidget &modal) {
                typeDateThenPress(modal.findChild<gui::EditField *>(buffer), date.typed, way,
                                  buttonOf(modal, "&AGGIORNA"));
                shown = modal.isVisible() ? modal.findChild<gui::EditField *>(buffer)->text()
                                          : QString();
                // The dialog is closed after each try, so nothing is saved.
                modal.close();
            });
            EXPECT_TRUE(framework::callEdit(window->record(), 2));
            ++tries;
            EXPECT_EQ(shown, date.shown) << buffer << ' ' << testing::PrintToString(way);
        }
    }
    const std::vector<SeenBox> told = boxesSince(before);
    // Each try must raise exactly one box, and that box must tell of the impossible date.
    EXPECT_EQ(told.size(), tries) << "no \"Modifiche Salvate !\"";
    for (const SeenBox &box : told)
        EXPECT_TRUE(toldImpossibleDate(box, impossibleDates()[2])) << box.text.toStdString();
    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    area.goTop();
    // Both dates stay empty, since no try was saved.
    EXPECT_TRUE(area.value(u"ULTCAR").date().isEmpty());
    EXPECT_TRUE(area.value(u"ULTSCA").date().isEmpty());
}

TEST_F(ArticleEdit, CountCaptionFollowsSaveAndDelete)
{
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    // The title counts the articles in the table: one from the fixture.
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO ARTICOLI - [ 1 Articoli ]");

    script->then([&](QWidget &modal) {
        typeInto(modal, "ACODART", "B2");
        typeInto(modal, "ADESART", "BULLONE");
        typeInto(modal, "ACODIVA", "22");
        typeInto(modal, "AUM", "KG");
        buttonOf(modal, "&SALVA")->click();
    });
    script->answer("OK");
    EXPECT_TRUE(framework::callEdit(window->record(), 1));
    EXPECT_TRUE(script->done());
    EXPECT_EQ(script->seen.back().text, "Articolo Salvato !");
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO ARTICOLI - [ 2 Articoli ]");

    script->then([](QWidget &modal) { buttonOf(modal, "&CANCELLA")->click(); });
    script->answer("OK");
    // Mode 3 opens the dialog for deleting, and the count drops back to one.
    EXPECT_TRUE(framework::callEdit(window->record(), 3));
    EXPECT_TRUE(script->done());
    EXPECT_EQ(script->seen.back().text, "Articolo Cancellato !");
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO ARTICOLI - [ 1 Articoli ]");
}

// The new user's way: an article whose VAT code does not exist yet. Leaving the VAT field opens
// the VAT list, F1 creates the code there, Enter gives it to the article, and the VAT table
// knows it at once.
TEST_F(ArticleEdit, VatCodeCreatedFromTheArticleDialog)
{
    masterdata::LOAD_IVA();
    masterdata::ART_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    QString vatCaption;
    QString vatName;
    script->then([&](QWidget &modal) {
        typeInto(modal, "ACODART", "C3");
        typeInto(modal, "ADESART", "CHIODO");
        typeInto(modal, "ACODIVA", "5");
        // Leaving the VAT field: the VAT list opens (the next steps answer it).
        auto *vat = modal.findChild<gui::EditField *>("ACODIVA");
        // Leaving the VAT field with code 5, which does not exist yet, opens the picker. The next
        // two queued handlers run nested inside this call.
        vat->tryLeave(gui::EndKey::Enter);
        vatName = modal.findChild<gui::EditField *>("ADESIVA")->text().trimmed();
        typeInto(modal, "AUM", "NR");
        buttonOf(modal, "&SALVA")->click();
    });
    script->then([&](QWidget &list) {
        ASSERT_TRUE(qobject_cast<framework::PickerDialog *>(&list));
        // F1 opens the new VAT dialog, which the third handler fills. Return is pressed only after
        // that dialog has saved.
        QTest::keyClick(static_cast<framework::PickerDialog &>(list).grid()->view(), Qt::Key_F1);
        // Back in the list after the save: Enter chooses the new code.
        QTest::keyClick(static_cast<framework::PickerDialog &>(list).grid()->view(), Qt::Key_Return);
    });
    script->then([&](QWidget &dialog) {
        vatCaption = dialog.windowTitle();
        typeInto(dialog, "ACODIVA", "5");
        typeInto(dialog, "AALIQUOTA", "5");
        typeInto(dialog, "ADESIVA", "ALIQUOTA CINQUE");
        buttonOf(dialog, "&SALVA")->click();
    });
    // The VAT box comes first because it is raised inside the article dialog, before the article's
    // own save.
    script->answer("OK"); // "Codice IVA Salvato !"
    script->answer("OK"); // "Articolo Salvato !"
    EXPECT_TRUE(framework::callEdit(window->record(), 1));
    EXPECT_TRUE(script->done());
    EXPECT_EQ(vatCaption, "Nuovo Codice IVA");
    EXPECT_EQ(vatName, "ALIQUOTA CINQUE");
    ASSERT_EQ(script->seen.size(), 2u);
    EXPECT_EQ(script->seen[0].text, "Codice IVA Salvato !");
    EXPECT_EQ(script->seen[1].text, "Articolo Salvato !");
    // The new rate is read back through IVA_PUB, which was loaded before the article list opened.
    EXPECT_EQ(masterdata::IVA_PUB().rate(5), 5) << "the VAT table knows the new code";

    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    area.setOrder(1);
    ASSERT_TRUE(area.seek(xbase::Value(QStringLiteral("C3"))));
    EXPECT_EQ(area.value(u"CODIVA").number(), 5);
}

TEST_F(ArticleEdit, PaymentDialogCaptionFromListAndPicker)
{
    masterdata::PAG_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    QString fromList;
    script->then([&](QWidget &modal) {
        fromList = modal.windowTitle();
        buttonOf(modal, "&ESCI")->click();
    });
    framework::callEdit(window->record(), 1);
    EXPECT_EQ(fromList, "Nuovo Pagamento");

    framework::EditBuffers buffers;
    // CallingFields supplies the empty code field and the description field that PAG_SEL writes
    // into.
    CallingFields fields(buffers, "ACODPAG", xbase::Value(QStringLiteral("")), "ADESPAG");
    QString fromPicker;
    script->then([](QWidget &list) {
        QTest::keyClick(static_cast<framework::PickerDialog &>(list).grid()->view(), Qt::Key_F1);
        // The picker is rejected after F1, so PAG_SEL returns false even though a payment was
        // saved.
        static_cast<framework::PickerDialog &>(list).reject();
    });
    script->then([&](QWidget &dialog) {
        fromPicker = dialog.windowTitle();
        typeInto(dialog, "ACODPAG", "4");
        typeInto(dialog, "ADESPAG", "CONTANTI");
        buttonOf(dialog, "&SALVA")->click();
    });
    script->answer("OK");
    EXPECT_FALSE(masterdata::PAG_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_TRUE(script->done());
    EXPECT_EQ(fromPicker, "Nuovo Codice Pagamento");
    EXPECT_EQ(script->seen.back().text, "Codice Pagamento Salvato !");
    // The title keeps the count of zero it had on opening, even though a payment has since been
    // saved.
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO PAGAMENTI - [ 0 Pagamenti ]") << "set once";
}
