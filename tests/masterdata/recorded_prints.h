#pragma once

#include "printing/printing_fixture.h"

// While it lives, every printer object records its pages on a device the test keeps, and the
// printer's messages are silenced.
class RecordedPrints final
{
public:
    RecordedPrints()
    {
        m_previousFactory = printing::TPrinter::setDeviceFactory([this] {
            auto device =
                std::make_shared<print::RecordingPageDevice>(print::RecordingPageDevice::a4(600));
            devices.push_back(device);
            return std::unique_ptr<print::PageDevice>(new ForwardingDevice(device));
        });
        m_previousNotifier =
            printing::TPrinter::setNotifier([](const QString &, const QString &) {});
    }
    ~RecordedPrints()
    {
        printing::TPrinter::setDeviceFactory(m_previousFactory);
        printing::TPrinter::setNotifier(m_previousNotifier);
    }
    RecordedPrints(const RecordedPrints &) = delete;
    RecordedPrints &operator=(const RecordedPrints &) = delete;

    // The texts of every page of the last print, trimmed.
    QStringList texts() const
    {
        QStringList all;
        for (int p = 0; p < devices.back()->pageCount(); ++p)
            for (const QString &text : textsOf(devices.back()->page(p)))
                all << text.trimmed();
        return all;
    }

    std::vector<std::shared_ptr<print::RecordingPageDevice>> devices;

private:
    printing::TPrinter::DeviceFactory m_previousFactory;
    printing::TPrinter::Notifier m_previousNotifier;
};
