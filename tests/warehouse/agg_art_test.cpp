#include "stock_fixture.h"

#include "framework/zefofw.h"
#include "masterdata/article_stock.h"
#include "warehouse/magazzino.h"

#include <vector>

using warehouse::AGG_ART;

namespace {

// One call of AGG_ART and the counters of "A1" after it.
struct Step
{
    const char *operation;
    const char *code;
    double quantity = 0, packages = 0, price = 0, amount = 0;
    xbase::Date loadDate, unloadDate;
    Counters after;
};

} // namespace

TEST_F(StockTest, EachOperationMovesOnlyItsCounters)
{
    Counters typed;
    typed.PRCOS = 5; // typed in the article dialog
    addArticle("A1", typed);
    addArticle("A10");
    addArticle("DEL", {}, true);
    Counters c = typed;
    std::vector<Step> steps;
    auto step = [&](Step s) { steps.push_back(s); };

    // Trailing blanks find the article; the opening stock sets the last cost and the average.
    c.INIQT = 10, c.INICOL = 2, c.PRCOS = 4.5, c.IMPCOS = 45, c.MEDCOS = 4.5;
    step({"I+", "A1             ", 10, 2, 4.5, 45, {}, {}, c});
    // Price 0 keeps the last cost, amount 0 the cost amount and the average cost.
    c.CARQT = 3, c.CARCOL = 1, c.ULTCAR = day(2024, 3, 10);
    step({"C+", "A1", 3, 1, 0, 0, day(2024, 3, 10), {}, c});
    // An earlier load date keeps the last load date.
    c.CARQT = 5, c.PRCOS = 6, c.IMPCOS = 57, c.MEDCOS = 3.8;
    step({"C+", "A1", 2, 0, 6, 12, day(2024, 3, 1), {}, c});
    // A minus never touches the last cost or the date, even removing the load that set them.
    c.CARQT = 3, c.IMPCOS = 45, c.MEDCOS = 3.4615; // 45 / 13
    step({"C-", "A1", 2, 0, 7, 12, day(2024, 12, 31), {}, c});
    c.SCAQT = 20, c.SCACOL = 3, c.ULTSCA = day(2024, 4, 2);
    step({"S+", "A1", 20, 3, 0, 0, {}, day(2024, 4, 2), c});
    c.SCAQT = 15, c.SCACOL = 2;
    step({"S-", "A1", 5, 1, 0, 0, {}, day(2024, 5, 1), c});
    c.SCAQT = 16;
    step({"S+", "A1", 1, 0, 0, 0, {}, day(2024, 1, 1), c});
    // Nothing for an operation text that is not one of the six, compared exactly.
    for (const char *other : {" +", " -", "X+", "c+", "C", "C+ ", ""})
        step({other, "A1", 99, 9, 99, 99, day(2030, 1, 1), day(2030, 1, 1), c});
    // Nothing for a prefix of a code, an unknown, a deleted or an empty code.
    for (const char *code : {"A", "A1X", "ZZ", "DEL", "", "   "})
        step({"C+", code, 99, 9, 99, 99, day(2030, 1, 1), {}, c});
    // "I-" with its amount: average from the stored counters, 0 / 3.
    c.INIQT = 0, c.INICOL = 0, c.IMPCOS = 0, c.MEDCOS = 0;
    step({"I-", "A1", 10, 2, 9, 45, {}, {}, c});
    // 20.00 / 3 to four decimals, half away from zero.
    c.PRCOS = 6.6667, c.IMPCOS = 20, c.MEDCOS = 6.6667;
    step({"C+", "A1", 0, 0, 6.6667, 20, {}, {}, c});
    // A divisor brought to 0 with an amount gives average cost 0.
    c.CARQT = 0, c.CARCOL = 0, c.IMPCOS = 15, c.MEDCOS = 0;
    step({"C-", "A1", 3, 1, 0, 5, {}, {}, c});

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &s = steps[i];
        EXPECT_TRUE(AGG_ART({}, s.operation, s.code, s.quantity, s.packages, s.price, s.amount,
                            s.loadDate, s.unloadDate));
        EXPECT_EQ(article("A1"), s.after) << "step " << i << " " << s.operation << " " << s.code;
    }
    EXPECT_EQ(article("A10"), Counters{});
    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    area.goTo(3);
    ASSERT_TRUE(area.isDeleted());
    EXPECT_EQ(countersOf(area), Counters{});
}

TEST_F(StockTest, ARunningStoryIsExactToTheCent)
{
    addArticle("B1");
    const framework::OpenTable articles = framework::APRI_DB("ARTICOLI");
    ASSERT_TRUE(articles);
    const QString alias = articles.alias();
    articles.area().setOrder(2); // the caller's order is given back
    Counters c;

    // Opening stock: 2.5 at 3.3333, amount ROUND(8.33325, 2).
    ASSERT_TRUE(AGG_ART(alias, "I+", "B1", 2.5, 1, 3.3333, 8.33));
    c.INIQT = 2.5, c.INICOL = 1, c.PRCOS = 3.3333, c.IMPCOS = 8.33, c.MEDCOS = 3.332;
    EXPECT_EQ(article("B1"), c);
    // A load at 10 less 12.5%: net price 8.75, amount 35.00.
    ASSERT_TRUE(AGG_ART(alias, "C+", "B1", 4, 2, 8.75, 35, day(2024, 2, 15)));
    c.CARQT = 4, c.CARCOL = 2, c.PRCOS = 8.75, c.IMPCOS = 43.33, c.MEDCOS = 6.6662;
    c.ULTCAR = day(2024, 2, 15);
    EXPECT_EQ(article("B1"), c);
    // A production raises the loaded quantity, not the average cost.
    ASSERT_TRUE(AGG_ART(alias, "C+", "B1", 1.5, 0));
    c.CARQT = 5.5;
    EXPECT_EQ(article("B1"), c);
    // An unload beyond the stock.
    ASSERT_TRUE(AGG_ART(alias, "S+", "B1", 10, 4, 0, 0, {}, day(2024, 3, 1)));
    c.SCAQT = 10, c.SCACOL = 4, c.ULTSCA = day(2024, 3, 1);
    EXPECT_EQ(article("B1"), c);
    articles.area().seek(xbase::Value("ARTICOLO B1"));
    EXPECT_EQ(warehouse::ESI_QTF(alias), -2);
    EXPECT_EQ(warehouse::ESI_CLF(alias), -1);
    // The load removed: last cost and date stay, the average follows the amount.
    ASSERT_TRUE(AGG_ART(alias, "C-", "B1", 4, 2, 0, 35));
    c.CARQT = 1.5, c.CARCOL = 0, c.IMPCOS = 8.33, c.MEDCOS = 2.0825;
    EXPECT_EQ(article("B1"), c);
    // The opening row removed.
    ASSERT_TRUE(AGG_ART(alias, "I-", "B1", 2.5, 1, 0, 8.33));
    c.INIQT = 0, c.INICOL = 0, c.IMPCOS = 0, c.MEDCOS = 0;
    EXPECT_EQ(article("B1"), c);
    EXPECT_EQ(articles.area().order(), 2);
}

TEST_F(StockTest, ManySmallOperationsStayExactToTheCent)
{
    addArticle("C1");
    const framework::OpenTable articles = framework::APRI_DB("ARTICOLI");
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(AGG_ART(articles.alias(), "C+", "C1", 0.01, 1, 0.1, 0.1));
        ASSERT_TRUE(AGG_ART(articles.alias(), "S+", "C1", 0.07, 0));
    }
    Counters c;
    c.CARQT = 10, c.CARCOL = 1000, c.SCAQT = 70, c.PRCOS = 0.1, c.IMPCOS = 100, c.MEDCOS = 10;
    EXPECT_EQ(article("C1"), c);
    articles.area().goTop();
    EXPECT_EQ(warehouse::ESI_QTF(articles.alias()), -60);
}

TEST_F(StockTest, ACounterThatWouldNotFitChangesNothing)
{
    Counters big;
    big.IMPCOS = 99999999999.99; // N 14.2 is full
    addArticle("D1", big);
    EXPECT_FALSE(AGG_ART({}, "C+", "D1", 1, 1, 2, 1));
    EXPECT_EQ(article("D1"), big);
}

TEST_F(StockTest, ARefusedLockChangesNothingAndSaysSo)
{
    addArticle("A1");
    addArticle("A2");
    ASSERT_TRUE(secondWorkstation.hold({.table = "ARTICOLI", .record = 2}));

    modals().answer("Annulla");
    EXPECT_FALSE(AGG_ART({}, "C+", "A2", 5, 1, 3, 15, day(2024, 1, 1)));
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text, QString::fromUtf8("Il Record è occupato da un altro utente !"));
    EXPECT_EQ(article("A2"), Counters{});
    // The other article is free.
    EXPECT_TRUE(AGG_ART({}, "C+", "A1", 5, 1, 3, 15));
    EXPECT_EQ(article("A1").CARQT, 5);
    EXPECT_EQ(warehouse::stockNotUpdatedMessage({"A2             ", "B7", "A2"}),
              "Giacenza non aggiornata per: A2, B7. Eseguire Verifica Archivi.");
}

TEST_F(StockTest, ALoopInOneWorkAreaLeavesNoRecordLocked)
{
    for (int i = 1; i <= 50; ++i)
        addArticle(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')));
    const framework::OpenTable articles = framework::APRI_DB("ARTICOLI");
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(AGG_ART(articles.alias(), "S+", QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')),
                            i, 1));
    }
    for (std::uint32_t record = 1; record <= 50; ++record)
        EXPECT_FALSE(articles.area().isLocked(record)) << record;
    // Another opening can take every one of them.
    table::WorkArea other;
    ASSERT_EQ(other.open("ARTICOLI", false), table::OpenResult::Opened);
    for (std::uint32_t record = 1; record <= 50; ++record)
        EXPECT_TRUE(other.lockRecord(record)) << record;
    EXPECT_EQ(article("L50").SCAQT, 50);
}

TEST_F(StockTest, ALockTheCallerHeldIsKept)
{
    addArticle("K1");
    const framework::OpenTable articles = framework::APRI_DB("ARTICOLI");
    ASSERT_TRUE(framework::R_LOCK(articles.alias()));
    ASSERT_TRUE(AGG_ART(articles.alias(), "C+", "K1", 1, 0));
    EXPECT_TRUE(articles.area().isLocked(1));
}

TEST_F(StockTest, StockFiguresOfTheArticleRecord)
{
    Counters c;
    c.INIQT = 0.1, c.CARQT = 0.2, c.SCAQT = 0.3, c.INICOL = 1, c.CARCOL = 2, c.SCACOL = 5;
    addArticle("E1", c);
    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    EXPECT_EQ(masterdata::quantityOnHand(area), 0); // no binary residue
    EXPECT_EQ(masterdata::packagesOnHand(area), -2);
    area.goBottom();
    area.skip(1);
    EXPECT_EQ(masterdata::quantityOnHand(area), 0);
    EXPECT_EQ(masterdata::averageCost(20, 1, 2), 6.6667);
    EXPECT_EQ(masterdata::averageCost(-20, 1, 2), -6.6667);
    EXPECT_EQ(masterdata::averageCost(15, 3, -3), 0);
}
