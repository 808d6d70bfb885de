/*
 * Tests CellEditor::edit, which opens an EditField over one grid cell and returns a CellEdit with
 * the key that ended it, the value and whether it was confirmed, and ArraySource, the row cursor
 * over an array. LineGrid shows a vector of Line through an ArraySource whose row() picks the Line
 * each column reads. edit does not return until the editor closes, so keys are scheduled
 * beforehand on timers that wait for the editor to take the focus. Validators passed to edit may
 * refuse a value, show message boxes, or rewrite the text.
 */
#include "platform/gui/cell_editor.h"

#include "platform/gui/array_source.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/message_box.h"
#include "platform/gui/virtual_key.h"
#include "support/grid_shown.h"
#include "support/modal_answerer.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using gui::ArraySource;
using gui::CellEdit;
using gui::CellEditor;
using gui::EditField;
using gui::EndKey;
using gui::Grid;
using gui::GridColumn;
using xbase::Value;

namespace {

// A line grid: rows of {description, price}.
struct Line
{
    QString description;
    double price = 0;
};

// Three lines, the last one empty, so the tests can edit a priced row, a zero-priced row and the
// bottom row.
class LineGrid : public testing::Test
{
protected:
    void SetUp() override
    {
        lines = {{"VITI", 0.5}, {"BULLONI", 0}, {"", 0}};
        grid = std::make_unique<Grid>(
            source, std::vector<GridColumn>{
                        {"Descrizione", [this] { return current().description; }, 200, false, {}},
                        {"Prezzo",
                         [this] { return QString::number(current().price, 'f', 2); },
                         100,
                         true,
                         {}}});
        grid->resize(400, 200);
        grid->show();
        // The grid must be the active window with the focus, and drawn, before an editor opened on
        // it can take the keys.
        QApplication::setActiveWindow(grid.get());
        grid->setFocus();
        ASSERT_TRUE(waitUntilGridShown(*grid));
    }

    // Valid only while source.row() is in range; ArraySource reports -1 when empty, which must not
    // reach this index.
    Line &current() { return lines[size_t(source.row())]; }

    // Types into the open cell editor once it has the focus, after delay, after any message
    // over it was answered and, given after, once *after holds: the keys wait, without holding
    // up the windows, until then.
    void typeLater(const QString &keys, Qt::Key end, int delay = 10, const bool *after = nullptr)
    {
        // Parented to the grid, so a poll that never fires is deleted with the grid.
        auto *poll = new QTimer(grid.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, keys, end, after] {
            auto *editor = qobject_cast<EditField *>(QApplication::focusWidget());
            // Waits while no EditField has the focus, a modal window is up, or *after is still
            // false, so keys never reach a message box.
            if (!editor || QApplication::activeModalWidget() || (after && !*after))
                return;
            // The timer stops and is deleted later because the slot runs inside its own timeout.
            poll->deleteLater();
            poll->stop();
            QTest::keyClicks(editor, keys);
            QTest::keyClick(editor, end);
        });
        QTimer::singleShot(delay, poll, qOverload<>(&QTimer::start));
    }

    std::vector<Line> lines;
    // The count is read through the lambda on each call, so lines pushed later count as rows.
    ArraySource source{[this] { return int(lines.size()); }};
    std::unique_ptr<Grid> grid;
};

TEST_F(LineGrid, EnterConfirmsTheTypedValue)
{
    // From VITI to BULLONI; after the edit the grid is still on column 1, the edited one.
    grid->skip(1);
    typeLater("12,35", Qt::Key_Return);
    // Under "@E 999,999.99" the comma is the decimal sign, so "12,35" is read as 12.35.
    const CellEdit edit = CellEditor::edit(*grid, 1, Value(0.0), "@E 999,999.99");
    EXPECT_EQ(edit.key, EndKey::Enter);
    EXPECT_TRUE(edit.confirmed());
    EXPECT_EQ(edit.value, Value(12.35));
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid->view()) << "the grid takes the focus back";
}

TEST_F(LineGrid, EscCancelsAndKeepsTheStartingValue)
{
    typeLater("99", Qt::Key_Escape);
    const CellEdit edit = CellEditor::edit(*grid, 1, Value(0.5), "@E 999,999.99");
    EXPECT_EQ(edit.key, EndKey::Escape);
    EXPECT_FALSE(edit.confirmed());
    EXPECT_EQ(edit.value, Value(0.5));
}

TEST_F(LineGrid, FailedValidationKeepsTheEditorOpen)
{
    int checks = 0;
    SeenBox told;
    modals().answer("OK", &told);
    // The first "0" is refused and its message answered; the second key waits for told.shown, so
    // "7" comes after the refusal and passes, making 2 checks.
    typeLater("0", Qt::Key_Return);
    typeLater("7", Qt::Key_Return, 10, &told.shown);
    const CellEdit edit =
        CellEditor::edit(*grid, 1, Value(0.0), "@E 999,999.99", [&](EditField &field) {
            ++checks;
            return field.value().number() != 0;
        });
    EXPECT_EQ(checks, 2);
    // The grid is on source row 0, which the message names as rigo 1.
    EXPECT_EQ(told.text, "Il campo \"Prezzo, rigo 1\" va compilato.") << "the refusal is told";
    EXPECT_EQ(edit.key, EndKey::Enter);
    EXPECT_EQ(edit.value, Value(7.0));
}

TEST_F(LineGrid, ValidationMayOpenAModalDialogAndWriteTheCell)
{
    // Like a picker: it opens a modal window, and the chosen value replaces what was typed.
    typeLater("vit", Qt::Key_Return);
    bool boxShown = false;
    const CellEdit edit =
        CellEditor::edit(*grid, 0, Value("               "), "@K!", [&](EditField &field) {
            modals().then([&](QWidget &modal) {
                boxShown = qobject_cast<QMessageBox *>(&modal);
                QTest::keyClick(&modal, Qt::Key_Return);
            });
            gui::msgInfo("Articolo trovato", "Articoli");
            field.setText(field.text()); // untouched
            return true;
        });
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(edit.key, EndKey::Enter);
    EXPECT_EQ(edit.value, Value("VIT            "));
}

TEST_F(LineGrid, ArrowLeavingTheCellDoesNotConfirm)
{
    // Down ends the edit without confirming, so the typed 5 is dropped and 1.0 comes back.
    typeLater("5", Qt::Key_Down);
    const CellEdit edit = CellEditor::edit(*grid, 1, Value(1.0), "@E 999,999.99");
    EXPECT_EQ(edit.key, EndKey::Down);
    EXPECT_EQ(edit.value, Value(1.0));
}

TEST_F(LineGrid, KeyHandlerDrivesTheEditAndRowsAreAppended)
{
    // The line grids' pattern: Enter edits the price, a confirmed price on the last row
    // appends an empty row and moves to it.
    grid->setKeyHandler([this](int key) {
        if (key != gui::vk::Return)
            return false;
        const CellEdit edit = CellEditor::edit(*grid, 1, Value(current().price), "@E 999,999.99");
        if (edit.confirmed()) {
            current().price = edit.value.number();
            // Only a confirmed price on the last row appends a line; other rows just move down.
            if (source.row() == int(lines.size()) - 1)
                lines.push_back({});
            grid->skip(1);
            grid->refresh();
        }
        return true;
    });
    // goBottom reaches the empty line, row 2; confirming 3 there gives 4 lines with the cursor on
    // row 3 and 4 rows drawn.
    grid->goBottom();
    ASSERT_EQ(source.row(), 2);
    typeLater("3", Qt::Key_Return);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[2].price, 3.0);
    EXPECT_EQ(source.row(), 3);
    EXPECT_EQ(grid->rowsOnScreen(), 4);
}

// A click on another control of the window, or a button's Alt+letter, ends the edit: nothing
// is taken, and the keyboard stays where it went.
TEST(CellEditorFocus, AnotherControlTakingTheFocusEndsTheEditAndKeepsTheKeyboard)
{
    // Each way of taking the focus runs on a fresh window, grid, field and button.
    enum class Taken { ClickOnField, ClickOnButton, ButtonShortcut };
    for (const Taken taken : {Taken::ClickOnField, Taken::ClickOnButton, Taken::ButtonShortcut}) {
        std::vector<Line> lines{{"VITI", 0.5}};
        ArraySource source{[&lines] { return int(lines.size()); }};
        QWidget window;
        auto *grid = new Grid(
            source, {{"Prezzo", [&] { return QString::number(lines[0].price); }, 100, true, {}}},
            &window);
        auto *field = new QLineEdit(&window);
        auto *button = new QPushButton(QStringLiteral("&Salva"), &window);
        grid->setGeometry(0, 0, 300, 150);
        field->setGeometry(0, 160, 300, 24);
        button->setGeometry(0, 190, 100, 24);
        window.resize(300, 220);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->view()->setFocus();
        ASSERT_TRUE(waitUntilGridShown(*grid));

        // For the shortcut case the focus goes to the button too, so the button is the expected
        // target.
        QWidget *target = taken == Taken::ClickOnField ? static_cast<QWidget *>(field) : button;
        // Once the editor holds the keyboard: a key typed, then the focus taken.
        QTimer user;
        // Polls every 5 ms until the editor holds the keyboard, types 7, then takes the focus
        // away.
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *editor = qobject_cast<EditField *>(QApplication::focusWidget());
            if (!editor)
                return;
            user.stop();
            QTest::keyClicks(editor, "7");
            if (taken == Taken::ButtonShortcut) // what a button's Alt+letter does first
                button->setFocus(Qt::ShortcutFocusReason);
            else
                QTest::mouseClick(target, Qt::LeftButton);
        });
        user.start(5);
        // A safety net, should the edit stay open: the test fails instead of hanging.
        QTimer safetyNet;
        QObject::connect(&safetyNet, &QTimer::timeout, [&] {
            for (EditField *open : grid->view()->viewport()->findChildren<EditField *>())
                QTest::keyClick(open, Qt::Key_Escape);
        });
        safetyNet.start(3000);
        const CellEdit edit = CellEditor::edit(*grid, 0, Value(0.5), "@E 999,999.99");
        // The case number labels each failure.
        const int name = int(taken);
        EXPECT_EQ(edit.key, EndKey::Click) << name;
        EXPECT_TRUE(edit.focusTaken) << name;
        EXPECT_FALSE(edit.confirmed()) << name;
        EXPECT_EQ(edit.value, Value(0.5)) << name;
        EXPECT_EQ(QApplication::focusWidget(), target) << name;
        // The editor is removed from the viewport once focus is taken.
        EXPECT_TRUE(grid->view()->viewport()->findChildren<EditField *>().isEmpty()) << name;
    }
}

// skip returns the rows actually moved: with 5 rows, skip(10) from row 0 moves 4, skip(1) at row 4
// moves 0, and skip(-2) moves 2 back to row 2.
TEST(ArraySource, TopBottomAndSkipAreClampedToTheArray)
{
    int count = 5;
    ArraySource source([&count] { return count; });
    EXPECT_EQ(source.skip(10), 4);
    EXPECT_EQ(source.row(), 4);
    EXPECT_EQ(source.skip(1), 0);
    EXPECT_EQ(source.skip(-2), -2);
    source.goTop();
    EXPECT_EQ(source.skip(-1), 0);
    source.goBottom();
    // Shrinking to 3 rows while on row 4 clamps the cursor to row 2, whose record number is 3.
    count = 3; // rows removed under the cursor
    EXPECT_EQ(source.row(), 2);
    EXPECT_EQ(source.recordNumber(), 3);
    // With no rows the cursor is -1 and no skip moves it.
    count = 0;
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.skip(1), 0);
    EXPECT_EQ(source.row(), -1);
}

} // namespace
