#include "support/modal_answerer.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Every test binary gets a QApplication, so widget tests and plain tests share one main, and
// every test a fresh modal answerer.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installModalAnswerer();
    return RUN_ALL_TESTS();
}
