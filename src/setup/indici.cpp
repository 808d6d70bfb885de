#include "setup/indici.h"

#include "framework/program.h"
#include "platform/gui/busy_wait.h"
#include "platform/gui/message_box.h"
#include "platform/gui/meter.h"
#include "platform/gui/meter_dialog.h"
#include "platform/gui/user_action.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/xbase/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>

#include <memory>

namespace setup {

namespace {

const QString kCaption = QStringLiteral("Verifica Archivi");

// One line of the summary: the header table counted, and its word when 1 and otherwise.
struct SummaryLine
{
    const char *table;
    const char *one;
    const char *many;
};

constexpr SummaryLine kSummary[] = {
    {"CLIENTI", "CLIENTE", "CLIENTI"},
    {"FORNITO", "FORNITORE", "FORNITORI"},
    {"ARTICOLI", "ARTICOLO", "ARTICOLI"},
    {"CODIVA", "CODICE IVA", "CODICI IVA"},
    {"CARICO", "CARICHI MAGAZZINO", "CARICHI MAGAZZINO"},
    {"PRODUZIO", "PRODUZIONI", "PRODUZIONI"},
    {"RETTIFI", "RETTIFICHE MAGAZZINO", "RETTIFICHE MAGAZZINO"},
    {"SCARICO", "SCARICHI MAGAZZINO", "SCARICHI MAGAZZINO"},
    {"CONTAFOR", "MOVIMENTI FORNITORI", "MOVIMENTI FORNITORI"},
    {"CONTACLI", "MOVIMENTI CLIENTI", "MOVIMENTI CLIENTI"},
    {"DDT", "DOCUMENTI DI TRASPORTO", "DOCUMENTI DI TRASPORTO"},
    {"FATTURE", "FATTURE", "FATTURE"},
    {"NOTACRE", "NOTE CREDITO", "NOTE CREDITO"},
    {"MURENO", "SCHEDE MURENO", "SCHEDE MURENO"},
    {"PREVENT", "PREVENTIVI", "PREVENTIVI"},
    {"ORDFOR", "ORDINI FORNITORI", "ORDINI FORNITORI"},
};

// A step run after the tables, and what the closing message says when it could not run.
struct FollowUpStep
{
    const framework::RebuildFollowUp *run;
    const char *notDone;
};

// Runs a follow-up step under the error handler and returns what it could not do; faulted
// tells whether a fault stopped it. A step stopped by a table the rebuild found damaged is not
// reported again (its fault was shown and it stops at the table's opening, before it writes
// anything); another fault shows the report and, when the user goes on, the step counts as not
// done.
QStringList runFollowUp(const FollowUpStep &step, gui::MeterLabel &label, gui::Meter &meter,
                        const std::vector<DamagedTable> &damaged, bool &faulted)
{
    QStringList notDone;
    QString fault;
    QString damagedTable;
    const bool finished = gui::runStepGuarded([&] {
        try {
            notDone = (*step.run)(label, meter);
        } catch (const table::TableError &error) {
            const QString name = QFileInfo(error.file()).completeBaseName();
            for (const DamagedTable &table : damaged) {
                if (table.name.compare(name, Qt::CaseInsensitive) == 0) {
                    damagedTable = table.name;
                    return;
                }
            }
            fault = framework::describeFault(error);
            throw;
        }
    });
    const QString what = QString::fromUtf8(step.notDone);
    faulted = !finished || !damagedTable.isEmpty();
    if (!damagedTable.isEmpty())
        return {what + QStringLiteral(": archivio ") + damagedTable +
                QStringLiteral(" danneggiato")};
    if (!finished)
        return {what + QStringLiteral(": ") +
                (fault.isEmpty() ? QStringLiteral("errore imprevisto") : fault)};
    return notDone;
}

} // namespace

std::uint32_t rebuildArchive(const char *prefix, gui::MeterLabel &label, gui::Meter &meter)
{
    return framework::rebuildArchive(archiveWith(prefix), label, meter).front().count;
}

QString rebuildMarker()
{
    return QStringLiteral("VERIFICA.TMP");
}

RebuildOutcome rebuildAll(QWidget *parent)
{
    RebuildOutcome outcome;
    bool faulted = false; // a table or step stopped by a fault the user went on from
    QFile marker(rebuildMarker());
    if (!marker.open(QIODevice::WriteOnly))
        throw table::TableError(rebuildMarker(), QStringLiteral("impossibile creare il file"));
    marker.close();
    {
        auto dialog = std::make_unique<gui::MeterDialog>(parent, kCaption, 8, 55);
        gui::MeterLabel &label = *dialog->label();
        gui::Meter &meter = *dialog->meter();
        // Saves cut short are finished first: they find their records by number, before any
        // table is packed, and the stock recount and the ledger rows below see them whole.
        label.say(QStringLiteral("Completamento dei salvataggi interrotti in corso ..."));
        outcome.recovery = documents::finishInterruptedSaves();
        outcome.memoRepaired = outcome.recovery.memoRepaired;
        for (const framework::Archive *archive : archivesInRebuildOrder()) {
            for (const framework::TableRebuild &table :
                 framework::rebuildArchive(*archive, label, meter, outcome.recovery.keptTables)) {
                outcome.counts[table.name] = table.count;
                if (table.foreign)
                    outcome.foreign.append(table.name);
                else if (!table.damage.isEmpty())
                    outcome.damaged.push_back({table.name, table.damage});
                else if (!table.rebuilt)
                    outcome.notRebuilt.append(table.name);
                if (table.memoRepaired && !outcome.memoRepaired.contains(table.name))
                    outcome.memoRepaired.append(table.name);
            }
        }
        const framework::RebuildFollowUps &followUps = framework::rebuildFollowUps();
        const FollowUpStep steps[] = {
            {&followUps.VER_MAG, "Giacenze non ricalcolate"},
            {&followUps.VER_CONT, "Movimenti Clienti di fatture e note credito non rigenerati"},
        };
        faulted = !outcome.damaged.empty();
        for (const FollowUpStep &step : steps) {
            bool stepFaulted = false;
            if (*step.run)
                outcome.notDone += runFollowUp(step, label, meter, outcome.damaged, stepFaulted);
            faulted = faulted || stepFaulted;
        }
    }
    // A table left alone for its fields is not half done: the next start needs no rebuild
    // for it (a missing index file of its own still asks for one). One stopped by a fault may
    // be, an index half made or the stock half recounted: the next start rebuilds again.
    if (!faulted)
        marker.remove();
    tellRecovery(outcome.recovery, parent);
    if (!outcome.notRebuilt.isEmpty() || !outcome.notDone.isEmpty() || !outcome.foreign.isEmpty() ||
        !outcome.memoRepaired.isEmpty() || !outcome.damaged.empty()) {
        gui::msgAlert(rebuildProblemsMessage(outcome.notRebuilt, outcome.notDone, outcome.foreign,
                                             outcome.memoRepaired, outcome.damaged),
                      kCaption, parent);
    }
    return outcome;
}

void tellRecovery(const documents::Recovery &recovery, QWidget *parent)
{
    const QString recovered = documents::recoveryMessage(recovery);
    if (!recovered.isEmpty())
        gui::msgAlert(recovered, kCaption, parent);
    // Only now: a process ended before this leaves them to be told at the next start.
    documents::forgetToldSaves(recovery);
}

bool GEN_CDX()
{
    rebuildAll(framework::program().OMAINWIN);
    return true;
}

bool IND_DBF()
{
    QWidget *frame = framework::program().OMAINWIN;
    if (!gui::msgNoYes(QStringLiteral("Confermi Verifica Archivi e Ricostruzione Indici ?"),
                       kCaption, frame))
        return true;
    if (childWindowCloser())
        childWindowCloser()();
    QElapsedTimer timer;
    timer.start(); // monotonic: right across midnight too
    const RebuildOutcome outcome = rebuildAll(frame);
    gui::msgInfo(rebuildSummary(outcome.counts, timer.elapsed() / 1000), kCaption, frame);
    return true;
}

QString elapsedText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString rebuildSummary(const std::map<QString, std::uint32_t> &counts, qint64 elapsedSeconds)
{
    static const xbase::Picture picture(u"@E 999,999,999");
    QString text = QStringLiteral("Verifica Archivi e Ricostruzioni Indici completata in ") +
                   elapsedText(elapsedSeconds) + QStringLiteral(" !\r\nIn Archivio ci sono:");
    for (const SummaryLine &line : kSummary) {
        const auto it = counts.find(QString::fromLatin1(line.table));
        const std::uint32_t count = it != counts.end() ? it->second : 0;
        text += QLatin1Char('\r') + picture.format(xbase::Value(double(count))).trimmed() +
                QLatin1Char(' ') + QString::fromLatin1(count == 1 ? line.one : line.many);
    }
    return text;
}

QString notRebuiltMessage(const QStringList &tables)
{
    return QStringLiteral("Questi archivi non sono stati ricostruiti perch\u00e9 in uso da un "
                          "altro utente (o mancanti); resta il loro indice precedente:\r\n") +
           tables.join(QStringLiteral(", ")) +
           QStringLiteral("\r\nRipetere la Verifica Archivi quando nessuno li usa.");
}

QString foreignTablesMessage(const QStringList &tables)
{
    return QStringLiteral("Questi archivi hanno campi diversi da quelli del programma e sono "
                          "stati lasciati come sono (non compattati, non indicizzati):\r\n") +
           tables.join(QStringLiteral(", ")) +
           QStringLiteral("\r\nRipristinarli da una copia di sicurezza, oppure spostarli in "
                          "un'altra cartella: alla prossima partenza saranno creati vuoti.");
}

QString memoRepairedMessage(const QStringList &tables)
{
    return QStringLiteral(
               "Il file delle note (FPT) di questi archivi aveva l'intestazione "
               "danneggiata ed \u00e8 stato riparato: le note nuove non coprono pi\u00f9 "
               "quelle esistenti, che restano come sono:\r\n") +
           tables.join(QStringLiteral(", "));
}

QString damagedTablesMessage(const std::vector<DamagedTable> &tables)
{
    QStringList lines;
    for (const DamagedTable &table : tables)
        lines << table.name + QStringLiteral(" (") + table.fault + QLatin1Char(')');
    return QStringLiteral("Questi archivi sono danneggiati: non \u00e8 stato possibile aprirli o "
                          "ricostruirne l'indice e sono stati lasciati come sono:\r\n") +
           lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nRipristinarne i file da una copia di sicurezza, poi eseguire "
                          "\"Utility\" > \"Verifica Archivi\".");
}

QStringList foreignTables()
{
    QStringList names;
    for (const framework::Archive *archive : archivesInRebuildOrder()) {
        for (const framework::ArchiveTable &entry : archive->tables) {
            const QString name = QString::fromLatin1(entry.schema->name);
            if (!QFileInfo::exists(table::tableFilePath(name, QStringLiteral("DBF"))))
                continue;
            try {
                table::WorkArea area;
                if (area.open(name, false, QString(), table::IndexUse::Ignore) ==
                        table::OpenResult::Opened &&
                    !framework::matchesSchema(area, *entry.schema))
                    names.append(name);
            } catch (const table::TableError &) {
                // A damaged file is reported, naming it, where it is first used.
            }
        }
    }
    return names;
}

QString rebuildProblemsMessage(const QStringList &notRebuilt, const QStringList &notDone,
                               const QStringList &foreign, const QStringList &memoRepaired,
                               const std::vector<DamagedTable> &damaged)
{
    QStringList parts;
    if (!damaged.empty())
        parts << damagedTablesMessage(damaged);
    if (!memoRepaired.isEmpty())
        parts << memoRepairedMessage(memoRepaired);
    if (!foreign.isEmpty())
        parts << foreignTablesMessage(foreign);
    if (!notRebuilt.isEmpty())
        parts << notRebuiltMessage(notRebuilt);
    if (!notDone.isEmpty()) {
        QString steps = QStringLiteral("Non \u00e8 stato possibile completare:\r\n") +
                        notDone.join(QStringLiteral("\r\n"));
        // The tables' part already ends with the advice.
        if (notRebuilt.isEmpty() && damaged.empty())
            steps += QStringLiteral("\r\nRipetere la Verifica Archivi quando nessuno li usa.");
        parts << steps;
    }
    return parts.join(QStringLiteral("\r\n\r\n"));
}

} // namespace setup
