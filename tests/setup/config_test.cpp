/*
 * Drives the configuration dialog in a new data folder. It covers a first start with no file,
 * loading saved settings, typing over them, refusing bad options or an unwritable file, asking
 * about doubtful tax numbers, recovering from a damaged file, laying out labels and adding an
 * unknown town through the municipality list. Most tests queue handlers on modals() before calling
 * CFG_PRG, which runs the dialog. Each handler runs when its dialog comes up. Answers queued with
 * answer() reply to message boxes in order, and their captions and texts are collected in seen.
 * With "noPAS" the dialog opens although no password prompt is set.
 */
#include "setup/config.h"

#include "framework/picker.h"
#include "framework/register_dialog.h"
#include "framework/register_functions.h"
#include "masterdata/archivi.h"
#include "masterdata/comuni.h"
#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/meter.h"
#include "platform/xbase/text.h"
#include "support/accessible_names.h"
#include "support/data_folder.h"
#include "support/focus_walk.h"
#include "support/form_layout.h"
#include "support/key_script.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using framework::ConfigFile;
using framework::Settings;
using setup::ConfigDialog;

namespace {

// Matches the caption exactly, "&" included. It records a failure and returns null instead of
// stopping, because gtest's ASSERT macros only work in functions returning void.
QPushButton *button(QWidget &dialog, const QString &caption)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
        if (candidate->text() == caption)
            return candidate;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

// Finds the field by object name, which the dialog sets to the stored setting's name, such as
// C_RAG1.
gui::EditField *field(QWidget &dialog, const char *name)
{
    auto *found = dialog.findChild<gui::EditField *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void type(gui::EditField *into, const QString &text)
{
    // Gives the field focus before the keys, as a user entering it would.
    into->setFocus();
    QTest::keyClicks(into, text);
}

void whenDialogUp(std::function<void(ConfigDialog &)> act)
{
    // The handler must be queued before the call that opens the dialog, so it is ready when the
    // dialog comes up.
    modals().then<ConfigDialog>(std::move(act));
}

} // namespace

class ConfigDialogTest : public DataFolderTest
{
protected:
    void TearDown() override
    {
        // The prompt and the "CIT_" registration are process-wide, so each test clears them;
        // otherwise a later test would inherit them.
        setup::accessPasswordPrompt() = nullptr;
        framework::RegisterFunctions::instance().forget(QStringLiteral("CIT_"));
        DataFolderTest::TearDown();
    }

    // The municipality table, as the first start makes it, holding one town.
    static void addMunicipality(const char *name, const char *province, const char *postcode)
    {
        // Follows the steps of a first start: the table, its index, then the municipality
        // declaration. The town is added only after that.
        masterdata::CIT_DB();
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::CIT_IDX(label, meter);
        masterdata::declareMunicipalities();
        addRecord("COMUNI", {{"COMUNE", xbase::Value(QString::fromLatin1(name))},
                             {"PROV", xbase::Value(QString::fromLatin1(province))},
                             {"CAP", xbase::Value(QString::fromLatin1(postcode))}});
    }
};

TEST_F(ConfigDialogTest, FirstStartSaveWritesTheFileAndConfirms)
{
    addMunicipality("ROMA", "RM", "00186");
    bool shown = false;
    whenDialogUp([&](ConfigDialog &dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), "Configurazione");
        EXPECT_EQ(dialog.folder()->tabText(0), " Generale ");
        EXPECT_EQ(dialog.folder()->tabText(1), " Opzioni ");
        type(field(dialog, "C_RAG1"), "acme srl");
        type(field(dialog, "C_CITTA"), "roma");
        type(field(dialog, "C_EMAIL"), "info@acme.it");
        dialog.findChild<gui::CheckBox *>("C_MURSEL")->click();
        dialog.findChild<gui::CheckBox *>("C_AUTMUR")->click();
        button(dialog, "&SALVA")->click();
    });
    // Queued before CFG_PRG so that the "Configurazione Salvata !" box is answered when it
    // appears.
    modals().answer("OK");
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    EXPECT_TRUE(shown);
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption, "Configurazione");
    EXPECT_EQ(modals().seen[0].text, "Configurazione Salvata !");

    Settings expected;
    expected.rag1 = "acme srl"; // "@K" keeps the case typed
    expected.citta = "ROMA";    // "@K!" turns it to upper case
    expected.prov = "RM";       // from the municipality, as the town was left
    expected.cap = "00186";
    expected.email = "info@acme.it";
    expected.mursel = true;
    expected.autmur = false;
    QFile file(path("CONFIG.MEM"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte with the encoder's output, so every setting not assigned above must
    // equal its Settings default.
    EXPECT_EQ(file.readAll(), ConfigFile::encode(expected.toValues()));
    // companyName reflects the company name just saved.
    EXPECT_EQ(setup::companyName(), "acme srl");
}

TEST_F(ConfigDialogTest, ExitWritesNothing)
{
    whenDialogUp([&](ConfigDialog &dialog) {
        type(field(dialog, "C_RAG1"), "NON SALVATA");
        button(dialog, "&ESCI")->click();
    });
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    EXPECT_TRUE(modals().unexpected.isEmpty());
    EXPECT_FALSE(QFile::exists(path("CONFIG.MEM")));
    // With nothing saved, the company name stays empty.
    EXPECT_EQ(setup::companyName(), "");
}

// The keyboard on "&SALVA": a page key takes it into the page shown, and Enter in the last
// option moves to the buttons without writing the file.
TEST_F(ConfigDialogTest, APageKeyFromSalvaEntersThePageAndNoEnterSavesByItself)
{
    int pageShown = -1;
    bool keyboardInPage = false;
    QString afterEnter;
    whenDialogUp([&](ConfigDialog &dialog) {
        QPushButton *save = button(dialog, "&SALVA");
        ASSERT_TRUE(keyboardTo(save));
        // Ctrl+Shift+Backtab from the button shows page 1, the options page, and puts the keyboard
        // inside it.
        QTest::keyClick(save, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        pageShown = dialog.folder()->currentIndex();
        keyboardInPage =
            dialog.folder()->currentWidget()->isAncestorOf(QApplication::focusWidget());
        // The last control of the options page, then Enter.
        QWidget *last = nullptr;
        // Keeps the last enabled, focusable edit field in child order, taken as the page's last
        // option.
        for (QWidget *control : dialog.folder()->currentWidget()->findChildren<gui::EditField *>())
            if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
                last = control;
        ASSERT_TRUE(last);
        ASSERT_TRUE(keyboardTo(last));
        QTest::keyClick(last, Qt::Key_Return);
        // Read before "&ESCI" closes the dialog; a non-empty name means Enter moved the focus to
        // some control.
        afterEnter = controlName(QApplication::focusWidget());
        button(dialog, "&ESCI")->click();
    });
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    EXPECT_EQ(pageShown, 1);
    EXPECT_TRUE(keyboardInPage);
    EXPECT_NE(afterEnter, "") << "the keyboard moved on";
    EXPECT_TRUE(modals().unexpected.isEmpty());
    EXPECT_TRUE(modals().seen.empty()) << "no Enter saved";
    EXPECT_FALSE(QFile::exists(path("CONFIG.MEM")));
}

TEST_F(ConfigDialogTest, FromTheMenuThePasswordComesFirst)
{
    int asked = 0;
    // A prompt that returns false stops CFG_PRG before the dialog opens. It is asked once per
    // call.
    setup::accessPasswordPrompt() = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(setup::CFG_PRG());
    EXPECT_EQ(asked, 1);

    setup::accessPasswordPrompt() = nullptr; // no password dialog: nothing opens
    EXPECT_FALSE(setup::CFG_PRG());

    bool shown = false;
    setup::accessPasswordPrompt() = [&] {
        ++asked;
        return true;
    };
    whenDialogUp([&](ConfigDialog &dialog) {
        shown = true;
        button(dialog, "&ESCI")->click();
    });
    EXPECT_TRUE(setup::CFG_PRG());
    // The count is 2, one refused and one accepted; the call with no prompt set adds nothing.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shown);
}

TEST_F(ConfigDialogTest, TheSavedSettingsAreShown)
{
    // These values differ from the defaults and cover non-ASCII text, an integer and a decimal.
    // They are written through ConfigFile directly, so only the dialog's loading is under test.
    Settings saved;
    saved.rag1 = QString::fromUtf8("DITTA PERÒ");
    saved.lunlib = 40;
    saved.ricbase = 12.5;
    saved.visric = false;
    QString error;
    ASSERT_TRUE(ConfigFile::write(folder(), saved.toValues(), &error)) << error.toStdString();

    bool shown = false;
    whenDialogUp([&](ConfigDialog &dialog) {
        shown = true;
        EXPECT_EQ(dialog.settings().toValues(), saved.toValues());
        EXPECT_EQ(field(dialog, "C_RAG1")->text().trimmed(), QString::fromUtf8("DITTA PERÒ"));
        EXPECT_EQ(field(dialog, "C_LUNLIB")->text().trimmed(), "40");
        // 12.5 is shown with two decimals.
        EXPECT_EQ(field(dialog, "C_RICBASE")->text().trimmed(), "12.50");
        EXPECT_FALSE(dialog.findChild<gui::CheckBox *>("C_VISRIC")->isChecked());
        EXPECT_EQ(field(dialog, "C_RAG2")->accessibleName(), "RAGIONE SOCIALE riga 2");
        // An empty result means every control has an accessible name.
        EXPECT_EQ(unnamedControls(dialog), "");
        button(dialog, "&ESCI")->click();
    });
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    EXPECT_TRUE(shown);
}

// The options typed again over the saved ones, the field entered by a click or by Tab: what was
// typed replaces what was there (decimal point fields keep "." as their decimal key).
TEST_F(ConfigDialogTest, OptionsTypedAgainAreStoredAsTyped)
{
    Settings saved;
    saved.lunlib = 75;
    saved.ricbase = 30;
    QString error;
    ASSERT_TRUE(ConfigFile::write(folder(), saved.toValues(), &error)) << error.toStdString();

    whenDialogUp([&](ConfigDialog &dialog) {
        // The options page is shown first so its fields can take focus, and processEvents lets the
        // switch settle before the keys.
        dialog.folder()->setCurrentIndex(1);
        QApplication::processEvents();
        // "{@name}" enters the named field by a click. C_RICBASE gets 12.5 and C_LUNLIB gets 66.
        // C_RICBASE is then left by Tab and entered again by Back-Tab before 40 is typed, so a
        // field entered by the keyboard also has its text replaced.
        playKeys("{@C_RICBASE}12.5{@C_LUNLIB}66{@C_RICBASE}{TAB}{BTAB}40");
        button(dialog, "&SALVA")->click();
    });
    modals().answer("OK");
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    ASSERT_FALSE(modals().seen.empty());
    EXPECT_EQ(modals().seen.back().text, "Configurazione Salvata !");
    const Settings stored = Settings::fromValues(ConfigFile::read(folder()));
    EXPECT_EQ(stored.lunlib, 66);
    // 40, not 12.5: the last typing replaced the earlier value.
    EXPECT_EQ(stored.ricbase, 40);
}

TEST_F(ConfigDialogTest, OptionsThatWouldBreakLaterWorkAreNotSaved)
{
    Settings wrong;
    wrong.ricbase = 100;
    // Built directly rather than through CFG_PRG, so the test can check the dialog after the
    // refused save. A ricbase of 100 is one that optionsProblem objects to.
    ConfigDialog dialog(wrong);
    dialog.show();
    modals().answer("OK");
    button(dialog, "&SALVA")->click();
    ASSERT_EQ(modals().seen.size(), 1u);
    // The message box shows optionsProblem's own text.
    EXPECT_EQ(modals().seen[0].text, wrong.optionsProblem());
    EXPECT_FALSE(QFile::exists(path("CONFIG.MEM")));
    // The dialog stays open so the options can be corrected.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ConfigDialogTest, AFileThatCannotBeWrittenIsNotConfirmed)
{
    ASSERT_TRUE(QDir().mkdir(path("CONFIG.MEM"))); // a folder in the file's place
    ConfigDialog dialog{Settings()};
    dialog.show();
    modals().answer("OK");
    button(dialog, "&SALVA")->click();
    ASSERT_EQ(modals().seen.size(), 1u);
    // Only the start of the message is fixed; the rest may vary.
    EXPECT_TRUE(modals().seen[0].text.startsWith("Impossibile salvare la configurazione !"))
        << modals().seen[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ConfigDialogTest, AWrongVatNumberOrFiscalCodeAsksBeforeItStays)
{
    ConfigDialog dialog{Settings()};
    dialog.show();
    gui::EditField *vat = field(dialog, "C_PIVA");
    type(vat, "12345678901"); // check digit 3, not 1
    {
        modals().answer("No");
        // Answering "No" to the check refuses the Tab and keeps the focus in the field.
        EXPECT_FALSE(vat->tryLeave(gui::EndKey::Tab));
        ASSERT_EQ(modals().seen.size(), 1u);
        EXPECT_EQ(modals().seen[0].caption, "Controllo Partita IVA");
    }
    {
        modals().answer("Sì");
        // Answering "Sì" keeps the number as typed and lets the field be left.
        EXPECT_TRUE(vat->tryLeave(gui::EndKey::Tab));
    }
    gui::EditField *code = field(dialog, "C_CF");
    // Typed in lower case; the message quotes it in upper case.
    type(code, "rssmra80a01h501x");
    // Cleared so that only the fiscal code's box is counted.
    modals().seen.clear();
    modals().answer("No");
    EXPECT_FALSE(code->tryLeave(gui::EndKey::Tab));
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption, "Controllo Codice Fiscale");
    EXPECT_TRUE(modals().seen[0].text.contains("RSSMRA80A01H501X"));
}

TEST_F(ConfigDialogTest, ADamagedFileIsReportedAndDefaultsAreUsed)
{
    // Thirty-two zero bytes with a field name written at the start, an unknown type at offset 11
    // and one more byte after them make a file the reader must reject.
    QByteArray bytes(32, '\0');
    bytes.replace(0, 6, "C_RAG1");
    bytes[11] = char(0x99); // no such type
    QFile file(path("CONFIG.MEM"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes + "X");
    file.close();

    bool shown = false;
    modals().answer("OK"); // the damage is told before the dialog opens
    whenDialogUp([&](ConfigDialog &dialog) {
        shown = true;
        // A damaged file leaves every setting at its default.
        EXPECT_EQ(dialog.settings().toValues(), Settings().toValues());
        button(dialog, "&ESCI")->click();
    });
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    EXPECT_TRUE(shown);
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_TRUE(
        modals().seen[0].text.startsWith(QString::fromUtf8("Il file CONFIG.MEM è danneggiato")));
}

// Every label stands on its own field's line, in the dialog's fonts and in larger ones.
class ConfigDialogRows : public ConfigDialogTest, public testing::WithParamInterface<double>
{
protected:
    void TearDown() override
    {
        // The scale is global to the font registry, so it is reset before the next test.
        gui::FontRegistry::setTextScale(1.0);
        ConfigDialogTest::TearDown();
    }
};

TEST_P(ConfigDialogRows, EveryLabelStandsBesideItsField)
{
    gui::FontRegistry::setTextScale(GetParam());
    ConfigDialog dialog{Settings()};
    dialog.show();
    QApplication::processEvents();
    // 11 label and field pairs on the general page and 3 on the options page; adding a row changes
    // these counts.
    EXPECT_EQ(expectLabelsBesideTheirFields(*dialog.folder()->widget(0)), 11);
    EXPECT_EQ(expectLabelsBesideTheirFields(*dialog.folder()->widget(1)), 3);
    // The last rows are inside the folder, the buttons below it.
    const QWidget *web = field(dialog, "C_WEB");
    // C_WEB is the page's last row, and it must end inside the page.
    EXPECT_LE(web->geometry().bottom(), dialog.folder()->widget(0)->height());
    EXPECT_GT(button(dialog, "&SALVA")->y(), dialog.folder()->geometry().bottom());
}

INSTANTIATE_TEST_SUITE_P(Fonts, ConfigDialogRows, testing::Values(1.0, 1.5));

// The company's town is looked up as the customers' are: a town the table does not know opens
// the municipality list, where F1 adds it and Enter takes it.
TEST_F(ConfigDialogTest, UnknownTownIsAddedFromTheListAndFillsProvinceAndPostcode)
{
    // The table knows only ROMA, so leaving the town field with "lodi" opens the municipality
    // list.
    addMunicipality("ROMA", "RM", "00186");
    QString listCaption;
    whenDialogUp([&](ConfigDialog &dialog) {
        type(field(dialog, "C_CITTA"), "lodi");
        type(field(dialog, "C_EMAIL"), "info@acme.it"); // leaves the town
        button(dialog, "&SALVA")->click();
    });
    modals().then<framework::PickerDialog>([&](framework::PickerDialog &list) {
        listCaption = list.windowTitle();
        // F1 opens the form for a new town, handled next; Return then takes the row that was
        // added.
        QTest::keyClick(list.grid()->view(), Qt::Key_F1);
        QTest::keyClick(list.grid()->view(), Qt::Key_Return);
    });
    modals().then<framework::RegisterDialog>([&](framework::RegisterDialog &municipality) {
        for (const auto &[name, text] : std::vector<std::pair<const char *, QString>>{
                 {"ACOMUNE", "LODI"}, {"APROV", "LO"}, {"ACAP", "26900"}})
            type(field(municipality, name), text);
        button(municipality, "&SALVA")->click();
    });
    // Two "OK" answers: one for "Comune Salvato !" and one for the configuration confirmation.
    modals().answer("OK").answer("OK");
    EXPECT_TRUE(setup::CFG_PRG("noPAS"));
    EXPECT_EQ(listCaption, "Archivio Comuni - F1=Ins - F2=Mod - F3=Can");
    const Settings saved = Settings::fromValues(ConfigFile::read(folder()));
    EXPECT_EQ(saved.citta.trimmed(), "LODI");
    EXPECT_EQ(saved.prov.trimmed(), "LO");
    EXPECT_EQ(saved.cap, "26900");
    ASSERT_EQ(modals().seen.size(), 2u);
    EXPECT_EQ(modals().seen[0].text, "Comune Salvato !");
}
