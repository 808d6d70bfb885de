/*
 * Tests LineGrid, a grid whose rows live in a caller's vector through LineRows::over. Each column
 * has a text getter for display and an optional LineEdit, opened by Enter. An edit's confirm
 * writes the row and returns a LineStep: either the column to edit next or the next row. The next
 * row is appended when the current one is the last. Insist rules reopen an edit that is empty or
 * zero, and reopensOnFirstEscape makes a first Esc on such a cell ask again. Del removes a row
 * after a question, and the around-key hook runs before and after each key. CellScript and
 * UserScript send the keys and wait for edits to open. DocumentGrid models an invoice grid, and
 * TwoGrids places two grids with a field and a button in one window.
 */
#include "framework/line_grid.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/gui/virtual_key.h"
#include "platform/xbase/numbers.h"
#include "register_fixture.h"
#include "support/cell_script.h"
#include "support/grid_shown.h"
#include "support/user_script.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using framework::LineColumn;
using framework::LineEdit;
using framework::LineGrid;
using framework::LineRows;
using framework::LineStep;
using xbase::Value;

namespace {

// A document's line: code, description, VAT code, quantity, price, amount.
struct Line
{
    QString code;
    QString description;
    double vat = 0;
    double quantity = 0;
    double price = 0;
    // Set only by confirming the price, as quantity times price rounded to 2 decimals.
    double amount = 0;
};

QString number(double value)
{
    return value == 0 ? QString() : QString::number(value, 'f', 2);
}

// A document grid as the invoices have it: code (a two-article catalogue), description, VAT,
// quantity and price refused while 0 (an Esc on 0 asks once more), the amount set by confirming
// the price.
class DocumentGrid : public testing::Test
{
protected:
    void SetUp() override
    {
        // Three empty lines to start with. Columns are indexed 0 code, 1 description, 2 VAT, 3
        // quantity, 4 price, 5 amount, and those indexes are what LineStep::to and
        // setCurrentColumn use.
        lines.assign(3, Line{});
        std::vector<LineColumn> columns;
        // The edit starts from the stored code padded to 15 characters.
        LineEdit code{"@K!", 15, -1, [this](int row) { return Value(lines[size_t(row)].code.leftJustified(15)); }};
        // Accepts an empty code or one of the two catalogue codes. codeChecks counts the calls,
        // and a test expects exactly 1 for one typed code.
        code.validation = [this](gui::EditField &field, int) {
            const QString typed = field.value().text().trimmed();
            ++codeChecks;
            return typed.isEmpty() || typed == "VITE" || typed == "DADO";
        };
        // An empty code moves on to the description. A known code fills the description, VAT and a
        // non-zero price, then skips to VAT (column 2).
        code.confirm = [this](int row, const Value &value) {
            Line &line = lines[size_t(row)];
            line.code = value.text().trimmed();
            if (line.code.isEmpty())
                return LineStep::to(1);
            line.description = line.code == "VITE" ? "VITE 4X20" : "DADO M4";
            line.vat = 22;
            line.price = line.code == "VITE" ? 0.5 : 0.1;
            return LineStep::to(2);
        };
        columns.push_back({"Cod.Art.", 100, false, [this](int row) { return lines[size_t(row)].code; }, code});

        LineEdit description{"", 50, -1, [this](int row) { return Value(lines[size_t(row)].description.leftJustified(50)); }};
        description.confirm = [this](int row, const Value &value) {
            lines[size_t(row)].description = value.text().trimmed();
            return LineStep::to(2);
        };
        columns.push_back({"Descrizione", 200, false, [this](int row) { return lines[size_t(row)].description; }, description});

        columns.push_back(numberColumn("IVA", "@E 999", &Line::vat, 3));
        columns.push_back(numberColumn("Quantità", "@E 999,999.99", &Line::quantity, 4));

        LineEdit price{"@E 999,999.99", -1, -1, [this](int row) { return Value(lines[size_t(row)].price); }};
        // A price of 0 is refused on Enter. With reopensOnFirstEscape, a first Esc on a cell
        // holding 0 also opens the edit again; the second Esc leaves.
        price.insist = LineEdit::Insist::WhileZero;
        price.reopensOnFirstEscape = true;
        price.confirm = [this](int row, const Value &value) {
            Line &line = lines[size_t(row)];
            line.price = value.number();
            // Rounded half away from zero: 2 × 12.35 = 24.70, and 1.5 × 12.35 = 18.525 becomes
            // 18.53.
            line.amount = xbase::round(line.quantity * line.price, 2);
            // Moves to the next row's code edit. On the last row this appends a row to lines
            // first.
            return LineStep::nextRow();
        };
        columns.push_back({"Prezzo", 100, true, [this](int row) { return number(lines[size_t(row)].price); }, price});
        // No edit: Enter on the amount column leaves the cursor where it is and opens nothing.
        columns.push_back({"Importo", 100, true, [this](int row) { return number(lines[size_t(row)].amount); }, std::nullopt});

        // The grid reads and resizes lines in place, so appends and deletions show up in the
        // vector. Because grid is declared after lines, it is destroyed first, while the captured
        // this still holds lines.
        grid = std::make_unique<LineGrid>(LineRows::over(lines), std::move(columns));
        grid->setDeleteCaption("Fattura");
        // Recomputes total from every line's amount and counts each run in totalsRun.
        grid->setAroundKey([this] {
            ++totalsRun;
            total = 0;
            for (const Line &line : lines)
                total += line.amount;
        });
        grid->resize(700, 300);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        grid->grid().view()->setFocus();
        // Keys are sent only after the grid has painted, so the scripts do not race the first
        // layout.
        ASSERT_TRUE(waitUntilGridShown(grid->grid()));
    }

    // Builds a numeric column over one double member through a pointer-to-member. It refuses 0
    // like the price and moves to column next on confirm.
    LineColumn numberColumn(const QString &header, const QString &picture, double Line::*field,
                            int next)
    {
        LineEdit edit{picture, -1, -1, [this, field](int row) { return Value(lines[size_t(row)].*field); }};
        edit.insist = LineEdit::Insist::WhileZero;
        edit.reopensOnFirstEscape = true;
        edit.confirm = [this, field, next](int row, const Value &value) {
            lines[size_t(row)].*field = value.number();
            return LineStep::to(next);
        };
        return {header, 80, true, [this, field](int row) { return number(lines[size_t(row)].*field); }, edit};
    }

    gui::Grid &view() { return grid->grid(); }

    std::vector<Line> lines;
    std::unique_ptr<LineGrid> grid;
    // totalsRun counts around-key runs; codeChecks counts code validations.
    int totalsRun = 0;
    int codeChecks = 0;
    double total = 0;
};

TEST_F(DocumentGrid, ALineIsEnteredCellByCellAndTheNextRowBegins)
{
    // Five steps: a code, VAT, quantity and price each confirmed, then Esc on the new row's code
    // edit.
    CellScript script(view(), {{"vite"}, {"22"}, {"1,5"}, {"12,35"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(script.stepsTyped(), 5u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].code, "VITE");
    EXPECT_EQ(lines[0].description, "VITE 4X20") << "the found code skips the description";
    EXPECT_EQ(lines[0].vat, 22);
    EXPECT_EQ(lines[0].quantity, 1.5);
    EXPECT_EQ(lines[0].price, 12.35);
    EXPECT_DOUBLE_EQ(lines[0].amount, 18.53) << "12,35 x 1,5 = 18,525, half away from zero";
    EXPECT_EQ(grid->row(), 1) << "the price moved to the next row, whose code edit opened";
    EXPECT_EQ(view().currentColumn(), 0);
    EXPECT_DOUBLE_EQ(total, 18.53) << "the totals ran after the last key";
    EXPECT_EQ(view().cellText(5), QString()) << "the current row is redrawn";
}

TEST_F(DocumentGrid, AQuantityChangedAfterThePriceKeepsTheAmountUntilThePriceIsConfirmed)
{
    // A line already priced: 1.5 × 12.35 = 18.53.
    lines[0] = {"VITE", "VITE 4X20", 22, 1.5, 12.35, 18.53};
    view().refresh();
    view().setCurrentColumn(3);
    // Quantity 2 confirmed moves on to the price, and the Esc there leaves without confirming it.
    CellScript script(view(), {{"2"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(lines[0].quantity, 2);
    EXPECT_DOUBLE_EQ(lines[0].amount, 18.53) << "Esc on the price keeps the stale amount";
    EXPECT_EQ(view().currentColumn(), 0) << "Esc brings the cursor back to the code";

    view().setCurrentColumn(4);
    // Confirming the price again recomputes the amount with the new quantity: 2 × 12.35 = 24.70.
    CellScript again(view(), {{"12,35"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(again.run());
    EXPECT_DOUBLE_EQ(lines[0].amount, 24.70);
}

TEST_F(DocumentGrid, ZeroIsRefusedUntilASecondEsc)
{
    // Enter on 0 opens the edit again; so does a first Esc on a cell holding 0; an Esc on a
    // repeated edit leaves the row as it was.
    struct Case
    {
        const char *name;
        std::vector<CellScript::Step> steps;
        size_t edits;
        double quantity;
    };
    // "Enter on 0, then 3": the 0 is refused and reopened, the 3 moves on to the price, and the
    // price at 0 needs two Escs, for 4 edits. "Esc, Esc": the first Esc reopens the 0 and the
    // second leaves. "Enter on 0, Esc": the Esc comes on a repeated edit, so it leaves at once.
    const std::vector<Case> cases = {
        {"Enter on 0, then 3", {{"0"}, {"3"}, {"", Qt::Key_Escape}, {"", Qt::Key_Escape}}, 4, 3},
        {"Esc, Esc", {{"", Qt::Key_Escape}, {"", Qt::Key_Escape}}, 2, 0},
        {"Enter on 0, Esc", {{"0"}, {"", Qt::Key_Escape}}, 2, 0},
    };
    for (const Case &c : cases) {
        // Each case starts from fresh lines and redraws, so no case sees the last one's quantity.
        lines.assign(3, Line{});
        view().refresh();
        view().setCurrentColumn(3);
        CellScript script(view(), c.steps);
        ASSERT_TRUE(script.run()) << c.name;
        EXPECT_EQ(script.stepsTyped(), c.edits) << c.name;
        EXPECT_EQ(lines[0].quantity, c.quantity) << c.name;
        // Every case must end with no cell edit left open.
        EXPECT_EQ(CellScript::openEdit(view()), nullptr) << c.name;
    }

    // A cell that holds a value leaves at the first Esc.
    lines[0].quantity = 4;
    view().refresh();
    view().setCurrentColumn(3);
    CellScript once(view(), {{"", Qt::Key_Escape}});
    ASSERT_TRUE(once.run());
    EXPECT_EQ(lines[0].quantity, 4);
}

TEST_F(DocumentGrid, AnEmptyCodeGoesToTheDescriptionAndAnUnknownOneKeepsTheEditOpen)
{
    SeenBox refused;
    modals().answer("OK", &refused);
    // XX fails validation, so the edit stays open over a message naming the header and the 1-based
    // row. The Esc then stores nothing.
    CellScript script(view(), {{"XX"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    EXPECT_EQ(codeChecks, 1);
    EXPECT_EQ(refused.text,
              QString::fromUtf8("Il valore del campo \"Cod.Art., rigo 1\" non è ammesso."))
        << "a refusal with no word of its own is told";
    EXPECT_EQ(lines[0].code, QString()) << "an Esc after a refused code stores nothing";

    // An empty code goes to the description. SCONTO moves on to VAT, which holds 0, so its first
    // Esc reopens and the second leaves. The cursor ends back on the code column.
    CellScript empty(view(), {{""}, {"SCONTO"}, {"", Qt::Key_Escape}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(empty.run());
    EXPECT_EQ(lines[0].description, "SCONTO");
    EXPECT_EQ(view().currentColumn(), 0);
}

TEST_F(DocumentGrid, ThePriceOnTheLastRowAppendsARowAndItsCodeEditOpens)
{
    view().goBottom();
    ASSERT_EQ(grid->row(), 2);
    view().setCurrentColumn(3);
    // On the last row, quantity 2 and price 3 give an amount of 6. The price's next-row step
    // appends a fourth line and opens its code edit.
    CellScript script(view(), {{"2"}, {"3"}, {"", Qt::Key_Escape}});
    ASSERT_TRUE(script.run());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[2].amount, 6);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(script.stepsTyped(), 3u) << "the Esc went to the new row's code edit";
}

TEST_F(DocumentGrid, DelAsksAndRemovesTheRowLeavingOneEmptyRowAtLeast)
{
    lines = {{"VITE", "A"}, {"DADO", "B"}};
    view().refresh();
    SeenBox seen;
    // No is queued first, so the question is asked but the two lines stay.
    modals().answer("No", &seen);
    QTest::keyClick(view().view(), Qt::Key_Delete);
    EXPECT_EQ(seen.text, "Cancellare Rigo ?");
    EXPECT_EQ(seen.caption, "Fattura");
    EXPECT_EQ(lines.size(), 2u) << "No keeps the row";

    const QString yes = QString::fromUtf8("S\u00ec");
    modals().answer(yes, &seen);
    QTest::keyClick(view().view(), Qt::Key_Delete);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].description, "B");
    EXPECT_EQ(view().cellText(1), "B");

    // Deleting the only line leaves one empty line in its place, never an empty vector.
    modals().answer(yes, &seen);
    QTest::keyClick(view().view(), Qt::Key_Delete);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].description, QString()) << "the only row gives way to an empty one";
}

TEST_F(DocumentGrid, TotalsRunBeforeAndAfterEveryKeyAndNothingEditsWhenNotEditable)
{
    const int before = totalsRun;
    QTest::keyClick(view().view(), Qt::Key_Down);
    // One key runs the totals twice, once before it and once after.
    EXPECT_EQ(totalsRun, before + 2);
    EXPECT_EQ(grid->row(), 1) << "arrows still move the grid";

    // Not editable: Return opens no edit, while the arrows still move the row. qWait gives any
    // posted edit time to appear before the check.
    grid->setEditable(false);
    QTest::keyClick(view().view(), Qt::Key_Return);
    QTest::qWait(30);
    EXPECT_EQ(CellScript::openEdit(view()), nullptr);
    QTest::keyClick(view().view(), Qt::Key_Up);
    EXPECT_EQ(grid->row(), 0);
}

TEST_F(DocumentGrid, EnterOnAColumnWithoutEditDoesNothing)
{
    view().setCurrentColumn(5);
    QTest::keyClick(view().view(), Qt::Key_Return);
    QTest::qWait(30);
    EXPECT_EQ(CellScript::openEdit(view()), nullptr);
    EXPECT_EQ(view().currentColumn(), 5);
}

// Two line grids of one window, as a production has them, with a field and a button: each
// grid's code is asked again while empty and its quantity while 0, until Esc.
class TwoGrids : public testing::Test
{
protected:
    // One row of a grid in the TwoGrids fixture: a code and a quantity.
    struct Row
    {
        QString code;
        double quantity = 0;
    };

    void SetUp() override
    {
        // The layout gives every widget the window as parent, so the window owns and deletes them.
        auto *layout = new QVBoxLayout(&window);
        first = makeGrid(firstRows);
        second = makeGrid(secondRows);
        field = new gui::EditField(gui::ValueRef::of(note), {}, nullptr, 20);
        button = new QPushButton(QStringLiteral("REGISTRA"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++pressed; });
        for (QWidget *widget : std::initializer_list<QWidget *>{first, second, field, button})
            layout->addWidget(widget);
        window.resize(500, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        first->grid().view()->setFocus();
        ASSERT_TRUE(waitUntilGridShown(first->grid()));
        ASSERT_TRUE(waitUntilGridShown(second->grid()));
    }

    // The code is asked again while it is empty, and the quantity while it is 0. Neither edit sets
    // reopensOnFirstEscape, so one Esc leaves either one.
    LineGrid *makeGrid(std::vector<Row> &rows)
    {
        rows.assign(3, Row{});
        LineEdit code{"@K!", 15, -1,
                      [&rows](int row) { return Value(rows[size_t(row)].code.leftJustified(15)); }};
        code.insist = LineEdit::Insist::WhileEmpty;
        code.confirm = [&rows](int row, const Value &value) {
            rows[size_t(row)].code = value.text().trimmed();
            return LineStep::to(1);
        };
        LineEdit quantity{"@E 999.99", -1, -1,
                          [&rows](int row) { return Value(rows[size_t(row)].quantity); }};
        quantity.insist = LineEdit::Insist::WhileZero;
        quantity.confirm = [&rows](int row, const Value &value) {
            rows[size_t(row)].quantity = value.number();
            return LineStep::nextRow();
        };
        std::vector<LineColumn> columns;
        columns.push_back(
            {"Cod.Art.", 100, false, [&rows](int row) { return rows[size_t(row)].code; }, code});
        columns.push_back({"Quantità", 80, true,
                           [&rows](int row) { return number(rows[size_t(row)].quantity); },
                           quantity});
        return new LineGrid(LineRows::over(rows), std::move(columns));
    }

    QWidget window;
    std::vector<Row> firstRows;
    std::vector<Row> secondRows;
    // The field's buffer, 20 blanks wide like the field.
    xbase::Value note{QString(20, QLatin1Char(' '))};
    LineGrid *first = nullptr; // children of the window
    LineGrid *second = nullptr;
    gui::EditField *field = nullptr;
    QPushButton *button = nullptr;
    int pressed = 0;
};

TEST_F(TwoGrids, EscLeavesAnEmptyCodeOrAQuantityOfZeroAtOnce)
{
    // For both columns, Return opens an edit on an empty row, and one Esc closes it and gives the
    // focus back to the grid view.
    for (const int column : {0, 1}) {
        first->grid().setCurrentColumn(column);
        UserScript user(window);
        user.press(UserScript::When::Now, Qt::Key_Return)
            .press(UserScript::When::EditOpen, Qt::Key_Escape);
        EXPECT_TRUE(user.run(5000)) << "column " << column;
        EXPECT_EQ(user.openEdit(), nullptr) << "column " << column;
        EXPECT_EQ(QApplication::focusWidget(), first->grid().view()) << "column " << column;
    }
    // Enter on the empty code still asks again; Esc then leaves.
    UserScript user(window);
    // Return on the empty code reopens the edit; only the Esc then leaves, and the code stays
    // empty.
    user.press(UserScript::When::Now, Qt::Key_Return)
        .press(UserScript::When::EditOpen, Qt::Key_Return)
        .press(UserScript::When::EditOpen, Qt::Key_Escape);
    EXPECT_TRUE(user.run(5000));
    EXPECT_EQ(firstRows[0].code, QString());
}

// A cell edit, fresh or asked again, ended by a click on another control: nothing stored, no
// edit opens again, and the keys that follow go to the control clicked.
TEST_F(TwoGrids, AClickElsewhereEndsTheEditAndTheKeysFollowTheClick)
{
    enum class Target { OtherGrid, Field, Button };
    enum class Edit { Typed, AskedAgain };
    // Six runs, three click targets times two kinds of edit, each named "target/edit" by the enum
    // values.
    for (const Target target : {Target::OtherGrid, Target::Field, Target::Button}) {
        for (const Edit edit : {Edit::Typed, Edit::AskedAgain}) {
            const std::string name = std::to_string(int(target)) + "/" + std::to_string(int(edit));
            // Rows, note, button count and cursor are reset each run, so one run's clicks do not
            // carry into the next.
            firstRows.assign(3, Row{});
            secondRows.assign(3, Row{});
            first->refresh();
            second->refresh();
            note = xbase::Value(QString(20, QLatin1Char(' ')));
            field->refresh();
            pressed = 0;
            first->grid().goTop();
            first->grid().setCurrentColumn(1);
            first->grid().view()->setFocus();

            UserScript user(window);
            user.press(UserScript::When::Now, Qt::Key_Return);
            // A 0 confirmed on the quantity is refused and the edit reopens, so the click comes
            // during a repeated edit.
            if (edit == Edit::AskedAgain)
                user.type(UserScript::When::EditOpen, "0"); // Enter on 0: asked again
            // The 7 is typed but not confirmed. The click that follows must drop it, so quantity
            // stays 0.
            user.type(UserScript::When::EditOpen, "7", Qt::Key_unknown);
            switch (target) {
            case Target::OtherGrid:
                // The click lands on row 1 of the second grid. Its code edit then takes B33, and
                // Esc leaves the quantity that comes next.
                user.clickCell(UserScript::When::Now, second->grid(), 1, 0)
                    .press(UserScript::When::NoEdit, Qt::Key_Return)
                    .type(UserScript::When::EditOpen, "B33")
                    .press(UserScript::When::EditOpen, Qt::Key_Escape);
                break;
            case Target::Field:
                user.click(UserScript::When::Now, field, QPoint(3, field->height() / 2))
                    .type(UserScript::When::NoEdit, "NOTA", Qt::Key_unknown);
                break;
            case Target::Button:
                // The click and the Space each press the button, for a count of 2.
                user.click(UserScript::When::Now, button)
                    .press(UserScript::When::NoEdit, Qt::Key_Space);
                break;
            }
            ASSERT_TRUE(user.run(5000)) << name;
            EXPECT_EQ(firstRows[0].quantity, 0) << name;
            EXPECT_EQ(user.openEdit(), nullptr) << name;
            switch (target) {
            case Target::OtherGrid:
                EXPECT_EQ(secondRows[1].code, "B33") << name;
                EXPECT_EQ(firstRows[1].code, QString()) << name;
                // The focus follows the click, so the keys after it went to the second grid and
                // not back to the first.
                EXPECT_EQ(QApplication::focusWidget(), second->grid().view()) << name;
                break;
            case Target::Field:
                EXPECT_EQ(field->text().trimmed(), "NOTA") << name;
                EXPECT_EQ(QApplication::focusWidget(), field) << name;
                break;
            case Target::Button:
                EXPECT_EQ(pressed, 2) << name << ": the click and the Space";
                EXPECT_EQ(QApplication::focusWidget(), button) << name;
                break;
            }
        }
    }
}

} // namespace
