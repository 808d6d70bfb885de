#pragma once

#include "printing/page_playback.h"
#include "printing/printer.h"
#include "printing/rpreview.h"
#include "platform/print/recording_page_device.h"
#include "platform/print/recording_paint_device.h"

#include <QApplication>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Page = std::vector<print::DrawnItem>;

// Prints onto recorded pages (Base: the fixture of the data the print reads): every printer
// object draws on a recording A4 device, the preview looks for no office application, and the
// preview's pages are played back onto recorders where the test reads which text fell where on
// the 60 by 80 grid.
template <class Base> class PrintedPages : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_previousDevice = printing::TPrinter::setDeviceFactory([] {
            return std::make_unique<print::RecordingPageDevice>(
                print::RecordingPageDevice::a4(600));
        });
        m_previousCheck =
            printing::TPreview::setRegisteredCheck([](const QString &) { return false; });
    }
    void TearDown() override
    {
        printing::TPrinter::setDeviceFactory(m_previousDevice);
        printing::TPreview::setRegisteredCheck(m_previousCheck);
        Base::TearDown();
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
            m_documentName = printer.cDocument();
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

    // The texts of a page, in drawing order, trimmed.
    static QStringList texts(const Page &page)
    {
        QStringList all;
        for (const print::DrawnItem &drawn : page)
            if (drawn.kind == print::DrawnItem::Kind::Text)
                all << drawn.text.trimmed();
        return all;
    }

    // The grid row of a text's top, and the grid columns where it starts and ends.
    double rowOf(const print::DrawnItem &drawn) const
    {
        return std::round(drawn.bounds.top() / m_rowHeight * 10) / 10;
    }
    double startColumnOf(const print::DrawnItem &drawn) const
    {
        return std::round(drawn.baseline.x() / m_columnWidth * 10) / 10;
    }
    double endColumnOf(const print::DrawnItem &drawn) const
    {
        return std::round((drawn.baseline.x() + drawn.width) / m_columnWidth * 10) / 10;
    }

    // The last text drawn as text: totals print after the lines.
    const print::DrawnItem &item(const Page &page, const QString &text) const
    {
        for (auto drawn = page.rbegin(); drawn != page.rend(); ++drawn)
            if (drawn->kind == print::DrawnItem::Kind::Text && drawn->text.trimmed() == text)
                return *drawn;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        static const print::DrawnItem none;
        return none;
    }

    // The texts that are not blank on a grid row, in drawing order.
    std::vector<print::DrawnItem> onRow(const Page &page, double row) const
    {
        std::vector<print::DrawnItem> found;
        for (const print::DrawnItem &drawn : page)
            if (drawn.kind == print::DrawnItem::Kind::Text && !drawn.text.trimmed().isEmpty() &&
                rowOf(drawn) == row)
                found.push_back(drawn);
        return found;
    }

    // Where a row's texts stand: the first's start, then each other one's end (a priced line's
    // description starts at its column, its figures end at theirs).
    std::vector<double> placesOf(const Page &row) const
    {
        std::vector<double> places;
        for (std::size_t i = 0; i < row.size(); ++i)
            places.push_back(i == 0 ? startColumnOf(row[i]) : endColumnOf(row[i]));
        return places;
    }

    static int countStarting(const Page &page, const QString &prefix)
    {
        int count = 0;
        for (const QString &text : texts(page))
            count += text.startsWith(prefix);
        return count;
    }

    double m_rowHeight = 1;
    double m_columnWidth = 1;
    QString m_documentName; // the print job's name of the last preview read

private:
    printing::TPrinter::DeviceFactory m_previousDevice;
    printing::TPreview::RegisteredCheck m_previousCheck;
};
