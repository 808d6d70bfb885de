/*
 * Adds worksheet export to TReport. SaveXLS derives a file name from the report name, replays the
 * report through TRepXLS into that file and reports the outcome through a replaceable notifier.
 * The constructor routes previews through RPREVIEW with a shared pointer to this report, and
 * Activate runs bPreInit before the base run. canReplay tells whether the rows can be produced
 * again.
 */
#include "printing/xreport.h"

#include "platform/print/printer_device.h"
#include "platform/xbase/text.h"
#include "printing/repxls.h"
#include "printing/rpreview.h"

#include "platform/gui/message_box.h"
#include <QDir>

namespace printing {

namespace {

TXReport::Notifier &notifier()
{
    // The default notifier shows an information box on success and an alert box on failure, with
    // the given caption.
    static TXReport::Notifier notify = [](bool ok, const QString &text, const QString &caption) {
        if (ok)
            gui::msgInfo(text, caption);
        else
            gui::msgAlert(text, caption);
    };
    return notify;
}

} // namespace

QString &programTitle()
{
    static QString title;
    return title;
}

TXReport::Notifier TXReport::setNotifier(Notifier notify)
{
    return std::exchange(notifier(), std::move(notify));
}

QString xlsFileName(const QString &reportName)
{
    QString name = xbase::upper(reportName.trimmed());
    // Only the part before the first " - " is kept: "Elenco clienti - marzo" becomes "ELENCO
    // CLIENTI", then "ELENCO_CLIENTI" before safeFileName and the ".XLS" suffix.
    const qsizetype dash = name.indexOf(QStringLiteral(" - "));
    if (dash >= 0)
        name = name.left(dash).trimmed();
    name.replace(u' ', u'_');
    return print::safeFileName(name) + QStringLiteral(".XLS");
}

TXReport::TXReport(const QList<TextBlock> &title, const QList<TextBlock> &header,
                   const QList<TextBlock> &footer, const QList<QFont> &fonts,
                   const QList<QPen> &pens, bool summary, const QString &rptFile,
                   const QString &resName, bool print, bool preview, const QString &file,
                   std::unique_ptr<TPrinter> device, const QString &name, const QString &titleAlign,
                   const QString &headerAlign, const QString &footerAlign)
    : TReport(title, header, footer, fonts, pens, summary, rptFile, resName, print, preview, file,
              std::move(device), name, titleAlign, headerAlign, footerAlign)
{
    // The lambda captures this, so it must not be called after the report is destroyed.
    bPreview = [this](std::unique_ptr<TPrinter> printer) {
        // A report not shared (made on the stack) previews without its export.
        RPREVIEW(std::move(printer), std::static_pointer_cast<TXReport>(weak_from_this().lock()));
    };
    // A screen report with a device previews modally.
    if (lScreen && oDevice)
        oDevice->setPrvModal(true);
}

void TXReport::Activate(Condition bFor, Condition bWhile, ActivateHooks hooks)
{
    // bPreInit runs before the base run, so it can prepare the data that the run then walks.
    if (bPreInit)
        bPreInit(*this);
    TReport::Activate(std::move(bFor), std::move(bWhile), std::move(hooks));
}

bool TXReport::canReplay() const
{
    const ReportSource &records = source();
    // A source without an isOpen check counts as open, but a source with no goTop cannot be
    // restarted. Without a restartable table, only a bPreInit hook that can rebuild the data
    // allows a replay.
    const bool tableOpen = records.goTop && (!records.isOpen || records.isOpen());
    return ownerAlive() && (tableOpen || bool(bPreInit));
}

bool TXReport::SaveXLS()
{
    // When the owner has gone, SaveXLS returns false and shows no message.
    if (!ownerAlive())
        return false;
    const QString file = xlsFileName(cName);
    // lExport is set before the replay starts, so the replayed run can tell that it is producing
    // the worksheet.
    lExport = true;
    TRepXLS replay(this, file);
    const bool ok = replay.Save();
    const QString caption = programTitle();
    if (ok)
        notifier()(true, QStringLiteral("Report salvato in") + u'\r' + file, caption);
    else
        notifier()(false,
                   QStringLiteral("Impossibile salvare il report in") + u'\r' +
                       QDir::current().filePath(file),
                   caption);
    return ok;
}

} // namespace printing
