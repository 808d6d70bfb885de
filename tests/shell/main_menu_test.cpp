/*
 * Drives the main frame's menu as built by buildMainFrame: the order of its top menus and items,
 * which items registered entries enable, how the window menu follows the open MDI children, and
 * the help item under "?". It also checks that with a modal window up, neither menu items nor bar
 * buttons open anything. Each fixture test builds the frame through frame(), which runs PRG_INIT
 * first, and TearDown deletes the main window the program keeps. Entries registered by a test are
 * set back to nullptr at its end.
 */
#include "shell_fixture.h"

#include "framework/entry_registry.h"
#include "platform/gui/tbar.h"
#include "platform/gui/tmenu.h"
#include "shell/entries.h"
#include "shell/error_report_dialog.h"
#include "shell/main_frame.h"
#include "shell/mainmenu.h"
#include "shell/zefo.h"

#include "platform/gui/message_box.h"
#include "platform/os/desktop.h"

#include <QAccessible>
#include <QTest>

#include <QFile>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QMenu>

using namespace shell;
using namespace framework;

namespace {

// Finds a top item by its exact prompt and returns its submenu, or nullptr when no item matches;
// the first match wins.
gui::TMenu *subMenuNamed(gui::TMenu &menu, const QString &prompt)
{
    for (const auto &item : menu.aItems()) {
        if (item->prompt == prompt)
            return item->subMenu.get();
    }
    return nullptr;
}

// Same search as subMenuNamed, but returns the item itself.
gui::TMenuItem *itemNamed(gui::TMenu &menu, const QString &prompt)
{
    for (const auto &item : menu.aItems()) {
        if (item->prompt == prompt)
            return item.get();
    }
    return nullptr;
}

// Separators have an empty prompt and are listed as an em dash, so the expected lists show where
// they fall.
QStringList prompts(const gui::TMenu &menu)
{
    QStringList list;
    for (const auto &item : menu.aItems())
        list.append(item->prompt.isEmpty() ? QStringLiteral("—") : item->prompt);
    return list;
}

} // namespace

class MainMenuTest : public ShellTest
{
protected:
    void TearDown() override
    {
        // The frame is reached through the program's main window pointer and deleted before the
        // base TearDown runs.
        delete program().OMAINWIN.data();
        ShellTest::TearDown();
    }
    MainFrame *frame()
    {
        // PRG_INIT comes before buildMainFrame on every call, and the frame is shown before the
        // tests drive it.
        PRG_INIT();
        MainFrame *made = buildMainFrame();
        made->show();
        return made;
    }
};

TEST_F(MainMenuTest, MainMenuTopItemsInOrder)
{
    gui::TMenu &menu = *frame()->menu();
    EXPECT_EQ(prompts(menu), QStringList({"Archivio", "Magazzino", "Contabilità", "Esercizio",
                                          "Fatturazione", "Agenda Mureno ", "Preventivi ",
                                          "Ordini ", "Utility", "&Finestra", "?"}));
    // Each pair names a top menu and its item prompts in order, with '—' for each separator. A
    // missing submenu ends the test and names the menu.
    const std::vector<std::pair<QString, QStringList>> subMenus = {
        {"Archivio",
         {"Archivio Clienti", "Archivio Fornitori", "—", "Archivio Articoli", "Archivio Costi",
          "Archivio Ricavi", "—", "Codici IVA", "Codici Pagamento", "Emittenti Documento"}},
        {"Magazzino",
         {"Rimanenze Iniziali", "Carico Magazzino", "Produzione", "Verifica Magazzino", "—",
          "Scheda Carico", "Scheda Produzione", "Scheda Rettifiche", "Scheda Scarico", "—",
          "Inventario Magazzino"}},
        {"Contabilità",
         {"Movimenti Fornitori", "Scheda Fornitore", "Riepilogo Partite Fornitori",
          "Scadenzario Fornitori", "—", "Movimenti Clienti", "Scheda Cliente",
          "Riepilogo Partite Clienti", "Scadenzario Clienti", "—", "Stampa Prima Nota"}},
        {"Esercizio",
         {"Movimenti Costi", "Scheda Costi", "Riepilogo Costi", "—", "Movimenti Ricavi",
          "Scheda Ricavi", "Riepilogo Ricavi", "—", "Bilancio Esercizio"}},
        {"Fatturazione",
         {"Documento di Trasporto", "Fatturazione", "Nota di Credito", "—", "Scheda D.D.T.",
          "Scheda Fatture", "Scheda Note Credito", "—", "Riepilogo I.V.A.",
          "Riepilogo Fatturato"}},
        {"Agenda Mureno ",
         {"Scheda Mureno", "Riepilogo Mureno", "—", "Contabilita' Mureno",
          "Scheda Contabile Mureno Cliente", "Riepilogo Contabilita' Mureno", "—",
          "Elimina Schede Mureno e Contabilita' Mureno Cliente"}},
        {"Preventivi ", {"Scheda Preventivi", "—", "Riepilogo Preventivi"}},
        {"Ordini ", {"Ordini Fornitori", "—", "Riepilogo Ordini Fornitori"}},
        {"Utility", {"Verifica Archivi", "—", "Configurazione"}}};
    for (const auto &[top, items] : subMenus) {
        gui::TMenu *sub = subMenuNamed(menu, top);
        ASSERT_NE(sub, nullptr) << top.toStdString();
        EXPECT_EQ(prompts(*sub), items) << top.toStdString();
    }
    EXPECT_EQ(itemNamed(*subMenuNamed(menu, "Archivio"), "Archivio Clienti")->bitmap, "CLI_MENU");
}

TEST_F(MainMenuTest, ItemsNotBuiltAreShownDisabled)
{
    gui::TMenu &archivio = *subMenuNamed(*frame()->menu(), "Archivio");
    gui::TMenuItem *clients = itemNamed(archivio, "Archivio Clienti");
    ASSERT_NE(clients, nullptr);
    // With no entry registered for it, the item stays visible in the menu but its action is
    // disabled.
    EXPECT_FALSE(clients->qaction->isEnabled());
    EXPECT_TRUE(clients->qaction->isVisible());
}

TEST_F(MainMenuTest, RegisteredEntryRunsFromItsItem)
{
    int opened = 0, reloaded = 0;
    // LOAD_IVA checks that IVA_BRW has already run once, so one trigger of Codici IVA must run
    // both, opener first.
    registerEntry("IVA_BRW", [&] { ++opened; });
    registerEntry("LOAD_IVA", [&] {
        EXPECT_EQ(opened, 1);
        ++reloaded;
    });
    gui::TMenu &archivio = *subMenuNamed(*frame()->menu(), "Archivio");
    gui::TMenuItem *vat = itemNamed(archivio, "Codici IVA");
    ASSERT_TRUE(vat->qaction->isEnabled());
    vat->qaction->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reloaded, 1);
    // The triggered item is remembered as TMenu::LastItem.
    EXPECT_EQ(gui::TMenu::LastItem(), vat);
    // Setting the keys back to nullptr leaves no handler pointing at this test's counters, which
    // go out of scope.
    registerEntry("IVA_BRW", nullptr);
    registerEntry("LOAD_IVA", nullptr);
}

TEST_F(MainMenuTest, WindowMenuFollowsChildWindowCount)
{
    MainFrame *main = frame();
    gui::TMenu &windows = *subMenuNamed(*main->menu(), "&Finestra");
    const QStringList arrangement = {"Affianca &Orizzontalmente",
                                     "Affianca &Verticalmente",
                                     "&Sovrapponi finestre",
                                     "&Disponi le finestre iconizzate",
                                     "&Riduci tutte le finestre a icona",
                                     "&Chiudi tutte le finestre"};
    const QString next = "&Prossima finestra\tCTRL+F6";
    // One row per child-window count: whether the six arrangement items and the next-window item
    // are enabled.
    struct Step
    {
        int children;
        bool arrangeEnabled;
        bool nextEnabled;
    };
    // With no child every item is disabled, one child enables the arrangement items, and the
    // next-window item needs two.
    for (const Step &step : {Step{0, false, false}, Step{1, true, false}, Step{2, true, true}}) {
        while (main->mdiArea()->subWindowList().size() < step.children)
            main->mdiArea()->addSubWindow(new QWidget)->show();
        // Initiate is called after each change, as when the menu opens, and the enabled states are
        // read only after it.
        main->menu()->Initiate();
        for (const QString &prompt : arrangement)
            EXPECT_EQ(itemNamed(windows, prompt)->qaction->isEnabled(), step.arrangeEnabled)
                << prompt.toStdString() << " with " << step.children;
        EXPECT_EQ(itemNamed(windows, next)->qaction->isEnabled(), step.nextEnabled);
    }
    // The window list follows the arrangement items.
    emit windows.qmenu()->aboutToShow();
    // Two children are open by now, so the last action after the arrangement items is the second
    // window's entry, numbered with its '&2' mnemonic.
    QStringList texts;
    for (QAction *action : windows.qmenu()->actions())
        texts.append(action->text());
    EXPECT_TRUE(texts.last().startsWith("&2 "));
    itemNamed(windows, "&Chiudi tutte le finestre")->qaction->trigger();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainMenuTest, TileHorizontallyStacksFullWidthWindows)
{
    MainFrame *main = frame();
    main->resize(800, 600);
    // Events are processed after the resize so the MDI viewport has its new size before windows
    // are added and tiled.
    QApplication::processEvents();
    auto *first = main->mdiArea()->addSubWindow(new QWidget);
    auto *second = main->mdiArea()->addSubWindow(new QWidget);
    first->show();
    second->show();
    gui::TMenu &windows = *subMenuNamed(*main->menu(), "&Finestra");
    main->menu()->Initiate(); // as when the menu opens
    itemNamed(windows, "Affianca &Orizzontalmente")->qaction->trigger();
    // Horizontal tiling gives both windows the viewport's full width at different heights.
    // Vertical tiling then gives them its full height, side by side.
    const int width = main->mdiArea()->viewport()->width();
    EXPECT_EQ(first->width(), width);
    EXPECT_EQ(second->width(), width);
    EXPECT_NE(first->y(), second->y());
    itemNamed(windows, "Affianca &Verticalmente")->qaction->trigger();
    EXPECT_EQ(first->height(), main->mdiArea()->viewport()->height());
    EXPECT_NE(first->x(), second->x());
}

TEST_F(MainMenuTest, InfoMenuHasHelpOnlyWithHelpFile)
{
    gui::TMenu *info = subMenuNamed(*frame()->menu(), "?");
    EXPECT_EQ(prompts(*info), QStringList({"&Informazioni"}));
    delete program().OMAINWIN.data();
    // helpFile is read while the frame is built, so the old main window is deleted and the frame
    // is built again to show the extra items.
    program().helpFile = true;
    MainFrame *again = buildMainFrame();
    info = subMenuNamed(*again->menu(), "?");
    EXPECT_EQ(prompts(*info), QStringList({"&Informazioni", "—", "&Guida in Linea"}));
}

TEST_F(MainMenuTest, HelpWithoutAnApplicationSaysSo)
{
    frame();
    delete program().OMAINWIN.data();
    program().helpFile = true;
    MainFrame *again = buildMainFrame();
    gui::TMenu *info = subMenuNamed(*again->menu(), "?");
    // The registered-program check is replaced by one that always answers false, so no application
    // is found for the help file. The old check is restored right after the trigger.
    const os::RegisteredCheck old = os::setRegisteredCheck([](const QString &) { return false; });
    QString text;
    QString caption;
    // The handler runs on the next modal window. It records the window's text if it is a
    // QMessageBox, records its caption, and closes it so the trigger returns.
    modals().then([&](QWidget &box) {
        if (auto *message = qobject_cast<QMessageBox *>(&box))
            text = message->text();
        caption = box.windowTitle();
        box.close();
    });
    itemNamed(*info, "&Guida in Linea")->qaction->trigger();
    os::setRegisteredCheck(old);
    EXPECT_EQ(text, QStringLiteral("Nessun programma disponibile per aprire la Guida in Linea "
                                   "\"GUIDA.CHM\" !"));
    EXPECT_EQ(caption, program().PRG_TIT);
}

TEST_F(MainMenuTest, WithTheProgramsEntriesEveryItemAndBarButtonIsEnabled)
{
    // Keys present before registerEntries are kept, so only the ones it adds are cleared at the
    // end.
    const QStringList before = entryKeys();
    registerEntries();
    QStringList greyed;
    gui::TMenu &menu = *frame()->menu();
    for (const auto &top : menu.aItems()) {
        if (!top->subMenu || top->prompt == "&Finestra")
            continue; // the window menu follows the open windows
        // Separators have no prompt and are skipped. Each disabled item is listed as 'Top > Item'
        // and each disabled bar button by its tooltip.
        for (const auto &item : top->subMenu->aItems())
            if (!item->prompt.isEmpty() && !item->qaction->isEnabled())
                greyed << top->prompt + " > " + item->prompt;
    }
    QWidget owner;
    for (const auto &button : buildMainBar(&owner)->buttons())
        if (!button->isEnabled())
            greyed << button->toolTip();
    // Comparing the joined list with an empty string prints every greyed item when the check
    // fails.
    EXPECT_EQ(greyed.join(", ").toStdString(), "");
    for (const QString &key : entryKeys())
        if (!before.contains(key))
            registerEntry(key, nullptr);
}

// With a modal window up, the main menu's items and the main bar's buttons do nothing, whatever
// presses them (a screen reader gets past the modality that stops the mouse and the keys); once
// the window has closed the same press opens the function.
struct Press
{
    // Label used in the generated test name.
    const char *how;
    // Presses either the menu action or the bar button; each lambda uses only one of the two.
    std::function<void(QAction &item, QAbstractButton &button)> press;
};

struct ModalWindow
{
    const char *what;
    std::function<void()> open; // returns once the window has closed
};

// Runs every Press against every ModalWindow: four presses by two windows, eight cases.
class BehindAModalWindow : public MainMenuTest,
                           public testing::WithParamInterface<std::tuple<Press, ModalWindow>>
{
};

// Presses an object through its accessibility interface. Given a name, it presses instead the
// child whose accessible Name matches, as a screen reader reaching a menu item does.
void pressThroughScreenReader(QObject *object, const QString &name = {})
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    ASSERT_TRUE(accessible);
    if (!name.isEmpty()) {
        QAccessibleInterface *named = nullptr;
        for (int i = 0; i < accessible->childCount() && !named; ++i) {
            if (accessible->child(i)->text(QAccessible::Name) == name)
                named = accessible->child(i);
        }
        ASSERT_TRUE(named) << name.toStdString();
        accessible = named;
    }
    ASSERT_TRUE(accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_P(BehindAModalWindow, MenuItemsAndBarButtonsDoNothing)
{
    const auto &[press, modal] = GetParam();
    // opened counts entry handlers that actually ran, while pressed counts presses that reached
    // the widgets. Over the modal window, opened must stay 0 while pressed reaches 1.
    int opened = 0;
    registerEntry("MCOS_BRW", [&] { ++opened; });
    registerEntry("CAR_MAG", [&] { ++opened; });
    MainFrame *main = frame();
    // The frame is made the active window before any modal window opens.
    QApplication::setActiveWindow(main);
    gui::TMenuItem *costs = itemNamed(*subMenuNamed(*main->menu(), "Esercizio"), "Movimenti Costi");
    ASSERT_TRUE(costs && costs->qaction->isEnabled());
    QAbstractButton *loads = nullptr;
    for (const auto &button : program().OMAINBAR->buttons())
        if (button->toolTip() == "Carico Magazzino")
            loads = button;
    ASSERT_TRUE(loads && loads->isEnabled());
    int pressed = 0; // the press reached the item or the button
    QObject::connect(costs->qaction, &QAction::triggered, [&pressed] { ++pressed; });
    QObject::connect(loads, &QAbstractButton::clicked, [&pressed] { ++pressed; });

    // This handler is registered before modal.open and runs once the modal window is up. It
    // presses, waits up to ten seconds for the press to arrive, and checks that nothing opened and
    // that the modal window is still the active one. It then rejects the window so open returns.
    modals().then([&](QWidget &window) {
        press.press(*costs->qaction, *loads);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(opened, 0) << "nothing opened over the modal window";
        EXPECT_EQ(QApplication::activeModalWidget(), &window);
        static_cast<QDialog &>(window).reject();
    });
    modal.open();
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(opened, 0);

    // Once the window has closed, the same press must run one entry, and pressed reaches 2.
    press.press(*costs->qaction, *loads);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 10000)) << "the same press works";
    EXPECT_EQ(pressed, 2);
    registerEntry("MCOS_BRW", nullptr);
    registerEntry("CAR_MAG", nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, BehindAModalWindow,
    testing::Combine(
        testing::Values(
            Press{"MenuTrigger", [](QAction &item, QAbstractButton &) { item.trigger(); }},
            Press{"MenuScreenReader",
                  [](QAction &item, QAbstractButton &) {
                      // The item's '&' marks are removed so the text matches the accessible name
                      // of the menu entry.
                      pressThroughScreenReader(item.parent(), QString(item.text()).remove('&'));
                  }},
            Press{"BarClick", [](QAction &, QAbstractButton &button) { button.click(); }},
            Press{"BarScreenReader",
                  [](QAction &, QAbstractButton &button) { pressThroughScreenReader(&button); }}),
        testing::Values(ModalWindow{"QuestionBox",
                                    [] {
                                        gui::msgYesNo(
                                            QStringLiteral("Uscire da Carico Magazzino ?"),
                                            program().PRG_TIT);
                                    }},
                        ModalWindow{"ErrorReport",
                                    [] {
                                        ErrorInfo error;
                                        error.description = QStringLiteral("prova");
                                        ErrorReportDialog::ask(error);
                                    }})),
    [](const testing::TestParamInfo<std::tuple<Press, ModalWindow>> &info) {
        // Case names join the two labels, for example MenuTriggerQuestionBox.
        return std::string(std::get<0>(info.param).how) + std::get<1>(info.param).what;
    });
