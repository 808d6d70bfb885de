/*
 * Tests the progress widgets: a Meter that counts how often it dispatches pending events as it
 * moves, the MeterDialog that hands out a label and a meter, a WaitBox listing its lines, and
 * ReportProgressDialog::run, which calls a work callback while the dialog is shown and reports
 * whether the run completed. The meter tests replace its clock with a lambda, so repaint timing
 * follows a counter instead of real time. The report tests drive the dialog from inside the
 * callback, reaching it through its labels named "what" and "page" and its single push button.
 */
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/report_progress_dialog.h"
#include "platform/gui/wait_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using gui::ReportProgressDialog;

namespace {

TEST(Meter, ProcessesEventsOnlyWhenItMoves)
{
    gui::Meter meter;
    // Each move comes after the least time between repaints.
    qint64 now = 0;
    // The clock adds a full kRepaintInterval on every reading, so each call that moves the
    // position is already past the repaint throttle: 14 distinct steps must give exactly 14
    // dispatches.
    meter.setClock([&now] { return now += gui::Meter::kRepaintInterval; });
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    // A zero-interval timer fires only when events are processed, so a positive timerRuns shows
    // that set() ran the pending events while the meter moved.
    timer.start(0);
    meter.set(0); // no move
    EXPECT_EQ(meter.dispatchCount(), 0);
    for (int step = 1; step <= 14; ++step)
        meter.set(100.0 / 14 * step);
    EXPECT_EQ(meter.dispatchCount(), 14);
    EXPECT_GT(timerRuns, 0) << "pending events ran while the meter moved";
    const int before = meter.dispatchCount();
    meter.set(100.0);
    // 250 is above 100 and is expected to clamp to 100, the position already held, so it counts as
    // no move and dispatches nothing.
    meter.set(250.0); // clamped: still 100
    EXPECT_EQ(meter.dispatchCount(), before);
    EXPECT_DOUBLE_EQ(meter.position(), 100.0);
}

// Counts the paint events of a widget.
class PaintCounter final : public QObject
{
public:
    // The counter only observes; it is declared after the dialog in the test below, so it goes
    // away first.
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event on, paints included, so the widget still draws
        // normally.
        return false;
    }
};

TEST(Meter, FollowingShuffledRecordsRepaintsAFewTimesASecondAndShowsTheEnd)
{
    gui::MeterDialog dialog(nullptr, "Bilancio Contabile");
    gui::Meter &meter = *dialog.meter();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    PaintCounter counter(meter);
    // 100,000 records read in an order other than their numbers', one millisecond each: the
    // meter follows the record number, as the balance's does.
    constexpr int kRecords = 100000;
    std::vector<int> records(kRecords);
    std::iota(records.begin(), records.end(), 1);
    std::shuffle(records.begin(), records.end(), std::mt19937(38));
    qint64 now = 0;
    // Here the clock only reports now, and the loop adds one millisecond per record, so the
    // 100,000 records span 100,000 ms of simulated time.
    meter.setClock([&now] { return now; });
    int moves = 0;
    int endsReached = 0; // each repainted at once, and so is the move after it
    for (const int record : records) {
        ++now;
        // tenths() is compared with 1000 as the end, so a move here is a change in the shown tenth
        // and not in the raw position.
        const int before = meter.tenths();
        meter.set(100.0 / kRecords * record);
        moves += meter.tenths() != before;
        // The shuffled order can reach the top tenth more than once, and each arrival from below
        // is counted.
        endsReached += meter.tenths() == 1000 && before != 1000;
    }
    // A final set(100) makes sure the run finishes on the end, whatever record came last.
    meter.set(100);
    // One dispatch per repaint interval of elapsed time, plus one, plus two for each arrival at
    // the end (it and the move after it repaint at once), plus one for the final set; for
    // instance, with a 250 ms interval and one end reached, 400 + 1 + 2 + 1 = 404.
    const int bound = int(kRecords / gui::Meter::kRepaintInterval) + 1 + 2 * endsReached + 1;
    EXPECT_GT(moves, kRecords / 2) << "the value follows every record";
    EXPECT_LE(meter.dispatchCount(), bound);
    // Half the upper bound as a floor shows the throttle still lets time-driven repaints through
    // rather than suppressing them all.
    EXPECT_GE(meter.dispatchCount(), bound / 2) << "it still repaints as time goes by";
    EXPECT_LE(counter.paints, bound);
    EXPECT_EQ(meter.value(), 1000) << "the end is shown";
}

TEST(MeterDialog, HandsOutItsLabelAndMeter)
{
    gui::MeterDialog dialog(nullptr, "Verifica Archivi");
    dialog.label()->say("Verifica Clienti");
    dialog.meter()->set(16.67);
    EXPECT_EQ(dialog.label()->text(), "Verifica Clienti");
    EXPECT_NEAR(dialog.meter()->position(), 16.67, 1e-9);
    EXPECT_TRUE(dialog.isVisible());
    // close() is expected to leave the dialog shown; its title bar also lacks a close button.
    dialog.close(); // the user cannot close it
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(WaitBox, ShowsItsNonEmptyLinesAtOnce)
{
    QWidget frame;
    auto box = std::make_unique<gui::WaitBox>(
        &frame, "Mureno", QStringList{"Generazione Archivio Clienti in corso ...", "", "terza"});
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->lines(), (QStringList{"Generazione Archivio Clienti in corso ...", "terza"}));
    EXPECT_EQ(box->windowTitle(), "Mureno");
    EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
    // A temporary one-line box with the same parent gives the height to compare against.
    const int oneLineHeight = gui::WaitBox(&frame, "Mureno", QStringList{"una"}).height();
    EXPECT_GT(box->height(), oneLineHeight) << "each further line makes the box taller";
    box->close();
    EXPECT_FALSE(box->isVisible());
}

TEST(ReportProgressDialog, WorkRunsInsideTheShownDialogAndShowsPages)
{
    QStringList seen;
    // run returns true when the work callback finishes without the run being cancelled.
    const bool completed =
        ReportProgressDialog::run(nullptr, "Elenco Clienti", ReportProgressDialog::Target::Preview,
                                  [&](ReportProgressDialog &dialog) {
                                      EXPECT_TRUE(dialog.isVisible());
                                      EXPECT_TRUE(dialog.isModal());
                                      // With the Preview target the label reads "Anteprima pagina"
                                      // and the button "ANTEPRIMA"; setPage writes the page number
                                      // into the "page" label.
                                      seen << dialog.findChild<QLabel *>("what")->text();
                                      for (int page = 1; page <= 3; ++page) {
                                          dialog.setPage(page);
                                          seen << dialog.findChild<QLabel *>("page")->text();
                                      }
                                      seen << dialog.findChild<QPushButton *>()->text();
                                  });
    EXPECT_TRUE(completed);
    EXPECT_EQ(seen, (QStringList{"Anteprima pagina", "1", "2", "3", "ANTEPRIMA"}));
}

TEST(ReportProgressDialog, TheButtonStopsTheRun)
{
    int records = 0;
    const bool completed =
        ReportProgressDialog::run(nullptr, "Elenco", ReportProgressDialog::Target::Printer,
                                  [&](ReportProgressDialog &dialog) {
                                      auto *button = dialog.findChild<QPushButton *>();
                                      EXPECT_EQ(button->text(), "ANNULLA");
                                      // The click is posted with a zero timer, so it lands only
                                      // when pump() processes events inside the loop; the 100,000
                                      // cap ends the loop if the click never arrives.
                                      QTimer::singleShot(0, button, &QPushButton::click);
                                      while (!dialog.isCancelled() && records < 100000) {
                                          ++records;
                                          dialog.pump(); // once per record
                                      }
                                  });
    EXPECT_FALSE(completed);
    EXPECT_LT(records, 100000);
}

TEST(ReportProgressDialog, EscAndCloseDoNotStopIt)
{
    bool stillOpen = false;
    ReportProgressDialog::run(nullptr, "Elenco", ReportProgressDialog::Target::Printer,
                              [&](ReportProgressDialog &dialog) {
                                  // Neither Esc nor close() should end the run; pump() lets both
                                  // events be handled before visibility is checked.
                                  QTest::keyClick(&dialog, Qt::Key_Escape);
                                  dialog.close();
                                  dialog.pump();
                                  stillOpen = dialog.isVisible();
                              });
    EXPECT_TRUE(stillOpen);
}

} // namespace
