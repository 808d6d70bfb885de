#pragma once

#include "platform/print/recording_page_device.h"
#include "printing/printer.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A page device forwarding to a recorder the test keeps, so pages can be read after the
// printer object released its device.
class ForwardingDevice final : public print::PageDevice
{
public:
    explicit ForwardingDevice(std::shared_ptr<print::RecordingPageDevice> target)
        : m_target(std::move(target))
    {}
    QString model() const override { return m_target->model(); }
    print::PageMetrics metrics() const override { return m_target->metrics(); }
    QPaintDevice *measureDevice() override { return m_target->measureDevice(); }
    bool beginDocument(const QString &name) override { return m_target->beginDocument(name); }
    QPainter *beginPage() override { return m_target->beginPage(); }
    void endPage() override { m_target->endPage(); }
    void endDocument() override { m_target->endDocument(); }
    print::Orientation orientation() const override { return m_target->orientation(); }
    void setOrientation(print::Orientation o) override { m_target->setOrientation(o); }
    void setCopies(int copies) override { m_target->setCopies(copies); }
    bool setup(QWidget *parent) override { return m_target->setup(parent); }

private:
    std::shared_ptr<print::RecordingPageDevice> m_target;
};

// Points every default printer object at a recording device owned by the test, and silences
// the printer's messages into a list. The test runs in a data folder of its own.
class RecordingPrinterTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_previous = printing::TPrinter::setDeviceFactory([this] {
            auto device = std::make_shared<print::RecordingPageDevice>(m_metrics);
            m_devices.push_back(device);
            return std::unique_ptr<print::PageDevice>(new ForwardingDevice(device));
        });
        m_previousNotifier = printing::TPrinter::setNotifier(
            [this](const QString &text, const QString &) { m_messages << text; });
    }
    void TearDown() override
    {
        printing::TPrinter::setDeviceFactory(m_previous);
        printing::TPrinter::setNotifier(m_previousNotifier);
        DataFolderTest::TearDown();
    }
    // The recorder behind the last printer object made; the test keeps it.
    print::RecordingPageDevice *lastDevice() const { return m_devices.back().get(); }

    print::PageMetrics m_metrics = print::RecordingPageDevice::a4(600);
    std::vector<std::shared_ptr<print::RecordingPageDevice>> m_devices;
    QStringList m_messages;

private:
    printing::TPrinter::DeviceFactory m_previous;
    printing::TPrinter::Notifier m_previousNotifier;
};

// Texts of a recorded page, in drawing order.
inline QStringList textsOf(const std::vector<print::DrawnItem> &items)
{
    QStringList texts;
    for (const auto &item : items)
        if (item.kind == print::DrawnItem::Kind::Text)
            texts << item.text;
    return texts;
}

inline const print::DrawnItem *findText(const std::vector<print::DrawnItem> &items,
                                        const QString &text)
{
    for (const auto &item : items)
        if (item.kind == print::DrawnItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}
