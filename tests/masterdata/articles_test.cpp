/*
 * Tests the article, VAT-code and payment-term registers over the ArticlesTest fixture. It covers
 * the checks that accept or refuse a new code, and the article list window: its description order,
 * stock column, type colours, count caption and search. It also covers the article picker behind
 * ART_SEL. Each test writes its rows first and then calls the register function. Any picker or
 * prompt that the call opens is handled by a step queued on the script before the call.
 */
#include "articles_fixture.h"


#include <QToolButton>

using masterdata::ART_SEL;

namespace {

struct CodeCase
{
    // Chooses both the check function and the buffer's type: "ART" codes are text, the other two
    // are numbers.
    const char *register_; // "ART", "IVA", "PAG"
    const char *typed;
    bool accepted;
};

} // namespace

class NewCodes : public ArticlesTest, public testing::WithParamInterface<CodeCase>
{
};

TEST_P(NewCodes, CheckRefusesEmptyZeroAndTakenCodes)
{
    addArticle({"A1", "VITE"});
    addVat(22, 22, "ORDINARIA");
    addTerm(3, "RIMESSA DIRETTA");
    framework::EditBuffers buffers;
    const CodeCase c = GetParam();
    const bool text = QString(c.register_) == "ART";
    buffers.set("ACODE", text ? xbase::Value(QString(c.typed).leftJustified(15))
                              : xbase::Value(QString(c.typed).toDouble()));
    gui::EditField field(buffers.ref("ACODE"), text ? "@!" : "@E 999", nullptr, text ? 15 : 3);
    bool result = false;
    if (text)
        result = masterdata::ART_CHK(field);
    else if (QString(c.register_) == "IVA")
        result = masterdata::IVA_CHK(field);
    else
        result = masterdata::PAG_CHK(field);
    EXPECT_EQ(result, c.accepted);
    EXPECT_EQ(table::workAreas().areaOf("ARTICOLI_1"), 0) << "the check's table is closed";
}

// Against the rows added in the test: "A1", VAT 22 and term 3 are taken, while "" and 0 are
// refused as empty. "A10", "a2", 4 and 30 are free; "A10" shows that a code starting with a taken
// one is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewCodes,
    testing::Values(CodeCase{"ART", "A1", false}, CodeCase{"ART", "A10", true},
                    CodeCase{"ART", "", false}, CodeCase{"ART", "a2", true},
                    CodeCase{"IVA", "22", false}, CodeCase{"IVA", "0", false},
                    CodeCase{"IVA", "4", true}, CodeCase{"PAG", "3", false},
                    CodeCase{"PAG", "0", false}, CodeCase{"PAG", "30", true}));

// The article list: its search, colours and counts.
class ArticleList : public ArticlesTest
{
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // The five rows come out the same in code and in description order: A10 (ANCORA), BULLONE,
        // MO1 (MANODOPERA), VITE10 (VITE DA LEGNO), VITI (ZZ VITI SFUSE).
        addArticle({"VITE10", "VITE DA LEGNO", false, true});
        addArticle({"VITI", "ZZ VITI SFUSE"});
        addArticle({"BULLONE", "BULLONE M8", false, false, true});
        addArticle({"MO1", "MANODOPERA OPERAIO", true, true});
        addArticle({"A10", "ANCORA", false, false, false, 10, 5, 2.5});
    }

    framework::ListWindow *open()
    {
        // ART_BRW returns with the list window shown; openedList activates that window and returns
        // it.
        masterdata::ART_BRW();
        return openedList();
    }

    // Runs the search on the window with the text typed in its prompt.
    void search(framework::ListWindow &window, const QString &text)
    {
        // The prompt step types the text into the first edit field it finds and clicks the button
        // captioned "&CERCA"; a modal without an edit field is just closed.
        script->then([text](QWidget &modal) {
            auto *field = modal.findChild<gui::EditField *>();
            if (!field) {
                modal.close();
                return;
            }
            QTest::keyClicks(field, text);
            for (QPushButton *button : modal.findChildren<QPushButton *>())
                if (button->text() == "&CERCA")
                    button->click();
        });
        // ART_SRC opens the prompt itself; script->done() then confirms that the queued step was
        // used.
        masterdata::ART_SRC(window.record(), 0);
        EXPECT_TRUE(script->done());
    }
};

TEST_F(ArticleList, OpensInDescriptionOrderCountedWithStockAndTypeColours)
{
    framework::ListWindow *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO ARTICOLI - [ 5 Articoli ]");
    EXPECT_EQ(window->record().area()->order(), 2);
    gui::Grid &grid = *window->grid();
    EXPECT_EQ(grid.header(3), "Giacenza");
    // Walked one row at a time with skip(1). A10's stock is 10 + 5 - 2.5 = 12.5, shown as "12,50".
    // Consumables give (128, 0, 0), labour gives (0, 0, 128) even with material set, material
    // alone gives (0, 128, 0), and no flag gives black.
    const struct
    {
        const char *code;
        const char *stock;
        QColor colour;
    } rows[] = {{"A10", "12,50", QColor(0, 0, 0)},
                {"BULLONE", "0,00", QColor(128, 0, 0)},
                {"MO1", "0,00", QColor(0, 0, 128)}, // labour before material
                {"VITE10", "0,00", QColor(0, 128, 0)},
                {"VITI", "0,00", QColor(0, 0, 0)}};
    for (const auto &row : rows) {
        EXPECT_EQ(grid.cellText(0), row.code);
        EXPECT_EQ(grid.cellText(3).trimmed(), row.stock) << row.code;
        const QModelIndex index = grid.view()->model()->index(grid.selectedRow(), 0);
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color(), row.colour) << row.code;
        grid.skip(1);
    }
}

// The bar carries eight tool buttons, and the article code change among them is enabled in this
// list.
TEST_F(ArticleList, CodeChangeButtonIsEnabled)
{
    framework::ListWindow *window = open();
    ASSERT_TRUE(window);
    QToolButton *change = nullptr;
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->toolTip() == "Cambio Codice Articolo")
            change = button;
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->isEnabled());
    EXPECT_EQ(window->findChildren<QToolButton *>().size(), 8);
}

struct SearchCase
{
    const char *typed;
    int order;
    const char *code; // where the window stands
};

class ArticleSearch : public ArticleList, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(ArticleSearch, CodeOrDescription)
{
    framework::ListWindow *window = open();
    ASSERT_TRUE(window);
    search(*window, GetParam().typed);
    EXPECT_EQ(window->record().area()->order(), GetParam().order);
    EXPECT_EQ(window->grid()->cellText(0), GetParam().code);
}

// Read together, the cases show that a text matching a code keeps code order on that code. A short
// text, of two or four characters here, moves in code order to the next code. A longer text that
// is no code moves in description order, to the last row once it is past them all.
INSTANTIATE_TEST_SUITE_P(
    Texts, ArticleSearch,
    testing::Values(SearchCase{"vite", 1, "VITE10"},        // 4 characters: code order from VITE
                    SearchCase{"viti", 1, "VITI"},          // a code: stays there
                    SearchCase{"bullone", 1, "BULLONE"},    // a long text that is a code
                    SearchCase{"manodop", 2, "MO1"},        // 7 characters, no code: descriptions
                    SearchCase{"zzzzzzz", 2, "VITI"},       // past every description: the last
                    SearchCase{"a1", 1, "A10"}));           // short: the next code

TEST_F(ArticleList, CountCaptionLeavesOutDeletedArticles)
{
    {
        // Whichever record goTop reaches is marked deleted through a separate work area and
        // committed before the list opens; the caption then counts 4 of the 5 rows.
        table::WorkArea area;
        ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
        area.goTop();
        ASSERT_TRUE(area.lockRecord());
        area.markDeleted();
        area.commit();
        area.close();
    }
    framework::ListWindow *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO ARTICOLI - [ 4 Articoli ]");
}

// The article picker.
class ArticlePicker : public ArticlesTest
{
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // A10 carries the defaults. B2 is written field by field so that every copied buffer gets
        // a value other than its empty start. In description order BULLONE (B2) comes before ZINCO
        // (A10).
        addArticle({"A10", "ZINCO"});
        addRow("ARTICOLI", {{"CODART", xbase::Value(QStringLiteral("B2"))},
                            {"DESART", xbase::Value(QStringLiteral("BULLONE"))},
                            {"UM", xbase::Value(QStringLiteral("KG"))},
                            {"QTCF", xbase::Value(2.5)},
                            {"CODIVA", xbase::Value(22)},
                            {"PRVEN", xbase::Value(1.2345)},
                            {"PRCOS", xbase::Value(0.5)},
                            {"MANODOP", xbase::Value(true)},
                            {"MEDCOS", xbase::Value(0.75)},
                            {"INIQT", xbase::Value(4.0)}});
        // Every buffer the picker fills starts as empty text. AMEDCOS and AINIQT then start at 0,
        // so the test can see the picker leave them at 0 while B2 holds 0.75 and 4.
        for (const QString &name : masterdata::articlePickerBuffers())
            buffers.set(name, xbase::Value(QString()));
        buffers.set("AMEDCOS", xbase::Value(0.0));
        buffers.set("AINIQT", xbase::Value(0.0));
    }
    framework::EditBuffers buffers;
};

TEST_F(ArticlePicker, ExactCodeCopiesTheTenBuffersOnly)
{
    // "b2" is typed in lower case and still matches B2 without opening the list; the code field
    // then reads "B2".
    CallingFields fields(buffers, "ACODART", xbase::Value(QStringLiteral("b2")), "ADESART");
    SeenList seen;
    inspectList(seen, false);
    EXPECT_TRUE(ART_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(fields.codeField->text().trimmed(), "B2");
    EXPECT_EQ(fields.descriptionField->text().trimmed(), "BULLONE");
    EXPECT_EQ(buffers.value("AUM").text(), "KG");
    EXPECT_EQ(buffers.value("AQTCF").number(), 2.5);
    EXPECT_EQ(buffers.value("ACODIVA").number(), 22);
    EXPECT_EQ(buffers.value("APRVEN").number(), 1.2345);
    EXPECT_EQ(buffers.value("APRCOS").number(), 0.5);
    EXPECT_TRUE(buffers.value("AMANODOP").logical());
    EXPECT_FALSE(buffers.value("ACONSUMO").logical());
    EXPECT_EQ(buffers.value("AMEDCOS").number(), 0) << "not among the ten";
    EXPECT_EQ(buffers.value("AINIQT").number(), 0) << "not among the ten";
    script->then([](QWidget &modal) { modal.close(); });
}

TEST_F(ArticlePicker, CodeNotFoundOpensTheListInDescriptionOrder)
{
    // "A1" matches no code, so ART_SEL opens the picker in description order at the first
    // description not before "A1", which is BULLONE. Escape closes it without a choice, so ART_SEL
    // returns false.
    CallingFields fields(buffers, "ACODART", xbase::Value(QStringLiteral("A1")), "ADESART");
    SeenList seen;
    inspectList(seen, false);
    EXPECT_FALSE(ART_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.caption, "Archivio Articoli - F1=Ins - F2=Mod - F3=Can");
    EXPECT_EQ(seen.size, QSize(870, 397));
    EXPECT_EQ(seen.order, 2);
    EXPECT_EQ(seen.row.value(1), "BULLONE") << "the first description from \"A1\" on";
    EXPECT_EQ(seen.colour, QColor(0, 0, 128)) << "the type colour in the picker";
}

TEST_F(ArticlePicker, EmptyCodePassesUnlessRequired)
{
    // One SeenList and one queued step serve both calls. The first call opens no list and leaves
    // the step waiting. The second call, with the code required, opens the list, which the step
    // closes with Enter on its first row, B2.
    CallingFields fields(buffers, "ACODART", xbase::Value(QStringLiteral("")), "ADESART");
    SeenList seen;
    inspectList(seen, true);
    EXPECT_TRUE(ART_SEL(buffers, fields.codeField, fields.descriptionField));
    EXPECT_FALSE(seen.opened) << "an empty code is allowed";
    EXPECT_EQ(buffers.value("ADESART").text().trimmed(), "");

    EXPECT_TRUE(ART_SEL(buffers, fields.codeField, fields.descriptionField, true));
    EXPECT_TRUE(seen.opened) << "required: the list opens";
    EXPECT_EQ(seen.row.value(0), "B2") << "at the first description";
    EXPECT_EQ(fields.codeField->text().trimmed(), "B2") << "Enter chose it";
}
