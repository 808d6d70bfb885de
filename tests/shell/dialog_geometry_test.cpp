// The small dialogs a user meets first, laid out in two text sizes: every control stands
// inside its dialog, no two controls overlap, and no text is cut.

#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/report_progress_dialog.h"
#include "platform/gui/wait_box.h"
#include "setup/password_dialog.h"
#include "shell/zefoapp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Where a control stands in its dialog.
QRect areaIn(const QWidget &dialog, const QWidget &control)
{
    // The control's top-left corner is mapped to dialog coordinates through any intermediate
    // parents, so areas of different controls compare directly.
    return QRect(control.mapTo(&dialog, QPoint(0, 0)), control.size());
}

// The checks of one dialog as it is shown; returns what it found wrong, one line each.
QStringList layoutFaults(QWidget &dialog)
{
    // Each fault is a readable line naming the control, so a failing test prints them joined with
    // newlines.
    QStringList faults;
    const QRect inside = dialog.rect();
    std::vector<QWidget *> controls;
    for (QWidget *control : dialog.findChildren<QWidget *>()) {
        // Only visible direct children are checked; controls nested inside a child are neither
        // bounds-checked nor compared for overlap.
        if (!control->isVisible() || control->parentWidget() != &dialog)
            continue;
        controls.push_back(control);
        // A control without an object name is named by its class, for example QPushButton.
        const QString name = control->objectName().isEmpty()
                                 ? QString::fromLatin1(control->metaObject()->className())
                                 : control->objectName();
        const QRect area = areaIn(dialog, *control);
        if (!inside.contains(area))
            faults << QStringLiteral("%1 %2 outside the dialog %3x%4")
                          .arg(name)
                          .arg(QStringLiteral("%1,%2 %3x%4")
                                   .arg(area.x())
                                   .arg(area.y())
                                   .arg(area.width())
                                   .arg(area.height()))
                          .arg(inside.width())
                          .arg(inside.height());
        const QFontMetrics metrics(control->font());
        QString text;
        int room = 0;
        // A label that shows a pixmap has no text to measure and is skipped; other widget kinds
        // keep empty text and room 0, so they get no text checks.
        if (auto *label = qobject_cast<QLabel *>(control); label && label->pixmap().isNull()) {
            text = label->text();
            // For a label, the room is its contents rectangle, i.e. its width less any frame and
            // margins.
            room = label->contentsRect().width();
        } else if (auto *button = qobject_cast<QPushButton *>(control)) {
            // The ampersand is removed because it marks the accelerator and is not drawn;
            // "&ANNULLA" is measured as "ANNULLA".
            text = button->text().remove(QLatin1Char('&'));
            room = button->width() - 6; // the frame of the button
        }
        if (!text.isEmpty()) {
            // Measured with the control's own font, so the check follows the text scale under
            // test: text 130 pixels wide with room 120 reports a fault.
            if (metrics.horizontalAdvance(text) > room)
                faults << QStringLiteral("\"%1\" cut: %2 pixels in %3")
                              .arg(text)
                              .arg(metrics.horizontalAdvance(text))
                              .arg(room);
            // One line's height must fit the control; a font 18 pixels high in a 16-pixel-high
            // button is reported.
            if (metrics.height() > control->height())
                faults << QStringLiteral("\"%1\" cut: %2 pixels high in %3")
                              .arg(text)
                              .arg(metrics.height())
                              .arg(control->height());
        }
    }
    // Every pair is compared once (j starts after i), so n controls give n(n-1)/2 tests.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (areaIn(dialog, *controls[i]).intersects(areaIn(dialog, *controls[j])))
                faults << QStringLiteral("%1 and %2 overlap")
                              .arg(controls[i]->metaObject()->className(),
                                   controls[j]->metaObject()->className());
    // When MURENO_GRAB_FOLDER is set, the dialog's picture is saved there as a PNG. The name is
    // the first 20 characters of the title with spaces turned to underscores, so "Verifica
    // Archivi" becomes Verifica_Archivi.png.
    if (const QByteArray folder = qgetenv("MURENO_GRAB_FOLDER"); !folder.isEmpty())
        dialog.grab().save(QDir(QString::fromLocal8Bit(folder))
                               .filePath(dialog.windowTitle().left(20).replace(' ', '_') +
                                         QStringLiteral(".png")));
    return faults;
}

// Checks the next modal dialog once it is up (for at most 5 s), then closes it with close().
void checkNextModal(QStringList &faults, bool &seen, std::function<void(QWidget &)> close)
{
    // Timer and poll are held by shared pointers, so the repeating lambda can outlive this
    // function, which returns before the dialog is shown.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&faults, &seen, close, timer, poll] {
        // The poll is meant to run while the caller's open() sits in the modal dialog's own event
        // loop, where the 10 ms timers still fire.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            seen = true;
            faults += layoutFaults(*modal);
            // The checks run before close, because closing hides the dialog.
            close(*modal);
            *poll = nullptr;
            return;
        }
        // The poll repeats every 10 ms for up to 5000 ms, roughly 500 tries; after that it stops,
        // and seen stays false.
        if (timer->elapsed() > 5000) {
            *poll = nullptr;
            return;
        }
        // singleShot copies the function, and each copy holds poll; clearing *poll in the branches
        // above is what stops the chain.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(10, *poll);
}

void pressButton(QWidget &dialog, const QString &caption)
{
    // The caption must match the button's text exactly, ampersand included; if no button matches,
    // the dialog is closed instead, so the test is not left waiting.
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->text() == caption) {
            button->click();
            return;
        }
    dialog.close();
}

// One row of the table of dialogs: a name for the failure message and a callable that shows the
// dialog and returns its faults.
struct DialogCase
{
    const char *name;
    // Shows the dialog and returns what its checks found wrong.
    std::function<QStringList()> check;
};

// The poll is scheduled before open(), because open() does not return until the modal dialog has
// been closed.
QStringList modalFaults(std::function<void()> open, const QString &closeWith)
{
    QStringList faults;
    bool seen = false;
    checkNextModal(faults, seen, [closeWith](QWidget &dialog) { pressButton(dialog, closeWith); });
    open();
    if (!seen)
        faults << QStringLiteral("the dialog did not come up");
    return faults;
}

// The callback gets the dialog once run has built it; page 550 is set first so a page number is
// laid out when the checks run.
QStringList reportProgressFaults(gui::ReportProgressDialog::Target target)
{
    QStringList faults;
    gui::ReportProgressDialog::run(
        nullptr, QStringLiteral("ARCHIVIO CLIENTI - [ 19.795 Nominativi ]"), target,
        [&](gui::ReportProgressDialog &dialog) {
            dialog.setPage(550);
            faults = layoutFaults(dialog);
        });
    return faults;
}

// A row either opens a real modal dialog and closes it by caption, or builds a non-modal dialog in
// place and checks it directly.
const DialogCase kDialogs[] = {
    {"about box",
     [] { return modalFaults([] { shell::PRG_INFO(); }, QStringLiteral("&OK")); }},
    {"search prompt",
     [] {
         // The search field starts as 30 spaces, so the prompt has the room of a 30-character
         // value.
         QString value(30, QLatin1Char(' '));
         return modalFaults(
             [&] {
                 framework::MSGCERCA(QStringLiteral("Ricerca Nominativo"),
                                     QStringLiteral("Nominativo da ricercare:"), value,
                                     QStringLiteral("CLI_GET"));
             },
             QStringLiteral("&ANNULLA"));
     }},
    {"password dialog",
     [] { return modalFaults([] { setup::PASSWORD(); }, QStringLiteral("&ANNULLA")); }},
    {"rebuild progress",
     [] {
         gui::MeterDialog dialog(nullptr, QStringLiteral("Verifica Archivi"), 8, 55);
         dialog.label()->say(QStringLiteral(
             "Ricostruzione Indice Testata Documenti di Trasporto in corso ..."));
         // A half-filled meter, so the bar and its text are laid out as during a rebuild.
         dialog.meter()->set(50);
         return layoutFaults(dialog);
     }},
    {"print progress",
     [] { return reportProgressFaults(gui::ReportProgressDialog::Target::Printer); }},
    {"preview progress",
     [] { return reportProgressFaults(gui::ReportProgressDialog::Target::Preview); }},
    {"wait box",
     [] {
         gui::WaitBox box(nullptr, QStringLiteral("Mureno"),
                          {QStringLiteral("Generazione Archivio Dettaglio Documenti di "
                                          "Trasporto in corso ..."),
                           QStringLiteral("Attendere prego ...")});
         return layoutFaults(box);
     }},
};

// The parameter is an index into kDialogs and a text scale.
class DialogGeometry : public testing::TestWithParam<std::tuple<int, double>>
{
protected:
    void SetUp() override
    {
        // A program title is set, since the dialogs may show it in their captions.
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        gui::FontRegistry::setTextScale(std::get<1>(GetParam()));
    }
    // The scale is process-wide, so it is put back to 1.0 for the tests that follow.
    void TearDown() override { gui::FontRegistry::setTextScale(1.0); }
};

TEST_P(DialogGeometry, EveryControlInsideNoOverlapNoTextCut)
{
    const DialogCase &dialog = kDialogs[std::get<0>(GetParam())];
    const QStringList faults = dialog.check();
    EXPECT_TRUE(faults.isEmpty()) << dialog.name << " at text scale " << std::get<1>(GetParam())
                                  << ":\n"
                                  << faults.join('\n').toStdString();
}

// Every row of kDialogs paired with both scales: 7 dialogs times 2 sizes give 14 cases.
INSTANTIATE_TEST_SUITE_P(TwoTextSizes, DialogGeometry,
                         testing::Combine(testing::Range(0, int(std::size(kDialogs))),
                                          testing::Values(1.0, 1.25)));

} // namespace
