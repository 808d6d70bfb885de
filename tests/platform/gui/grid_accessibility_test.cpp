#include "platform/gui/grid.h"

#include "counting_source.h"
#include "platform/gui/array_source.h"
#include "platform/gui/cell_editor.h"
#include "platform/gui/edit_field.h"
#include "support/accessible_names.h"
#include "support/grid_shown.h"
#include "support/qt_print.h"
#include "support/screen_reader.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using gui::CellEditor;
using gui::EditField;
using gui::EndKey;
using gui::Grid;
using gui::GridColumn;
using xbase::Value;

namespace {

// A window that lays its grid out under a bar when it is resized, as the list windows do. Its
// columns are 1568 pixels wide: at 1600 the window just shows them, so the horizontal scroll
// bar its small first size needed goes once the view settles, and the rows that fit change.
class GridWindow final : public QWidget
{
public:
    explicit GridWindow(CountingSource &source)
    {
        grid = new Grid(
            source,
            {GridColumn{"Numero",
                        [&source] { return QString::number(source.recordNumber()); },
                        700,
                        true,
                        {}},
             GridColumn{"Riga",
                        [&source] { return QStringLiteral("RIGA %1").arg(source.recordNumber()); },
                        868,
                        false,
                        {}}},
            this);
        grid->setName(QStringLiteral("Righe"));
    }

    Grid *grid = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        grid->setGeometry(rect().adjusted(4, 40, -4, -4));
    }
};

struct RowsCase
{
    const char *name;
    std::int64_t records;
};

void PrintTo(const RowsCase &rows, std::ostream *out)
{
    *out << rows.name << " (" << rows.records << " rows)";
}

// Every grid keeps running under a screen reader, whatever its rows: it opens small and grows
// to a height where its columns just fit (the horizontal scroll bar the small window needed
// goes, and one more row fits), is resized, scrolls, and reads its rows again after another
// workstation's save. The reader never loses a cell while it reads it, and hears the row the
// grid shows selected.
class GridUnderScreenReader : public testing::TestWithParam<RowsCase>
{
protected:
    void SetUp() override
    {
        reader = std::make_unique<ScreenReader>();
        ASSERT_TRUE(reader->listening());
    }

    void TearDown() override
    {
        window.reset();
        reader.reset();
    }

    void open(std::int64_t records)
    {
        source.setCount(records);
        source.goBottom(); // the cost windows open on their last movement
        window = std::make_unique<GridWindow>(source);
        window->resize(120, 60);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        reader->discover(window.get());
        resizeTo({1600, 893});
    }

    Grid &grid() const { return *window->grid; }

    bool fitted() const
    {
        const std::int64_t shown =
            std::min<std::int64_t>(source.isEmpty() ? 0 : source.count(), grid().visibleRowCount());
        return grid().rowsOnScreen() == shown;
    }

    void resizeTo(QSize size)
    {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([this] { return fitted(); }, 5000))
            << grid().rowsOnScreen() << " rows for " << grid().visibleRowCount();
        QApplication::processEvents();
    }

    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(grid().view(), key);
    }

    // What the reader hears as selected is the grid's selected row.
    void expectReaderOnTheSelectedRow() const
    {
        if (grid().selectedRow() < 0) {
            EXPECT_TRUE(ScreenReader::selectedTexts(grid().view()).isEmpty());
            return;
        }
        EXPECT_EQ(ScreenReader::selectedTexts(grid().view()).join(QLatin1Char('|')),
                  grid().cellText(0) + QLatin1Char('|') + grid().cellText(1));
    }

    void expectNothingLost() const
    {
        EXPECT_EQ(reader->vanished, 0) << "cells taken away while a screen reader read them";
        EXPECT_TRUE(reader->missing.isEmpty()) << reader->missing.join('\n').toStdString();
    }

    std::unique_ptr<ScreenReader> reader;
    CountingSource source{0};
    std::unique_ptr<GridWindow> window;
};

TEST_P(GridUnderScreenReader, OpensOnTheLastRowAndTheReaderHearsIt)
{
    open(GetParam().records);
    expectNothingLost();
    expectReaderOnTheSelectedRow();
    if (GetParam().records > 0) {
        EXPECT_EQ(grid().cellText(0).toLongLong(), GetParam().records);
        EXPECT_EQ(source.recordNumber(), GetParam().records);
    }
    EXPECT_GT(reader->events, 0);
}

TEST_P(GridUnderScreenReader, KeepsRunningWhenResized)
{
    open(GetParam().records);
    for (QSize size : {QSize(1600, 700), QSize(1600, 907), QSize(300, 200), QSize(1600, 893),
                       QSize(100, 50), QSize(1200, 600)}) {
        resizeTo(size);
        expectReaderOnTheSelectedRow();
    }
    expectNothingLost();
}

TEST_P(GridUnderScreenReader, KeepsRunningWhileItScrolls)
{
    open(GetParam().records);
    press(Qt::Key_Home);
    press(Qt::Key_Down, grid().visibleRowCount() + 2);
    expectReaderOnTheSelectedRow();
    press(Qt::Key_PageDown, 2);
    press(Qt::Key_Up, 3);
    press(Qt::Key_End);
    expectReaderOnTheSelectedRow();
    press(Qt::Key_PageUp, 2);
    grid().scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    grid().scrollBar()->setSliderPosition(500);
    grid().scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    expectReaderOnTheSelectedRow();
    QTest::qWait(0);
    expectNothingLost();
}

TEST_P(GridUnderScreenReader, KeepsRunningWhenItReadsTheRowsAgainAfterAnotherSave)
{
    open(GetParam().records);
    // Another workstation adds rows: the grid reads its rows again, then the height changes.
    source.setCount(GetParam().records + 5);
    grid().refresh();
    expectReaderOnTheSelectedRow();
    resizeTo({1600, 700});
    grid().goBottom();
    expectReaderOnTheSelectedRow();
    EXPECT_EQ(grid().cellText(0).toLongLong(), GetParam().records + 5);
    // And removes them again: the cursor goes back to the last row that is left.
    source.setCount(GetParam().records);
    source.goBottom();
    grid().refresh();
    resizeTo({1600, 893});
    expectReaderOnTheSelectedRow();
    expectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(Rows, GridUnderScreenReader,
                         testing::Values(RowsCase{"None", 0}, RowsCase{"AFew", 3},
                                         RowsCase{"AScreenful", 41}, RowsCase{"Many", 45},
                                         RowsCase{"AHundredThousand", 100000}),
                         [](const testing::TestParamInfo<RowsCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// The lines of a document: a code and a quantity each, a screenful of them and more.
struct Line
{
    QString code;
    double quantity = 0;
};

class LinesWindow final : public QWidget
{
public:
    explicit LinesWindow(std::vector<Line> &lines)
        : m_lines(lines), m_source([&lines] { return int(lines.size()); })
    {
        grid = new Grid(m_source,
                        {GridColumn{"Cod.Art.", [this] { return line().code; }, 200, false, {}},
                         GridColumn{QString::fromUtf8("Quantit\u00e0"),
                                    [this] { return QString::number(line().quantity, 'f', 2); },
                                    120,
                                    true,
                                    {}}},
                        this);
        grid->setName(QStringLiteral("Righi"));
    }

    Grid *grid = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        grid->setGeometry(rect().adjusted(4, 4, -4, -4));
    }

private:
    Line &line() { return m_lines[size_t(m_source.row())]; }

    std::vector<Line> &m_lines;
    gui::ArraySource m_source;
};

// A cell of a line grid edited in place while a screen reader listens: the reader finds the
// editor in the table, under its cell, named after the column and the line, and focused.
class CellEditUnderScreenReader : public testing::Test
{
protected:
    void SetUp() override
    {
        reader = std::make_unique<ScreenReader>();
        ASSERT_TRUE(reader->listening());
        lines.resize(45);
        lines[0] = {"A1", 1};
        window = std::make_unique<LinesWindow>(lines);
        window->resize(400, 893);
        window->show();
        QApplication::setActiveWindow(window.get());
        grid().view()->setFocus();
        ASSERT_TRUE(waitUntilGridShown(grid()));
        ASSERT_GE(grid().visibleRowCount(), 30) << "a screenful of rows";
    }

    void TearDown() override
    {
        window.reset();
        reader.reset();
    }

    Grid &grid() const { return *window->grid; }

    // The edit open in the grid, with the focus.
    EditField *openEdit() const
    {
        auto *field = qobject_cast<EditField *>(QApplication::focusWidget());
        return field && window && grid().view()->isAncestorOf(field) ? field : nullptr;
    }

    // Edits column of the selected row: once the edit has the focus, types keys, runs
    // whileOpen and ends the edit with end.
    gui::CellEdit edit(int column, const QString &keys, Qt::Key end,
                       const std::function<void(EditField &)> &whileOpen = {})
    {
        QTimer typist;
        typist.setInterval(2);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            EditField *field = openEdit();
            if (!field)
                return;
            typist.stop();
            QTest::keyClicks(field, keys);
            if (whileOpen)
                whileOpen(*field);
            if (QPointer<EditField> alive(field); alive)
                QTest::keyClick(field, end);
        });
        typist.start();
        const Value start = column == 0 ? Value(QString(15, QLatin1Char(' '))) : Value(0.0);
        return CellEditor::edit(grid(), column, start, column == 0 ? "@K!" : "@E 999,999.99");
    }

    void expectNothingLost() const
    {
        EXPECT_EQ(reader->vanished, 0) << "objects taken away while a screen reader read them";
        EXPECT_TRUE(reader->missing.isEmpty()) << reader->missing.join('\n').toStdString();
    }

    std::unique_ptr<ScreenReader> reader;
    std::vector<Line> lines;
    std::unique_ptr<LinesWindow> window;
};

TEST_F(CellEditUnderScreenReader, TheEditorIsTheFocusedObjectOfTheTableUnderItsCell)
{
    grid().skip(1);
    struct Heard
    {
        QObject *focusChild = nullptr;
        QString name;
        QString text;
        QString path;
        QString table;
        int cellRole = 0;
        int cellRow = -1;
        int cellColumn = -1;
        bool parentsAgree = false;
        QList<QObject *> focused;
        std::string unnamed = "(not read)";
    } heard;
    QObject *typedInto = nullptr;
    const gui::CellEdit result = edit(0, "a2", Qt::Key_Return, [&](EditField &field) {
        typedInto = &field;
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid().view());
        QAccessibleInterface *focus = table->focusChild();
        heard.focusChild = focus ? focus->object() : nullptr;
        QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(&field);
        heard.name = editor->text(QAccessible::Name);
        heard.text = editor->text(QAccessible::Value).trimmed();
        const QList<QAccessibleInterface *> path = ScreenReader::pathTo(window.get(), &field);
        heard.path = ScreenReader::describe(path);
        if (path.size() >= 3) {
            QAccessibleInterface *cell = path[path.size() - 2];
            heard.table = path[path.size() - 3]->text(QAccessible::Name);
            heard.cellRole = int(cell->role());
            if (QAccessibleTableCellInterface *place = cell->tableCellInterface()) {
                heard.cellRow = place->rowIndex();
                heard.cellColumn = place->columnIndex();
            }
            // Walked down or asked upwards, the reader meets the same objects.
            heard.parentsAgree = path[path.size() - 3] == table && editor->parent() == cell &&
                                 cell->parent() == table &&
                                 table->child(table->indexOfChild(cell)) == cell &&
                                 cell->child(cell->indexOfChild(editor)) == editor &&
                                 table->tableInterface()->cellAt(1, 0) == cell;
        }
        for (QAccessibleInterface *object : ScreenReader::focusedUnder(window.get()))
            heard.focused << object->object();
        heard.unnamed = unnamedControls(*window);
    });
    ASSERT_NE(typedInto, nullptr) << "no edit opened";
    EXPECT_EQ(result.key, EndKey::Enter);
    EXPECT_EQ(result.value.text().trimmed(), "A2");

    EXPECT_EQ(heard.focusChild, typedInto) << "the table's focused object is the editor";
    EXPECT_EQ(heard.name, "Cod.Art., rigo 2");
    EXPECT_EQ(heard.text, "A2");
    EXPECT_EQ(heard.table, "Righi") << heard.path.toStdString();
    EXPECT_EQ(heard.cellRole, int(QAccessible::Cell)) << heard.path.toStdString();
    EXPECT_EQ(heard.cellRow, 1);
    EXPECT_EQ(heard.cellColumn, 0);
    EXPECT_TRUE(heard.parentsAgree) << heard.path.toStdString();
    EXPECT_EQ(heard.focused, QList<QObject *>{typedInto}) << "only the editor is focused";
    EXPECT_EQ(heard.unnamed, "");

    // Closed, the cell is a plain cell again and the table's focused object.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid().view());
    QAccessibleInterface *cell = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->childCount(), 0);
    EXPECT_EQ(table->focusChild(), cell);
    EXPECT_EQ(ScreenReader::focusedUnder(window.get()), QList<QAccessibleInterface *>{cell})
        << ScreenReader::describe(ScreenReader::focusedUnder(window.get())).toStdString();
    expectNothingLost();
}

TEST_F(CellEditUnderScreenReader, EachEditIsNamedAfterItsColumnAndItsLine)
{
    // The lines count from the first of the array, also once the grid scrolled past a screen.
    const int scrolled = grid().visibleRowCount() + 2;
    const QString quantity = QString::fromUtf8("Quantit\u00e0");
    struct Case
    {
        int line;
        int column;
        QString name;
    };
    const std::vector<Case> cases = {
        {1, 0, "Cod.Art., rigo 1"},
        {1, 1, quantity + ", rigo 1"},
        {scrolled, 1, quantity + QStringLiteral(", rigo %1").arg(scrolled)},
    };
    for (const Case &c : cases) {
        grid().goTop();
        grid().skip(c.line - 1);
        QString name;
        edit(c.column, "", Qt::Key_Escape, [&](EditField &field) { name = heardAs(&field); });
        EXPECT_EQ(name, c.name);
    }
    expectNothingLost();
}

// A reader walking the whole window over and over, as a screen reader does while the user types
// (also while the rows are read again under an open edit), never loses an object, never finds
// two focused and never stops the program.
TEST_F(CellEditUnderScreenReader, KeepsRunningWhileEditsOpenAndCloseUnderAWalkingReader)
{
    QTimer walker;
    walker.setInterval(0);
    int walks = 0;
    int twiceFocused = 0;
    QObject::connect(&walker, &QTimer::timeout, [&] {
        if (!window)
            return;
        reader->discover(window.get());
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid().view());
        if (QAccessibleInterface *focus = table->focusChild())
            (void)focus->text(QAccessible::Name);
        if (ScreenReader::focusedUnder(window.get()).size() > 1)
            ++twiceFocused;
        ++walks;
    });
    walker.start();
    const int rows = grid().visibleRowCount() + 3;
    int confirmed = 0;
    int heardInItsCell = 0; // edits the walk found focused, in their cell
    for (int line = 0; line < rows; ++line) {
        const gui::CellEdit code =
            edit(0, QStringLiteral("c%1").arg(line), Qt::Key_Return, [&](EditField &field) {
                reader->discover(window.get());
                const QList<QAccessibleInterface *> focused =
                    ScreenReader::focusedUnder(window.get());
                const QList<QAccessibleInterface *> path =
                    ScreenReader::pathTo(window.get(), &field);
                if (focused.size() == 1 && focused[0]->object() == &field && path.size() >= 2 &&
                    path[path.size() - 2]->role() == QAccessible::Cell)
                    ++heardInItsCell;
            });
        if (code.confirmed() && code.value.text().trimmed() == QStringLiteral("C%1").arg(line))
            ++confirmed;
        edit(1, "2", Qt::Key_Tab);
        if (line == 5) {
            // The rows read again and fewer of them fit while the edit is open.
            edit(1, "3", Qt::Key_Escape, [&](EditField &) {
                window->resize(400, 100);
                QTest::qWait(20);
                reader->discover(window.get());
                window->resize(400, 893);
                grid().refresh();
                QTest::qWait(20);
                reader->discover(window.get());
            });
        }
        grid().skip(1);
    }
    EXPECT_EQ(confirmed, rows);
    EXPECT_EQ(heardInItsCell, rows);
    EXPECT_GT(walks, rows);
    EXPECT_EQ(twiceFocused, 0);
    expectNothingLost();
}

// The window destroyed while a cell is edited (its dialog closed under the edit): the reader
// reading every event meanwhile keeps running and the edit ends as cancelled.
TEST_F(CellEditUnderScreenReader, TheWindowGoingUnderAnOpenEditLeavesTheReaderRunning)
{
    grid().skip(3);
    QTimer closer;
    closer.setInterval(2);
    bool walked = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        EditField *field = openEdit();
        if (!field)
            return;
        closer.stop();
        reader->discover(window.get());
        walked = ScreenReader::pathTo(window.get(), field).size() > 2;
        window.reset();
    });
    closer.start();
    const gui::CellEdit result =
        CellEditor::edit(grid(), 0, Value(QString(15, QLatin1Char(' '))), "@K!");
    EXPECT_TRUE(walked) << "the reader met the editor walking the window";
    EXPECT_EQ(result.key, EndKey::Escape);
    EXPECT_FALSE(window);
    expectNothingLost();
}

} // namespace
