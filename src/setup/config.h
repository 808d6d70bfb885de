#pragma once

#include "framework/config_file.h"
#include "platform/gui/dialog.h"

#include <QString>

#include <functional>

class QTabWidget;

namespace gui {
class EditField;
}

namespace setup {

// The access-password dialog asked before the configuration opens from the menu; true when
// the password was confirmed. Until one is set the menu's configuration stays closed.
std::function<bool()> &accessPasswordPrompt();

// `C_REG`: writes the settings to "CONFIG.MEM" in the current folder, then confirms with
// "Configurazione Salvata !". When the file could not be written the user is told why and
// false is returned; the earlier file is left as it was.
bool C_REG(const framework::Settings &settings, QWidget *parent = nullptr);

// `CFG_PRG`: the configuration dialog over the settings of the current folder. With "noPAS"
// (the first start) no password is asked; otherwise false when the password was refused.
bool CFG_PRG(const QString &flag = QString());

// The first company-name line of "CONFIG.MEM" in the current folder, trimmed; empty without it.
QString companyName();

// "Configurazione": two folder pages over the 18 settings. "&SALVA" saves through C_REG and
// closes; "&ESCI", Esc and the close box close without writing anything.
class ConfigDialog final : public gui::Dialog
{
    Q_OBJECT
public:
    ConfigDialog(const framework::Settings &settings, QWidget *parent = nullptr);

    // The settings as edited so far.
    framework::Settings settings() const { return framework::Settings::fromValues(m_values); }
    QTabWidget *folder() const { return m_folder; }

private:
    // A field over a setting, named after it; width is the setting's for pictures without a
    // template.
    gui::EditField *makeField(const char *name, const QString &picture, int width = -1);
    void buildGeneralPage(QWidget *page);
    void buildOptionsPage(QWidget *page);
    void save();

    framework::ConfigFile::Values m_values; // the edit buffers, by setting name
    QTabWidget *m_folder = nullptr;
};

} // namespace setup
