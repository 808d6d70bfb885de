// Every register and movement dialog whose code field leaving would not accept empty (a
// movement's party, a heading, an article, a VAT code): a save with that field empty is refused,
// however it is pressed, with the focus on the field and a sign at it, and nothing is stored;
// with a code chosen the same save goes through.

#include "shell_fixture.h"

#include "framework/entry_registry.h"
#include "framework/list_report.h"
#include "framework/picker.h"
#include "jobs/job_accounting.h"
#include "setup/crea_db.h"
#include "shell/entries.h"
#include "shell/zefo.h"
#include "support/list_windows.h"

#include <QToolTip>

#include <functional>
#include <ostream>

namespace {

struct CodeDialog
{
    const char *name;
    // Opens the list window of the register under test; F1 on that window then opens the edit
    // dialog.
    std::function<framework::ListWindow *()> open;
    const char *codeBuffer; // the code field
    // Table whose code column storedCodes reads.
    const char *table;
    const char *codeField; // where the table keeps the code
    const char *code;      // a code in the register
    // The other fields a user fills in before the save (the n-th row of the test).
    std::function<void(QWidget &dialog, int n)> fillIn;
};

void PrintTo(const CodeDialog &dialog, std::ostream *out)
{
    *out << dialog.name;
}

// Fills only the amount, for the cost and revenue movements.
void typeAmount(QWidget &dialog, int)
{
    type(field(dialog, "AIMPORTO"), "10");
}

// Fills the amount and the due date, typed as digits, for both due-date registers.
void typeDueDate(QWidget &dialog, int)
{
    type(field(dialog, "AIMPORTO"), "10");
    type(field(dialog, "ASCADENZA"), "17052026");
}

// Runs the entry by its key and returns the list window it last showed, activated.
framework::ListWindow *openedByEntry(const char *entry)
{
    framework::runEntry(QString::fromLatin1(entry));
    return activate(lastShownListWindow());
}

// Each code matches a record added in SetUp: client 7, supplier 4, cost 5, revenue 3, VAT 22,
// article A1. Contabilita' Mureno is opened by calling its job directly instead of through an
// entry key. The Articoli row uses n to type a different article code per row, NUOVO0 then NUOVO1.
const CodeDialog kDialogs[] = {
    {"Movimenti Clienti", [] { return openedByEntry("MCLI_BRW"); }, "ASRCPAR", "CONTACLI",
     "CODCLI", "7", [](QWidget &dialog, int) { type(field(dialog, "AINCASSO"), "10"); }},
    {"Movimenti Fornitori", [] { return openedByEntry("MFOR_BRW"); }, "ASRCPAR", "CONTAFOR",
     "CODFOR", "4", [](QWidget &dialog, int) { type(field(dialog, "APAGATO"), "10"); }},
    {"Scadenzario Clienti", [] { return openedByEntry("SCAD_BRW C"); }, "ASRCCLI", "SCADECLI",
     "CODCLI", "7", typeDueDate},
    {"Scadenzario Fornitori", [] { return openedByEntry("SCAD_BRW F"); }, "ASRCFOR",
     "SCADEFOR", "CODFOR", "4", typeDueDate},
    {"Contabilita' Mureno", [] { return activate(jobs::MMUR2_BRW(0, {})); }, "ASRCPAR",
     "CONTAMUR", "CODCLI", "7",
     [](QWidget &dialog, int) { type(field(dialog, "AINCASSO"), "10"); }},
    {"Movimenti Costi", [] { return openedByEntry("MCOS_BRW"); }, "ASRCCOS", "MOVCOS", "CODCOS",
     "5", typeAmount},
    {"Movimenti Ricavi", [] { return openedByEntry("MRIC_BRW"); }, "ASRCRIC", "MOVRIC",
     "CODRIC", "3", typeAmount},
    {"Rimanenze Iniziali", [] { return openedByEntry("SCH_RIM"); }, "ACODART", "RIMANENZ",
     "CODART", "A1", [](QWidget &dialog, int) { type(field(dialog, "AQT"), "10"); }},
    {"Archivio Articoli", [] { return openedByEntry("ART_BRW"); }, "ACODIVA", "ARTICOLI",
     "CODIVA", "22",
     [](QWidget &dialog, int n) {
         type(field(dialog, "ACODART"), QStringLiteral("NUOVO%1").arg(n));
         type(field(dialog, "ADESART"), "VITE");
         type(field(dialog, "AUM"), "NR");
     }},
};

// The two ways each test row presses the save.
enum class SaveWay { ClickOnSave, Shortcut };

class RequiredCode : public ShellTest, public testing::WithParamInterface<CodeDialog>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The program is initialised and its entries registered before the tables are generated
        // and seeded.
        shell::PRG_INIT();
        shell::PRG_DEF();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        shell::registerEntries();
        setup::GEN_DBF();
        // An empty runner is installed for list reports.
        framework::setListReportRunner({});
        addRecord("CLIENTI", {{"CODCLI", 7}, {"DESCLI", "ROSSI"}});
        addRecord("FORNITO", {{"CODFOR", 4}, {"DESFOR", "ACME"}});
        addRecord("COSTI", {{"CODCOS", 5}, {"DESCOS", "AFFITTO"}});
        addRecord("RICAVI", {{"CODRIC", 3}, {"DESRIC", "VENDITE"}});
        addRecord("CODIVA", {{"CODIVA", 22}, {"ALIQUOTA", 22}, {"DESIVA", "IVA 22%"}});
        addRecord("ARTICOLI", {{"CODART", "A1"}, {"DESART", "BULLONE"}, {"UM", "NR"},
                               {"CODIVA", 22}});
        // Hides any tooltip left shown, so none from earlier stays visible at a field.
        QToolTip::hideText();
    }

    void TearDown() override
    {
        // Pending modal handlers are stopped before the list windows are closed.
        modals().stop();
        QToolTip::hideText();
        closeListWindows();
        ShellTest::TearDown();
    }

    // The stored codes of the table, in record order.
    static QStringList storedCodes(const CodeDialog &dialog)
    {
        QStringList codes;
        table::WorkArea area;
        EXPECT_EQ(area.open(QString::fromLatin1(dialog.table), false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip()) {
            const xbase::Value code = area.value(QString::fromLatin1(dialog.codeField));
            // Numeric codes are written with QString::number and text codes are trimmed, so a
            // stored 7 compares equal to '7' and an 'A1' with trailing blanks equals 'A1'.
            codes << (code.isNumber() ? QString::number(code.number()) : code.text().trimmed());
        }
        return codes;
    }
};

TEST_P(RequiredCode, ASaveWithTheCodeEmptyIsRefusedAtTheFieldAndWithOneItSaves)
{
    const CodeDialog &c = GetParam();
    // Codes stored before the test, so only the rows it appends are checked at the end.
    const QStringList before = storedCodes(c);
    framework::ListWindow *window = c.open();
    ASSERT_TRUE(window);
    // Every message box is answered with OK, and the count of boxes seen so far marks where this
    // test's messages start.
    modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
    int n = 0;
    // Two rows: one saved by clicking SALVA and one by Alt+S; n counts them for fillIn.
    for (SaveWay way : {SaveWay::ClickOnSave, SaveWay::Shortcut}) {
        const char *wayName = way == SaveWay::ClickOnSave ? "click on SALVA" : "Alt+S";
        bool refused = false;
        bool heldAfterRefusal = false;
        // Registered before F1 opens the dialog. The handler fills the other fields, leaves the
        // code empty and presses save. The refusal must leave the focus on the code with the
        // dialog still open and the table unchanged; the code is then typed and a click saves.
        modals().then([&](QWidget &dialog) {
            c.fillIn(dialog, n);
            gui::EditField *code = field(dialog, c.codeBuffer);
            ASSERT_TRUE(code);
            const QStringList storedBeforeSave = storedCodes(c);
            QPushButton *save = button(dialog, "&SALVA");
            ASSERT_TRUE(save);
            // The shortcut goes to whichever widget has the focus after filling in.
            if (way == SaveWay::ClickOnSave)
                QTest::mouseClick(save, Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            refused = QTest::qWaitFor(
                [&] { return QApplication::focusWidget() == code && dialog.isVisible(); }, 5000);
            heldAfterRefusal = storedCodes(c) == storedBeforeSave;
            // The code chosen, the same save goes through.
            type(code, QString::fromLatin1(c.code));
            save->click();
        });
        // F1 on the list window opens the edit dialog that the handler above fills in.
        press(window, Qt::Key_F1);
        ASSERT_TRUE(modals().done()) << wayName;
        EXPECT_TRUE(refused) << wayName << ": the focus goes to the empty code";
        EXPECT_TRUE(heldAfterRefusal) << wayName << ": nothing is appended";
        ++n;
    }
    // Each way: the refusal told in a message naming the field, then the saved row's message.
    const std::vector<SeenBox> told = boxesSince(messages);
    ASSERT_EQ(told.size(), 4u) << "a refusal and a saved message per row, no other box";
    // The boxes come in pairs per row: even indexes are the 'Controllo Campo' refusal and odd ones
    // the saved message.
    for (std::size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(told[2 * row].caption, "Controllo Campo");
        EXPECT_TRUE(told[2 * row].text.startsWith(u"Il campo \"") &&
                    told[2 * row].text.endsWith(u"\" va compilato."))
            << told[2 * row].text.toStdString();
        EXPECT_TRUE(told[2 * row + 1].text.endsWith(u" Salvato !"))
            << told[2 * row + 1].text.toStdString();
    }
    // Each row appends one record, both with the chosen code.
    const QStringList stored = before + QStringList{c.code, c.code};
    EXPECT_EQ(storedCodes(c), stored) << "every row stored names the code";
}

// A code that names nothing opens the list, as leaving the field does; closed without a choice,
// the save says why, and its shortcut works again.
TEST_P(RequiredCode, ASaveOverACodeNotInTheRegisterSaysWhyAndCanBePressedAgain)
{
    const CodeDialog &c = GetParam();
    const QStringList before = storedCodes(c);
    framework::ListWindow *window = c.open();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
    bool listShown = false;
    bool held = false;
    bool shownAgain = false;
    modals().then([&](QWidget &dialog) {
        c.fillIn(dialog, 0);
        gui::EditField *code = field(dialog, c.codeBuffer);
        ASSERT_TRUE(code);
        // The code is selected and overwritten with 99, a code SetUp never adds.
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, "99");
        // This nested handler catches the picker that the first Alt+S opens and closes it without
        // a choice.
        modals().then<framework::PickerDialog>([&](framework::PickerDialog &list) {
            listShown = true;
            list.close();
        });
        QTest::keyClick(code, Qt::Key_S, Qt::AltModifier);
        // A shortcut presses its button after a short animation.
        (void)QTest::qWaitFor([&] { return modals().seen.size() > messages; }, 5000);
        // The refusal must keep the dialog open with the focus back on the code.
        held = QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == code && dialog.isVisible(); }, 5000);
        // Pressed again, the list comes back; its row chosen, the save goes through.
        modals().then<framework::PickerDialog>([&](framework::PickerDialog &list) {
            shownAgain = true;
            // Return on the grid view picks its current row.
            QTest::keyClick(list.grid()->view(), Qt::Key_Return);
        });
        QTest::keyClick(code, Qt::Key_S, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000);
        // The dialog closes once saved; if it is still up after five seconds it is closed by hand.
        if (dialog.isVisible())
            dialog.close();
    });
    press(window, Qt::Key_F1);
    ASSERT_TRUE(modals().done());
    EXPECT_TRUE(listShown) << "the list opens near the code, as leaving the field does";
    const std::vector<SeenBox> told = boxesSince(messages);
    // Two boxes: first the one naming '99', then the saved message.
    ASSERT_EQ(told.size(), 2u) << "why the first press did nothing, then the saved message";
    EXPECT_TRUE(told[0].text.startsWith(u"\"99\" non è un codice dell'archivio "))
        << told[0].text.toStdString();
    EXPECT_TRUE(held) << "the dialog stays, with the focus on the code";
    EXPECT_TRUE(shownAgain) << "the shortcut works again after the list and the message";
    EXPECT_TRUE(told[1].text.endsWith(u" Salvato !")) << told[1].text.toStdString();
    const QStringList stored = before + QStringList{c.code};
    EXPECT_EQ(storedCodes(c), stored);
}

// A code typed, then erased and the same record chosen again from the list that leaving opens:
// the field shows the code again and the save stores it.
TEST_P(RequiredCode, TheSameRecordChosenAgainAfterItsCodeWasErasedFillsTheCode)
{
    const CodeDialog &c = GetParam();
    const QStringList before = storedCodes(c);
    framework::ListWindow *window = c.open();
    ASSERT_TRUE(window);
    modals().answerEveryBox("OK");
    const std::size_t messages = modals().seen.size();
    bool listShown = false;
    QString shown;
    modals().then([&](QWidget &dialog) {
        c.fillIn(dialog, 0);
        gui::EditField *code = field(dialog, c.codeBuffer);
        ASSERT_TRUE(code);
        // The chosen code is typed, then erased with Backspace from the end of the field.
        type(code, QString::fromLatin1(c.code));
        code->setFocus();
        QTest::keyClick(code, Qt::Key_End);
        for (int place = 0; place < code->text().size(); ++place)
            QTest::keyClick(code, Qt::Key_Backspace);
        // Leaving the empty field with Tab opens the picker, and Return takes its current row,
        // which must be the record whose code was erased.
        modals().then<framework::PickerDialog>([&](framework::PickerDialog &list) {
            listShown = true;
            QTest::keyClick(list.grid()->view(), Qt::Key_Return);
        });
        QTest::keyClick(code, Qt::Key_Tab);
        (void)QTest::qWaitFor(
            [&] {
                // Waits until the picker has been shown and is no longer the active modal widget,
                // so the field is read only after the choice has filled it.
                const QWidget *modal = QApplication::activeModalWidget();
                return listShown && !(modal && modal->inherits("framework::PickerDialog"));
            },
            5000);
        shown = code->text().trimmed();
        button(dialog, "&SALVA")->click();
        (void)QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000);
        if (dialog.isVisible())
            dialog.close();
    });
    press(window, Qt::Key_F1);
    ASSERT_TRUE(modals().done());
    EXPECT_TRUE(listShown) << "leaving the erased code opens the list";
    EXPECT_EQ(shown, QString::fromLatin1(c.code)) << "the chosen record's code is shown";
    const std::vector<SeenBox> told = boxesSince(messages);
    // Only the saved message is expected, with no refusal.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.endsWith(u" Salvato !")) << told[0].text.toStdString();
    EXPECT_EQ(storedCodes(c), before + QStringList{c.code});
}

INSTANTIATE_TEST_SUITE_P(EveryDialogWithARequiredCode, RequiredCode, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<CodeDialog> &info) {
                             // Spaces and apostrophes are dropped to make a valid test name, so
                             // 'Contabilita' Mureno' becomes ContabilitaMureno.
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QLatin1Char(' ')).remove(QLatin1Char('\''));
                             return name.toStdString();
                         });

} // namespace
