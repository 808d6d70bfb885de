#pragma once

#include "invoice_fixture.h"

#include "printing/form_page.h"
#include "printing/page_playback.h"
#include "printing/rpreview.h"
#include "printing/printing_fixture.h"
#include "platform/print/recording_paint_device.h"

#include <QPainter>

#include <cmath>

using Page = std::vector<print::DrawnItem>;

// Document prints onto recorded pages: the preview's pages played back, and where their texts
// fall on the 60 by 80 grid.
class DocumentPrintTest : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        m_previous = printing::TPrinter::setDeviceFactory([] {
            return std::make_unique<print::RecordingPageDevice>(
                print::RecordingPageDevice::a4(600));
        });
        // No office application is looked for by the preview.
        m_previousCheck = printing::TPreview::setRegisteredCheck([](const QString &) { return false; });
    }
    void TearDown() override
    {
        printing::TPrinter::setDeviceFactory(m_previous);
        printing::TPreview::setRegisteredCheck(m_previousCheck);
        InvoiceTest::TearDown();
    }

    // The pages of the preview the print opened, played onto recorders; the preview closes.
    std::vector<Page> previewPages()
    {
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
                EXPECT_TRUE(printing::playPage(painter, file, printer.nHorzRes(), printer.nVertRes()));
                painter.end();
                pages.push_back(page.items());
            }
            preview->close();
        }
        QApplication::processEvents();
        return pages;
    }

    // The texts of a page, in drawing order, trimmed.
    static QStringList texts(const Page &page)
    {
        QStringList all;
        for (const QString &text : textsOf(page))
            all << text.trimmed();
        return all;
    }

    // The grid row of a text's top, and the grid columns where it starts and ends.
    double rowOf(const print::DrawnItem &item) const
    {
        return std::round(item.bounds.top() / m_rowHeight * 10) / 10;
    }
    double startColumnOf(const print::DrawnItem &item) const
    {
        return std::round(item.baseline.x() / m_columnWidth * 10) / 10;
    }
    double endColumnOf(const print::DrawnItem &item) const
    {
        return std::round((item.baseline.x() + item.width) / m_columnWidth * 10) / 10;
    }
    const print::DrawnItem &item(const Page &page, const QString &text) const
    {
        // The last one: the breakdown and totals print after the lines.
        for (auto drawn = page.rbegin(); drawn != page.rend(); ++drawn)
            if (drawn->kind == print::DrawnItem::Kind::Text && drawn->text.trimmed() == text)
                return *drawn;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        static const print::DrawnItem none;
        return none;
    }

    static int countStarting(const Page &page, const QString &prefix)
    {
        int count = 0;
        for (const QString &text : texts(page))
            count += text.startsWith(prefix);
        return count;
    }

    // A new document of kind for a customer, dated, with rows, its totals and 40 spare rows.
    static documents::DocumentState newDocument(const documents::DocumentKind &kind, int customer,
                                                const xbase::Date &date,
                                                std::vector<documents::LineRow> rows)
    {
        documents::DocumentState state;
        documents::startBlank(kind, state);
        state.buffers.set("ACODCLI", customer);
        state.buffers.set(framework::EditBuffers::nameFor(kind.dateField), date);
        state.rows = std::move(rows);
        kind.totals(state.rows, state.buffers);
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // The stored document numbered number, loaded with load as its list would, with 40 spare rows.
    template <class Load>
    static documents::DocumentState loadNumbered(const documents::DocumentKind &kind, Load load,
                                                 int number)
    {
        documents::DocumentState state;
        documents::startBlank(kind, state);
        table::WorkArea area;
        EXPECT_EQ(area.open(QString::fromLatin1(kind.header->name), false),
                  table::OpenResult::Opened);
        area.setOrder(2);
        area.seek(xbase::Value(number));
        EXPECT_TRUE(load(area, state));
        state.rows.resize(state.rows.size() + 40);
        return state;
    }

    // Puts the test form picture in the data folder under name.
    void placeForm(const QString &name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(MURENO_SOURCE_DIR "/tests/platform/print/fixtures/form.emf"),
                                path(name)));
    }

    double m_rowHeight = 1;
    double m_columnWidth = 1;

private:
    printing::TPrinter::DeviceFactory m_previous;
    printing::TPreview::RegisteredCheck m_previousCheck;
};
