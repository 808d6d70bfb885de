/*
 * Sets up the program-wide state, builds the main frame and runs the message loop. MAIN runs
 * PRG_INIT and then buildMainFrame under the error handler. buildMainFrame sets the titles,
 * creates the MainFrame kept as OMAINWIN, then adds the menu, the main bar, the date label and the
 * message bar; the last two size themselves from PRG_WDT, so PRG_INIT must come first. PRG_DEF
 * recomputes the pictures, the month and quarter names and the child-area bounds from the frame's
 * parts. PRG_START calls PRG_DEF, runs each start-up step guarded, and collects the unfinished
 * ones into one alert.
 */
#include "shell/zefo.h"

#include "framework/archives.h"
#include "framework/config_file.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/startup_steps.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tbar.h"
#include "platform/gui/tmenu.h"
#include "platform/gui/user_action.h"
#include "platform/print/printer_device.h"
#include "platform/table/table_error.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "printing/xreport.h"
#include "shell/errorsys.h"
#include "shell/main_frame.h"
#include "shell/mainmenu.h"

#include <algorithm>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace shell {

// The month names as the start-up sets them, mixed case.
static QStringList monthNames()
{
    // Twelve names in calendar order from xbase::monthName; PRG_DEF upper-cases this same list for
    // its own copy.
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(xbase::monthName(month));
    return names;
}

// Every font of the start-up goes through gui::FontRegistry; this only shortens the calls below.
static QFont font(const QString &face, int height, bool bold = false)
{
    return gui::FontRegistry::font(face, height, bold);
}

bool PRG_INIT()
{
    framework::Program &state = framework::program();
    // The program's elapsed-time clock starts here, so times read from it count from the start of
    // initialisation.
    state.started.start();
    QString dir = QCoreApplication::applicationDirPath();
    // The trailing slash lets later code build paths by plain concatenation, as in PRG_DIR +
    // "SFONDO.BMP"; without it the name would be glued onto the folder's last component.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    state.PRG_DIR = dir;
    // The tables are opened from the current folder, so that is the folder to show.
    state.PRG_ARC = QDir::currentPath();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen a 1024 x 768 desktop is assumed. MAIN_DATA and MAIN_MSG place and
    // size their items from these screen sizes, not from the frame's.
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    state.PRG_WDT = desktop.width();
    state.PRG_HGH = desktop.height();
    state.PRG_DATA = xbase::Date::today();
    state.SAY_H = 10;
    state.GET_H = 12;
    // Mixed-case names at start; PRG_DEF later replaces them with upper-case ones.
    state.MESE_A = monthNames();
    // xBase pictures: "@E" writes numbers in European style (full stop for thousands, comma for
    // decimals). The PZ_ variants add "@Z", which leaves a zero value blank.
    state.PC_COD = QStringLiteral("@E 999,999");
    state.PC_IMP = QStringLiteral("@E 999,999,999.99");
    state.PZ_IMP = QStringLiteral("@ZE 999,999,999.99");
    state.PC_PU = QStringLiteral("@E 999,999.99");
    state.PZ_PU = QStringLiteral("@ZE 999,999.99");
    const QString arial = QStringLiteral("Arial");
    state.OBARFNT = font(arial, 16, true);
    state.OBTNFNT = font(arial, 16, true);
    state.OBRWFNT = font(arial, 21);
    state.OELEFNT = font(arial, 24);
    state.OSAYFNT = font(arial, 18, true);
    state.OGETFNT = font(QStringLiteral("Lucida Console"), 18);
    const QString background = state.PRG_DIR + QStringLiteral("SFONDO.BMP");
    // Without the file the pixmap stays null, and PRG_SFONDO loads it lazily if the file appears
    // later.
    state.OMAINBMP = QFileInfo::exists(background) ? QPixmap(background) : QPixmap();
    // helpFile is only a flag: whether "GUIDA.CHM" exists in the program folder at start.
    state.helpFile = QFileInfo::exists(state.PRG_DIR + QStringLiteral("GUIDA.CHM"));
    return true;
}

bool PRG_DEF()
{
    framework::Program &state = framework::program();
    state.PC_COD = QStringLiteral("@E 999,999");
    state.PC_COL = QStringLiteral("@E 999,999");
    state.PZ_COL = QStringLiteral("@ZE 999,999");
    state.PC_QTA = QStringLiteral("@E 999,999.99");
    state.PZ_QTA = QStringLiteral("@ZE 999,999.99");
    state.PC_PU = QStringLiteral("@E 999,999.99");
    state.PZ_PU = QStringLiteral("@ZE 999,999.99");
    state.PC_COS = QStringLiteral("@E 99999.9999");
    state.PZ_COS = QStringLiteral("@ZE 99999.9999");
    state.PC_IMP = QStringLiteral("@E 999,999,999.99");
    state.PZ_IMP = QStringLiteral("@ZE 999,999,999.99");
    state.PC_IMP9 = QStringLiteral("@E 999,999,999.99");
    // Cleared before refilling, so calling PRG_DEF again does not append a second set of twelve
    // names.
    state.MESE_A.clear();
    for (const QString &month : monthNames())
        state.MESE_A.append(month.toUpper());
    state.TRIM_A = {
        QStringLiteral("Gennaio-Febbraio-Marzo"), QStringLiteral("Aprile-Maggio-Giugno"),
        QStringLiteral("Luglio-Agosto-Settembre"), QStringLiteral("Ottobre-Novembre-Dicembre")};
    // Only when OMAINWIN is a MainFrame; before buildMainFrame has run, PRG_1 to PRG_4 keep
    // whatever values they had.
    if (auto *frame = qobject_cast<MainFrame *>(state.OMAINWIN.data())) {
        // The frame's client area: below the menu, the bar, the child area and the message bar.
        const int statusHeight = state.OMAINMSG ? state.OMAINMSG->height() : 0;
        // The message bar's height is added back here and subtracted again below. Example: client
        // 700, message bar 24, main bar bottom 39 give barHeight 40, clientHeight 724, and PRG_3 =
        // 724 - 1 - 40 - 24 = 659.
        const int clientHeight = frame->client()->height() + statusHeight;
        // QRect::bottom() is top + height - 1, so the + 1 gives the first pixel below the bar: a
        // bar at y 0 that is 40 high gives 40.
        const int barHeight = state.OMAINBAR ? state.OMAINBAR->geometry().bottom() + 1 : 0;
        state.PRG_1 = 0;
        state.PRG_2 = 0;
        state.PRG_3 = clientHeight - 1 - barHeight - statusHeight;
        // PRG_4 comes out as the client area's full width.
        state.PRG_4 = frame->client()->width() - 1 + 1;
    }
    return true;
}

bool PRG_START()
{
    framework::Program &state = framework::program();
    // The names, pictures and bounds are made current before any step runs.
    PRG_DEF();
    const framework::StartupSteps &steps = framework::startupSteps();
    // Each step under the error handler: "&CONTINUA" on its fault goes on with the next one, and
    // the steps left undone are named at the end.
    QStringList undone;
    // runStepGuarded returns false when the step did not finish. A TableError is caught only to
    // keep its description and is rethrown, so the guard still shows its error report; any other
    // fault leaves the text empty.
    const auto run = [&undone](const char *what, const std::function<void()> &step) {
        QString fault;
        const bool finished = gui::runStepGuarded([&] {
            try {
                step();
            } catch (const table::TableError &error) {
                fault = framework::describeFault(error);
                throw;
            }
        });
        // Each unfinished step is listed as its description, followed by the fault in brackets
        // when one was recorded.
        if (!finished)
            undone << QString::fromUtf8(what) +
                          (fault.isEmpty() ? QString()
                                           : QStringLiteral(" (") + fault + QLatin1Char(')'));
    };
    // Optional steps are skipped when unset; the configuration step always runs.
    if (steps.GEN_DBF)
        run("creazione e verifica degli archivi", steps.GEN_DBF);
    if (steps.LOAD_IVA)
        run("caricamento dei codici I.V.A.", steps.LOAD_IVA);
    run("configurazione", [&steps, &state] {
        const auto configExists = [] {
            return !framework::ConfigFile::existingPath(QDir::currentPath()).isEmpty();
        };
        // A damaged settings file is treated as a missing one: the first-start form opens (it
        // names the damage) so that the user can write a sound file.
        const auto configDamaged = [] {
            QString problem;
            framework::ConfigFile::read(QDir::currentPath(), &problem);
            return !problem.isEmpty();
        };
        // A missing or damaged settings file opens the first-start form, when one is provided.
        if ((!configExists() || configDamaged()) && steps.CFG_PRG_FIRST)
            steps.CFG_PRG_FIRST();
        // configExists is asked again because the first-start form may just have written the file.
        if (configExists() && steps.companyName) {
            const QString company = steps.companyName().trimmed();
            // The caption is changed only for a non-blank company name, as "<company> - Release
            // <PRG_VER>".
            if (!company.isEmpty() && state.OMAINWIN)
                state.OMAINWIN->setWindowTitle(company + QStringLiteral(" - Release ") +
                                               state.PRG_VER);
        }
    });
    if (steps.CHK_SCA)
        run("scadenze imminenti", steps.CHK_SCA);
    // One alert after all steps have run, rather than one per failed step.
    if (!undone.isEmpty())
        gui::msgAlert(startUndoneMessage(undone), state.PRG_TIT, state.OMAINWIN.data());
    return true;
}

QString startUndoneMessage(const QStringList &undone)
{
    // Lines are joined with CR LF, one unfinished step per line.
    return QStringLiteral("La partenza del programma non ha potuto completare:\r\n") +
           undone.join(QStringLiteral("\r\n")) +
           QStringLiteral(
               "\r\nSe un archivio \u00e8 danneggiato, ripristinarne i file da una copia "
               "di sicurezza, poi eseguire \"Utility\" > \"Verifica Archivi\".");
}

bool PRG_SFONDO(QPainter &painter, QSize size)
{
    framework::Program &state = framework::program();
    const QString file = state.PRG_DIR + QStringLiteral("SFONDO.BMP");
    // Without the file nothing is painted, even if a picture was loaded earlier; the call still
    // reports true.
    if (!QFileInfo::exists(file))
        return true;
    // Loaded on first use if PRG_INIT found no file, then stretched over the whole given size.
    if (state.OMAINBMP.isNull())
        state.OMAINBMP = QPixmap(file);
    painter.drawPixmap(QRect(QPoint(0, 0), size), state.OMAINBMP);
    return true;
}

QString mainDateText(const xbase::Date &date, const QStringList &monthNames)
{
    // An empty date gives an empty label rather than a half-built text.
    if (date.isEmpty())
        return {};
    // The day is padded to two characters with a space (5 becomes " 5") and the year to four
    // digits with zeros. A month outside 1 to 12 gives an empty month name through
    // QStringList::value.
    const QString day = QString::number(date.day()).rightJustified(2, QLatin1Char(' '));
    return xbase::weekdayName(date.dayOfWeek()) + QStringLiteral(", ") + day +
           QStringLiteral("  ") + monthNames.value(date.month() - 1) + QStringLiteral("  ") +
           QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

bool MAIN_DATA()
{
    framework::Program &state = framework::program();
    // The label is a child of OMAINBAR, so buildMainBar must have run; it reads PRG_DATA and
    // MESE_A.
    auto *label = new QLabel(mainDateText(state.PRG_DATA, state.MESE_A), state.OMAINBAR);
    label->setObjectName(QStringLiteral("OMAINDATA"));
    // Placed 512 pixels left of the screen's right edge and 500 wide, leaving 12 pixels of margin
    // at the right.
    label->setGeometry(state.PRG_WDT - 512, 5, 500, 35);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(font(QStringLiteral("Arial"), 34, true));
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
    colours.setColor(QPalette::Window, QColor(219, 230, 244));
    label->setPalette(colours);
    label->show();
    state.OMAINDATA = label;
    return true;
}

bool MAIN_MSG()
{
    framework::Program &state = framework::program();
    // The bar is installed on OMAINWIN, which must already exist.
    auto *bar = new gui::StatusBar(state.OMAINWIN);
    state.OMAINWIN->setStatusBar(bar);
    // The folder item's width is the screen width less 655, never negative; for example 1920 gives
    // 1265.
    const int nominal = std::max(0, state.PRG_WDT - 655);
    QLabel *folder = bar->addItem(QStringLiteral("Percorso Archivi: ") + state.PRG_ARC, nominal);
    folder->setObjectName(QStringLiteral("folderItem"));
    QLabel *credit = bar->addItem(state.PRG_MSG, 389);
    credit->setObjectName(QStringLiteral("creditItem"));
    bar->addClock();
    // The folder item gives way when the indicators need more room than the nominal widths
    // allow here, so the message bar never makes the frame wider than the screen.
    int others = credit->width();
    // Adds up the widths of the bar's other direct label children, such as the clock, with 4
    // pixels of spacing for each.
    for (QLabel *item : bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item != folder && item != credit)
            others += item->width() + 4;
    }
    // Example: screen 1280 gives a nominal width of 625; if the other items take 700, then 1280 -
    // 700 - 40 = 540, so the folder item shrinks to 540. With more room it never exceeds the
    // nominal width.
    folder->setFixedWidth(std::clamp(state.PRG_WDT - others - 40, 0, nominal));
    state.OMAINMSG = bar;
    // Without a printer the prints go to PDF files; the user is told where each one went.
    print::PrinterDevice::setStandInNotice([bar = QPointer<gui::StatusBar>(bar)](const QString &file) {
        if (bar)
            bar->showMessage(QStringLiteral("Stampa salvata in ") + QDir::toNativeSeparators(file),
                             30000);
    });
    return true;
}

MainFrame *buildMainFrame()
{
    framework::Program &state = framework::program();
    // The version is set first because PRG_NAM, PRG_TIT and the caption built in PRG_START all
    // include it.
    state.PRG_VER = QStringLiteral("1.62");
    state.PRG_NAM = QStringLiteral("Mureno - Release ") + state.PRG_VER;
    state.PRG_MSG = QStringLiteral("Mureno - gestione commesse, magazzino e fatturazione");
    state.PRG_TIT = state.PRG_NAM;
    // Prints read their title from this shared value, so it must match PRG_TIT.
    printing::programTitle() = state.PRG_TIT;
    state.OMAINICO = gui::ResourceRegistry::icon(QStringLiteral("AAAAICO"));

    auto *frame = new MainFrame;
    state.OMAINWIN = frame;
    // Starts at 90 % of the screen; MAIN later sets it to the available geometry.
    frame->setGeometry(0, 0, int(0.9 * state.PRG_WDT), int(0.9 * state.PRG_HGH));
    frame->setMenu(MAINMENU(frame));

    // Order matters: the bar must exist before MAIN_DATA parents its label to it, and layoutClient
    // runs only after every part is in place.
    state.OMAINBAR = buildMainBar(frame->client());
    MAIN_DATA();
    MAIN_MSG();
    frame->layoutClient();
    return frame;
}

bool MAIN()
{
    MainFrame *frame = nullptr;
    // A fault before the message loop runs is reported too; retrying it ends the program.
    runGuarded([&frame] {
        PRG_INIT();
        frame = buildMainFrame();
    });
    // A null frame means the guarded start-up did not complete, so the message loop is never
    // entered.
    if (!frame)
        return false;
    // Closing the frame deletes it, so no code may keep using the pointer after exec returns.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Start at the screen's size too: without a window manager "maximised" means nothing.
    if (const QScreen *screen = frame->screen())
        frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    // Without a window manager the frame keeps its size hint, which may be wider than the screen.
    QTimer::singleShot(0, frame, [frame] {
        const QScreen *screen = frame->screen();
        if (screen && !screen->availableGeometry().contains(frame->geometry()))
            frame->setGeometry(screen->availableGeometry());
    });
    // The flag is true only while exec runs.
    setEventLoopRunning(true);
    QApplication::exec();
    setEventLoopRunning(false);
    // Tables are closed after the loop ends, before the program state is reset.
    table::workAreas().closeAll();
    // Fonts and pictures go while the application that made them still exists.
    framework::resetProgram();
    return true;
}

} // namespace shell
