/*
 * Turns a resource name or number into an icon. It first looks for the application's own :/icons
 * file under the upper-cased name, .svg before .png. Failing that, it takes a theme icon name from
 * the two tables and looks for it as a symbolic SVG under a theme folder. Names are trimmed and
 * upper-cased before every lookup, so case and surrounding spaces do not matter. A name found
 * nowhere gives a null QIcon and an empty pixmap rather than an error. The theme folder is a
 * function-local static that setThemeRoot may replace, and every lookup reads it again.
 */
#include "platform/gui/resource_registry.h"

#include <QFile>
#include <QHash>

namespace gui {

namespace {

QString &themeRoot()
{
    // The default folder is set on first use and stays in force until setThemeRoot changes it.
    static QString root = QStringLiteral("/usr/share/icons/Adwaita/scalable");
    return root;
}

// Whole names first, then the register prefix before "_ICO", "_MENU", "_GET", "_BAR".
const QHash<QString, QString> &wholeNames()
{
    // Keys must be upper case, since every lookup upper-cases the name first. Number keys are the
    // text of the number, as the int overload of PopupMenu::addItem passes it.
    static const QHash<QString, QString> names = {
        {"AAAAICO", "x-office-address-book"},
        // standard list-window buttons and their pop-up twins
        {"321", "document-new"},
        {"322", "document-edit"},
        {"323", "edit-delete"},
        {"324", "document-properties"},
        {"325", "document-print-preview"},
        {"326", "document-print"},
        {"327", "edit-find"},
        {"328", "edit-select-all"},
        {"161", "document-new"},
        {"162", "document-edit"},
        {"163", "edit-delete"},
        {"164", "document-properties"},
        {"165", "document-print-preview"},
        {"166", "document-print"},
        {"167", "edit-find"},
        {"168", "object-select"},
        {"169", "window-close"},
        {"PASSWORD", "dialog-password"},
        {"NUMCOPIE", "edit-find"},
        {"SYSLOGO", "x-office-address-book"},
        {"CAR_BMP", "package-x-generic"},
        {"INDICI", "view-refresh"},
        {"HAND", "input-mouse"},
        {"XINFO_MEN", "help-about"},
        {"XHELP_MEN", "help-contents"},
        {"XWORZ_MEN", "view-continuous"},
        {"XWVRT_MEN", "view-dual"},
        {"XWSOV_MEN", "view-paged"},
        {"XWPRO_MEN", "go-next"},
        {"XWDIS_MEN", "view-grid"},
        {"XWRID_MEN", "go-bottom"},
        {"XWCHI_MEN", "window-close"},
        {"FW_REPORT", "document-print"},
        {"FW_EMAIL", "mail-send"},
        {"FW_LENTE", "zoom-in"},
        {"FW_BTOP", "go-first"},
        {"FW_BPREV", "go-previous"},
        {"FW_BNEXT", "go-next"},
        {"FW_BBOTTOM", "go-last"},
        {"FW_BZOOM", "zoom-in"},
        {"FW_BPAG1", "view-paged"},
        {"FW_BPAG2", "view-dual"},
        {"FW_BSETSTA", "document-page-setup"},
        {"FW_BSTAMPA", "document-print"},
        {"FW_BEMAIL", "mail-send"},
        {"FW_BEXCEL", "x-office-spreadsheet"},
        {"FW_BWORD", "x-office-document"},
        {"FW_BCHIUDI", "application-exit"},
        {"FW_MTOP", "go-first"},
        {"FW_MPREV", "go-previous"},
        {"FW_MNEXT", "go-next"},
        {"FW_MBOTTOM", "go-last"},
        {"FW_MZOOM", "zoom-in"},
        {"FW_MPAG1", "view-paged"},
        {"FW_MPAG2", "view-dual"},
        {"FW_MSETSTA", "document-page-setup"},
        {"FW_MSTAMPA", "document-print"},
        {"FW_MEMAIL", "mail-send"},
        {"FW_MEXCEL", "x-office-spreadsheet"},
        {"FW_MWORD", "x-office-document"},
        {"FW_MCHIUDI", "application-exit"},
        {"FW_XBBTOP", "go-top"},
        {"FW_XBBSIN", "go-first"},
        {"FW_XBBDES", "go-last"},
        {"FW_XBBDOW", "go-bottom"},
        {"FW_XBBFLT", "view-restore"},
        {"PRCY_BAR", "channel-secure"},
        {"PART_BAR", "view-list"},
        {"TOT_BAR", "accessories-calculator"},
        {"INFO_BAR", "edit-find-replace"},
        {"CIT_BAR", "emblem-ok"},
    };
    return names;
}

const QHash<QString, QString> &prefixes()
{
    // This table is reached only through a name ending in one of the suffixes in themeName.
    static const QHash<QString, QString> names = {
        {"CLI", "system-users"},
        {"FOR", "network-workgroup"},
        {"ART", "package-x-generic"},
        {"IVA", "accessories-calculator"},
        {"PAG", "x-office-calendar"},
        {"EMI", "view-list-ordered"},
        {"CIT", "find-location"},
        {"CFG", "preferences-system"},
        {"CAR", "go-down"},
        {"PRO", "applications-engineering"},
        {"RET", "edit-undo"},
        {"SCA", "go-up"},
        {"RIM", "drive-multidisk"},
        {"INV", "view-list-bullet"},
        {"MCLI", "x-office-spreadsheet"},
        {"MFOR", "x-office-spreadsheet"},
        {"SCLI", "x-office-address-book"},
        {"SFOR", "x-office-address-book"},
        {"RCLI", "view-list"},
        {"RFOR", "view-list"},
        {"CSCA", "alarm"},
        {"FSCA", "alarm"},
        {"ELEPN", "accessories-dictionary"},
        {"FAT", "x-office-document"},
        {"SFAT", "x-office-document"},
        {"NOT", "document-revert"},
        {"SNOT", "document-revert"},
        {"DDT", "send-to"},
        {"SDDT", "send-to"},
        {"RIE", "x-office-presentation"},
        {"PRV", "document-send"},
        {"OFR", "mail-message-new"},
        {"MUR", "applications-utilities"},
        {"XMUR", "applications-utilities"},
        {"MMUR", "x-office-spreadsheet"},
        {"SMUR", "x-office-address-book"},
        {"RMUR", "view-list"},
        {"COS", "value-decrease"},
        {"RIC", "value-increase"},
        {"MCOS", "value-decrease"},
        {"MRIC", "value-increase"},
        {"SCOS", "value-decrease"},
        {"SRIC", "value-increase"},
        {"BILA", "x-office-spreadsheet"},
        {"XINFO", "help-about"},
    };
    return names;
}

// The context folders are searched in this order, and the first existing file wins.
const char *const kContexts[] = {"actions",    "places",    "status",  "devices", "apps",
                                 "categories", "mimetypes", "emblems", "legacy",  "ui"};

QString themeFile(const QString &iconName)
{
    for (const char *context : kContexts) {
        // For "edit-find" in "actions", the path is <root>/actions/edit-find-symbolic.svg.
        const QString path = themeRoot() + QLatin1Char('/') + QLatin1String(context) +
                             QLatin1Char('/') + iconName + QStringLiteral("-symbolic.svg");
        // Nothing is cached: each call asks the file system once per context until a file is
        // found.
        if (QFile::exists(path))
            return path;
    }
    // An empty path means no context holds the icon.
    return {};
}

} // namespace

void ResourceRegistry::setThemeRoot(const QString &folder)
{
    themeRoot() = folder;
}

QString ResourceRegistry::themeName(const QString &name)
{
    const QString key = name.trimmed().toUpper();
    // Whole names win over prefixes: "CIT_BAR" gives "emblem-ok" from this table, not the
    // "find-location" of prefix "CIT".
    if (auto it = wholeNames().find(key); it != wholeNames().end())
        return *it;
    // "_MENU" is tried before "_MEN": "CLI_MENU" and "CLI_MEN" both reduce to the prefix "CLI".
    static const QString suffixes[] = {QStringLiteral("_ICO"), QStringLiteral("_MENU"),
                                       QStringLiteral("_MEN"), QStringLiteral("_GET"),
                                       QStringLiteral("_BAR")};
    for (const QString &suffix : suffixes) {
        // If the prefix left by one suffix is unknown, the next suffix is still tried.
        if (key.endsWith(suffix)) {
            const QString prefix = key.left(key.size() - suffix.size());
            if (auto it = prefixes().find(prefix); it != prefixes().end())
                return *it;
        }
    }
    // An empty name means no theme icon, and icon() then returns a null QIcon.
    return {};
}

QIcon ResourceRegistry::icon(const QString &name)
{
    const QString key = name.trimmed().toUpper();
    for (const char *extension : {".svg", ".png"}) {
        // The resource file is looked up under the upper-cased key, so own icons must be named in
        // upper case to be found.
        const QString own = QStringLiteral(":/icons/") + key + QLatin1String(extension);
        if (QFile::exists(own))
            return QIcon(own);
    }
    const QString theme = themeName(key);
    // A name that has no theme mapping gives a null icon without touching the file system.
    if (theme.isEmpty())
        return {};
    const QString file = themeFile(theme);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

QPixmap ResourceRegistry::pixmap(const QString &name, QSize size)
{
    const QIcon found = icon(name);
    // A name that gives a null icon yields an empty pixmap.
    if (found.isNull())
        return {};
    return found.pixmap(size);
}

} // namespace gui
