/*
 * Drives the customer list's print from an open list window and checks what reaches the page
 * devices and the exported worksheet. Each test seeds customers through the PartyTest fixture,
 * opens the list and calls framework::callListPrint on the window's record. It then inspects the
 * ListReport handed to a capturing runner, the items the RecordedPrints devices drew, or the rows
 * a python3 xlrd script reads back from the worksheet. The fixtures add their rows before the
 * window opens, so the caption's count and the row order come from that data.
 */
#include "party_fixture.h"

#include "recorded_prints.h"

#include "platform/xbase/dates.h"
#include "printing/rpreview.h"
#include "printing/xlsfile.h"
#include "printing/xreport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QToolButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QScrollBar>

using masterdata::customers;

// The list prints go to recording page devices the test keeps.
class ListPrint : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // The codes 12, 3 and 7 sort differently by name (3, 12, 7), by code (3, 7, 12) and by
        // town (7, 3, 12), so a row order shows which sort the print used. Row 12 has both a phone
        // and a mobile, and row 7 has a second name but no phone or e-mail.
        addCustomers({{12, "ROSSI MARIO", "", "VIA ROMA 1", "TORINO", "TO", "10100", "", "",
                       "011 111", "333 1", "rossi@example.it"},
                      {3, "BIANCHI SRL", "", "VIA PO 2", "MILANO", "MI", "20100", "", "", "02 222",
                       "", "bianchi@example.it"},
                      {7, "VERDI SPA", "FILIALE", "CORSO FRANCIA 3", "ASTI", "AT", "14100", "", "",
                       "", "347 7", ""}});
    }

    // Position in this list stands for drawing order, so the tests compare indexOf results to
    // check that rows follow one another.
    QStringList printedTexts() const { return m_prints.texts(); }

    RecordedPrints m_prints;
    // A reference into m_prints, so it must stay declared after m_prints because members are
    // initialised in declaration order.
    std::vector<std::shared_ptr<print::RecordingPageDevice>> &m_devices = m_prints.devices;
};

TEST_F(ListPrint, ColumnsTitlesAndRowsInTheWindowsOrder)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    // A click on "Citta'": by town.
    emit window->grid()->view()->horizontalHeader()->sectionClicked(3);
    // Leaves the first row before printing, so the final check shows that the print puts the area
    // back rather than leaving it on top.
    window->grid()->goBottom();
    const std::uint32_t before = window->record().area()->recordNumber();

    framework::ListReport seen;
    // The runner copies what the report carries and then hands it to runWithReportBuilder, so the
    // print still reaches the recording devices. Each column is copied with its last member left
    // empty because only title, width and alignment are compared.
    framework::setListReportRunner([&seen](framework::ListReport &report) {
        seen.titles = report.titles;
        seen.name = report.name;
        seen.header = report.header;
        for (const auto &column : report.columns)
            seen.columns.push_back({column.title, column.width, column.alignRight, {}});
        return framework::runWithReportBuilder(report);
    });
    // The second argument is false here; the worksheet test passes true and gets a preview window
    // instead.
    EXPECT_TRUE(framework::callListPrint(window->record(), false));
    ASSERT_FALSE(m_devices.empty());

    // The count in brackets is the number of customers, 3 here.
    const QString caption = "ARCHIVIO CLIENTI - [ 3 Nominativi ]";
    EXPECT_EQ(seen.titles, QStringList({caption}));
    EXPECT_EQ(seen.name, caption);
    // Built from today's date, so the check holds on whatever day the test runs.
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
    // Asserted before the loop so that a short column list stops the test instead of being indexed
    // past its end.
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
    // indexOf gives -1 for a missing text. Together with the two less-than checks, this one assert
    // makes all three rows present, because each later index must exceed an earlier one that is at
    // least 0.
    ASSERT_GE(verdi, 0);
    EXPECT_LT(verdi, bianchi);
    EXPECT_LT(bianchi, rossi);
    // The print joins phone "011 111" and mobile "333 1" with one space into a single cell.
    EXPECT_TRUE(texts.contains("011 111 333 1")) << "telephone and mobile";
    EXPECT_TRUE(texts.contains("rossi@example.it"));
    EXPECT_TRUE(texts.contains("CORSO FRANCIA 3"));

    // This recordNumber was taken after goBottom, before the print.
    EXPECT_EQ(window->record().area()->recordNumber(), before) << "back on its record";
}

TEST_F(ListPrint, CodesPrintWholeAndRowRulesLieBelowTheDescenders)
{
    // A six-digit code, wider than the seeded ones, that prints with a dot as thousands separator:
    // 123456 becomes "123.456".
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
    // Only a clipped item has a clip to check. Its clip must still span the text from the
    // baseline's x to x plus width, within half a unit on each side.
    if (code->clipped) {
        EXPECT_LE(code->clip.left(), code->baseline.x() + 0.5) << "first digit not cut";
        EXPECT_GE(code->clip.right(), code->baseline.x() + code->width - 0.5);
    }

    // Every horizontal rule below a row of text lies below that row's descenders.
    const auto name = std::find_if(items.begin(), items.end(), [](const print::DrawnItem &item) {
        return item.kind == print::DrawnItem::Kind::Text && item.text.trimmed() == "GIUSEPPE PQ";
    });
    ASSERT_NE(name, items.end());
    // The lowest point the row's glyphs can reach: the baseline plus the font's descent.
    const double descenders = name->baseline.y() + QFontMetricsF(name->font).descent();
    double ruleBelow = -1;
    // Keeps two-point lines with equal y that lie strictly below the name's baseline, and takes
    // the topmost of them, which is the first rule under the row.
    for (const print::DrawnItem &item : items) {
        if (item.kind != print::DrawnItem::Kind::Line || item.points.size() != 2 ||
            item.points[0].y() != item.points[1].y() || item.points[0].y() <= name->baseline.y())
            continue;
        if (ruleBelow < 0 || item.points[0].y() < ruleBelow)
            ruleBelow = item.points[0].y();
    }
    // ruleBelow stays at -1 when no such line exists.
    ASSERT_GT(ruleBelow, 0) << "a rule under the row";
    EXPECT_GE(ruleBelow, descenders);
}

// 20,000 customers, written without their index and then indexed by their rebuilder.
class LargeListPrint : public PartyTest
{
protected:
    static constexpr int kCustomers = 20000;

    void SetUp() override
    {
        PartyTest::SetUp();
        // Removing the index file and opening with IndexUse::Ignore writes the records with no
        // index maintained; CLI_IDX then builds the index from scratch.
        QFile::remove("CLIENTI.CDX");
        {
            table::WorkArea area;
            ASSERT_EQ(area.open("CLIENTI", true, QString(), table::IndexUse::Ignore),
                      table::OpenResult::Opened);
            for (int code = 1; code <= kCustomers; ++code) {
                ASSERT_TRUE(area.append());
                area.setValue(u"CODCLI", xbase::Value(code));
                // Names are zero-padded to five digits, so they sort as text in code order:
                // "CLIENTE 00001" comes before "CLIENTE 20000".
                area.setValue(u"DESCLI", xbase::Value(QStringLiteral("CLIENTE %1").arg(code, 5, 10, QLatin1Char('0'))));
                area.setValue(u"VIA", xbase::Value(QStringLiteral("VIA ROMA %1").arg(code)));
                area.setValue(u"TELEFONO", xbase::Value(QStringLiteral("011 %1").arg(code)));
                area.setValue(u"EMAIL", xbase::Value(QStringLiteral("c%1@example.it").arg(code)));
            }
            // Closed before the rebuild, so that CLI_IDX is not working on a table this area still
            // holds open.
            area.close();
        }
        // Local label and meter for the rebuild's progress; they are discarded afterwards.
        gui::MeterLabel label;
        gui::Meter meter;
        masterdata::CLI_IDX(label, meter);
    }

    // Unlike ListPrint, this fixture has no m_devices alias, so the test reads m_prints.devices
    // directly.
    RecordedPrints m_prints;
};

TEST_F(LargeListPrint, ReadsEachRecordOnceWithoutMovingTheGrid)
{
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    gui::Grid &grid = *window->grid();
    // Goes top and then down five rows, so the record to come back to is the sixth, not the first.
    grid.goTop();
    for (int row = 0; row < 5; ++row)
        grid.skip(1);
    table::WorkArea &area = *window->record().area();
    const std::uint32_t current = area.recordNumber();
    // Counts current-index changes and scroll-bar moves; any count above zero means the print
    // moved the grid itself instead of reading the table on its own.
    int gridMoves = 0;
    QObject::connect(grid.view()->selectionModel(), &QItemSelectionModel::currentChanged,
                     [&] { ++gridMoves; });
    QObject::connect(grid.view()->verticalScrollBar(), &QScrollBar::valueChanged,
                     [&] { ++gridMoves; });

    // The print's progress dialog stays up for the whole print, which takes long under load.
    modals().setTimeLimit(60000);
    // recordsRead is a running counter on the area, so the reads of the print are the difference
    // across the call.
    const std::uint64_t before = area.recordsRead();
    EXPECT_TRUE(framework::callListPrint(window->record(), false));
    const std::uint64_t reads = area.recordsRead() - before;

    // At least one read per record; a print that skipped records would fall below 20,000.
    EXPECT_GE(reads, std::uint64_t(kCustomers));
    // Once each, and the window's rows shown again after the print (a page of the grid).
    EXPECT_LE(reads, std::uint64_t(kCustomers + 100)) << "each record read once";
    EXPECT_EQ(gridMoves, 0) << "the grid stays on its row during the print";
    EXPECT_EQ(area.recordNumber(), current) << "back on its record";

    const QStringList texts = m_prints.texts();
    // The caption, with "20.000" grouped by a dot, is drawn once on every page, so its count
    // equals the last device's page count.
    EXPECT_EQ(texts.count("ARCHIVIO CLIENTI - [ 20.000 Nominativi ]"),
              m_prints.devices.back()->pageCount());
    // The anchored pattern matches only the name cells, so each of the 20,000 names appears
    // exactly once.
    EXPECT_EQ(texts.filter(QRegularExpression("^CLIENTE \\d{5}$")).size(), kCustomers);
    EXPECT_LT(texts.indexOf("CLIENTE 00001"), texts.indexOf("CLIENTE 20000")) << "by name";
}

// The customer list exported from its preview as a worksheet, read back by another program.
TEST_F(ListPrint, WorksheetFromThePreviewReadsBackWithAnotherReader)
{
    // A row with a six-digit code and no town, phone or e-mail, to check how code grouping and
    // empty cells export.
    addCustomers({{123456, "ZETA SNC", "", "VIA ULTIMA 1", "", "", "", "", "", "", "",
                   "zeta@example.it"}});
    framework::ListWindow *window = openList(customers());
    ASSERT_TRUE(window);
    QString opened;
    // The test's opener only records the exported file's name and reports success. The previous
    // opener is kept so it can be put back.
    const auto previousOpener = printing::TFileXLS::setOpener([&](const QString &file) {
        opened = file;
        return true;
    });
    const auto previousNotifier =
        printing::TXReport::setNotifier([](bool, const QString &, const QString &) {});
    // Answers true only for the worksheet MIME type; the test expects this to make the preview
    // offer its "Export Excel" button.
    const auto previousCheck = printing::TPreview::setRegisteredCheck(
        [](const QString &mime) { return mime == "application/vnd.ms-excel"; });
    bool excelButton = false;
    QElapsedTimer waited;
    waited.start();
    // callListPrint with a preview does not return while the preview is up. This 10 ms timer finds
    // the visible preview among the top-level widgets, clicks its export button if there is one
    // and closes it, which lets the call return.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<printing::TPreview *>(widget);
                preview && preview->isVisible()) {
                poll.stop();
                if (QToolButton *excel = preview->barButton("Export Excel")) {
                    excelButton = true;
                    excel->click();
                }
                preview->close();
                return;
            }
        if (waited.elapsed() > 10000) { // the preview never came: nothing to wait for
            poll.stop();
            ADD_FAILURE() << "no preview";
        }
    });
    poll.start();
    EXPECT_TRUE(framework::callListPrint(window->record(), true));
    // The hooks are restored before any ASSERT below, so a failing check cannot leave them
    // installed for later tests.
    printing::TFileXLS::setOpener(previousOpener);
    printing::TXReport::setNotifier(previousNotifier);
    printing::TPreview::setRegisteredCheck(previousCheck);

    ASSERT_TRUE(excelButton);
    ASSERT_FALSE(opened.isEmpty());
    QProcess reader;
    // The script opens the first sheet, strips every cell and prints each non-empty row with its
    // cells joined by '|'.
    reader.start("/usr/bin/python3",
                 {"-c",
                  "import sys, xlrd\n"
                  "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                  "for r in range(sheet.nrows):\n"
                  "    cells = [str(c.value).strip() for c in sheet.row(r)]\n"
                  "    if any(cells): print('|'.join(cells))\n",
                  QDir::current().filePath(opened)});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QStringList rows =
        QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // An empty output usually means the script failed, so its error stream is shown.
    ASSERT_FALSE(rows.isEmpty()) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(rows.filter("ARCHIVIO CLIENTI - [ 4 Nominativi ]").size(), 1);
    EXPECT_TRUE(rows.contains("Nominativo|Codice|Indirizzo|Telefono/Cellulare|E-mail"))
        << rows.join('\n').toStdString();
    // In name order. Empty cells remain as empty fields, as in the row ending "347 7|" and the
    // "||" of the row with no phone.
    const QStringList expected = {
        "BIANCHI SRL|3|VIA PO 2|02 222|bianchi@example.it",
        "ROSSI MARIO|12|VIA ROMA 1|011 111 333 1|rossi@example.it",
        "VERDI SPA FILIALE|7|CORSO FRANCIA 3|347 7|",
        "ZETA SNC|123.456|VIA ULTIMA 1||zeta@example.it"};
    int previous = -1;
    for (const QString &row : expected) {
        const int at = rows.indexOf(row);
        EXPECT_GT(at, previous) << row.toStdString() << " in\n" << rows.join('\n').toStdString();
        // Keeping the maximum means a missing row (-1) cannot lower the bar for the rows after it.
        // The first row only needs an index above -1, and each later row must come after every row
        // found before it.
        previous = std::max(previous, at);
    }
}
