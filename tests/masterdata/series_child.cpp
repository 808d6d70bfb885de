#include "series_fixture.h"

// The other workstation of the numbering-series tests: once the test gives "GO", takes the
// given count of invoice numbers and tells them, one a line. A question about a busy record is
// answered "Riprova".
OTHER_WORKSTATION_ROLE(takeInvoiceNumbers)
{
    modals().answerEveryBox(QStringLiteral("Riprova"));
    otherWorkstation().ready();
    ASSERT_TRUE(otherWorkstation().waitFor(QStringLiteral("GO")));
    QStringList numbers;
    for (int i = 0, count = otherWorkstation().arguments().value(0).toInt(); i < count; ++i) {
        const masterdata::SeriesNumber taken = masterdata::EMI_PRG(QStringLiteral("F"), 1);
        numbers << (taken.outcome == masterdata::SeriesNumber::Outcome::Number
                        ? QString::number(taken.number)
                        : QStringLiteral("failed ") + taken.message);
    }
    otherWorkstation().tell(numbers.join(QLatin1Char('\n')));
}
