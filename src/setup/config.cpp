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
#include <QPushButton>
#include <QTabWidget>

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
    const int top = dialogUnits.y(0.3);
    const int left = dialogUnits.x(1);
    const int buttonsHeight = dialogUnits.y(3);
    m_folder->setGeometry(left, top, width() - 2 * left, height() - top - buttonsHeight);
    auto *general = new QWidget;
    auto *options = new QWidget;
    m_folder->addTab(general, QStringLiteral(" Generale "));
    m_folder->addTab(options, QStringLiteral(" Opzioni "));
    buildGeneralPage(general);
    buildOptionsPage(options);

    // Below the folder: the bitmap, "&SALVA" and "&ESCI".
    const double buttonRow = (height() - buttonsHeight) / dialogUnits.rowPixels() + 0.6;
    add(new gui::Bitmap(QStringLiteral("CFG_GET"), dialogUnits.size(28, 28)), buttonRow - 0.3, 2,
        28, 28);
    const QFont buttonFont = gui::FontRegistry::shared(gui::SharedFont::Button);
    QPushButton *saveButton =
        addButton(QStringLiteral("&SALVA"), buttonRow, 60, 52, 18, [this] { save(); });
    QPushButton *exitButton = addButton(
        QStringLiteral("&ESCI"), buttonRow, 75, 52, 18, [this] { closeAccepted(); }, false, true);
    saveButton->setFont(buttonFont);
    exitButton->setFont(buttonFont);
    // Esc and the close box are "&ESCI": nothing to confirm.
    setCloseCheck([] { return true; });
}

void ConfigDialog::buildGeneralPage(QWidget *page)
{
    page->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    const gui::DialogUnits pageUnits = units(page);
    const QFont getFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    constexpr double kLabelColumn = 1;
    constexpr double kLabelWidth = 75;
    const double fieldColumn = columnAfter(pageUnits, kLabelColumn, kLabelWidth + 4);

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
        add(edit, gui::GET_R(row), column, pixels, gui::GET_H, page);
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
            label(QString::fromLatin1(line.label), line.row, kLabelColumn, kLabelWidth);
        gui::EditField *edit = field(line.setting.name, line.setting.width, line.row, fieldColumn,
                                     line.pixels, QString::fromLatin1(line.picture));
        if (line.setting.name == std::string_view("C_CITTA")) {
            // Province and postcode stand beside the town. The town lookup is not here yet.
            double column = columnAfter(pageUnits, fieldColumn, line.pixels + 4);
            label(QStringLiteral("PROV."), line.row, column, 28);
            column = columnAfter(pageUnits, column, 32);
            field("C_PROV", 4, line.row, column, 16, QStringLiteral("@K!"));
            column = columnAfter(pageUnits, column, 20);
            label(QStringLiteral("C.A.P."), line.row, column, 32);
            column = columnAfter(pageUnits, column, 36);
            field("C_CAP", 5, line.row, column, 32, QStringLiteral("@K!"));
        } else if (line.setting.name == std::string_view("C_PIVA")) {
            edit->setValid(vatNumberValid);
        } else if (line.setting.name == std::string_view("C_CF")) {
            edit->setValid(fiscalCodeValid);
        }
    }
}

void ConfigDialog::buildOptionsPage(QWidget *page)
{
    page->setFont(gui::FontRegistry::shared(gui::SharedFont::Say));
    const gui::DialogUnits pageUnits = units(page);
    const QFont getFont = gui::FontRegistry::shared(gui::SharedFont::Get);
    constexpr double kLabelColumn = 1;
    constexpr double kLabelWidth = 230;
    const double fieldColumn = columnAfter(pageUnits, kLabelColumn, kLabelWidth + 6);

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
                        kLabelColumn, kLabelWidth, gui::SAY_H, page);
        say->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString key = QString::fromLatin1(line.name);
        auto *edit = new gui::EditField(gui::ValueRef::of(m_values[key]),
                                        QString::fromLatin1(line.picture));
        edit->setObjectName(key);
        edit->setFont(getFont);
        add(edit, gui::GET_R(line.row), fieldColumn, line.pixels, gui::GET_H, page);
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
        add(check, gui::GET_R(line.row), kLabelColumn, 320, gui::GET_H, page);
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
