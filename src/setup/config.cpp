#include "setup/config.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/layout.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "platform/gui/say.h"
#include "shell/fiscal_checks.h"
#include "shell/main_frame.h"
#include "shell/program.h"

#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <string_view>

namespace setup {

namespace {

const QString kCaption = QStringLiteral("Configurazione");

// Text settings: the width of each buffer.
struct TextSetting
{
    const char *name;
    int width;
};

QString currentFolder()
{
    return QDir::currentPath();
}

// The column just right of a control that starts at column and is libraryPixels wide.
double columnAfter(const gui::DialogUnits &units, double column, double libraryPixels)
{
    return column + units.size(libraryPixels) / units.columnPixels();
}

// The library counts edit-field rows in units of 13/15 of a label row; GET_R gives rows in
// those units, so the field lands beside its label only after this conversion.
double fieldRow(double row)
{
    return gui::GET_R(row) * 13.0 / 15.0;
}

// The width in library pixels a label needs: the layout's width, or more when its text in
// the label font would be cut.
double labelWidth(const gui::DialogUnits &units, const QFont &font, const QString &text,
                  double layoutWidth)
{
    const double needed = (QFontMetrics(font).horizontalAdvance(text) + 4) / units.sizeScale();
    return std::max(layoutWidth, needed);
}

bool vatNumberValid(gui::EditField &field)
{
    const QString text = field.value().text().trimmed();
    if (shell::checkVatNumber(text) != shell::CheckResult::Invalid)
        return true;
    return gui::msgNoYes(shell::vatNumberQuestion(text), QStringLiteral("Controllo Partita IVA"),
                         &field);
}

bool fiscalCodeValid(gui::EditField &field)
{
    const QString text = field.value().text().trimmed();
    if (shell::checkFiscalCode(text) != shell::CheckResult::Invalid)
        return true;
    return gui::msgNoYes(shell::fiscalCodeQuestion(text),
                         QStringLiteral("Controllo Codice Fiscale"), &field);
}

} // namespace

std::function<bool()> &accessPasswordPrompt()
{
    static std::function<bool()> prompt;
    return prompt;
}

bool C_REG(const Settings &settings, QWidget *parent)
{
    QString error;
    if (!ConfigFile::write(currentFolder(), settings.toValues(), &error)) {
        gui::msgStop(QStringLiteral("Impossibile salvare la configurazione !\r\n") + error,
                     kCaption, parent);
        return false;
    }
    gui::msgInfo(QStringLiteral("Configurazione Salvata !"), kCaption, parent);
    return true;
}

bool CFG_PRG(const QString &flag)
{
    if (flag.compare(QLatin1String("noPAS"), Qt::CaseInsensitive) != 0) {
        const std::function<bool()> &prompt = accessPasswordPrompt();
        if (!prompt || !prompt())
            return false;
    }
    QWidget *frame = shell::program().OMAINWIN;
    QString problem;
    const Settings settings = Settings::fromValues(ConfigFile::read(currentFolder(), &problem));
    if (!problem.isEmpty()) {
        gui::msgAlert(QStringLiteral("Il file CONFIG.MEM \u00e8 danneggiato (") + problem +
                          QStringLiteral(").\r\nPer i valori illeggibili si usano quelli "
                                         "predefiniti."),
                      kCaption, frame);
    }
    ConfigDialog dialog(settings, frame);
    dialog.exec();
    return true;
}

QString companyName()
{
    return ConfigReader(currentFolder()).text(QStringLiteral("C_RAG1")).trimmed();
}

ConfigDialog::ConfigDialog(const Settings &settings, QWidget *parent)
    : gui::Dialog(parent, gui::FontRegistry::shared(gui::SharedFont::Say)),
      m_values(settings.toValues())
{
    setWindowTitle(kCaption);
    setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("CFG_ICO")));
    setExtent(0, 0, 28.5, 95);

    const gui::DialogUnits dialogUnits = units();
    m_folder = new QTabWidget(this);
    m_folder->setFocusPolicy(Qt::NoFocus);
    auto *general = new QWidget;
    auto *options = new QWidget;
    m_folder->addTab(general, QStringLiteral(" Generale "));
    m_folder->addTab(options, QStringLiteral(" Opzioni "));
    buildGeneralPage(general);
    buildOptionsPage(options);

    // The folder takes the dialog less a button row, and grows (with the dialog) when this
    // system's fonts need more room for the pages' last rows.
    const int top = dialogUnits.y(0.3);
    const int left = dialogUnits.x(1);
    const int buttonsHeight = dialogUnits.y(3);
    const int content =
        std::max(general->childrenRect().bottom(), options->childrenRect().bottom()) +
        dialogUnits.y(0.6);
    const int folderHeight = std::max(height() - top - buttonsHeight,
                                      m_folder->tabBar()->sizeHint().height() + content + 4);
    setFixedSize(width(), top + folderHeight + buttonsHeight);
    centreOnScreen();
    m_folder->setGeometry(left, top, width() - 2 * left, folderHeight);

    // Below the folder: the bitmap at the left, "&SALVA" and "&ESCI" at the right.
    const double buttonRow = (height() - buttonsHeight) / dialogUnits.rowPixels() + 0.6;
    add(new gui::Bitmap(QStringLiteral("CFG_GET"), dialogUnits.size(28, 28)), buttonRow - 0.3, 1,
        28, 28);
    const double buttonColumns = dialogUnits.size(52) / dialogUnits.columnPixels();
    const double lastColumn = (width() - left) / dialogUnits.columnPixels() - buttonColumns;
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    QPushButton *saveButton = addButton(QStringLiteral("&SALVA"), buttonRow,
                                        lastColumn - buttonColumns - 1, 52, 18, [this] { save(); });
    QPushButton *exitButton = addButton(
        QStringLiteral("&ESCI"), buttonRow, lastColumn, 52, 18, [this] { closeAccepted(); }, false,
        true);
    saveButton->setFont(buttonFont);
    exitButton->setFont(buttonFont);
    // Esc and the close box are "&ESCI": nothing to confirm.
    setCloseCheck([] { return true; });
}

void ConfigDialog::buildGeneralPage(QWidget *page)
{
    const QFont sayFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    page->setFont(sayFont);
    const gui::DialogUnits pageUnits = units(page);
    const QFont getFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    constexpr double kLabelColumn = 0.5;
    // Labels are right-aligned in a column 75 pixels wide, widened where a text would be cut.
    double labelColumnWidth = 75;
    for (const char *text : {"RAGIONE SOCIALE", "INDIRIZZO", "COMUNE", "PARTITA IVA",
                             "CODICE FISCALE", "TELEFONO", "FAX", "E-Mail", "Sito Web"})
        labelColumnWidth =
            labelWidth(pageUnits, sayFont, QString::fromLatin1(text), labelColumnWidth);
    const double fieldColumn = columnAfter(pageUnits, kLabelColumn, labelColumnWidth + 4);

    auto label = [&](const QString &text, double row, double column, double width) {
        auto *say = add(new gui::Say(text), gui::SAY_R(row), column, width, gui::SAY_H, page);
        say->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return say;
    };
    auto field = [&](const char *name, int width, double row, double column, double pixels,
                     const QString &picture) {
        const QString key = QString::fromLatin1(name);
        auto *edit = new gui::EditField(gui::ValueRef::of(m_values[key]), picture, nullptr, width);
        edit->setObjectName(key);
        edit->setFont(getFont);
        add(edit, fieldRow(row), column, pixels, gui::GET_H, page);
        return edit;
    };

    const struct
    {
        double row;
        const char *label;
        TextSetting setting;
        double pixels;
        const char *picture;
    } lines[] = {
        {0.4, "RAGIONE SOCIALE", {"C_RAG1", 50}, 280, "@K"},
        {1.4, "", {"C_RAG2", 50}, 280, "@K"},
        {2.4, "INDIRIZZO", {"C_VIA", 50}, 280, "@K"},
        {3.4, "COMUNE", {"C_CITTA", 30}, 170, "@K!"},
        {4.4, "PARTITA IVA", {"C_PIVA", 11}, 65, "@!"},
        {5.4, "CODICE FISCALE", {"C_CF", 16}, 93, "@!"},
        {6.4, "TELEFONO", {"C_TEL", 50}, 280, ""},
        {7.4, "FAX", {"C_FAX", 50}, 280, ""},
        {8.4, "E-Mail", {"C_EMAIL", 50}, 280, ""},
        {9.4, "Sito Web", {"C_WEB", 50}, 280, ""},
    };
    for (const auto &line : lines) {
        if (*line.label)
            label(QString::fromLatin1(line.label), line.row, kLabelColumn, labelColumnWidth);
        gui::EditField *edit = field(line.setting.name, line.setting.width, line.row, fieldColumn,
                                     line.pixels, QString::fromLatin1(line.picture));
        const std::string_view name = line.setting.name;
        if (name == "C_CITTA") {
            // Province and postcode stand beside the town. The town lookup is not here yet.
            const QString prov = QStringLiteral("PROV.");
            const QString cap = QStringLiteral("C.A.P.");
            const double provWidth = labelWidth(pageUnits, sayFont, prov, 28);
            const double capWidth = labelWidth(pageUnits, sayFont, cap, 32);
            double column = columnAfter(pageUnits, fieldColumn, line.pixels + 2);
            label(prov, line.row, column, provWidth);
            column = columnAfter(pageUnits, column, provWidth + 2);
            field("C_PROV", 4, line.row, column, 16, QStringLiteral("@K!"));
            column = columnAfter(pageUnits, column, 18);
            label(cap, line.row, column, capWidth);
            column = columnAfter(pageUnits, column, capWidth + 2);
            field("C_CAP", 5, line.row, column, 32, QStringLiteral("@K!"));
        } else if (name == "C_PIVA") {
            edit->setValid(vatNumberValid);
        } else if (name == "C_CF") {
            edit->setValid(fiscalCodeValid);
        }
    }
}

void ConfigDialog::buildOptionsPage(QWidget *page)
{
    const QFont sayFont = gui::FontRegistry::shared(gui::SharedFont::Say);
    page->setFont(sayFont);
    const gui::DialogUnits pageUnits = units(page);
    const QFont getFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    constexpr double kLabelColumn = 0.5;
    double labelColumnWidth = 0;
    for (const char *text :
         {"RITENUTA ACCONTO SU % DELL'IMPONIBILE:", "RICARICO SU MATERIALI CONSUMO MURENO %",
          "Lunghezza Descrizione Libera in Stampa"})
        labelColumnWidth =
            labelWidth(pageUnits, sayFont, QString::fromLatin1(text), labelColumnWidth);
    const double fieldColumn = columnAfter(pageUnits, kLabelColumn, labelColumnWidth + 6);

    const struct
    {
        double row;
        const char *label;
        const char *name;
        double pixels;
        const char *picture;
    } numbers[] = {
        {0.4, "RITENUTA ACCONTO SU % DELL'IMPONIBILE:", "C_RITIMP", 22, "999"},
        {1.4, "RICARICO SU MATERIALI CONSUMO MURENO %", "C_RICBASE", 40, "999.99"},
        {2.4, "Lunghezza Descrizione Libera in Stampa", "C_LUNLIB", 40, "999999"},
    };
    for (const auto &line : numbers) {
        auto *say = add(new gui::Say(QString::fromLatin1(line.label)), gui::SAY_R(line.row),
                        kLabelColumn, labelColumnWidth, gui::SAY_H, page);
        say->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString key = QString::fromLatin1(line.name);
        auto *edit =
            new gui::EditField(gui::ValueRef::of(m_values[key]), QString::fromLatin1(line.picture));
        edit->setObjectName(key);
        edit->setFont(getFont);
        add(edit, fieldRow(line.row), fieldColumn, line.pixels, gui::GET_H, page);
    }

    const struct
    {
        double row;
        const char *label;
        const char *name;
    } checks[] = {
        {3.4, "SELEZIONE CLIENTI IN ELENCO MURENO", "C_MURSEL"},
        {4.4, "VISUALIZZA RICARICO IN SCHEDA MURENO", "C_VISRIC"},
        {5.4, "AUTO MEMORIZZAZIONE SCHEDA MURENO", "C_AUTMUR"},
    };
    for (const auto &line : checks) {
        const QString key = QString::fromLatin1(line.name);
        auto *check =
            new gui::CheckBox(QString::fromLatin1(line.label), gui::ValueRef::of(m_values[key]));
        check->setObjectName(key);
        add(check, fieldRow(line.row), kLabelColumn, 320, gui::GET_H, page);
    }
}

void ConfigDialog::save()
{
    const Settings edited = settings();
    const QString problem = edited.optionsProblem();
    if (!problem.isEmpty()) {
        gui::msgAlert(problem, kCaption, this);
        return;
    }
    if (C_REG(edited, this))
        closeAccepted();
}

} // namespace setup
