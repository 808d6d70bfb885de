/*
 * Drives the numbering-series register through its list window, its new and modify dialog, its
 * print and number taking. A test opens the window with EMI_BRW and queues a dialog script on the
 * modal answerer, plus answers for the boxes that follow. Only then does it call callEdit, so the
 * script runs once the dialog is shown modally. Results are read back from the raw EMIDOC table
 * through counters() and through EMI_PRG. A parameterized test lets the second workstation take
 * five numbers while the dialog is open, then checks which counter the save leaves stored.
 */
#include "series_fixture.h"
#include "recorded_prints.h"

#include "framework/register_dialog.h"
#include "framework/entry_registry.h"
#include "masterdata/entries.h"
#include "platform/gui/combo_box.h"

using masterdata::EMI_PRG;
using masterdata::SeriesNumber;

namespace {

// Gives null when the modal is not a RegisterDialog, so every script asserts on the result before
// touching the dialog.
framework::RegisterDialog *seriesDialog(QWidget &modal)
{
    return qobject_cast<framework::RegisterDialog *>(&modal);
}

} // namespace

TEST_F(SeriesTest, NewSeriesIsListedPrintedAndItsCounterChanged)
{
    ASSERT_TRUE(masterdata::EMI_BRW());
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    // The caption counts the series at opening; the table is still empty here, hence 0.
    EXPECT_EQ(window->windowTitle(), "EMITTENTI DOCUMENTO - [ 0 Emittenti Documento ]");

    QString caption;
    QStringList types;
    // Queued before callEdit: this runs when the new-series dialog opens, and the "OK" queued
    // after it answers the saved box the click raises.
    script->then([&](QWidget &modal) {
        framework::RegisterDialog *dialog = seriesDialog(modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        auto *type = dialog->findChild<gui::ComboBox *>("ATIPDOC");
        ASSERT_TRUE(type);
        EXPECT_EQ(type->accessibleName(), "TIPO DOCUMENTO");
        EXPECT_EQ(type->currentIndex(), -1) << "no type chosen yet";
        for (int i = 0; i < type->count(); ++i)
            types << type->itemText(i);
        type->setFocus();
        // From no choice, the first Down selects index 0 and the second selects index 1,
        // "FATTURA". The dialog mirrors that into the ATIPDES buffer.
        QTest::keyClick(type, Qt::Key_Down);
        QTest::keyClick(type, Qt::Key_Down);
        EXPECT_EQ(dialog->buffers().value("ATIPDES").text(), "FATTURA");
        typeInto(modal, "ACODDOC", "1");
        typeInto(modal, "ADESDOC", "FATTURE");
        typeInto(modal, "AINIDOC", "1");
        typeInto(modal, "ALETDOC", "A");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    // Called with 1 here for a new record; the later call with 2 opens the highlighted record for
    // modifying.
    EXPECT_TRUE(framework::callEdit(window->record(), 1));
    EXPECT_EQ(caption, "Nuovo Emittente Documento");
    EXPECT_EQ(types, (QStringList{"DOCUMENTO DI TRASPORTO", "FATTURA", "NOTA DI CREDITO",
                                  "PREVENTIVO", "ORDINE FORNITORE"}));
    // A single box means no check refused the typed values before the save.
    ASSERT_EQ(script->seen.size(), 1u);
    EXPECT_EQ(script->seen[0].text, "Emittente Documento Salvato !");

    // Listed: the grid shows the new series; the caption counted once, at opening.
    gui::Grid *grid = window->grid();
    EXPECT_EQ(grid->cellText(0), "   1 ");
    EXPECT_EQ(grid->cellText(1), " FATTURE");
    // Seven characters from the 999,999 picture, right-aligned, then the blank.
    EXPECT_EQ(grid->cellText(2), "      1 ") << "PC_COD and a blank";
    EXPECT_EQ(grid->cellText(3), " A");
    EXPECT_EQ(window->windowTitle(), "EMITTENTI DOCUMENTO - [ 0 Emittenti Documento ]");
    // Called without the second argument, EMI_PRG only reads the series. The letter comes back
    // padded to two characters, "A ".
    const SeriesNumber read = EMI_PRG("F");
    EXPECT_EQ(read.number, 1);
    EXPECT_EQ(read.letter, "A ");

    // Printed: code and description.
    {
        // Scoped to this block so the device factory and notifier are restored before the modify
        // step.
        RecordedPrints prints;
        EXPECT_TRUE(masterdata::EMI_STA(window->record(), false));
        const QStringList texts = prints.texts();
        for (const char *text : {"Codice", "Descrizione", "1", "FATTURE"})
            EXPECT_TRUE(texts.contains(text)) << text << " in " << texts.join('|').toStdString();
        // The print has code and description only, no counter column.
        EXPECT_FALSE(texts.contains("Progressivo"));
    }

    // Its counter changed: only "PROGRESSIVO" and "LETTERA" are open to a modify.
    std::map<QString, bool> editable;
    script->then([&](QWidget &modal) {
        framework::RegisterDialog *dialog = seriesDialog(modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        auto *type = dialog->findChild<gui::ComboBox *>("ATIPDOC");
        EXPECT_EQ(type->currentText(), "FATTURA");
        editable["TIPO"] = type->isEnabled();
        for (const char *buffer : {"ACODDOC", "ADESDOC", "AINIDOC", "ALETDOC"})
            editable[buffer] = !dialog->field(buffer)->isReadOnly();
        // A number typed as the first keys replaces the value, so 1 becomes 25 rather than 125.
        typeInto(modal, "AINIDOC", "25");
        dialog->actionButton()->click();
    });
    script->answer("OK");
    EXPECT_TRUE(framework::callEdit(window->record(), 2));
    EXPECT_EQ(caption, "Modifica Emittente Documento");
    EXPECT_EQ(editable, (std::map<QString, bool>{{"TIPO", false},
                                                  {"ACODDOC", false},
                                                  {"ADESDOC", false},
                                                  {"AINIDOC", true},
                                                  {"ALETDOC", true}}));
    EXPECT_EQ(script->seen.back().text, "Modifiche Salvate !");
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 25}}));
    EXPECT_EQ(grid->cellText(2).trimmed(), "25");
    // Taking returns the counter just saved, 25; as in the taking test, the stored counter then
    // moves on.
    EXPECT_EQ(EMI_PRG("F", true).number, 25);
}

TEST_F(SeriesTest, CodeCheckRefusesZeroTakenAndAboveTwoDigits)
{
    // Series 7 exists, so code 7 must come back as taken.
    addSeries({{"F", 7, 1}});
    xbase::Value value(0);
    gui::EditField field(gui::ValueRef::of(value), "@E 999");
    // Each pair is a code and whether EMI_CHK accepts it. 0 and the existing 7 are refused, and 1
    // and 99 pass. 100 and 999 fit the @E 999 picture but are refused as more than two digits.
    for (const auto &[code, free] : std::vector<std::pair<int, bool>>{
             {0, false}, {7, false}, {1, true}, {99, true}, {100, false}, {999, false}}) {
        field.assign(xbase::Value(code));
        EXPECT_EQ(masterdata::EMI_CHK(field), free) << code;
    }
}

TEST_F(SeriesTest, SeriesSavedWithoutATypeIsBlankAndAZeroCounterIsRefused)
{
    masterdata::EMI_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    bool stayedOpen = false;
    script->then([&](QWidget &modal) {
        framework::RegisterDialog *dialog = seriesDialog(modal);
        ASSERT_TRUE(dialog);
        typeInto(modal, "ACODDOC", "2");
        typeInto(modal, "ADESDOC", "SENZA TIPO");
        // The first save meets a counter of 0: the check raises a box and puts focus back on
        // AINIDOC instead of closing.
        dialog->actionButton()->click(); // progressivo still 0
        stayedOpen = dialog->isVisible() && dialog->focusWidget() == dialog->field("AINIDOC");
        typeInto(modal, "AINIDOC", "4");
        dialog->actionButton()->click();
    });
    SeenBox refused;
    // The first OK answers the refusal box and records it into refused; the second answers the
    // saved box.
    script->answer("OK", &refused);
    script->answer("OK");
    framework::callEdit(window->record(), 1);
    EXPECT_TRUE(stayedOpen) << "a counter of 0 keeps the dialog open on it";
    EXPECT_TRUE(refused.text.startsWith("Il campo ")) << "and says so";
    table::WorkArea area;
    ASSERT_EQ(area.open("EMIDOC", false), table::OpenResult::Opened);
    area.goTop();
    // With no type chosen the stored type is a single blank.
    EXPECT_EQ(area.value(u"TIPDOC").text(), " ");
    EXPECT_EQ(area.value(u"INIDOC").number(), 4);
    area.close();
    // None of the five types in the combo matches the blank type, so every lookup finds no series.
    for (const char *type : {"D", "F", "N", "P", "O"})
        EXPECT_EQ(EMI_PRG(type).outcome, SeriesNumber::Outcome::NoSeries) << type;
}

TEST_F(SeriesTest, TakeWhileTheSeriesWindowIsOpenSucceeds)
{
    addSeries({{"F", 1, 15, "A", "FATTURE"}});
    masterdata::EMI_BRW();
    ASSERT_TRUE(openedList());
    // The open list window on EMIDOC does not block taking: 15 is returned and 16 stored.
    const SeriesNumber taken = EMI_PRG("F", true);
    EXPECT_EQ(taken.outcome, SeriesNumber::Outcome::Number);
    EXPECT_EQ(taken.number, 15);
    EXPECT_EQ(counters(), (std::map<int, int>{{1, 16}}));
}

// Typed holds the keys for the counter field, or null to leave it alone. Stored is the counter
// expected in the table after the save.
struct RewindCase
{
    const char *name;
    const char *typed; // into "PROGRESSIVO"; null: left alone
    int stored;
};

class SeriesDialogWhileTaking : public SeriesTest, public testing::WithParamInterface<RewindCase>
{};

// The dialog is open on the series while another workstation takes numbers from it.
TEST_P(SeriesDialogWhileTaking, UpdateKeepsTheCounterUnlessTheUserChangedIt)
{
    addSeries({{"F", 1, 15, "A", "FATTURE"}});
    masterdata::EMI_BRW();
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    // The child gets the argument "5": it waits for GO, then takes five invoice numbers.
    ASSERT_TRUE(secondWorkstation.run(QStringLiteral("takeInvoiceNumbers"), {"5"}));
    bool childDone = false;
    script->then([&](QWidget &modal) {
        framework::RegisterDialog *dialog = seriesDialog(modal);
        ASSERT_TRUE(dialog);
        // The dialog loaded 15 before the child took anything.
        EXPECT_EQ(dialog->field("AINIDOC")->value().number(), 15);
        if (GetParam().typed)
            typeInto(modal, "AINIDOC", GetParam().typed);
        typeInto(modal, "ALETDOC", "B");
        // GO comes only after the edits, and finish() waits for the child. Its five takes, 15 to
        // 19, land while the dialog still shows 15 and before the save.
        secondWorkstation.signal(QStringLiteral("GO"));
        childDone = secondWorkstation.finish();
        dialog->actionButton()->click();
    });
    script->answer("OK");
    framework::callEdit(window->record(), 2);
    EXPECT_TRUE(childDone);
    EXPECT_EQ(counters(), (std::map<int, int>{{1, GetParam().stored}}));
    const SeriesNumber read = EMI_PRG("F");
    EXPECT_EQ(read.letter, "B ") << "the rest of the dialog is saved";
}

// If left alone, the child's counter 20 survives the save. If typed, the user's 100 overwrites it.
// Each case's name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(Series, SeriesDialogWhileTaking,
                         testing::Values(RewindCase{"LeftAlone", nullptr, 20},
                                         RewindCase{"Typed", "100", 100}),
                         [](const testing::TestParamInfo<RewindCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SeriesTest, MenuEntryOpensTheWindowCountingDeletedSeries)
{
    // The second series is marked deleted but not packed.
    addSeries({{"F", 1, 1, "", "FATTURE"}, {"D", 2, 1, "", "VECCHIA", true}});
    masterdata::registerEntries();
    ASSERT_TRUE(framework::hasEntry("EMI_BRW"));
    framework::runEntry("EMI_BRW");
    framework::ListWindow *window = openedList();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "EMITTENTI DOCUMENTO - [ 2 Emittenti Documento ]")
        << "records marked deleted and not packed are counted";
    EXPECT_EQ(window->grid()->cellText(1), " FATTURE");
    // Each entry that registerEntries added is set back to a null handler.
    for (const char *entry : {"CLI_BRW", "FOR_BRW", "ART_BRW", "IVA_BRW", "PAG_BRW", "EMI_BRW",
                              "LOAD_IVA"})
        framework::registerEntry(entry, nullptr);
}
