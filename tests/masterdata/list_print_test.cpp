#include "party_fixture.h"

#include "recorded_prints.h"

#include "platform/xbase/dates.h"

#include <QHeaderView>

using masterdata::customers;

// The list prints go to recording page devices the test keeps.
class ListPrint : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        addCustomers({{12, "ROSSI MARIO", "", "VIA ROMA 1", "TORINO", "TO", "10100", "", "",
                       "011 111", "333 1", "rossi@example.it"},
                      {3, "BIANCHI SRL", "", "VIA PO 2", "MILANO", "MI", "20100", "", "", "02 222",
                       "", "bianchi@example.it"},
                      {7, "VERDI SPA", "FILIALE", "CORSO FRANCIA 3", "ASTI", "AT", "14100", "", "",
                       "", "347 7", ""}});
    }

    QStringList printedTexts() const { return m_prints.texts(); }

    RecordedPrints m_prints;
    std::vector<std::shared_ptr<print::RecordingPageDevice>> &m_devices = m_prints.devices;
};

TEST_F(ListPrint, ColumnsTitlesAndRowsInTheWindowsOrder)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    // A click on "Citta'": by town.
    emit window->grid()->view()->horizontalHeader()->sectionClicked(3);
    window->grid()->goBottom();
    const std::uint32_t before = window->record().area()->recordNumber();

    framework::ListReport seen;
    framework::setListReportRunner([&seen](framework::ListReport &report) {
        seen.titles = report.titles;
        seen.name = report.name;
        seen.header = report.header;
        for (const auto &column : report.columns)
            seen.columns.push_back({column.title, column.width, column.alignRight, {}});
        return framework::runWithReportBuilder(report);
    });
    EXPECT_TRUE(framework::callListPrint(window->record(), false));
    ASSERT_FALSE(m_devices.empty());

    const QString caption = "ARCHIVIO CLIENTI - [ 3 Nominativi ]";
    EXPECT_EQ(seen.titles, QStringList({caption}));
    EXPECT_EQ(seen.name, caption);
    EXPECT_EQ(seen.header, "Data: " + xbase::dtoc(xbase::Date::today()));
    const struct
    {
        const char *title;
        int width;
        bool right;
    } expected[] = {{"Nominativo", 35, false},
                    {"Codice", 5, true},
                    {"Indirizzo", 25, false},
                    {"Telefono/Cellulare", 30, false},
                    {"E-mail", 20, false}};
    ASSERT_EQ(seen.columns.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(seen.columns[i].title, expected[i].title);
        EXPECT_EQ(seen.columns[i].width, expected[i].width);
        EXPECT_EQ(seen.columns[i].alignRight, expected[i].right);
    }

    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(caption));
    EXPECT_TRUE(texts.contains("Pag.   1"));
    for (const char *title : {"Nominativo", "Codice", "Indirizzo", "Telefono/Cellulare", "E-mail"})
        EXPECT_TRUE(texts.contains(title)) << title;
    // Rows by town: ASTI, MILANO, TORINO.
    const int verdi = texts.indexOf("VERDI SPA FILIALE");
    const int bianchi = texts.indexOf("BIANCHI SRL");
    const int rossi = texts.indexOf("ROSSI MARIO");
    ASSERT_GE(verdi, 0);
    EXPECT_LT(verdi, bianchi);
    EXPECT_LT(bianchi, rossi);
    EXPECT_TRUE(texts.contains("011 111 333 1")) << "telephone and mobile";
    EXPECT_TRUE(texts.contains("rossi@example.it"));
    EXPECT_TRUE(texts.contains("CORSO FRANCIA 3"));

    EXPECT_EQ(window->record().area()->recordNumber(), before) << "back on its record";
}

TEST_F(ListPrint, CodesPrintWholeAndRowRulesLieBelowTheDescenders)
{
    addCustomers({{123456, "GIUSEPPE PQ", "", "VIA GRAPPA 9", "GENOVA", "GE", "16100", "", "", "",
                   "", "gpq@example.it"}});
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    EXPECT_TRUE(framework::callListPrint(window->record(), false));
    ASSERT_FALSE(m_devices.empty());
    const auto &items = m_devices.back()->page(0);

    const auto code = std::find_if(items.begin(), items.end(), [](const print::DrawnItem &item) {
        return item.kind == print::DrawnItem::Kind::Text && item.text.trimmed() == "123.456";
    });
    ASSERT_NE(code, items.end());
    if (code->clipped) {
        EXPECT_LE(code->clip.left(), code->baseline.x() + 0.5) << "first digit not cut";
        EXPECT_GE(code->clip.right(), code->baseline.x() + code->width - 0.5);
    }

    // Every horizontal rule below a row of text lies below that row's descenders.
    const auto name = std::find_if(items.begin(), items.end(), [](const print::DrawnItem &item) {
        return item.kind == print::DrawnItem::Kind::Text && item.text.trimmed() == "GIUSEPPE PQ";
    });
    ASSERT_NE(name, items.end());
    const double descenders = name->baseline.y() + QFontMetricsF(name->font).descent();
    double ruleBelow = -1;
    for (const print::DrawnItem &item : items) {
        if (item.kind != print::DrawnItem::Kind::Line || item.points.size() != 2 ||
            item.points[0].y() != item.points[1].y() || item.points[0].y() <= name->baseline.y())
            continue;
        if (ruleBelow < 0 || item.points[0].y() < ruleBelow)
            ruleBelow = item.points[0].y();
    }
    ASSERT_GT(ruleBelow, 0) << "a rule under the row";
    EXPECT_GE(ruleBelow, descenders);
}
