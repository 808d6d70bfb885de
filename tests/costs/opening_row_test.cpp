#include "costs_fixture.h"

#include "costs/movements.h"
#include "framework/period.h"
#include "platform/gui/grid.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/text.h"

#include <QTest>

#include <functional>

namespace {

// More movements than a screen shows, stored out of date order: one a day from 01-01-2025
// ("MOV 1") to 14-02-2025 ("MOV 45"), on two headings.
constexpr int kMovements = 45;

struct StartCase
{
    const char *name;
    const char *startDate;
    const char *opensOn; // the movement's first description line
};

void PrintTo(const StartCase &start, std::ostream *out)
{
    *out << start.name << " (" << start.startDate << ")";
}

// Each window over movements opens on the first movement dated on or after the start-up date,
// on the last movement when there is none, with the grid's selected row on it.
class OpeningRow : public CostsTest, public testing::WithParamInterface<StartCase>
{
protected:
    void SetUp() override
    {
        CostsTest::SetUp();
        for (const costs::LedgerSide *side : {&costSide(), &revenueSide()}) {
            addHeading(*side, 5, "ENERGIA");
            for (int i = 0; i < kMovements; ++i) {
                const int number = (i * 7) % kMovements + 1; // out of date order
                const QString date =
                    xbase::dtoc(xbase::Date::fromYmd(2025, 1, 1).addDays(number - 1));
                addMovement(*side, date.toLatin1().constData(), 5, "ENERGIA", number,
                            QStringLiteral("MOV %1").arg(number));
            }
        }
        framework::program().PRG_DATA = day(GetParam().startDate);
    }

    // The window shown, its grid filled to its height.
    static framework::ListWindow *shown(framework::ListWindow *window)
    {
        if (!activate(window))
            return nullptr;
        gui::Grid *grid = window->grid();
        EXPECT_TRUE(QTest::qWaitFor(
            [grid] { return grid->rowsOnScreen() == grid->visibleRowCount(); }, 5000));
        return window;
    }

    static void expectOn(framework::ListWindow *window, const char *description)
    {
        ASSERT_TRUE(window);
        EXPECT_EQ(xbase::trimRight(window->record().area()->value(u"DES1").text()), description);
        const gui::Grid *grid = window->grid();
        EXPECT_EQ(grid->cellText(grid->columnCount() - 2), description) << "the selected row";
        delete window;
    }
};

TEST_P(OpeningRow, MovementsWindows)
{
    for (const costs::LedgerSide *side : {&costSide(), &revenueSide()})
        expectOn(shown(costs::openMovements(*side)), GetParam().opensOn);
}

TEST_P(OpeningRow, Cards)
{
    const framework::Period toDate = framework::Period::startingOn(day("15-12-2026"));
    for (const costs::LedgerSide *side : {&costSide(), &revenueSide()})
        expectOn(shown(costs::openCard(*side, 5, "ENERGIA", toDate)), GetParam().opensOn);
}

INSTANTIATE_TEST_SUITE_P(StartDates, OpeningRow,
                         testing::Values(StartCase{"NoMovementOnOrAfter", "15-12-2026", "MOV 45"},
                                         StartCase{"TheDayAfterTheLast", "15-02-2025", "MOV 45"},
                                         StartCase{"OnTheLast", "14-02-2025", "MOV 45"},
                                         StartCase{"OnOneInTheMiddle", "20-01-2025", "MOV 20"},
                                         StartCase{"SomeAfter", "31-12-2024", "MOV 1"}),
                         [](const testing::TestParamInfo<StartCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
