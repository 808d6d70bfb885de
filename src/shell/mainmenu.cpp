/*
 * Builds the main menu and the main bar from static tables whose rows name entry keys of the
 * framework registry. entryAction turns a key into a callback, or into an empty one when no entry
 * carries that key, and the menu shows such rows greyed out. After the nine topical menus,
 * MAINMENU adds the window menu over the frame's MDI area and the information menu, then calls
 * Initiate. buildMainBar goes through the button table in the same way.
 */
#include "shell/mainmenu.h"

#include "framework/entry_registry.h"
#include "framework/program.h"
#include "platform/gui/tbar.h"
#include "platform/gui/tmenu.h"
#include "shell/main_frame.h"

#include <QHash>

namespace shell {

namespace {

// One row of a menu: prompt, entry key, bitmap; an empty prompt is a separator.
struct MenuRow
{
    // Text in UTF-8, since some prompts have accented letters, as in "Contabilità".
    const char *prompt;
    // Looked up whole, argument included: "SCAD_BRW F" and "DDT_GET 1" are keys in their own
    // right, not "SCAD_BRW" or "DDT_GET" with a parameter.
    const char *entry;
    // Resource name of the row's picture, read as Latin-1; several rows share one, as the three
    // rows with "MCOS_MENU" do.
    const char *bitmap;
};

struct TopMenu
{
    const char *prompt;
    std::vector<MenuRow> rows;
};

// All three fields are empty, but MAINMENU tests only the prompt to recognise a separator.
const MenuRow kSeparator{"", "", ""};

// Built on first call and kept for the life of the process. The outer order is the order of the
// menus from left to right, and each rows list runs from top to bottom.
const std::vector<TopMenu> &topMenus()
{
    static const std::vector<TopMenu> menus = {
        {"Archivio",
         {{"Archivio Clienti", "CLI_BRW", "CLI_MENU"},
          {"Archivio Fornitori", "FOR_BRW", "FOR_MENU"},
          kSeparator,
          {"Archivio Articoli", "ART_BRW", "ART_MENU"},
          {"Archivio Costi", "COS_BRW", "COS_MENU"},
          {"Archivio Ricavi", "RIC_BRW", "RIC_MENU"},
          kSeparator,
          {"Codici IVA", "IVA_BRW", "IVA_MENU"},
          {"Codici Pagamento", "PAG_BRW", "PAG_MENU"},
          {"Emittenti Documento", "EMI_BRW", "EMI_MENU"}}},
        {"Magazzino",
         {{"Rimanenze Iniziali", "SCH_RIM", "RIM_MENU"},
          {"Carico Magazzino", "CAR_MAG", "CAR_MENU"},
          {"Produzione", "PRO_MAG", "PRO_MENU"},
          {"Verifica Magazzino", "VER_GIA", "RET_MENU"},
          kSeparator,
          {"Scheda Carico", "SCH_CAR", "CAR_MENU"},
          {"Scheda Produzione", "SCH_PRO", "PRO_MENU"},
          {"Scheda Rettifiche", "SCH_RET", "RET_MENU"},
          {"Scheda Scarico", "SCH_SCA", "SCA_MENU"},
          kSeparator,
          {"Inventario Magazzino", "INV_ART", "INV_MENU"}}},
        {"Contabilità",
         {{"Movimenti Fornitori", "MFOR_BRW", "MFOR_MENU"},
          {"Scheda Fornitore", "SFOR_BRW", "SFOR_MENU"},
          {"Riepilogo Partite Fornitori", "RFOR_PA", "RFOR_MENU"},
          {"Scadenzario Fornitori", "SCAD_BRW F", "FSCA_MENU"},
          kSeparator,
          {"Movimenti Clienti", "MCLI_BRW", "MCLI_MENU"},
          {"Scheda Cliente", "SCLI_BRW", "SCLI_MENU"},
          {"Riepilogo Partite Clienti", "RCLI_PA", "RCLI_MENU"},
          {"Scadenzario Clienti", "SCAD_BRW C", "CSCA_MENU"},
          kSeparator,
          {"Stampa Prima Nota", "STA_PNT", "ELEPN_MENU"}}},
        {"Esercizio",
         {{"Movimenti Costi", "MCOS_BRW", "MCOS_MENU"},
          {"Scheda Costi", "SCOS_BRW", "MCOS_MENU"},
          {"Riepilogo Costi", "RIE_COS", "MCOS_MENU"},
          kSeparator,
          {"Movimenti Ricavi", "MRIC_BRW", "MRIC_MENU"},
          {"Scheda Ricavi", "SRIC_BRW", "MRIC_MENU"},
          {"Riepilogo Ricavi", "RIE_RIC", "MRIC_MENU"},
          kSeparator,
          {"Bilancio Esercizio", "BILA_BRW", "BILA_MENU"}}},
        {"Fatturazione",
         {{"Documento di Trasporto", "DDT_GET 1", "DDT_MENU"},
          {"Fatturazione", "FAT_GET 1", "FAT_MENU"},
          {"Nota di Credito", "NOT_GET 1", "NOT_MENU"},
          kSeparator,
          {"Scheda D.D.T.", "DDT_BRW", "SDDT_MENU"},
          {"Scheda Fatture", "FAT_BRW", "SFAT_MENU"},
          {"Scheda Note Credito", "NOT_BRW", "SNOT_MENU"},
          kSeparator,
          {"Riepilogo I.V.A.", "RIE_IVA", "IVA_MENU"},
          {"Riepilogo Fatturato", "RIE_FAT", "RIE_MENU"}}},
        {"Agenda Mureno ",
         {{"Scheda Mureno", "MUR_BRW", "MUR_MENU"},
          {"Riepilogo Mureno", "MUR_RIEP", "MUR_MENU"},
          kSeparator,
          {"Contabilita' Mureno", "MMUR_BRW", "MMUR_MENU"},
          {"Scheda Contabile Mureno Cliente", "SMUR_BRW", "SMUR_MENU"},
          {"Riepilogo Contabilita' Mureno", "RMUR_PA", "RMUR_MENU"},
          kSeparator,
          {"Elimina Schede Mureno e Contabilita' Mureno Cliente", "DEL_MUR", "XMUR_MENU"}}},
        {"Preventivi ",
         {{"Scheda Preventivi", "PRV_BRW", "PRV_MENU"},
          kSeparator,
          {"Riepilogo Preventivi", "PRV_RIEP", "PRV_MENU"}}},
        {"Ordini ",
         {{"Ordini Fornitori", "OFR_BRW", "OFR_MENU"},
          kSeparator,
          {"Riepilogo Ordini Fornitori", "OFR_RIEP", "OFR_MENU"}}},
        {"Utility",
         {{"Verifica Archivi", "IND_DBF", "INDICI"},
          kSeparator,
          {"Configurazione", "CFG_PRG", "CFG_MENU"}}},
    };
    // Prompts are used as written, trailing spaces included, as in "Ordini ".
    return menus;
}

struct BarButton
{
    const char *bitmap;
    const char *tooltip;
    const char *entry;
    // True starts a new group on the bar. The table has five such buttons (Clienti, Articoli,
    // Carico, Scheda Mureno, Documento di Trasporto), so its ten buttons fall into five groups.
    bool groupStart;
};

// The order of the table is the order of the buttons from left to right.
const BarButton kBarButtons[] = {
    {"CLI_BAR", "Archivio Clienti", "CLI_BRW", true},
    {"FOR_BAR", "Archivio Fornitori", "FOR_BRW", false},
    {"ART_BAR", "Archivio Articoli", "ART_BRW", true},
    {"INV_BAR", "Inventario Magazzino", "INV_ART", false},
    {"CAR_BAR", "Carico Magazzino", "CAR_MAG", true},
    {"MUR_BAR", "Scheda Mureno", "MUR_BRW", true},
    {"MMUR_BAR", "Contabilita' Mureno", "MMUR_BRW", false},
    {"DDT_BAR", "Documento di Trasporto", "DDT_GET 1", true},
    {"FAT_BAR", "Fatturazione", "FAT_GET 1", false},
    {"NOT_BAR", "Nota di Credito", "NOT_GET 1", false},
};

// Returns an empty function when no entry carries the key; callers test the result with bool to
// grey out a menu row.
std::function<void()> entryAction(const QString &key)
{
    if (!framework::hasEntry(key))
        return {};
    // "Codici IVA" reloads the VAT table as soon as its window is open.
    if (key == QLatin1String("IVA_BRW"))
        return [] {
            framework::runEntry(QStringLiteral("IVA_BRW"));
            framework::runEntry(QStringLiteral("LOAD_IVA"));
        };
    // The key is captured by value, because the caller's QString is a temporary that is gone
    // before the callback runs.
    return [key] { framework::runEntry(key); };
}

} // namespace

std::unique_ptr<gui::TMenu> MAINMENU(MainFrame *frame)
{
    auto menu = std::make_unique<gui::TMenu>(false, frame, true);
    for (const TopMenu &top : topMenus()) {
        gui::TMenu &sub = menu->AddPopup(QString::fromUtf8(top.prompt));
        for (const MenuRow &row : top.rows) {
            // Checking the first byte is enough, since a separator's prompt is the empty string.
            if (!*row.prompt) {
                sub.AddSeparator();
                continue;
            }
            gui::TMenuItem item;
            item.prompt = QString::fromUtf8(row.prompt);
            item.bitmap = QString::fromLatin1(row.bitmap);
            // Built from the entry key alone, so a row whose entry is not registered gets an empty
            // action.
            item.action = entryAction(QString::fromLatin1(row.entry));
            item.enabled = bool(item.action); // not built yet: shown, greyed
            sub.Add(std::move(item));
        }
    }
    // The window menu comes after all nine topical menus, so it sits to their right.
    menu->AddMdi(frame->mdiArea());
    const framework::Program &state = framework::program();
    // The help path is given only when the program's helpFile flag is set; otherwise an empty
    // string is passed. The title is passed as a lambda, so it is read from the program state each
    // time it is needed, not copied now.
    menu->AddInfo(entryAction(QStringLiteral("PRG_INFO")),
                  state.helpFile ? state.PRG_DIR + QStringLiteral("GUIDA.CHM") : QString(),
                  [] { return framework::program().PRG_TIT; });
    // Initiate runs last, after every popup and the window and information menus have been added.
    menu->Initiate();
    return menu;
}

gui::TBar *buildMainBar(QWidget *owner)
{
    auto *bar = new gui::TBar(owner, 45, 45, true, QStringLiteral("TOP"), std::nullopt, true);
    bar->setObjectName(QStringLiteral("OMAINBAR"));
    bar->setRightClickHandler([](QPoint) {});
    for (const BarButton &button : kBarButtons) {
        const QString tooltip = QString::fromUtf8(button.tooltip);
        // Unlike the menu, no enabled flag is set here: a button whose entry is not registered
        // simply receives an empty action.
        bar->AddButton(QString::fromLatin1(button.bitmap), tooltip,
                       entryAction(QString::fromLatin1(button.entry)), button.groupStart);
    }
    return bar;
}

} // namespace shell
