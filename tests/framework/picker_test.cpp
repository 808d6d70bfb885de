/*
 * Tests for the picker. runPicker looks up typed text in the VOCI register. When the code is found
 * it fills the buffers named "A" plus a field name, without opening anything. Otherwise it shows a
 * modal list placed near the text and returns whether a row was chosen. PickerFixture holds the
 * buffers and provides inList, which queues a handler for the next PickerDialog. That handler
 * records the list's caption, order and current code, then runs the test's keys. PickerField uses
 * runPicker as the validation of a code field, to check which ways of leaving the field, and which
 * saves, open the list.
 */
#include "list_window_fixture.h"

#include "platform/gui/dialog.h"
#include "framework/picker.h"

#include <QMenu>
#include <QMessageBox>

using gui::EndKey;
using xbase::Value;

namespace {

class PickerFixture : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        // AALTRO has no matching field, so it shows which buffers a pick leaves alone. The blank
        // strings fix the widths of the name and city buffers.
        buffers.set("ACODICE", Value(0));
        buffers.set("ANOME", Value(QString(30, ' ')));
        buffers.set("ACITTA", Value(QString(20, ' ')));
        buffers.set("AALTRO", Value("resta"));
    }

    // Same names as the list window's spec, plus the code field CODICE, the register name "Voci"
    // and the prompt used when nothing is typed.
    static framework::PickerSpec pickerSpec()
    {
        framework::PickerSpec s;
        s.names = framework::RegisterNames::standard(QStringLiteral("VOCI"), QStringLiteral("VOC_"),
                                                 QStringLiteral("Voce"), QStringLiteral("Voci"));
        s.names.codeField = QStringLiteral("CODICE");
        s.names.registerName = QStringLiteral("Voci");
        s.columns = columns();
        s.prompt = QStringLiteral("Voce da ricercare:");
        return s;
    }

    bool pick(std::optional<QString> typed, bool acceptEmpty = false)
    {
        // A nullopt for typed means no text was given, and the prompt asks for one. acceptEmpty is
        // passed through unchanged.
        return framework::runPicker(pickerSpec(), {typed, acceptEmpty, &buffers, {}});
    }

    // Runs inside the list when it is up: what it shows, then the test's keys.
    void inList(std::function<void(framework::PickerDialog &)> act)
    {
        // The handler must be queued before pick, because pick blocks while the list is modal. The
        // caption, order and code are read before act runs, so they describe the list as it
        // opened.
        modals().then<framework::PickerDialog>([this, act](framework::PickerDialog &dialog) {
            listShown = true;
            listCaption = dialog.windowTitle();
            listOrder = dialog.record().area()->order();
            listCode = dialog.grid()->cellText(1);
            act(dialog);
        });
    }

    static void key(framework::PickerDialog &dialog, int qtKey)
    {
        QTest::keyClick(dialog.grid()->view(), Qt::Key(qtKey));
        QApplication::processEvents();
    }

    int bufferCode() const { return int(buffers.value("ACODICE").number()); }

    framework::EditBuffers buffers;
    bool listShown = false;
    QString listCaption;
    int listOrder = 0;
    QString listCode;
};

TEST_F(PickerFixture, ExistingCodeIsTakenWithoutTheList)
{
    SeenBox anything;
    // Any box that might appear is answered with OK, and SeenBox notes whether one appeared. Code
    // 12 exists, so its fields fill the buffers directly. The name keeps the buffer's width of 30.
    modals().answer("OK", &anything);
    EXPECT_TRUE(pick(QStringLiteral("12")));
    EXPECT_EQ(bufferCode(), 12);
    EXPECT_EQ(buffers.value("ANOME").text(), QString("ROSSI").leftJustified(30));
    EXPECT_EQ(buffers.value("ACITTA").text().trimmed(), "ROMA");
    EXPECT_EQ(buffers.value("AALTRO").text(), "resta") << "buffers without a field stay";
    EXPECT_FALSE(anything.shown) << "no window opened";
    // areaOf returns 0 because the table the picker opened under alias VOC_1 is closed again after
    // the pick.
    EXPECT_EQ(table::workAreas().areaOf("VOC_1"), 0) << "the picker's table is closed";
}

struct PositionCase
{
    const char *name;
    const char *typed;
    int order;
    const char *code;
};

// Lets gtest print a case by its name.
void PrintTo(const PositionCase &c, std::ostream *os)
{
    *os << c.name;
}

class PickerPosition : public PickerFixture, public testing::WithParamInterface<PositionCase>
{
};

TEST_P(PickerPosition, ListOpensNearTheTypedText)
{
    const PositionCase &c = GetParam();
    // Escape closes the list, so pick returns false and the code buffer stays 0. The list's
    // caption carries the function-key hints.
    inList([](framework::PickerDialog &dialog) { key(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(pick(QString::fromLatin1(c.typed)));
    EXPECT_TRUE(listShown);
    EXPECT_EQ(listCaption, "Archivio Voci - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(listOrder, c.order);
    EXPECT_EQ(listCode, QString::fromLatin1(c.code));
    EXPECT_EQ(bufferCode(), 0) << "closing the list chooses nothing";
}

// Numeric text searches in order 1 by code: 13 is missing and lands on the next higher code, 15,
// while 99 lands on the last code, 20. Other text searches in order 2 by name, ignoring case:
// "ros" finds 12, and "zzz" lands on the last name, 15. Zero and empty text open in name order on
// the first name, code 7.
INSTANTIATE_TEST_SUITE_P(Framework, PickerPosition,
                         testing::Values(PositionCase{"MissingCodeOnTheNextHigher", "13", 1, "15"},
                                         PositionCase{"CodeBeyondTheLastOnTheLast", "99", 1, "20"},
                                         PositionCase{"NameInLowerCase", "ros", 2, "12"},
                                         PositionCase{"NameBeyondTheLastOnTheLast", "zzz", 2, "15"},
                                         PositionCase{"ZeroSearchesByName", "0", 2, "7"},
                                         PositionCase{"EmptyOnTheFirstName", "", 2, "7"}),
                         [](const testing::TestParamInfo<PositionCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(PickerFixture, EnterChoosesTheCurrentRow)
{
    inList([](framework::PickerDialog &dialog) {
        // Down moves from ROSSI (12) to the next name, VERDI (15), and Return chooses it.
        key(dialog, Qt::Key_Down);
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(pick(QStringLiteral("ros")));
    EXPECT_EQ(bufferCode(), 15); // VERDI, after ROSSI
}

// Another opening of the table (another workstation) changes or deletes a record by its code.
void changeElsewhere(int code, const char *name, bool deleted = false)
{
    table::WorkArea other;
    ASSERT_EQ(other.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
    other.setOrder(1);
    ASSERT_TRUE(other.seek(Value(code)));
    ASSERT_TRUE(other.lockRecord());
    if (deleted)
        other.markDeleted();
    else
        ASSERT_TRUE(other.setValue(u"NOME", Value(name)));
    other.unlockAll();
}

TEST_F(PickerFixture, AChoiceIsTheRowAsSavedNowAndARowDeletedMeanwhileIsNotChosen)
{
    QString told;
    bool stillOpen = false;
    inList([&](framework::PickerDialog &dialog) {
        ASSERT_EQ(dialog.grid()->cellText(1), "12");
        changeElsewhere(12, "", true);
        // The box handler is queued before the Return that raises the message, so the box is read
        // and accepted as it appears.
        modals().then<QMessageBox>([&](QMessageBox &box) {
            told = box.text();
            box.accept();
        });
        // Return on the row deleted elsewhere is refused with a message. The list stays open and
        // the grid moves on to 15. A second Return chooses 15 as it is now saved, so the buffer
        // gets the name written meanwhile.
        key(dialog, Qt::Key_Return);
        stillOpen = dialog.isVisible();
        EXPECT_EQ(dialog.grid()->cellText(1), "15") << "the deleted row gave way";
        changeElsewhere(15, "VERDONI");
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(pick(QStringLiteral("ros")));
    EXPECT_EQ(told, "Il Record è stato cancellato da un altro utente !");
    EXPECT_TRUE(stillOpen) << "nothing chosen: the list stays";
    EXPECT_EQ(bufferCode(), 15);
    EXPECT_EQ(buffers.value("ANOME").text().trimmed(), "VERDONI") << "the row as saved now";
}

TEST_F(PickerFixture, DoubleClickChooses)
{
    inList([](framework::PickerDialog &dialog) {
        QWidget *viewport = dialog.grid()->view()->viewport();
        const QRect cell =
            dialog.grid()->view()->visualRect(dialog.grid()->view()->model()->index(0, 0));
        // A single click selects row 0 first, which is code 7 because empty text opens on the
        // first name. The double click then chooses that row.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    });
    EXPECT_TRUE(pick(QStringLiteral("")));
    EXPECT_EQ(bufferCode(), 7);
}

TEST_F(PickerFixture, KeysOfTheList)
{
    // Across these eight keys the register records three GETs, with modes 2, 3 and 4, and one SRC
    // with the key 'R'. Space switches the list from order 2 to order 1, and no key chooses a row.
    inList([this](framework::PickerDialog &dialog) {
        key(dialog, Qt::Key_F5);
        key(dialog, Qt::Key_F6);
        key(dialog, Qt::Key_F8);
        key(dialog, Qt::Key_F2);
        key(dialog, Qt::Key_Delete);
        key(dialog, Qt::Key_F4);
        key(dialog, Qt::Key_R);
        key(dialog, Qt::Key_Space);
        listOrder = dialog.record().area()->order();
        EXPECT_TRUE(dialog.isVisible()) << "only Enter chooses";
        key(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(pick(QStringLiteral("ros")));
    EXPECT_EQ(calls, (std::vector<Call>{{"GET", 2}, {"GET", 3}, {"GET", 4}, {"SRC", 'R'}}));
    EXPECT_EQ(listOrder, 1) << "Space from order 2";
}

TEST_F(PickerFixture, ControlKeysOfTheListAreNotThePlainKeys)
{
    const int controlKeys[] = {Qt::Key_F1,     Qt::Key_F2,     Qt::Key_F3,    Qt::Key_F4,
                               Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Space, Qt::Key_Return,
                               Qt::Key_C,      Qt::Key_R,      Qt::Key_5};
    bool stayedOpen = true;
    inList([&](framework::PickerDialog &dialog) {
        // With Ctrl held, none of these keys acts. Nothing is recorded, the order stays 2, and no
        // modal opens over the list, checked as the active modal widget.
        for (int controlKey : controlKeys) {
            QTest::keyClick(dialog.grid()->view(), Qt::Key(controlKey), Qt::ControlModifier);
            QApplication::processEvents();
            stayedOpen =
                stayedOpen && dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        }
        listOrder = dialog.record().area()->order();
        key(dialog, Qt::Key_Return); // the plain key still chooses
    });
    EXPECT_TRUE(pick(QStringLiteral("ros")));
    EXPECT_TRUE(stayedOpen) << "no key chose, nothing opened over the list";
    EXPECT_EQ(calls, std::vector<Call>{});
    EXPECT_EQ(listOrder, 2) << "Ctrl+Space kept the order";
    EXPECT_EQ(bufferCode(), 12) << "Enter chose the row the list opened on";
}

TEST_F(PickerFixture, NewRecordWithF1ThenEnterChoosesIt)
{
    // For mode 1 only, GET fills fresh dialog buffers with code 30 and name MORO and puts them in
    // use for the record. It answers OK to the save box and saves through BRW_REG. Afterwards the
    // grid stands on the new record, and Return chooses it.
    onEdit = [this](int mode, framework::WindowRecord &record) {
        if (mode != 1)
            return;
        framework::EditBuffers dialogBuffers;
        dialogBuffers.addBlank(*record.area(), {"CODICE", "NOME", "CITTA"});
        dialogBuffers.set("ACODICE", Value(30));
        dialogBuffers.set("ANOME", Value("MORO"));
        framework::BuffersInUse inUse(record, dialogBuffers);
        SeenBox saved;
        modals().answer("OK", &saved);
        framework::BRW_REG(1, record);
    };
    inList([this](framework::PickerDialog &dialog) {
        key(dialog, Qt::Key_F1);
        listCode = dialog.grid()->cellText(1);
        key(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(pick(QStringLiteral("zzz")));
    EXPECT_EQ(listCode, "30") << "the grid is on the new record after the save";
    EXPECT_EQ(bufferCode(), 30);
    EXPECT_EQ(buffers.value("ANOME").text().trimmed(), "MORO");
}

TEST_F(PickerFixture, MenuSearchIsEmptyAndSelectChooses)
{
    QStringList items;
    inList([this, &items](framework::PickerDialog &dialog) {
        // "&Ricerca" first, then "&Seleziona".
        for (const char *choose : {"&Ricerca\tF8", "&Seleziona\tINVIO"}) {
            // SEL_POP blocks while its popup menu runs, so the timer is armed first. It records
            // the menu's items and picks one with Return. When no popup is active as the timer
            // fires, nothing is picked.
            QTimer::singleShot(50, [&items, choose] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                items.clear();
                QAction *chosen = nullptr;
                for (QAction *action : menu->actions()) {
                    items << (action->isSeparator() ? QStringLiteral("-") : action->text());
                    if (action->text() == QString::fromLatin1(choose))
                        chosen = action;
                }
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            });
            // Ricerca returns false and logs SRC with key 0, since the search runs through the
            // register's SRC. Seleziona returns true and chooses the current row, 12.
            const bool chosen = framework::SEL_POP(dialog.record(), 0, 0, QPoint(20, 20));
            EXPECT_EQ(chosen, QByteArray(choose).startsWith("&Sel"));
        }
    });
    EXPECT_TRUE(pick(QStringLiteral("ros")));
    EXPECT_EQ(items, (QStringList{"&Nuovo\tF1", "&Modifica\tF2", "&Cancella\tF3", "M&ostra\tF4",
                                  "-", "&Ricerca\tF8", "-", "&Seleziona\tINVIO"}));
    EXPECT_EQ(calls, (std::vector<Call>{{"SRC", 0}}));
    EXPECT_EQ(bufferCode(), 12);
}

TEST_F(PickerFixture, WithoutACodeFieldThePromptAsksAndCancelReturnsFalse)
{
    QString caption;
    // With no text typed, the prompt opens captioned "Seleziona Voce". Cancelling it makes pick
    // return false and leaves the table closed.
    answerPrompt("", false, &caption);
    EXPECT_FALSE(pick(std::nullopt));
    EXPECT_EQ(caption, "Seleziona Voce");
    EXPECT_EQ(table::workAreas().areaOf("VOC_1"), 0);
}

TEST_F(PickerFixture, PromptTextIsLookedUpLikeATypedField)
{
    // Text confirmed in the prompt is looked up like typed text, and code 10 is found directly.
    answerPrompt("10", true);
    EXPECT_TRUE(pick(std::nullopt));
    EXPECT_EQ(bufferCode(), 10);
}

// A code field whose validation is the picker, as the customer field's is: left downwards
// while empty it passes at once; left with Tab while empty it opens the list.
class PickerField : public PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        dialog = std::make_unique<gui::Dialog>();
        // The code field edits `typed` (six blanks) on row 1, and the next field edits `other` on
        // row 2.
        code = dialog->add(new gui::EditField(gui::ValueRef::of(typed), "@K!"), 1, 5, 60, 12);
        next = dialog->add(new gui::EditField(gui::ValueRef::of(other), "@!"), 2, 5, 60, 12);
        // The validation counts its runs and passes the field's text to the picker. It accepts
        // empty text only when the field was left with Down.
        code->setValid([this](gui::EditField &field) {
            ++validations;
            return framework::runPicker(
                pickerSpec(), {field.value().text(), field.endKey() == EndKey::Down, &buffers, {}});
        });
        dialog->setExtent(0, 0, 10, 40);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        code->setFocus();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        dialog.reset();
        PickerFixture::TearDown();
    }

    Value typed{QString(6, ' ')};
    Value other{QString(6, ' ')};
    std::unique_ptr<gui::Dialog> dialog;
    gui::EditField *code = nullptr;
    gui::EditField *next = nullptr;
    int validations = 0;
};

TEST_F(PickerField, EmptyFieldLeftDownwardsPassesWithoutTheList)
{
    // Leaving the field downward validates once with empty text accepted, so no list opens and the
    // focus moves to the next field.
    QTest::keyClick(code, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(validations, 1);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(bufferCode(), 0);
}

TEST_F(PickerField, EmptyFieldLeftWithTabOpensTheListOnTheFirstName)
{
    inList([](framework::PickerDialog &list) { key(list, Qt::Key_Escape); });
    // Tab validates without accepting empty text, so the list opens on the first name. Escape
    // makes the validation fail, and the focus stays on the code field.
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(listShown);
    EXPECT_EQ(listCode, "7");
    EXPECT_EQ(dialog->focusWidget(), code) << "nothing chosen keeps the focus";
}

TEST_F(PickerField, TypedCodeFillsTheBuffers)
{
    // Return validates "20", which is found directly: the buffers fill and the focus moves on.
    QTest::keyClicks(code, "20");
    QTest::keyClick(code, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(listShown);
    EXPECT_EQ(bufferCode(), 20);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

// A save opens no list over an empty code: an optional lookup lets it pass, a required code is
// refused there, also when leaving it downwards passed it.
struct SavedEmptyCase
{
    const char *name;
    bool required;
    bool leftDownwards;
    bool saved;
};

class PickerFieldAtSave : public PickerField, public testing::WithParamInterface<SavedEmptyCase>
{};

TEST_P(PickerFieldAtSave, OpensNoListAndRefusesOnlyARequiredCode)
{
    const SavedEmptyCase &c = GetParam();
    if (c.required)
        gui::Dialog::setRequired(*code);
    if (c.leftDownwards) {
        QTest::keyClick(code, Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), next);
    } else {
        next->setFocus();
    }
    modals().answerEveryBox("OK");
    EXPECT_EQ(dialog->checkFieldsBeforeSave(), c.saved);
    QApplication::processEvents();
    EXPECT_FALSE(listShown) << "a save opens no list";
    EXPECT_EQ(bufferCode(), 0);
    if (!c.saved) {
        // A refused save returns the focus to the code field. Exactly one box is shown, and it
        // ends with " va compilato.".
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == code; }));
        ASSERT_EQ(modals().seen.size(), 1u) << "the refused code is told";
        EXPECT_TRUE(modals().seen[0].text.endsWith(" va compilato."));
    } else {
        EXPECT_TRUE(modals().seen.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Framework, PickerFieldAtSave,
    testing::Values(SavedEmptyCase{"OptionalNeverEntered", false, false, true},
                    SavedEmptyCase{"OptionalLeftDownwards", false, true, true},
                    SavedEmptyCase{"RequiredNeverEntered", true, false, false},
                    SavedEmptyCase{"RequiredLeftDownwards", true, true, false}),
    [](const testing::TestParamInfo<SavedEmptyCase> &info) { return std::string(info.param.name); });

} // namespace
