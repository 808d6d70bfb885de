#pragma once

#include "printing/page_playback.h"
#include "printing/printer.h"
#include "printing/printing_fixture.h"
#include "printing/rpreview.h"
#include "platform/print/recording_paint_device.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// The document prints on the recording page device: the pages of the preview a print opened,
// and where their texts stand on the 60 x 80 page grid.
class PrintedPages
{
public:
    using Page = std::vector<print::DrawnItem>;

    void startRecording()
    {
        m_previous = printing::TPrinter::setDeviceFactory([] {
            return std::make_unique<print::RecordingPageDevice>(
                print::RecordingPageDevice::a4(600));
        });
        // No office application is looked for by the preview.
        m_previousCheck =
            printing::TPreview::setRegisteredCheck([](const QString &) { return false; });
    }
    void stopRecording()
    {
        printing::TPrinter::setDeviceFactory(m_previous);
        printing::TPreview::setRegisteredCheck(m_previousCheck);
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

    // The grid row of a text's top, and the grid column where it starts or ends.
    double rowOf(const print::DrawnItem &item) const
    {
        return std::round(item.bounds.top() / m_rowHeight * 10) / 10;
    }
    double columnOf(const print::DrawnItem &item) const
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

private:
    double m_rowHeight = 1;
    double m_columnWidth = 1;
    printing::TPrinter::DeviceFactory m_previous;
    printing::TPreview::RegisteredCheck m_previousCheck;
};
