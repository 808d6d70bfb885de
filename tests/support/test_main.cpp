#include "platform/xbase/date.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const char *const kRunDayVariable = "MURENO_TEST_RUN_DAY"; // its Julian day number

} // namespace

// Every test binary gets a QApplication, so widget tests and plain tests share one main, and
// every test a fresh modal answerer.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // The program's day is the one this run started on, here and in every process the run starts
    // (another workstation), so that a run across midnight compares one day with itself.
    if (qEnvironmentVariableIsEmpty(kRunDayVariable))
        qputenv(kRunDayVariable, QByteArray::number(xbase::Date::today().julianDay()));
    xbase::Date::fixToday(
        xbase::Date::fromJulianDay(qEnvironmentVariableIntValue(kRunDayVariable)));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installModalAnswerer();
    return RUN_ALL_TESTS();
}
