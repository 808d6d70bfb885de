#include "job_fixture.h"

#include "jobs/mureno_print.h"
#include "printing/page_playback.h"
#include "printing/printer.h"
#include "printing/printing_fixture.h"
#include "printing/rpreview.h"
#include "platform/print/recording_paint_device.h"

#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

using Page = std::vector<print::DrawnItem>;

class JobPrintTest : public JobTest
{
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        m_previous = printing::TPrinter::setDeviceFactory([] {
            return std::make_unique<print::RecordingPageDevice>(
                print::RecordingPageDevice::a4(600));
        });
        m_previousCheck =
            printing::TPreview::setRegisteredCheck([](const QString &) { return false; });
    }
    void TearDown() override
    {
        printing::TPrinter::setDeviceFactory(m_previous);
        printing::TPreview::setRegisteredCheck(m_previousCheck);
        JobTest::TearDown();
    }

    // Saves the card and prints it as the agenda's "Stampa" does; the preview's pages.
    std::vector<Page> print(documents::DocumentState card)
    {
        EXPECT_EQ(saveCard(1, card), documents::SaveOutcome::Saved);
        table::WorkArea area;
        EXPECT_EQ(area.open("MURENO", false), table::OpenResult::Opened);
        area.goBottom();
        EXPECT_TRUE(jobs::MUR_PRINT(area));
        std::vector<Page> pages;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<printing::TPreview *>(widget);
            if (!preview || !preview->device())
                continue;
            const printing::TPrinter &printer = *preview->device();
            m_rowHeight = printer.nVertRes() / 60.0;
            m_columnWidth = printer.nHorzRes() / 80.0;
            for (const QString &file : printer.aMeta()) {
                print::RecordingPaintDevice page(printer.nHorzRes(), printer.nVertRes(), 600);
                QPainter painter(&page);
                EXPECT_TRUE(
                    printing::playPage(painter, file, printer.nHorzRes(), printer.nVertRes()));
                painter.end();
                pages.push_back(page.items());
            }
            preview->close();
        }
        QApplication::processEvents();
        return pages;
    }

    static QStringList texts(const Page &page)
    {
        QStringList all;
        for (const QString &text : textsOf(page))
            all << text.trimmed();
        return all;
    }
    const print::DrawnItem &item(const Page &page, const QString &text) const
    {
        for (auto drawn = page.rbegin(); drawn != page.rend(); ++drawn)
            if (drawn->kind == print::DrawnItem::Kind::Text && drawn->text.trimmed() == text)
                return *drawn;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        static const print::DrawnItem none;
        return none;
    }
    double rowOf(const print::DrawnItem &drawn) const
    {
        return std::round(drawn.bounds.top() / m_rowHeight * 10) / 10;
    }
    double columnOf(const print::DrawnItem &drawn) const
    {
        return std::round(drawn.baseline.x() / m_columnWidth * 10) / 10;
    }
    double endColumnOf(const print::DrawnItem &drawn) const
    {
        return std::round((drawn.baseline.x() + drawn.width) / m_columnWidth * 10) / 10;
    }

    double m_rowHeight = 1;
    double m_columnWidth = 1;
    printing::TPrinter::DeviceFactory m_previous;
    printing::TPreview::RegisteredCheck m_previousCheck;
};

TEST_F(JobPrintTest, ThirtyMaterialsAndTwoLabourLinesBreakAfterTwentyFiveRows)
{
    std::vector<documents::LineRow> rows;
    rows.push_back(labour("", 1, 40, 22));
    rows.back().description = QStringLiteral("ORE OPERAIO");
    for (int i = 1; i <= 30; ++i) {
        rows.push_back(material("", 1, 10));
        rows.back().description = QStringLiteral("RIGA %1").arg(i);
    }
    rows.push_back(labour("", 2, 30, 22));
    rows.back().description = QStringLiteral("ORE APPRENDISTA");
    setJobCounter(1, 5);
    const std::vector<Page> pages = print(newCard(1, day("15-03-2026"), 20, rows));
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = texts(pages[0]);
    EXPECT_EQ(first.filter(QRegularExpression("^RIGA \\d+$")).size(), 25);
    EXPECT_FALSE(first.contains("ORE OPERAIO")) << "labour comes after every material";
    EXPECT_EQ(rowOf(item(pages[0], "CONTINUA")), 56.4);
    EXPECT_EQ(columnOf(item(pages[0], "CONTINUA")), 64);
    EXPECT_EQ(rowOf(item(pages[0], "RIGA 1")), 18.6);

    const QStringList second = texts(pages[1]);
    EXPECT_FALSE(second.contains("CONTINUA"));
    EXPECT_LT(second.indexOf("RIGA 30"), second.indexOf("ORE OPERAIO"));
    EXPECT_LT(second.indexOf("ORE OPERAIO"), second.indexOf("ORE APPRENDISTA"));
    // The number with its leading zero on every page, right-aligned at 50.
    EXPECT_EQ(endColumnOf(item(pages[1], "05")), 50);
    EXPECT_EQ(rowOf(item(pages[1], "VIA ROMA")), 14.6);
    // The last page's totals: materials 30 x 12,50, labour 100,00, VAT, the job total.
    EXPECT_EQ(endColumnOf(item(pages[1], "375,00")), 19);
    EXPECT_EQ(endColumnOf(item(pages[1], "100,00")), 37.5);
    EXPECT_EQ(endColumnOf(item(pages[1], "104,50")), 56);
    EXPECT_EQ(endColumnOf(item(pages[1], "579,50")), 73.5);
    EXPECT_FALSE(first.contains("579,50"));
    // Neither the costs nor the mark-up print.
    EXPECT_FALSE(second.contains("10,00"));
}

} // namespace
