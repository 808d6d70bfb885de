#pragma once

#include "printing/report.h"

namespace printing {

// The report the system makes: prints and previews as TReport, and can be replayed from its
// preview into an Excel 2.x worksheet.
class TXReport final : public TReport
{
public:
    TXReport(const QList<TextBlock> &aTitle, const QList<TextBlock> &aHeader,
             const QList<TextBlock> &aFooter, const QList<QFont> &aFonts = {},
             const QList<QPen> &aPens = {}, bool lSummary = false, const QString &cRptFile = {},
             const QString &cResName = {}, bool lPrint = false, bool lPreview = false,
             const QString &cFile = {}, std::unique_ptr<TPrinter> oDevice = {},
             const QString &cName = {}, const QString &cTitleAlign = {},
             const QString &cHeaderAlign = {}, const QString &cFooterAlign = {});

    // Runs bPreInit, then as TReport.
    void Activate(Condition bFor = {}, Condition bWhile = {}, ActivateHooks hooks = {});

    // Writes the worksheet named after the report into the current folder, opens it and tells
    // the user; a file that could not be written is reported instead. False when it was not
    // written (or the report's owner has gone).
    bool SaveXLS();
    // Whether the worksheet replay can restart this report's rows.
    bool canReplay() const;

    bool lExport = false;
    Hook bPreInit;

    // Messages to the user (tests replace them). Default: information and warning boxes.
    using Notifier = std::function<void(bool ok, const QString &text, const QString &caption)>;
    static Notifier setNotifier(Notifier notifier);
};

// The program's title, the caption of the worksheet messages. The program sets it with its own
// title at start-up (printing sits below the program state).
QString &programTitle();

// The worksheet file of a report name: before the first " - ", trimmed, upper case, blanks
// made "_", ".XLS" added; path separators and ".." are removed so it stays in the folder.
QString xlsFileName(const QString &reportName);

} // namespace printing
