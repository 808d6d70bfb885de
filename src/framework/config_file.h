#pragma once

#include "platform/xbase/value.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace framework {

// The settings file "CONFIG.MEM": a memory-variable file of named values. Only the settings the
// program knows are read back; everything else in a file is ignored.
class ConfigFile
{
public:
    // Name (upper case) -> value: text, number or logical.
    using Values = std::map<QString, xbase::Value>;

    // The file's bytes for these values, names in alphabetical order, then the 0x1A end byte.
    static QByteArray encode(const Values &values);

    // The known settings found in the bytes. A damaged record stops the reading: what came before
    // it is kept and problem (when given) says what was wrong.
    static Values decode(const QByteArray &bytes, QString *problem = nullptr);

    // The settings file of the folder, found whatever the case of its name; empty when none.
    static QString existingPath(const QString &folder);

    // Reads the folder's settings. No file gives no values and no problem.
    static Values read(const QString &folder, QString *problem = nullptr);

    // Writes to a temporary file in the folder and renames it over the old one, so a reader on
    // another workstation never sees half a file. False with error filled when it failed.
    static bool write(const QString &folder, const Values &values, QString *error);
};

// The 18 settings with the defaults of the configuration dialog.
struct Settings
{
    QString rag1, rag2, via, citta, prov, cap, piva, cf, tel, fax, email, web;
    double ritimp = 0;
    double ricbase = 0;
    double lunlib = 70;
    bool mursel = false;
    bool visric = true;
    bool autmur = true;

    // The defaults above, overlaid with what the values hold.
    static Settings fromValues(const ConfigFile::Values &values);
    ConfigFile::Values toValues() const;

    // Empty when the options can be saved, else the message to show.
    QString optionsProblem() const;

    friend bool operator==(const Settings &, const Settings &) = default;
};

// A reader's view of the settings at the moment of use: each reader passes its own default.
class ConfigReader
{
public:
    explicit ConfigReader(const QString &folder);
    QString text(const QString &name, const QString &fallback = QString()) const;
    double number(const QString &name, double fallback) const;
    bool logical(const QString &name, bool fallback) const;
    // What was wrong with the file, if it was damaged.
    const QString &problem() const { return m_problem; }

private:
    ConfigFile::Values m_values;
    QString m_problem;
};

} // namespace framework
