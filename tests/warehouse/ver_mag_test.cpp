/*
 * Checks VER_MAG, which recounts each article's stock counters in ARTICOLI from the opening, load,
 * production, adjustment and unload tables, and its run as a follow-up of the archive rebuild.
 * Helpers append raw rows to those tables. Each test compares the rewritten counters with values
 * worked out by hand, and garbled() fills articles beforehand so that any counter the recount
 * fails to rewrite shows up. A randomised test applies AGG_ART increments and removals, then
 * checks that the recount reaches the same totals. Other tests hold tables or records from a
 * second workstation and check which articles stay untouched and what gets reported.
 */
#include "stock_fixture.h"

#include "framework/zefofw.h"
#include "platform/table/dbf_file.h"
#include "platform/xbase/numbers.h"
#include "warehouse/entries.h"
#include "warehouse/magazzino.h"
#include "warehouse/ver_mag.h"

#include <cstring>
#include <random>

using warehouse::VER_MAG;
using xbase::Value;

namespace {

// Appends a RIMANENZ row. The recount counts opening rows whatever date it is given, and the last
// such row of a code sets PRCOS.
void addOpening(const QString &code, double quantity, double packages, double cost, double amount)
{
    addRecord("RIMANENZ", {{"CODART", code}, {"QT", quantity}, {"COLLI", packages},
                           {"PU", cost}, {"IMP", amount}});
}

// Appends a CARICO row. The registration date decides the order of loads and the date cutoff,
// while ULTCAR takes the document date of the last registered load.
void addLoad(const xbase::Date &registered, const QString &code, double quantity, double packages,
             double price, double discount, double amount, const xbase::Date &documentDate)
{
    addRecord("CARICO", {{"DATAREG", registered}, {"CODART", code}, {"QT", quantity},
                         {"COLLI", packages}, {"PU", price}, {"SCO", discount}, {"IMP", amount},
                         {"CARDEL", documentDate}});
}

// A production ("PRODUZIO") or adjustment ("RETTIFI") row.
void addMovement(const QString &table, const QString &movement, const xbase::Date &registered,
                 const QString &code, double quantity, double packages)
{
    addRecord(table, {{"MOV", movement}, {"DATAREG", registered}, {"CODART", code},
                      {"QT", quantity}, {"COLLI", packages}});
}

// Appends a SCARICO row, whose registration date can become ULTSCA.
void addUnload(const xbase::Date &registered, const QString &code, double quantity, double packages)
{
    addRecord("SCARICO",
              {{"DATAREG", registered}, {"CODART", code}, {"QT", quantity}, {"COLLI", packages}});
}

// None of these values comes out of a recount of the tests' rows, so a field the recount leaves
// alone stays visibly different from the expected result.
Counters garbled()
{
    Counters c;
    c.PRCOS = 1.2345, c.MEDCOS = 77, c.IMPCOS = 999.99, c.INIQT = 5, c.CARQT = 6, c.SCAQT = 7;
    c.INICOL = 1, c.CARCOL = 2, c.SCACOL = 3, c.ULTCAR = day(2020, 1, 1);
    c.ULTSCA = day(2020, 1, 2);
    return c;
}

// Runs VER_MAG with a throwaway label and meter and returns its list of what was not done, which
// is empty on success. An empty date means no cutoff. With a date and copy, the tests find the
// results in T_ARTICO while ARTICOLI keeps its old counters.
QStringList recount(const xbase::Date &date = {}, table::WorkArea *copy = nullptr)
{
    gui::MeterLabel label;
    gui::Meter meter;
    return VER_MAG(label, meter, date, copy);
}

} // namespace

class VerMag : public StockTest
{
protected:
    // Two loads registered out of document-date order, the later one typed first, an opening
    // row and two unloads.
    void addTwoLoads()
    {
        addArticle("A1", garbled());
        addOpening("A1", 2, 1, 4, 8);
        // Registered last but with the earlier document date, so the undated recount takes PRCOS 8
        // and ULTCAR 2024-03-01 from this row.
        addLoad(day(2024, 4, 10), "A1", 5, 2, 8, 0, 40, day(2024, 3, 1));
        // Net price is 10 less 10%, which is 9, so the amount is 3 × 9 = 27.
        addLoad(day(2024, 3, 20), "A1", 3, 1, 10, 10, 27, day(2024, 3, 18));
        addUnload(day(2024, 5, 2), "A1", 1, 0);
        addUnload(day(2024, 4, 1), "A1", 0.5, 1);
    }
};

TEST_F(VerMag, TwoLoadsAtDifferentNetPricesWithoutADate)
{
    addTwoLoads();
    EXPECT_TRUE(recount().isEmpty());
    Counters c;
    c.INIQT = 2, c.INICOL = 1, c.CARQT = 8, c.CARCOL = 3, c.SCAQT = 1.5, c.SCACOL = 1;
    c.PRCOS = 8;                 // the later registered load's net price
    c.ULTCAR = day(2024, 3, 1);  // that load's document date, not the latest one
    c.ULTSCA = day(2024, 5, 2);
    // IMPCOS sums the opening and load amounts, 8+40+27=75. MEDCOS divides that by the opening
    // plus loaded quantity, 75/(2+8)=7.5.
    c.IMPCOS = 75, c.MEDCOS = 7.5;
    EXPECT_EQ(article("A1"), c);
}

// At 2024-04-01 the load registered on 04-10 drops out, but the unload registered on 04-01 itself
// counts, so the cutoff includes that day. This gives IMPCOS 8+27=35 and MEDCOS 35/(2+3)=7.
TEST_F(VerMag, AtADateTheLaterLoadIsLeftOutAndTheArticlesStayAsTheyWere)
{
    addTwoLoads();
    framework::TemporaryCopy copy = setup::GEN_TEMP();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(recount(day(2024, 4, 1), copy.area.get()).isEmpty());
    copy.area.reset();
    Counters c;
    c.INIQT = 2, c.INICOL = 1, c.CARQT = 3, c.CARCOL = 1, c.SCAQT = 0.5, c.SCACOL = 1;
    c.PRCOS = 9, c.ULTCAR = day(2024, 3, 18), c.ULTSCA = day(2024, 4, 1);
    c.IMPCOS = 35, c.MEDCOS = 7;
    EXPECT_EQ(article("A1", "T_ARTICO"), c);
    EXPECT_EQ(article("A1"), garbled());
}

// The undated load counts at 2024-01-01 while the load registered on 01-02 does not. That gives
// IMPCOS 2 and MEDCOS 2/(4+1)=0.4.
TEST_F(VerMag, AtADateRowsWithoutADateCountAndOpeningRowsAlways)
{
    addArticle("A1");
    addOpening("A1", 4, 0, 0, 0);
    addLoad({}, "A1", 1, 0, 2, 0, 2, {});
    addLoad(day(2024, 1, 2), "A1", 10, 0, 3, 0, 30, day(2024, 1, 2));
    framework::TemporaryCopy copy = setup::GEN_TEMP();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(recount(day(2024, 1, 1), copy.area.get()).isEmpty());
    copy.area.reset();
    Counters c;
    c.INIQT = 4, c.CARQT = 1, c.PRCOS = 2, c.IMPCOS = 2, c.MEDCOS = 0.4;
    EXPECT_EQ(article("A1", "T_ARTICO"), c);
}

TEST_F(VerMag, TheLastOpeningRowOfACodeGivesTheLastCost)
{
    addArticle("A1");
    addArticle("B1");
    addOpening("A1", 1, 0, 3, 3);
    addOpening("B1", 1, 0, 9, 9);
    addOpening("A1", 1, 0, 5, 5);
    // A1's rows cost 3, 5 and then 0, with B1's row in between. PRCOS comes from A1's last row,
    // IMPCOS is 3+5+0=8 and MEDCOS is 8/(1+1+2)=2.
    addOpening("A1", 2, 0, 0, 0);
    EXPECT_TRUE(recount().isEmpty());
    EXPECT_EQ(article("A1").PRCOS, 0); // the last row's cost, 0 included
    EXPECT_EQ(article("A1").IMPCOS, 8);
    EXPECT_EQ(article("A1").MEDCOS, 2);
    EXPECT_EQ(article("B1").PRCOS, 9);
}

TEST_F(VerMag, WhatEachKindOfArticleGets)
{
    // Unloads only: negative stock, last cost, cost amount and average cost 0.
    addArticle("U1", garbled());
    addUnload(day(2024, 2, 1), "U1", 3, 1);
    addUnload(day(2024, 2, 3), "U1", 0.25, 0);
    // A zero-cost opening row sets the last cost to 0.
    Counters typed;
    typed.PRCOS = 5;
    // Z1 and P1 start with PRCOS 5, which the recount replaces with 0.
    addArticle("Z1", typed);
    addOpening("Z1", 1, 0, 0, 0);
    // Production and adjustment rows other than "C" and "S" are ignored.
    addArticle("P1", typed);
    // "C" rows of both tables feed CARQT and CARCOL, giving 4+2=6 and 2+0=2. "S" rows feed SCAQT
    // and SCACOL, giving 1+0.5=1.5 and 0+1=1. None of them sets a cost or a date.
    addMovement("PRODUZIO", "C", day(2024, 1, 5), "P1", 4, 2);
    addMovement("PRODUZIO", "S", day(2024, 1, 5), "P1", 1, 0);
    addMovement("PRODUZIO", " ", day(2024, 1, 5), "P1", 100, 10);
    addMovement("PRODUZIO", "X", day(2024, 1, 5), "P1", 50, 5);
    addMovement("RETTIFI", "C", day(2024, 1, 6), "P1", 2, 0);
    addMovement("RETTIFI", "S", day(2024, 1, 6), "P1", 0.5, 1);
    addMovement("RETTIFI", "", day(2024, 1, 6), "P1", 7, 7);
    // No movements: zero quantities, costs and dates kept, second-unit counters untouched.
    addArticle("N1", garbled());
    // Written raw with second-unit fields. The recount zeroes INIQT but keeps INIQT2 and SCACOL2.
    addRecord("ARTICOLI", {{"CODART", "N2"}, {"INIQT2", 7.5}, {"SCACOL2", 3}, {"INIQT", 1}});
    // A code of no article only builds an entry.
    addUnload(day(2024, 2, 1), "NESSUNO", 9, 9);

    EXPECT_TRUE(recount().isEmpty());

    Counters u1;
    u1.SCAQT = 3.25, u1.SCACOL = 1, u1.ULTSCA = day(2024, 2, 3);
    EXPECT_EQ(article("U1"), u1);
    Counters z1;
    z1.INIQT = 1;
    EXPECT_EQ(article("Z1"), z1);
    Counters p1;
    p1.CARQT = 6, p1.CARCOL = 2, p1.SCAQT = 1.5, p1.SCACOL = 1;
    EXPECT_EQ(article("P1"), p1);
    Counters n1 = garbled();
    // Only the quantities and packages are zeroed; garbled costs and dates survive an article
    // without movements.
    n1.INIQT = n1.CARQT = n1.SCAQT = n1.INICOL = n1.CARCOL = n1.SCACOL = 0;
    EXPECT_EQ(article("N1"), n1);

    table::WorkArea area;
    ASSERT_EQ(area.open("ARTICOLI", false), table::OpenResult::Opened);
    ASSERT_TRUE(area.seek(Value("N2")));
    EXPECT_EQ(area.value(u"INIQT").number(), 0);
    EXPECT_EQ(area.value(u"INIQT2").number(), 7.5);
    EXPECT_EQ(area.value(u"SCACOL2").number(), 3);
    const framework::OpenTable articles = framework::APRI_DB("ARTICOLI");
    ASSERT_TRUE(articles.area().seek(Value("U1")));
    // With only unloads counted, U1's stock left comes out negative: -3.25 in quantity and -1 in
    // packages.
    EXPECT_EQ(warehouse::ESI_QTF(articles.alias()), -3.25);
    EXPECT_EQ(warehouse::ESI_CLF(articles.alias()), -1);
}

namespace {

// The fifteen numeric counters, for the first unit and for the second unit (suffix 2).
const QStringList kNumericCounters{"PRCOS",  "MEDCOS", "IMPCOS",  "INIQT",   "CARQT",
                                   "SCAQT",  "INICOL", "CARCOL",  "SCACOL",  "INIQT2",
                                   "CARQT2", "SCAQT2", "INICOL2", "CARCOL2", "SCACOL2"};

// The stored bytes of the fields of the article on record number record, trimmed.
std::map<QString, QByteArray> storedCounters(std::uint32_t record)
{
    // Reads the DBF file directly, bypassing any work area. Trimming makes a blank field compare
    // equal to an empty QByteArray.
    table::DbfFile dbf;
    EXPECT_TRUE(dbf.open("ARTICOLI.DBF"));
    QByteArray bytes(dbf.recordLength(), '\0');
    dbf.readRecord(record, bytes.data());
    std::map<QString, QByteArray> stored;
    for (const QString &name : kNumericCounters) {
        const table::DbfField &field = dbf.fields()[std::size_t(dbf.fieldIndex(name))];
        stored[name] = bytes.mid(field.offset(), field.length()).trimmed();
    }
    return stored;
}

// Blanks every numeric counter of the article on record number record, as another program may
// leave them.
void blankCounters(std::uint32_t record)
{
    // Overwrites the counters' bytes with spaces straight in the file, with no work area or record
    // lock involved.
    table::DbfFile dbf;
    ASSERT_TRUE(dbf.open("ARTICOLI.DBF"));
    QByteArray bytes(dbf.recordLength(), '\0');
    dbf.readRecord(record, bytes.data());
    for (const QString &name : kNumericCounters) {
        const table::DbfField &field = dbf.fields()[std::size_t(dbf.fieldIndex(name))];
        std::memset(bytes.data() + field.offset(), ' ', std::size_t(field.length()));
    }
    dbf.writeRecord(record, bytes.constData());
}

} // namespace

TEST_F(VerMag, BlankCountersAreWrittenAsZeroExceptWhatTheRecountLeavesAlone)
{
    // Records 1 and 2 below are U1 and N1, in the order they are added here.
    addArticle("U1"); // unloads only: every counter but the second unit's is set
    addArticle("N1"); // no movements: only the quantities and packages are set
    blankCounters(1);
    blankCounters(2);
    addUnload(day(2024, 2, 1), "U1", 3, 1);
    // Confirms that the blanking reached the file before the recount runs.
    ASSERT_EQ(storedCounters(1).at("INIQT"), QByteArray());

    EXPECT_TRUE(recount().isEmpty());

    const QByteArray blank;
    const std::map<QString, QByteArray> recounted = storedCounters(1);
    const std::map<QString, QByteArray> untouched = storedCounters(2);
    // Texts follow each field's decimals: quantities 2, packages 0, PRCOS and MEDCOS 4, IMPCOS 2.
    // A blank entry means the recount never wrote that field.
    const struct
    {
        const char *field;
        QByteArray unloadsOnly, withoutMovements;
    } expected[] = {
        {"INIQT", "0.00", "0.00"},  {"CARQT", "0.00", "0.00"},   {"SCAQT", "3.00", "0.00"},
        {"INICOL", "0", "0"},       {"CARCOL", "0", "0"},        {"SCACOL", "1", "0"},
        {"PRCOS", "0.0000", blank}, {"MEDCOS", "0.0000", blank}, {"IMPCOS", "0.00", blank},
        {"INIQT2", blank, blank},   {"CARQT2", blank, blank},    {"SCAQT2", blank, blank},
        {"INICOL2", blank, blank},  {"CARCOL2", blank, blank},   {"SCACOL2", blank, blank},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(recounted.at(e.field), e.unloadsOnly) << "U1 " << e.field;
        EXPECT_EQ(untouched.at(e.field), e.withoutMovements) << "N1 " << e.field;
    }
}

TEST_F(VerMag, AMovementTableHeldElsewhereChangesNoArticle)
{
    addArticle("A1", garbled());
    addArticle("B1", garbled());
    addOpening("A1", 1, 1, 1, 1);
    // PRODUZIO is held exclusively, and "Annulla" answers the busy message so that VER_MAG gives
    // up on the table.
    ASSERT_TRUE(secondWorkstation.hold({.table = "PRODUZIO", .exclusive = true}));
    modals().answer("Annulla");
    EXPECT_EQ(recount(),
              QStringList{"Giacenze non ricalcolate: archivio PRODUZIO non disponibile"});
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].text,
              QString::fromUtf8("L'Archivio PRODUZIO è occupato da un altro utente !"));
    // A1's opening row would have changed A1, so its unchanged counters show that nothing is
    // written when a movement table cannot be read.
    EXPECT_EQ(article("A1"), garbled());
    EXPECT_EQ(article("B1"), garbled());
}

TEST_F(VerMag, ABusyArticleIsLeftAsItWasAndNamed)
{
    addArticle("A1", garbled());
    addArticle("B1", garbled());
    // Only record 1, A1, is locked. The recount still rewrites B1 and names A1 in its result.
    ASSERT_TRUE(secondWorkstation.hold({.table = "ARTICOLI", .record = 1}));
    modals().answer("Annulla");
    EXPECT_EQ(recount(),
              QStringList{"Giacenza non ricalcolata (articolo occupato) in ARTICOLI per: A1"});
    EXPECT_EQ(article("A1"), garbled());
    EXPECT_EQ(article("B1").INIQT, 0);
}

TEST_F(VerMag, IncrementsAndRecountAgree)
{
    const QStringList codes{"R1", "R2", "R3", "R4", "R5"};
    for (const QString &code : codes)
        addArticle(code);
    // A fixed seed replays the same story on every run.
    std::mt19937 random(18);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<>(low, high)(random); };
    // Rows written so far, to remove some again as the cards do.
    struct Written
    {
        QString table, operation, code;
        std::uint32_t record;
        double quantity, packages, amount;
    };
    std::vector<Written> written;
    const framework::OpenTable articles = framework::APRI_DB("ARTICOLI");
    for (int i = 0; i < 300; ++i) {
        // About one step in six removes an earlier row. It marks the row deleted, then applies the
        // opposite AGG_ART operation.
        if (!written.empty() && pick(0, 5) == 0) {
            const std::size_t which = std::size_t(pick(0, int(written.size()) - 1));
            const Written row = written[which];
            written.erase(written.begin() + std::ptrdiff_t(which));
            table::WorkArea area;
            ASSERT_EQ(area.open(row.table, false), table::OpenResult::Opened);
            area.goTo(row.record);
            // markDeleted is called only after this lock on the record has been taken.
            ASSERT_TRUE(area.lockRecord());
            area.markDeleted();
            area.close();
            QString minus = row.operation;
            // Turns the second character into a minus, so for example "C+" becomes "C-" with the
            // same quantity, packages and amount.
            minus[1] = u'-';
            ASSERT_TRUE(warehouse::AGG_ART(articles.alias(), minus, row.code, row.quantity,
                                           row.packages, 0, row.amount));
            continue;
        }
        const QString code = codes[pick(0, 4)];
        const double quantity = pick(1, 100000) / 100.0;
        const double packages = pick(0, 20);
        const double price = pick(0, 5000000) / 10000.0;
        const xbase::Date date = day(2024, 1, 1).addDays(pick(0, 365));
        Written row{{}, {}, code, 0, quantity, packages, 0};
        switch (pick(0, 4)) {
        case 0:
            // The amount is rounded to 2 decimals, the same value written to the row and passed to
            // AGG_ART.
            row.amount = xbase::round(quantity * price, 2);
            addOpening(code, quantity, packages, price, row.amount);
            row.table = "RIMANENZ", row.operation = "I+";
            ASSERT_TRUE(warehouse::AGG_ART(articles.alias(), "I+", code, quantity, packages,
                                           price, row.amount));
            break;
        case 1: {
            const double discount = pick(0, 50000) / 1000.0;
            // AGG_ART gets the net price rounded to 4 decimals, but the amount uses the unrounded
            // net. For example, price 10 with discount 12.345 gives net 8.7655, and quantity 2
            // gives 17.531, rounded to 17.53.
            const double net = xbase::round(price - price * discount / 100, 4);
            row.amount = xbase::round(quantity * (price - price * discount / 100), 2);
            addLoad(date, code, quantity, packages, price, discount, row.amount, date);
            row.table = "CARICO", row.operation = "C+";
            ASSERT_TRUE(warehouse::AGG_ART(articles.alias(), "C+", code, quantity, packages, net,
                                           row.amount, date));
            break;
        }
        case 2:
        case 3: {
            const QString table = pick(0, 1) ? "PRODUZIO" : "RETTIFI";
            const QString movement = pick(0, 1) ? "C" : "S";
            addMovement(table, movement, date, code, quantity, packages);
            row.table = table, row.operation = movement + "+";
            ASSERT_TRUE(warehouse::AGG_ART(articles.alias(), row.operation, code, quantity,
                                           packages));
            break;
        }
        default:
            addUnload(date, code, quantity, packages);
            row.table = "SCARICO", row.operation = "S+";
            ASSERT_TRUE(warehouse::AGG_ART(articles.alias(), "S+", code, quantity, packages, 0,
                                           0, {}, date));
            break;
        }
        table::WorkArea area;
        ASSERT_EQ(area.open(row.table, false), table::OpenResult::Opened);
        // The row just appended is the last record, so the count is its record number for a later
        // removal.
        row.record = area.recordCount();
        written.push_back(row);
    }
    std::map<QString, Counters> incremented;
    for (const QString &code : codes)
        incremented[code] = article(code);
    // The test's own ARTICOLI handle is closed before VER_MAG rewrites the table.
    articles.area().close();

    EXPECT_TRUE(recount().isEmpty());
    for (const QString &code : codes) {
        const Counters counted = article(code);
        // Only quantities, packages and IMPCOS are compared; PRCOS, MEDCOS and the dates are not.
        const Counters &kept = incremented[code];
        EXPECT_EQ(counted.INIQT, kept.INIQT) << code.toStdString();
        EXPECT_EQ(counted.CARQT, kept.CARQT) << code.toStdString();
        EXPECT_EQ(counted.SCAQT, kept.SCAQT) << code.toStdString();
        EXPECT_EQ(counted.INICOL, kept.INICOL) << code.toStdString();
        EXPECT_EQ(counted.CARCOL, kept.CARCOL) << code.toStdString();
        EXPECT_EQ(counted.SCACOL, kept.SCACOL) << code.toStdString();
        EXPECT_EQ(counted.IMPCOS, kept.IMPCOS) << code.toStdString();
        // CARQT also includes production and adjustment "C" rows, not only loads.
        EXPECT_NE(counted.CARQT, 0) << code.toStdString(); // the story did move each article
    }
}

class VerificaArchivi : public StockTest
{
protected:
    void TearDown() override
    {
        // Clears the wrapped VER_MAG follow-up, whose lambda captures a test's local vectors by
        // reference, so that it cannot run after those locals are gone.
        framework::rebuildFollowUps() = {};
        StockTest::TearDown();
    }
};

TEST_F(VerificaArchivi, RestoresGarbledCountersPassingThroughTheMeterPositions)
{
    setup::GEN_DBF();
    addArticle("A1", garbled());
    addArticle("B1", garbled());
    addOpening("A1", 2, 1, 4, 8);
    addLoad(day(2024, 3, 20), "A1", 3, 1, 10, 10, 27, day(2024, 3, 18));
    addMovement("PRODUZIO", "S", day(2024, 3, 21), "B1", 1.5, 0);

    warehouse::registerEntries();
    // Keeps the follow-up registered by registerEntries so that the wrapper below can call it.
    const framework::RebuildFollowUp registered = framework::rebuildFollowUps().VER_MAG;
    ASSERT_TRUE(registered);
    std::vector<int> positions;
    QStringList labels;
    framework::rebuildFollowUps().VER_MAG = [&](gui::MeterLabel &label, gui::Meter &meter) {
        // The positions and the label's texts, read as the meter moves.
        const auto moved = QObject::connect(&meter, &gui::Meter::moved, [&](int tenths) {
            positions.push_back(tenths);
            // A label text is recorded only when it differs from the last one recorded, so each
            // phase appears once.
            if (labels.isEmpty() || labels.back() != label.text())
                labels << label.text();
        });
        const QStringList notDone = registered(label, meter);
        // Drops the connection before returning, so the meter no longer writes into this test's
        // locals.
        QObject::disconnect(moved);
        return notDone;
    };
    // "Sì" confirms the rebuild and "OK" closes its final message.
    modals().answer("Sì").answer("OK");
    setup::IND_DBF();
    ASSERT_EQ(modals().seen.size(), 2u);
    EXPECT_TRUE(modals().seen[1].text.startsWith("Verifica Archivi e Ricostruzioni Indici"));

    Counters a1;
    a1.INIQT = 2, a1.INICOL = 1, a1.CARQT = 3, a1.CARCOL = 1, a1.PRCOS = 9;
    a1.IMPCOS = 35, a1.MEDCOS = 7, a1.ULTCAR = day(2024, 3, 18);
    EXPECT_EQ(article("A1"), a1);
    Counters b1;
    // B1's production "S" row adds to SCAQT only. Its garbled costs and dates are cleared, and the
    // row's date does not become ULTSCA.
    b1.SCAQT = 1.5;
    EXPECT_EQ(article("B1"), b1);
    // The first phase moves in six steps of 1000/6, rounded (167, 333, …, 1000). The second phase
    // reaches 1000 after 333.
    EXPECT_EQ(positions, (std::vector<int>{167, 333, 500, 667, 833, 1000, 333, 1000}));
    EXPECT_EQ(labels, (QStringList{"Verifica Magazzino Articoli in corso ...",
                                   "Aggiornamento Esistenze Magazzino in corso ..."}));
}

TEST_F(VerificaArchivi, AMovementTableHeldElsewhereIsNamedAndTheCountersStay)
{
    setup::GEN_DBF();
    addArticle("A1", garbled());
    addOpening("A1", 2, 1, 4, 8);
    warehouse::registerEntries();
    ASSERT_TRUE(secondWorkstation.hold({.table = "CARICO", .exclusive = true}));

    // The rebuild cannot hold CARICO, nor can the recount read it; one closing message.
    modals().answer("Annulla").answer("Annulla").answer("OK");
    // The rebuild and the recount each meet the busy CARICO once, and the third answer closes the
    // summary.
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    ASSERT_EQ(modals().seen.size(), 3u);
    // The rebuild reports CARICO as not rebuilt, and the recount adds its own message, repeated in
    // the closing text.
    EXPECT_EQ(outcome.notRebuilt, QStringList{"CARICO"});
    EXPECT_EQ(outcome.notDone,
              QStringList{"Giacenze non ricalcolate: archivio CARICO non disponibile"});
    EXPECT_TRUE(modals().seen[2].text.contains(
        "Giacenze non ricalcolate: archivio CARICO non disponibile"));
    // A1 keeps its garbled counters even though it has an opening row.
    EXPECT_EQ(article("A1"), garbled());
}
