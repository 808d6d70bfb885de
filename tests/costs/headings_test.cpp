/*
 * Tests the heading archives of costs and revenues: the list window's new-heading dialog with its
 * code check, the toolbar and the list print, and selectHeading. selectHeading fills a caller's
 * code and description buffers straight from a typed code, or else through a picker or a prompt.
 * The fixture adds headings 3, 5 and 9 on the cost side. Each modal callback is queued on the
 * answerer before the key press or call that opens its dialog.
 */
#include "costs_fixture.h"

#include "costs/headings.h"
#include "framework/edit_buffers.h"
#include "framework/picker.h"
#include "platform/gui/tbar.h"

#include <QLabel>
#include <QToolButton>

namespace {

class Headings : public CostsTest
{
protected:
    void SetUp() override
    {
        CostsTest::SetUp();
        addHeading(costSide(), 3, "AFFITTO");
        addHeading(costSide(), 5, "ENERGIA");
        addHeading(costSide(), 9, "TELEFONO");
    }

    // The buffers of a movement dialog and a code field over a text, as the dialog has them.
    struct Caller
    {
        framework::EditBuffers buffers;
        xbase::Value typed;
        std::unique_ptr<gui::EditField> code;
        // The text is padded to six characters, as a code field holds it, so "5" becomes "5" and
        // five blanks. ACODCOS and ADESCOS start as zero and fifty blanks, for selectHeading to
        // overwrite.
        explicit Caller(const QString &text) : typed(text.leftJustified(6))
        {
            buffers.set("ACODCOS", xbase::Value(0));
            buffers.set("ADESCOS", xbase::Value(QString(50, ' ')));
            code = std::make_unique<gui::EditField>(gui::ValueRef::of(typed), "@!");
        }
    };

    // Types into a field that kept the focus: its text is cleared first.
    static void retype(gui::EditField *edit, const QString &text)
    {
        // Home followed by four Deletes clears what an earlier call typed; four is enough for the
        // one-digit codes these tests type.
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Tab leaves the field, which runs its check. processEvents lets any refusal box be
        // answered before the focus is looked at.
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The heading the picker stands on when it opens, then Enter chooses it.
    static void pickCurrent(QString &shown, QString &caption)
    {
        // Queued before the picker opens. The description is read before Return, so it is the row
        // the picker opened on.
        modals().then<framework::PickerDialog>([&shown, &caption](framework::PickerDialog &picker) {
            caption = picker.windowTitle();
            shown = picker.record().area()->value(u"DESCOS").text().trimmed();
            QTest::keyClick(picker.grid()->view(), Qt::Key_Return);
        });
    }
};

} // namespace

TEST_F(Headings, ANewCodeMustBeFreeAndNotZeroOrTheFieldKeepsTheFocus)
{
    // openHeadings reports whether it opened. Only then is openListWindow asked for the window, so
    // a failure reaches the ASSERT as null.
    framework::ListWindow *window = activate(costs::openHeadings(costSide()) ? openListWindow() : nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO COSTI");
    // Every box is answered OK. mark counts the boxes seen so far, so boxesSince returns only
    // those shown from here on.
    modals().answerEveryBox("OK");
    const std::size_t mark = modals().seen.size();
    bool keptOnZero = false, keptOnTaken = false;
    modals().then([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Nuovo Costo");
        gui::EditField *code = field(dialog, "ACODCOS");
        type(code, "0");
        // Zero is refused and the field keeps the focus. qWaitFor gives the refusal box time to be
        // answered first.
        keptOnZero = QTest::qWaitFor([code] { return code->hasFocus(); });
        // Code 5 belongs to ENERGIA, so it is refused too. Code 7 is free and lets the focus move
        // on.
        retype(code, "5");
        keptOnTaken = QTest::qWaitFor([code] { return code->hasFocus(); });
        retype(code, "7");
        EXPECT_FALSE(code->hasFocus());
        type(field(dialog, "ADESCOS"), "CANCELLERIA");
        button(dialog, "&SALVA")->click();
    });
    press(window, Qt::Key_F1);
    EXPECT_TRUE(keptOnZero);
    EXPECT_TRUE(keptOnTaken);
    // Each refused code is told, then the save.
    ASSERT_EQ(boxesSince(mark).size(), 3u);
    EXPECT_EQ(boxesSince(mark)[0].text, "Il campo \"CODICE\" va compilato.");
    EXPECT_EQ(boxesSince(mark)[1].text,
              QString::fromUtf8("Il valore del campo \"CODICE\" non è ammesso."));
    EXPECT_EQ(boxesSince(mark)[2].text, "Costo Salvato !");
    // The three headings from SetUp plus CANCELLERIA.
    EXPECT_EQ(liveCount("COSTI"), 4);
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("COSTI", false), table::OpenResult::Opened);
        // The new record, code 7, is expected at the bottom of order 0.
        area.setOrder(0);
        area.goBottom();
        EXPECT_EQ(area.value(u"CODCOS").number(), 7);
        EXPECT_EQ(area.value(u"DESCOS").text().trimmed(), "CANCELLERIA");
    }

    // The check itself, as the movement side and the dialog call it.
    xbase::Value value(0);
    gui::EditField code(gui::ValueRef::of(value), "@E 999");
    // Zero and 5 are refused. Code 7 is now taken by the heading just saved, and 8 is still free.
    for (const auto &[number, free] : {std::pair{0, false}, {5, false}, {7, false}, {8, true}}) {
        value = xbase::Value(number);
        // refresh makes the field show the new value before headingCodeIsFree reads it.
        code.refresh();
        EXPECT_EQ(costs::headingCodeIsFree(costSide(), code), free) << number;
    }
}

TEST_F(Headings, TheListWindowHasTheSevenButtonsAndPrintsItsCaptionAlone)
{
    ASSERT_TRUE(costs::openHeadings(revenueSide()));
    framework::ListWindow *window = activate(openListWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO RICAVI");
    EXPECT_EQ(window->grid()->header(1), "Descrizione Ricavo");
    QStringList tips;
    for (const QToolButton *b : window->bar()->findChildren<QToolButton *>())
        tips << b->toolTip();
    EXPECT_EQ(tips, (QStringList{"[F1] Nuovo Ricavo", "[F2] Modifica Ricavo",
                                 "[F3] Cancella Ricavo", "[F4] Mostra Ricavo",
                                 "[F5] Anteprima Stampa Elenco Ricavi",
                                 "[F6] Stampa Elenco Ricavi", "[F8] Ricerca Ricavo"}));

    // Added after the window opened. Refreshing the grid shows it, and the print below finds it as
    // its only row.
    addHeading(revenueSide(), 2, "SERVIZI");
    window->grid()->refresh();
    QStringList titles, columns, cells;
    std::vector<int> widths;
    bool anyTotal = false;
    // The runner only records what the report would print and walks its rows, returning true in
    // place of printing.
    framework::setListReportRunner([&](framework::ListReport &report) {
        titles = report.titles;
        for (const auto &column : report.columns) {
            columns << column.title;
            widths.push_back(column.width);
            anyTotal = anyTotal || column.total;
        }
        for (report.goTop(); report.more(); report.skip())
            cells << report.columns[0].data().trimmed() + "|" + report.columns[1].data().trimmed();
        return true;
    });
    EXPECT_TRUE(framework::callListPrint(window->record(), true));
    // The caption alone with an empty second line, two columns and no column totalled.
    EXPECT_EQ(titles, (QStringList{"ARCHIVIO RICAVI", ""}));
    EXPECT_EQ(columns, (QStringList{"Codice", "Descrizione Ricavo"}));
    EXPECT_EQ(widths, (std::vector<int>{10, 65}));
    EXPECT_FALSE(anyTotal);
    EXPECT_EQ(cells, QStringList{"2|SERVIZI"});
}

TEST_F(Headings, ACodeTypedPicksItsHeadingWithoutThePicker)
{
    Caller caller("5");
    // An existing code sets both buffers with no modal at all, as the empty seen list shows.
    EXPECT_TRUE(costs::selectHeading(costSide(), caller.buffers, caller.code.get(), nullptr));
    EXPECT_EQ(caller.buffers.value("ACODCOS").number(), 5);
    EXPECT_EQ(caller.buffers.value("ADESCOS").text().trimmed(), "ENERGIA");
    // The code field is rewritten right-aligned in six characters.
    EXPECT_EQ(caller.code->value().text(), "     5");
    EXPECT_TRUE(modals().seen.empty());
}

TEST_F(Headings, AnyOtherTextOpensThePickerNearIt)
{
    struct Case
    {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"ENE", "ENERGIA"},  // the first description at or after the text
        {"b", "ENERGIA"},    // upper-cased
        {"6", "TELEFONO"},   // a number that is no code: the next higher code
        {"99", "TELEFONO"},  // past the last: the last
    };
    // Each case opens the picker. pickCurrent records where it stands and accepts that row, so the
    // description buffer must get the same heading.
    for (const Case &c : cases) {
        Caller caller(c.typed);
        QString shown, caption;
        pickCurrent(shown, caption);
        EXPECT_TRUE(costs::selectHeading(costSide(), caller.buffers, caller.code.get(), nullptr))
            << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_EQ(caption, "Archivio Costi - F1=Ins - F2=Mod - F3=Can");
        EXPECT_EQ(caller.buffers.value("ADESCOS").text().trimmed(), c.shown) << c.typed;
    }
}

TEST_F(Headings, WithoutACodeFieldThePromptAsksAndItsCancelChoosesNothing)
{
    framework::EditBuffers buffers;
    buffers.set("ACODRIC", xbase::Value(0));
    QString caption;
    QStringList labels;
    modals().then([&](QWidget &prompt) {
        caption = prompt.windowTitle();
        for (const QLabel *label : prompt.findChildren<QLabel *>())
            labels << label->text();
        prompt.close();
    });
    // With no code field a prompt asks for the code. Closing it makes selectHeading return false
    // and leaves ACODRIC at zero.
    EXPECT_FALSE(costs::selectHeading(revenueSide(), buffers, nullptr, nullptr));
    EXPECT_EQ(caption, "Seleziona Ricavo");
    EXPECT_TRUE(labels.contains("Codice Ricavo ricercare:")) << labels.join('|').toStdString();
    EXPECT_EQ(buffers.value("ACODRIC").number(), 0);
}
