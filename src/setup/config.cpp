/*
 * Reads, edits and writes the program's settings file in the current folder. CFG_PRG asks for the
 * password through the prompt held by accessPasswordPrompt unless it is given "noPAS", then reads
 * the settings, warning when some values were unreadable, and opens ConfigDialog over them. The
 * dialog copies the settings into a map of edit buffers keyed by setting name, and binds each
 * field and check box to one entry. save turns that map back into Settings, checks the options and
 * writes them through C_REG. companyName reads one value straight from the file and never sees a
 * dialog's unsaved edits.
 */
#include "setup/config.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/check_box.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/folder.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/form_rows.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resource_registry.h"
#include "framework/fiscal_checks.h"
#include "framework/program.h"
#include "masterdata/comuni.h"

#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace setup {

namespace {

// Title of the dialog and of the save, read and options messages; the VAT and fiscal-code
// questions use their own titles.
const QString kCaption = QStringLiteral("Configurazione");

// Text settings: the width of each buffer.
struct TextSetting
{
    const char *name;
    int width;
};

// Every read and write of the settings file goes through the process's working directory, so
// changing the current directory changes which file is used.
QString currentFolder()
{
    return QDir::currentPath();
}

// Only an Invalid result stops the value: the user is asked, and answering yes keeps it anyway;
// any other result passes without a question.
bool vatNumberValid(gui::EditField &field)
{
    const QString text = field.value().text().trimmed();
    if (framework::checkVatNumber(text) != framework::CheckResult::Invalid)
        return true;
    return gui::msgNoYes(framework::vatNumberQuestion(text), QStringLiteral("Controllo Partita IVA"),
                         &field);
}

// Same rule as vatNumberValid, for the fiscal code.
bool fiscalCodeValid(gui::EditField &field)
{
    const QString text = field.value().text().trimmed();
    if (framework::checkFiscalCode(text) != framework::CheckResult::Invalid)
        return true;
    return gui::msgNoYes(framework::fiscalCodeQuestion(text),
                         QStringLiteral("Controllo Codice Fiscale"), &field);
}

} // namespace

// A function-local static, so the whole process shares one prompt. It stays empty until assigned,
// and CFG_PRG treats an empty prompt as a refusal.
std::function<bool()> &accessPasswordPrompt()
{
    static std::function<bool()> prompt;
    return prompt;
}

// On a failed write the error text from ConfigFile::write is added to the stop message, and no
// confirmation is shown.
bool C_REG(const framework::Settings &settings, QWidget *parent)
{
    QString error;
    if (!framework::ConfigFile::write(currentFolder(), settings.toValues(), &error)) {
        gui::msgStop(QStringLiteral("Impossibile salvare la configurazione !\r\n") + error,
                     kCaption, parent);
        return false;
    }
    gui::msgInfo(QStringLiteral("Configurazione Salvata !"), kCaption, parent);
    return true;
}

bool CFG_PRG(const QString &flag)
{
    // The comparison ignores case. Any other flag, including the empty default, needs a prompt
    // that exists and returns true.
    if (flag.compare(QLatin1String("noPAS"), Qt::CaseInsensitive) != 0) {
        const std::function<bool()> &prompt = accessPasswordPrompt();
        if (!prompt || !prompt())
            return false;
    }
    QWidget *frame = framework::program().OMAINWIN;
    QString problem;
    const framework::Settings settings =
        framework::Settings::fromValues(framework::ConfigFile::read(currentFolder(), &problem));
    // A reported problem does not stop the dialog: it opens over whatever fromValues produced,
    // after the alert.
    if (!problem.isEmpty()) {
        gui::msgAlert(QStringLiteral("Il file CONFIG.MEM \u00e8 danneggiato (") + problem +
                          QStringLiteral(").\r\nPer i valori illeggibili si usano quelli "
                                         "predefiniti."),
                      kCaption, frame);
    }
    ConfigDialog dialog(settings, frame);
    // The result of exec is ignored, so CFG_PRG returns true whether the user saved or left.
    dialog.exec();
    return true;
}

QString companyName()
{
    // Reads the file through a fresh ConfigReader, so the result is the text as last written.
    return framework::ConfigReader(currentFolder()).text(QStringLiteral("C_RAG1")).trimmed();
}

// m_values is filled from the settings before the pages are built, because every control binds to
// its entry.
ConfigDialog::ConfigDialog(const framework::Settings &settings, QWidget *parent)
    : gui::Dialog(parent, gui::FontRegistry::shared(gui::SharedFont::Say)),
      m_values(settings.toValues())
{
    setWindowTitle(kCaption);
    setWindowIcon(gui::ResourceRegistry::icon(QStringLiteral("CFG_ICO")));
    setExtent(0, 0, 28.5, 95);

    const gui::DialogUnits dialogUnits = units();
    auto *folder =
        new gui::Folder({QStringLiteral(" Generale "), QStringLiteral(" Opzioni ")}, this);
    folder->setFocusPolicy(Qt::NoFocus);
    m_folder = folder;
    QWidget *general = folder->page(0);
    QWidget *options = folder->page(1);
    // The pages' rows are measured in the dialog's own font.
    general->setFont(font());
    options->setFont(font());
    buildGeneralPage(general);
    buildOptionsPage(options);

    // The folder takes the dialog less a button row, and grows (with the dialog) when this
    // system's fonts need more room for the pages' last rows.
    const int top = dialogUnits.y(0.3);
    const int left = dialogUnits.x(1);
    const int buttonsHeight = dialogUnits.y(3);
    // Deepest control on either page, plus a margin of 0.6 dialog rows.
    const int content =
        std::max(general->childrenRect().bottom(), options->childrenRect().bottom()) +
        dialogUnits.y(0.6);
    // Example: a dialog 400 px high with top 4 and a 36 px button row gives the folder 360; if the
    // tab bar is 24 and content is 350, the pages need 378, so the folder gets 378.
    const int folderHeight = std::max(height() - top - buttonsHeight,
                                      m_folder->tabBar()->sizeHint().height() + content + 4);
    // Only the height changes, so in that example the dialog becomes 4 + 378 + 36 = 418; centring
    // then uses the final size.
    setFixedSize(width(), top + folderHeight + buttonsHeight);
    centreOnScreen();
    m_folder->setGeometry(left, top, width() - 2 * left, folderHeight);

    // Below the folder: the bitmap at the left, "&SALVA" and "&ESCI" at the right.
    const double buttonRow = (height() - buttonsHeight) / dialogUnits.rowPixels() + 0.6;
    add(new gui::Bitmap(QStringLiteral("CFG_GET"), dialogUnits.size(28, 28)), buttonRow - 0.3, 1,
        28, 28);
    const double buttonColumns = dialogUnits.size(52) / dialogUnits.columnPixels();
    // The column where "&ESCI" starts, so that its right edge meets the right margin; "&SALVA"
    // sits one button width plus one column further left.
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

// The field edits m_values' entry for this name in place. It is named after the setting, so it can
// be found by the setting it edits.
gui::EditField *ConfigDialog::makeField(const char *name, const QString &picture, int width)
{
    const QString key = QString::fromLatin1(name);
    auto *edit = new gui::EditField(gui::ValueRef::of(m_values[key]), picture, nullptr, width);
    edit->setObjectName(key);
    return edit;
}

void ConfigDialog::buildGeneralPage(QWidget *page)
{
    gui::FormRows rows(*this, page, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    // Labels are right-aligned in a column 75 pixels wide, widened where a text would be cut.
    rows.setLabelColumn({"RAGIONE SOCIALE", "INDIRIZZO", "COMUNE", "PARTITA IVA",
                         "CODICE FISCALE", "TELEFONO", "FAX", "E-Mail", "Sito Web"});
    rows.addRow(0.4, QStringLiteral("RAGIONE SOCIALE"), makeField("C_RAG1", "@K", 50), 280);
    rows.addRow(1.4, QString(), makeField("C_RAG2", "@K", 50), 280);
    rows.addRow(2.4, QStringLiteral("INDIRIZZO"), makeField("C_VIA", "@K", 50), 280);
    // Province and postcode stand beside the town, filled by the town lookup.
    gui::EditField *town =
        rows.addRow(3.4, QStringLiteral("COMUNE"), makeField("C_CITTA", "@K!", 30), 170);
    gui::EditField *province =
        rows.addBeside(QStringLiteral("PROV."), 28, makeField("C_PROV", "@K!", 4), 16);
    gui::EditField *postcode =
        rows.addBeside(QStringLiteral("C.A.P."), 32, makeField("C_CAP", "@K!", 5), 32);
    town->setValid([province, postcode](gui::EditField &f) {
        return masterdata::COMUNE(f, province, postcode);
    });
    // addRow returns the field, so the check can be chained.
    rows.addRow(4.4, QStringLiteral("PARTITA IVA"), makeField("C_PIVA", "@!", 11), 65)
        ->setValid(vatNumberValid);
    rows.addRow(5.4, QStringLiteral("CODICE FISCALE"), makeField("C_CF", "@!", 16), 93)
        ->setValid(fiscalCodeValid);
    rows.addRow(6.4, QStringLiteral("TELEFONO"), makeField("C_TEL", {}, 50), 280);
    rows.addRow(7.4, QStringLiteral("FAX"), makeField("C_FAX", {}, 50), 280);
    rows.addRow(8.4, QStringLiteral("E-Mail"), makeField("C_EMAIL", {}, 50), 280);
    rows.addRow(9.4, QStringLiteral("Sito Web"), makeField("C_WEB", {}, 50), 280);
}

void ConfigDialog::buildOptionsPage(QWidget *page)
{
    gui::FormRows rows(*this, page, gui::FontRegistry::shared(gui::SharedFont::Say),
                       gui::FontRegistry::shared(gui::SharedFont::Get));
    const QString withholding = QStringLiteral("RITENUTA ACCONTO SU % DELL'IMPONIBILE:");
    const QString markUp = QStringLiteral("RICARICO SU MATERIALI CONSUMO MURENO %");
    const QString lineLength = QStringLiteral("Lunghezza Descrizione Libera in Stampa");
    rows.setLabelColumn({withholding, markUp, lineLength}, 0);
    rows.addRow(0.4, withholding, makeField("C_RITIMP", "999"), 22);
    rows.addRow(1.4, markUp, makeField("C_RICBASE", "999.99"), 40);
    rows.addRow(2.4, lineLength, makeField("C_LUNLIB", "999999"), 40);

    // Each check box is bound to its own setting and placed at column 0.5 on its row.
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
        rows.addControl(line.row, 0.5, check, 320);
    }
}

// The options are checked here, not field by field. On a problem, or when C_REG could not write,
// the dialog stays open with the edits intact.
void ConfigDialog::save()
{
    const framework::Settings edited = settings();
    const QString problem = edited.optionsProblem();
    if (!problem.isEmpty()) {
        gui::msgAlert(problem, kCaption, this);
        return;
    }
    if (C_REG(edited, this))
        closeAccepted();
}

} // namespace setup
