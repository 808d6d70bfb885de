/*
 * Tests the list window's search, the register save in each mode, and the list print. The search
 * tests check how typed text turns into a key value for the current order and where the cursor
 * lands. The save tests fill edit buffers the way a dialog would, bind them to the window record,
 * and call BRW_REG or saveRecord. They then check the message box, the table and the locks,
 * including while a second workstation holds a record lock or the append lock. The print tests
 * check that filters, order and the current record are kept, using a runner that stores titles,
 * columns and cells in a Printed value, or a printer device that records what it draws.
 */
#include "list_window_fixture.h"

#include "framework/config_file.h"
#include "platform/xbase/dates.h"
#include "printing/printing_fixture.h"

namespace {

// ---- the search's number/text rule

struct SearchCase
{
    const char *name;
    int firstKey;     // the key pressed in the list (Qt key), F8 for an empty prompt
    const char *more; // typed after the prefilled character
    int order;        // the order the window is left in
    int code;         // the record it is left on
};

// This lets gtest show each case by its name in test names and failure messages.
void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class SearchRule : public ListWindowFixture, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(SearchRule, SeeksNumbersOnOrderOneAndTextsOnOrderTwo)
{
    frameworkSearch = true;
    openWindow();
    const SearchCase &c = GetParam();
    // The answer is queued before the key press, because the prompt opens modally inside press,
    // already prefilled with the key's character. The text in c.more is typed after that
    // character, and the prompt is then confirmed.
    answerPrompt(QString::fromLatin1(c.more), true);
    press(c.firstKey);
    EXPECT_EQ(area().order(), c.order);
    EXPECT_EQ(currentCode(), c.code);
    EXPECT_EQ(gridCode(), QString::number(c.code)) << "the grid follows the table";
}

// Worked cases: keys 1 and 3 give 13, which does not exist, so the seek lands on 15, the next
// higher code. Keys 9 and 9 give 99, beyond the last code, so the cursor stays on 20. Key 0 alone
// switches to order 2 and lands on the first name, code 7. "10abc" reads as 10.
INSTANTIATE_TEST_SUITE_P(
    Framework, SearchRule,
    testing::Values(SearchCase{"ExistingCode", Qt::Key_1, "2", 1, 12},
                    SearchCase{"MissingCodeGoesToTheNextHigher", Qt::Key_1, "3", 1, 15},
                    SearchCase{"CodeBeyondTheLastGoesToTheLast", Qt::Key_9, "9", 1, 20},
                    SearchCase{"ZeroSeeksByName", Qt::Key_0, "", 2, 7},
                    SearchCase{"NameInLowerCase", Qt::Key_R, "os", 2, 12},
                    SearchCase{"NameBeyondTheLastGoesToTheLast", Qt::Key_Z, "zz", 2, 15},
                    SearchCase{"TextStartingWithDigitsReadsAsNumber", Qt::Key_1, "0abc", 1, 10},
                    SearchCase{"EmptyPromptFromF8", Qt::Key_F8, "ne", 2, 20}),
    [](const testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

TEST_F(ListWindowFixture, SearchPromptIsPrefilledWithTheKeysCharacter)
{
    frameworkSearch = true;
    openWindow();
    QString caption;
    QString prefilled;
    answerPrompt("", false, &caption, &prefilled);
    press(Qt::Key_B);
    EXPECT_EQ(caption, "Ricerca Voce");
    // The prompt is 30 characters wide, the width of the name field, so it holds the key's
    // character followed by 29 spaces.
    EXPECT_EQ(prefilled, QString("B") + QString(29, ' '));
}

TEST_F(ListWindowFixture, CancelledSearchChangesNothing)
{
    frameworkSearch = true;
    openWindow();
    goToCode(20);
    answerPrompt("OS", false);
    press(Qt::Key_R);
    // Even though the search is cancelled, the window is left on order 2 for the typed letter,
    // while the record stays on code 20.
    EXPECT_EQ(area().order(), 2);
    EXPECT_EQ(currentCode(), 20);
}

// The search value takes the type of the order's key and never fails.
TEST_F(ListWindowFixture, SearchValueFollowsTheKeysType)
{
    openWindow();
    const table::WorkArea &a = area();
    // Order 1 is numeric, so the leading digits give 12.0 and the letters after them are dropped.
    EXPECT_EQ(framework::searchValue(a, 1, "12abc"), xbase::Value(12.0));
    // Order 2 is text, so the value is upper-cased and its trailing spaces are kept.
    EXPECT_EQ(framework::searchValue(a, 2, "ros  "), xbase::Value("ROS  "));
    // Over-long text is cut to the name field's width of 30.
    EXPECT_EQ(framework::searchValue(a, 2, QString(40, 'x')).text(), QString(30, 'X'));
    EXPECT_EQ(framework::searchValue(a, 4, "15-01-2026"), xbase::Value(xbase::ctod(u"15-01-2026")));
    // Text that is not a date gives the empty date instead of failing.
    EXPECT_TRUE(framework::searchValue(a, 4, "ROSSI").date().isEmpty());
}

TEST_F(ListWindowFixture, SeekOnADateOrderWithAnyTextFindsARecord)
{
    openWindow();
    table::WorkArea &a = area();
    a.setOrder(4);
    a.seek(framework::searchValue(a, 4, "01-02-2026"));
    EXPECT_EQ(int(a.value(u"CODICE").number()), 7) << "first date on or after 1 February";
    a.seek(framework::searchValue(a, 4, "nonsense"));
    EXPECT_FALSE(a.eof()) << "the empty date sorts first";
}

// ---- the save

// Plays the edit dialog of the register: buffers loaded from the record (or blank), changed,
// then the framework's save in the dialog's mode.
class SaveFixture : public ListWindowFixture
{
protected:
    // The tests use these modes: 1 new, 2 modify, 3 delete, 4 show. A new record starts from blank
    // buffers; every other mode loads the current record into them first. The changes are then
    // applied by buffer name and override what was loaded.
    bool save(int mode, std::map<QString, xbase::Value> changes = {})
    {
        framework::EditBuffers buffers;
        if (mode == 1) {
            buffers.addBlank(area(), {"CODICE", "NOME", "CITTA", "DATA", "NOTE"});
        } else {
            buffers.addBlank(area(), {"CODICE", "NOME", "CITTA", "DATA", "NOTE"});
            buffers.loadFrom(area());
        }
        for (const auto &[name, value] : changes)
            buffers.set(name, value);
        // The binding stays in place for the BRW_REG call, which reaches the buffers through the
        // record.
        framework::BuffersInUse inUse(record(), buffers);
        return framework::BRW_REG(mode, record());
    }

    // It walks its own work area on order 1, so the window's order and position stay as they are.
    // Deleted records are not visited, as the delete tests show.
    std::vector<int> visibleCodes()
    {
        std::vector<int> codes;
        table::WorkArea probe;
        probe.open(QStringLiteral("VOCI"), false);
        probe.setOrder(1);
        for (probe.goTop(); !probe.eof(); probe.skip(1))
            codes.push_back(int(probe.value(u"CODICE").number()));
        return codes;
    }
};

TEST_F(SaveFixture, NewRecordIsAppendedAndShown)
{
    openWindow();
    SeenBox box;
    modals().answer("OK", &box);
    // The memo field NOTE is written too, and its text is read back whole.
    EXPECT_TRUE(save(1, {{"ACODICE", 30}, {"ANOME", "NUOVO"}, {"ANOTE", "prima riga"}}));
    EXPECT_EQ(box.text, "Voce Salvato !");
    EXPECT_EQ(box.caption, "Mureno");
    EXPECT_EQ(currentCode(), 30);
    EXPECT_EQ(gridCode(), "30");
    EXPECT_EQ(area().value(u"NOTE").text(), "prima riga");
    // Code 30 sorts after 20 on order 1, so it is last.
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20, 30}));
}

TEST_F(SaveFixture, ModifyWritesTheBuffersIntoTheRecord)
{
    openWindow();
    goToCode(12);
    SeenBox box;
    modals().answer("OK", &box);
    EXPECT_TRUE(save(2, {{"ANOME", "ROSSINI"}}));
    EXPECT_EQ(box.text, "Modifiche Salvate !");
    EXPECT_EQ(area().value(u"NOME").text().trimmed(), "ROSSINI");
    EXPECT_EQ(area().value(u"CITTA").text().trimmed(), "ROMA") << "unchanged buffers stay";
    EXPECT_FALSE(area().isLocked(area().recordNumber())) << "the lock is released";
}

TEST_F(SaveFixture, DeletedRecordVanishesAtOnceAndStaysInTheFile)
{
    openWindow();
    goToCode(12);
    const std::uint32_t number = area().recordNumber();
    SeenBox box;
    modals().answer("OK", &box);
    // A deleted record is not removed. The grid walk below finds four rows, recordCount still
    // counts five, and the old record number reads as deleted.
    EXPECT_TRUE(save(3));
    EXPECT_EQ(box.text, "Voce Cancellato !");
    EXPECT_NE(currentCode(), 12);
    EXPECT_NE(gridCode(), "12");
    std::vector<QString> shown;
    grid().goTop();
    // A do-while is used so the top row is read before the first skip. skip returns how many rows
    // it moved, so the loop ends when it returns less than 1 at the bottom.
    do
        shown.push_back(gridCode());
    while (grid().skip(1) == 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "12"), 0);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(area().recordCount(), 5u);
    area().goTo(number);
    EXPECT_TRUE(area().isDeleted());
}

TEST_F(SaveFixture, ShowAndOtherModesWriteNothing)
{
    openWindow();
    goToCode(12);
    // Show (4) and the modes outside 1 to 3 all return false, and the changed name is never
    // written.
    for (int mode : {4, 0, 5})
        EXPECT_FALSE(save(mode, {{"ANOME", "NESSUNO"}})) << mode;
    EXPECT_EQ(area().value(u"NOME").text().trimmed(), "ROSSI");
}

struct LockCase
{
    int mode;
};

class LockRefused : public SaveFixture, public testing::WithParamInterface<int>
{
};

TEST_P(LockRefused, AsksOnceAndWritesNothing)
{
    openWindow();
    goToCode(12); // record 2, locked by the other workstation
    ASSERT_TRUE(secondWorkstation.hold(recordTwoLocked()));
    // The second box is for any message that might follow the refusal, and it must stay unseen.
    std::vector<SeenBox> boxes(2);
    modals().answer("Annulla", &boxes[0]);
    EXPECT_FALSE(save(GetParam(), {{"ANOME", "ALTRO"}}));
    EXPECT_EQ(boxes[0].caption, "Modifica Record");
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("Il Record è occupato da un altro utente !"));
    modals().answer("OK", &boxes[1]);
    // This lets queued events run, so a late box would appear before the check.
    QTest::qWait(100);
    EXPECT_FALSE(boxes[1].shown) << "no further message";
    secondWorkstation.finish();
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20}));
    table::WorkArea probe;
    probe.open(QStringLiteral("VOCI"), false);
    probe.goTo(2);
    EXPECT_EQ(probe.value(u"NOME").text().trimmed(), "ROSSI");
}

// Modify and delete both need the record lock, so both run into the refusal.
INSTANTIATE_TEST_SUITE_P(Framework, LockRefused, testing::Values(2, 3));

TEST_F(SaveFixture, RetryGetsTheLockOnceTheOtherWorkstationLetsGo)
{
    openWindow();
    goToCode(12);
    ASSERT_TRUE(secondWorkstation.hold(recordTwoLocked()));
    SeenBox question;
    SeenBox saved;
    modals().answer("Riprova", &question);
    // The other workstation lets go while the save retries.
    QTimer::singleShot(400, [this, &saved] {
        secondWorkstation.release();
        modals().answer("OK", &saved);
    });
    EXPECT_TRUE(save(2, {{"ANOME", "ROSSINI"}}));
    EXPECT_TRUE(question.shown);
    EXPECT_EQ(saved.text, "Modifiche Salvate !");
    EXPECT_EQ(area().value(u"NOME").text().trimmed(), "ROSSINI");
}

TEST_F(SaveFixture, AppendRefusedWhileAnotherWorkstationHoldsTheAppendLock)
{
    openWindow();
    ASSERT_TRUE(secondWorkstation.hold(appendLocked()));
    SeenBox box;
    modals().answer("Annulla", &box);
    EXPECT_FALSE(save(1, {{"ACODICE", 30}, {"ANOME", "NUOVO"}}));
    EXPECT_EQ(box.caption, "Inserimento Record");
    EXPECT_EQ(box.text, QString::fromUtf8("L'Archivio VOCI è occupato da un altro utente !"));
    secondWorkstation.finish();
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20}));
}

// The save waits for another workstation's append with the events flowing: timers fire (the
// windows repaint) during the wait, and the save goes through once the lock is let go. The other
// workstation lets go at the fifth tick of a timer, so only a save that lets timers fire ends.
TEST_F(SaveFixture, SaveWaitsForTheAppendLockWithoutFreezingTheWindow)
{
    openWindow();
    ASSERT_TRUE(secondWorkstation.hold(appendLocked()));
    SeenBox saved;
    bool asked = false;
    // Retry when asked (the quiet wait may be over before the other lets go), then the message.
    modals().always<QMessageBox>([&](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons()) {
            const QString text = button->text().remove(QLatin1Char('&'));
            if (text == "Riprova") {
                asked = true;
                button->click();
                return;
            }
            if (text == "OK") {
                saved = readBox(box);
                button->click();
                return;
            }
        }
    });
    int ticks = 0;
    bool released = false;
    QTimer ticker;
    // Each tick repaints the window, and the fifth tick, about 250 ms in, releases the lock. A
    // save that blocked the event loop would never reach that tick.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        window->repaint();
        if (ticks == 5) {
            secondWorkstation.release();
            released = true;
        }
    });
    ticker.start(50);
    EXPECT_TRUE(save(1, {{"ACODICE", 30}, {"ANOME", "NUOVO"}}));
    ticker.stop();
    EXPECT_TRUE(released) << "the save waited for the other workstation, timers firing meanwhile";
    EXPECT_EQ(saved.text, "Voce Salvato !") << (asked ? "after the question" : "without it");
    secondWorkstation.finish();
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20, 30}));
}

TEST_F(SaveFixture, NewRecordWhileAnotherWorkstationModifiesADifferentOne)
{
    openWindow();
    ASSERT_TRUE(secondWorkstation.hold(recordTwoLocked()));
    SeenBox box;
    modals().answer("OK", &box);
    // A lock held on record 2 does not get in the way of appending a new record.
    EXPECT_TRUE(save(1, {{"ACODICE", 30}, {"ANOME", "NUOVO"}}));
    EXPECT_EQ(box.text, "Voce Salvato !");
    secondWorkstation.finish();
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20, 30}));
}

// ---- all or nothing

struct RefusedValueCase
{
    const char *name;
    int mode;
    const char *buffer; // the buffer given a value its field refuses
    xbase::Value value;
    const char *label;  // the label of the dialog's field over it; empty: no dialog field
    const char *named;  // what the stop box names
};

void PrintTo(const RefusedValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedValue : public SaveFixture, public testing::WithParamInterface<RefusedValueCase>
{
};

// A value that does not fit its field stops the save before anything is written: the box names
// the field, nothing is appended or changed, the field takes the focus.
TEST_P(RefusedValue, NamesItsFieldAndWritesNothing)
{
    const RefusedValueCase &c = GetParam();
    openWindow();
    goToCode(12);
    const std::uint32_t records = area().recordCount();
    // The field shows a value of its own; only its object name (the buffer) and accessible name
    // (the label) connect it to the failing buffer.
    xbase::Value shown(0);
    QWidget editor;
    gui::EditField *field = nullptr;
    // An empty label means there is no dialog field, so the box names the table field instead.
    if (*c.label) {
        field = new gui::EditField(gui::ValueRef::of(shown), "", &editor);
        field->setObjectName(QString::fromLatin1(c.buffer));
        field->setAccessibleName(QString::fromLatin1(c.label));
    }
    SeenBox box;
    modals().answer("OK", &box);
    framework::EditBuffers buffers;
    buffers.addBlank(area(), {"CODICE", "NOME", "CITTA", "DATA", "NOTE"});
    if (c.mode == 2)
        buffers.loadFrom(area());
    buffers.set("ANOME", xbase::Value("CAMBIATO"));
    buffers.set(QString::fromLatin1(c.buffer), c.value);
    framework::SaveResult result;
    {
        // When a field exists, its editor is passed along so the box can use the field's label.
        // The braces end the binding before the checks run.
        framework::BuffersInUse inUse(record(), buffers, field ? &editor : nullptr);
        result = framework::saveRecord(c.mode, record());
    }
    EXPECT_EQ(result, framework::SaveResult::NotSaved);
    EXPECT_EQ(box.caption, "Mureno");
    EXPECT_TRUE(box.text.contains(QString::fromLatin1(c.named))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(c.mode == 1 ? "Voce non salvato !" : "Modifiche non salvate !"))
        << box.text.toStdString();
    EXPECT_EQ(area().recordCount(), records) << "nothing appended";
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20}));
    table::WorkArea probe;
    probe.open(QStringLiteral("VOCI"), false);
    probe.goTo(2);
    EXPECT_EQ(probe.value(u"NOME").text().trimmed(), "ROSSI") << "nothing changed";
    EXPECT_FALSE(area().isLocked(2)) << "no lock left behind";
}

// CODICE is 6 wide: 1234567 has seven digits, and -123456 is seven characters with its sign.
// "31-02" cannot be read as a full date.
INSTANTIATE_TEST_SUITE_P(
    Framework, RefusedValue,
    testing::Values(
        RefusedValueCase{"NewCodeTooWide", 1, "ACODICE", xbase::Value(1234567), "", "CODICE"},
        RefusedValueCase{"ChangedCodeTooWide", 2, "ACODICE", xbase::Value(-123456), "", "CODICE"},
        RefusedValueCase{"NewDateGivenText", 1, "ADATA", xbase::Value("31-02"), "", "DATA"},
        RefusedValueCase{"NamedByTheDialogsLabel", 2, "ACODICE", xbase::Value(9999999),
                         "CODICE VOCE", "CODICE VOCE"}),
    [](const testing::TestParamInfo<RefusedValueCase> &info) {
        return std::string(info.param.name);
    });

struct FailedCopyBackCase
{
    const char *name;
    int mode;
};

void PrintTo(const FailedCopyBackCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedCopyBack : public SaveFixture, public testing::WithParamInterface<FailedCopyBackCase>
{
};

// A copy-back that writes part of the record and then fails is told as not saved, never with
// the saved message, and leaves no half-written record behind.
TEST_P(FailedCopyBack, IsToldAsNotSavedAndUndone)
{
    const int mode = GetParam().mode;
    openWindow();
    // The copy-back writes the name and then returns false, so the save has to undo that partial
    // write.
    framework::RegisterFunctions::instance().setCopyBack(
        "VOC_REPL", [](const QString &alias, framework::WindowRecord &) {
            table::WorkArea *area = framework::aliasArea(alias);
            area->setValue(u"NOME", xbase::Value("MEZZO SCRITTO"));
            return false;
        });
    goToCode(12);
    SeenBox box;
    modals().answer("OK", &box);
    // New uses the unused code 30 and modify keeps 12, so the only thing that stops the save is
    // the failing copy-back.
    EXPECT_FALSE(save(mode, {{"ACODICE", mode == 1 ? 30 : 12}, {"ANOME", "NUOVO"}}));
    EXPECT_TRUE(box.shown);
    EXPECT_FALSE(box.text.contains("Salvat")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(mode == 1 ? "Voce non salvato !" : "Modifiche non salvate !"))
        << box.text.toStdString();
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20})) << "no record stays";
    table::WorkArea probe;
    probe.open(QStringLiteral("VOCI"), false);
    for (probe.goTop(); !probe.eof(); probe.skip(1))
        EXPECT_NE(probe.value(u"NOME").text().trimmed(), "MEZZO SCRITTO");
    probe.goTo(2);
    EXPECT_EQ(probe.value(u"NOME").text().trimmed(), "ROSSI");
    EXPECT_FALSE(area().isLocked(area().recordNumber())) << "no lock left behind";
}

INSTANTIATE_TEST_SUITE_P(Framework, FailedCopyBack,
                         testing::Values(FailedCopyBackCase{"New", 1},
                                         FailedCopyBackCase{"Modify", 2}),
                         [](const testing::TestParamInfo<FailedCopyBackCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- the list print

struct Printed
{
    QStringList titles;
    QString header;
    QString name;
    bool preview = false;
    std::vector<QString> columnTitles;
    std::vector<int> widths;
    std::vector<bool> rightAligned;
    std::vector<QStringList> rows;
};

// A runner that prints into memory; between rows it can run something (close the window).
framework::ListReportRunner recordingRunner(Printed &printed,
                                            std::function<void(int)> afterRow = {})
{
    // printed is captured by reference, so it must outlive the runner. Each test keeps both within
    // its own scope.
    return [&printed, afterRow](framework::ListReport &report) {
        printed.titles = report.titles;
        printed.header = report.header;
        printed.name = report.name;
        printed.preview = report.preview;
        for (const auto &column : report.columns) {
            printed.columnTitles.push_back(column.title);
            printed.widths.push_back(column.width);
            printed.rightAligned.push_back(column.alignRight);
        }
        int row = 0;
        // more and skip walk the report's rows, and each cell comes from its column's data
        // callback at the current row.
        while (report.more()) {
            QStringList cells;
            for (const auto &column : report.columns)
                cells << column.data();
            printed.rows.push_back(cells);
            // row counts from 1 and is raised only after the row's cells have been stored.
            if (afterRow)
                afterRow(++row);
            report.skip();
        }
        return true;
    };
}

TEST_F(ListWindowFixture, ListPrintOfAFilteredGridPrintsOnlyItsRowsInOrder)
{
    frameworkPrint = true;
    openWindow();
    // Only codes 7, 12 and 15 are in ROMA. They print in the grid's order, which puts them in name
    // order.
    area().setFilter(
        [](const table::WorkArea &a) { return a.value(u"CITTA").text().trimmed() == "ROMA"; });
    goToCode(12);
    Printed printed;
    framework::setListReportRunner(recordingRunner(printed));
    press(Qt::Key_F5);
    ASSERT_EQ(printed.rows.size(), 3u);
    EXPECT_EQ(printed.rows[0], (QStringList{"ABATE", "7", "ROMA"}));
    EXPECT_EQ(printed.rows[1], (QStringList{"ROSSI", "12", "ROMA"}));
    EXPECT_EQ(printed.rows[2], (QStringList{"VERDI", "15", "ROMA"}));
    EXPECT_TRUE(printed.preview);
    // With no company name configured, the caption is the first title and the second title is
    // empty.
    EXPECT_EQ(printed.titles, (QStringList{"ARCHIVIO VOCI", ""}));
    EXPECT_EQ(printed.name, "ARCHIVIO VOCI");
    EXPECT_EQ(printed.header, "Data: " + xbase::dtoc(xbase::Date::today()));
    EXPECT_EQ(printed.columnTitles, (std::vector<QString>{"Nome", "Codice", "Citta'"}));
    EXPECT_EQ(printed.rightAligned, (std::vector<bool>{false, true, false}));
    // Widths are in letters: the grid column's pixel width divided by the grid's letter width.
    EXPECT_EQ(printed.widths[0], grid().columnWidth(0) / grid().letterWidth());
    EXPECT_EQ(currentCode(), 12) << "back on the remembered record";
}

TEST_F(ListWindowFixture, ListPrintTitlesCarryTheCompanyNameWhenConfigured)
{
    frameworkPrint = true;
    openWindow();
    QString error;
    ASSERT_TRUE(framework::ConfigFile::write(
        QDir::currentPath(),
        {{"C_RAG1", xbase::Value("ACME SRL  ")}, {"C_RAG2", xbase::Value("Milano")}}, &error))
        << error.toStdString();
    Printed printed;
    framework::setListReportRunner(recordingRunner(printed));
    // F6 prints straight away and F5 opens a preview. With a company name configured, that name
    // moves to the first title.
    press(Qt::Key_F6);
    EXPECT_FALSE(printed.preview);
    EXPECT_EQ(printed.titles, (QStringList{"ACME SRL Milano", "ARCHIVIO VOCI"}));
    EXPECT_EQ(printed.rows.size(), 5u);

    // Without a list-print function the grid's own print: every column, the caption alone.
    record().names.listPrint.clear();
    Printed own;
    framework::setListReportRunner(recordingRunner(own));
    press(Qt::Key_F5);
    EXPECT_TRUE(own.preview);
    EXPECT_EQ(own.titles, (QStringList{"ARCHIVIO VOCI", ""}));
    EXPECT_EQ(own.columnTitles.size(), std::size_t(grid().columnCount()));
    EXPECT_EQ(own.rows.size(), 5u);
}

// The list print through the report builder, on a printer that records what it draws.
class BuilderPrint : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        // The previous factory is kept so TearDown can put it back. Returning null here stands for
        // having no printer.
        m_previous =
            printing::TPrinter::setDeviceFactory([this]() -> std::unique_ptr<print::PageDevice> {
                if (!printerPresent)
                    return nullptr;
                // The recording device is kept in devices, and the printer only gets a forwarding
                // device, so the drawn pages can still be read after the print ends.
                auto device = std::make_shared<print::RecordingPageDevice>(
                    print::RecordingPageDevice::a4(300));
                devices.push_back(device);
                return std::make_unique<ForwardingDevice>(device);
            });
        m_previousNotifier =
            printing::TPrinter::setNotifier([](const QString &, const QString &) {});
    }
    void TearDown() override
    {
        printing::TPrinter::setDeviceFactory(m_previous);
        printing::TPrinter::setNotifier(m_previousNotifier);
        ListWindowFixture::TearDown();
    }

    QStringList printedTexts() const
    {
        QStringList texts;
        for (const auto &device : devices)
            for (int page = 0; page < device->pageCount(); ++page)
                texts << textsOf(device->page(page));
        return texts;
    }

    bool printerPresent = true;
    std::vector<std::shared_ptr<print::RecordingPageDevice>> devices;

private:
    printing::TPrinter::DeviceFactory m_previous;
    printing::TPrinter::Notifier m_previousNotifier;
};

TEST_F(BuilderPrint, WithoutAPrinterNoReportStarts)
{
    printerPresent = false;
    openWindow();
    // With no device to print on, BRW_REPORT returns false.
    EXPECT_FALSE(framework::BRW_REPORT(record(), false, {1, 2}));
}

TEST_F(BuilderPrint, FilteredGridPrintsOnlyItsRowsOnThePrinter)
{
    frameworkPrint = true;
    openWindow();
    area().setFilter(
        [](const table::WorkArea &a) { return a.value(u"CITTA").text().trimmed() == "ROMA"; });
    goToCode(15);
    press(Qt::Key_F6);
    const QStringList texts = printedTexts();
    for (const char *name : {"ABATE", "ROSSI", "VERDI", "ARCHIVIO VOCI", "Nome", "Codice"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(name))) << name;
    for (const char *name : {"BIANCHI", "NERI", "MILANO", "TORINO"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(name))) << name;
    // The page number is drawn as one padded text.
    EXPECT_TRUE(texts.contains("Pag.   1"));
    EXPECT_TRUE(texts.contains("Data: " + xbase::dtoc(xbase::Date::today())));
    EXPECT_LT(texts.indexOf("ABATE"), texts.indexOf("ROSSI"));
    EXPECT_LT(texts.indexOf("ROSSI"), texts.indexOf("VERDI"));
    EXPECT_EQ(currentCode(), 15) << "back on the remembered record";
}

TEST_F(ListWindowFixture, WindowClosedDuringThePrintClosesWhenThePrintEnds)
{
    frameworkPrint = true;
    openWindow();
    const QString alias = record().alias;
    Printed printed;
    // The window is closed after the first row. The print still reaches all five rows, and the
    // window only goes once the print has ended, taking its alias area with it.
    framework::setListReportRunner(recordingRunner(printed, [this](int row) {
        if (row == 1)
            window->close();
    }));
    press(Qt::Key_F5);
    EXPECT_EQ(printed.rows.size(), 5u) << "the print went on to its end";
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.isNull(); }));
    EXPECT_EQ(framework::aliasArea(alias), nullptr);
}

TEST(NumberLiteral, DecidesTheAlignmentWithoutEvaluatingAnything)
{
    // Only plain decimals count, with an optional sign, point and surrounding spaces. Units,
    // percent signs, comma decimals, exponents, expressions and dates do not count.
    const std::vector<std::pair<const char *, bool>> cases = {
        {"12", true},      {" 1234 ", true},     {"1.5", true},  {"-3", true},   {"+4", true},
        {".5", true},      {"12.", true},        {"", false},    {"   ", false}, {"12 kg", false},
        {"10%", false},    {"1.234,56", false},  {"ABC", false}, {"1e5", false}, {"2+2", false},
        {"DATE()", false}, {"12-01-2026", false}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(framework::isNumberLiteral(QString::fromLatin1(text)), number) << text;
}

} // namespace

namespace {

// A register's own list print: its own columns, some from the grid, some from the table.
TEST_F(ListWindowFixture, RegistersOwnListPrintWalksTheGridRows)
{
    openWindow();
    goToCode(20);
    Printed printed;
    framework::setListReportRunner(recordingRunner(printed));
    // The report starts with the register's own columns, and two more are appended below. Its
    // preview flag is set to true.
    framework::ListReport report = framework::listReportFor(record(), true);
    gui::Grid *g = &grid();
    table::WorkArea *a = &area();
    // The grid itself stays on its row while the rows are read from its cursor.
    const QString shownRow = g->cellText(0);
    QStringList shownDuringPrint;
    // cellText shows what the grid displays, while sourceCellText gives the row being printed.
    report.columns.push_back({"Voce", 35, false, [g, &shownDuringPrint] {
                                  shownDuringPrint << g->cellText(0);
                                  return g->sourceCellText(0);
                              }});
    report.columns.push_back({"Luogo/Codice", 30, false, [a] {
                                  return a->value(u"CITTA").text().trimmed() + " " +
                                         QString::number(a->value(u"CODICE").number());
                              }});
    EXPECT_TRUE(framework::printGridRows(record(), report));
    ASSERT_EQ(printed.rows.size(), 5u);
    // The rows run in name order over all five records, the grid's current order.
    EXPECT_EQ(printed.rows[0], (QStringList{"ABATE", "ROMA 7"}));
    EXPECT_EQ(printed.rows[4], (QStringList{"VERDI", "ROMA 15"}));
    EXPECT_EQ(printed.titles, (QStringList{"ARCHIVIO VOCI", ""}));
    EXPECT_EQ(currentCode(), 20);
    // All five reads saw the row that was shown before the print, code 20's.
    EXPECT_EQ(shownDuringPrint, QStringList(5, shownRow));
}

} // namespace

TEST_F(SaveFixture, TheDeleteHookReadsTheRowUnderTheLock)
{
    QString seenName;
    bool locked = false;
    // The hook is registered before openWindow, under the prefix that TearDown forgets.
    framework::RegisterFunctions::instance().setDeleteHook(
        QStringLiteral("VOC_"), [&](const QString &alias, framework::WindowRecord &) {
            table::WorkArea &row = *framework::aliasArea(alias);
            seenName = row.value(u"NOME").text().trimmed();
            locked = row.isLocked(row.recordNumber());
            return true;
        });
    openWindow();
    goToCode(12);
    SeenBox box;
    modals().answer("OK", &box);
    EXPECT_TRUE(save(3));
    EXPECT_EQ(seenName, QStringLiteral("ROSSI"));
    EXPECT_TRUE(locked);
    EXPECT_EQ(box.text, QStringLiteral("Voce Cancellato !"));
    // Code 12 is gone and the other four codes remain.
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 15, 20}));
}

TEST_F(SaveFixture, ADeleteHookThatFailsDeletesNothing)
{
    framework::RegisterFunctions::instance().setDeleteHook(
        QStringLiteral("VOC_"), [](const QString &, framework::WindowRecord &) { return false; });
    openWindow();
    goToCode(12);
    SeenBox box;
    modals().answer("OK", &box);
    EXPECT_FALSE(save(3));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("Voce non cancellato !"))) << box.text.toStdString();
    EXPECT_EQ(visibleCodes(), (std::vector<int>{7, 10, 12, 15, 20}));
    // The lock taken for the hook is released even though the hook failed.
    EXPECT_FALSE(area().isLocked(area().recordNumber()));
}
