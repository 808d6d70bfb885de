/*
 * Tests the parsers that pull processor and memory figures out of /proc style text, then checks
 * the live figures of the running Linux machine against each other.
 */
#include "platform/os/system_info.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Two processors at different speeds, so a parser that took the last entry would give 2100 instead
// of the first processor's 1800.004.
const QString kCpuinfo = QStringLiteral("processor\t: 0\n"
                                        "vendor_id\t: GenuineIntel\n"
                                        "model name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n"
                                        "cpu MHz\t\t: 1800.004\n"
                                        "processor\t: 1\n"
                                        "model name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n"
                                        "cpu MHz\t\t: 2100.000\n");

const QString kMeminfo = QStringLiteral("MemTotal:       16318480 kB\n"
                                        "MemFree:         1200000 kB\n"
                                        "MemAvailable:    8159240 kB\n");

} // namespace

TEST(SystemInfo, CpuFromFirstProcessor)
{
    EXPECT_EQ(os::cpuNameFrom(kCpuinfo), "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    EXPECT_DOUBLE_EQ(os::cpuMhzFrom(kCpuinfo), 1800.004);
    // Empty text gives an empty name and a speed of zero.
    EXPECT_EQ(os::cpuNameFrom(QString()), QString());
    EXPECT_DOUBLE_EQ(os::cpuMhzFrom(QString()), 0.0);
}

TEST(SystemInfo, KilobyteFields)
{
    // Values given in kB are multiplied by 1024 to give bytes.
    EXPECT_EQ(os::kilobyteFieldFrom(kMeminfo, "MemTotal"), 16318480LL * 1024);
    EXPECT_EQ(os::kilobyteFieldFrom(kMeminfo, "MemAvailable"), 8159240LL * 1024);
    // A field that is absent gives 0.
    EXPECT_EQ(os::kilobyteFieldFrom(kMeminfo, "SwapTotal"), 0);
    // A tab and padding spaces may stand between the name and the number.
    EXPECT_EQ(os::kilobyteFieldFrom("VmRSS:\t   2120 kB\n", "VmRSS"), 2120LL * 1024);
}

TEST(SystemInfo, ThisMachine)
{
    EXPECT_GT(os::physicalMemory(), 0);
    EXPECT_LE(os::availableMemory(), os::physicalMemory());
    EXPECT_GT(os::processMemory(), 0);
    EXPECT_GE(os::processPeakMemory(), os::processMemory());
    EXPECT_TRUE(os::osVersion().startsWith("Linux "));
    EXPECT_TRUE(QFileInfo(os::executablePath()).isExecutable());
    // Only the first 15 characters of the file name are compared, the length to which Linux
    // shortens process names.
    EXPECT_TRUE(os::userProcesses().contains(QFileInfo(os::executablePath()).fileName().left(15)));
}
