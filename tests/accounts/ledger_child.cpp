#include "ledger_fixture.h"

// The other workstation of the ledger tests: this test binary started again, holding a table
// exclusive or one of its records locked until the test lets it go.
TEST(DISABLED_LedgerChild, Hold)
{
    const QString folder = qEnvironmentVariable("MURENO_LEDGER_CHILD_FOLDER");
    const QString hold = qEnvironmentVariable("MURENO_LEDGER_CHILD_HOLD");
    QDir::setCurrent(folder);
    table::WorkArea area;
    const bool exclusive = hold == QLatin1String("exclusive");
    ASSERT_EQ(area.open(qEnvironmentVariable("MURENO_LEDGER_CHILD_TABLE"), exclusive),
              table::OpenResult::Opened);
    if (hold.startsWith(QLatin1String("record:"))) {
        ASSERT_TRUE(area.lockRecord(hold.mid(7).toUInt()));
    }
    QFile(folder + "/READY").open(QIODevice::WriteOnly);
    waitForFile(folder + "/RELEASE", 30000);
}
