#include "series_fixture.h"

#include <QMessageBox>
#include <QTextStream>

// The other workstation of the numbering-series tests, started by SeriesTest::startOther:
//   "open": holds EMIDOC open shared (as a series list window does) until released;
//   "lock:N": holds record N locked until released;
//   "take:N": once the test touches "GO", takes N invoice numbers and writes them, one a line,
//   to "CHILD.TXT".
TEST(DISABLED_SeriesChild, Run)
{
    const QString folder = qEnvironmentVariable("MURENO_SERIES_CHILD_FOLDER");
    const QString role = qEnvironmentVariable("MURENO_SERIES_CHILD_ROLE");
    if (folder.isEmpty())
        GTEST_SKIP();
    QDir::setCurrent(folder);
    if (role.startsWith(QLatin1String("take:"))) {
        // A question about a busy record is answered "Riprova".
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->buttons().first()->click();
        });
        answer.start(20);
        QFile(folder + QStringLiteral("/READY")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(OtherWorkstation::waitForFile(folder + QStringLiteral("/GO")));
        QStringList numbers;
        for (int i = 0, count = role.mid(5).toInt(); i < count; ++i) {
            const masterdata::SeriesNumber taken = masterdata::EMI_PRG(QStringLiteral("F"), 1);
            numbers << (taken.outcome == masterdata::SeriesNumber::Outcome::Number
                            ? QString::number(taken.number)
                            : QStringLiteral("failed ") + taken.message);
        }
        QFile result(folder + QStringLiteral("/CHILD.TXT"));
        ASSERT_TRUE(result.open(QIODevice::WriteOnly));
        result.write(numbers.join(QLatin1Char('\n')).toUtf8());
        return;
    }
    table::WorkArea area;
    ASSERT_EQ(area.open(QStringLiteral("EMIDOC"), false), table::OpenResult::Opened);
    if (role.startsWith(QLatin1String("lock:"))) {
        ASSERT_TRUE(area.lockRecord(role.mid(5).toUInt()));
    }
    OtherWorkstation::childHold(folder);
}
