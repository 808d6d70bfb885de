/*
 * Describes the document issuers (table EMIDOC, prefix EMI_) as a code register, and gives new
 * documents their numbers from them. holdSeries opens EMIDOC in code order and walks to the first
 * record of the requested type letter. It locks that record, first with a short quiet retry and
 * then through R_LOCK, and returns its number together with a CounterHold that keeps the lock.
 * EMI_PRG either takes the number at once, storing the next one, or only reads it without any
 * lock. Failures come back with outcome Failed and a message for the user; a type with no series
 * gives back an empty result.
 */
#include "masterdata/emidoc.h"

#include "platform/gui/edit_field.h"
#include "platform/os/wait.h"
#include "platform/table/table_error.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/value.h"
#include "framework/program.h"
#include "framework/zefofw.h"

#include <QElapsedTimer>

namespace masterdata {

namespace {

// The walk runs in code order, so when several series share one type, the one with the lowest code
// gives the number.
constexpr int kCodeOrder = 1;
// The letter of each document type, in the order of their names.
const QString kTypeLetters = QStringLiteral("DFNPO");
constexpr int kLargestNumber = 999999; // INIDOC holds six digits

// A number is held for a moment only: another workstation taking one at the same instant is
// waited out quietly before R_LOCK asks its question.
constexpr int kQuietLockMs = 300;

// Retries the lock, waiting briefly between tries while events keep being processed, until
// kQuietLockMs has passed. false leaves the decision to R_LOCK in hold.
bool lockQuietly(table::WorkArea &area)
{
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < kQuietLockMs) {
        if (area.lockRecord())
            return true;
        os::waitKeepingEvents(2);
    }
    return false;
}

bool isOfType(const table::WorkArea &area, const QString &type)
{
    // The stored type must equal the requested letter exactly, for example "F" for an invoice
    // series.
    return area.value(u"TIPDOC").text() == type;
}

// Moves to the first record of the type at or after the current one, in code order.
void walkToType(table::WorkArea &area, const QString &type)
{
    while (!area.eof() && !isOfType(area, type))
        area.skip(1);
}

// Names a series in messages: its quoted description, or "con codice 3" when DESDOC is blank and
// CODDOC is 3.
QString seriesName(const table::WorkArea &area)
{
    const QString description = area.value(u"DESDOC").text().trimmed();
    return description.isEmpty()
               ? QStringLiteral("con codice ") +
                     QString::number(int(area.value(u"CODDOC").number()))
               : QLatin1Char('"') + description + QLatin1Char('"');
}

// taking chooses the message: a failed take also tells the user that the document was not saved,
// while a failed read only says the number cannot be read.
SeriesNumber failure(const QString &why, bool taking = true)
{
    SeriesNumber result;
    result.outcome = SeriesNumber::Outcome::Failed;
    result.message = taking ? QStringLiteral("Il numero del documento non è stato preso: ") + why +
                                  QStringLiteral("\nIl documento non è stato salvato.")
                            : QStringLiteral("Il numero del documento non si può leggere: ") + why;
    return result;
}

SeriesNumber numberOf(const table::WorkArea &area)
{
    SeriesNumber result;
    result.outcome = SeriesNumber::Outcome::Number;
    result.number = int(area.value(u"INIDOC").number());
    result.letter = area.value(u"LETDOC").text();
    return result;
}

// Used both before a take, when the stored number has reached the limit, and after a take that the
// counter's field refused.
SeriesNumber fullSeries(const QString &name, int number)
{
    return failure(QStringLiteral("il progressivo dell'Emittente Documento ") + name +
                   QStringLiteral(" è arrivato a ") + QString::number(number) +
                   QStringLiteral(" e il successivo non sta in sei cifre; "
                                  "correggerlo in Archivio > Emittenti Documento."));
}

SeriesHold hold(framework::OpenTable opened, const QString &type)
{
    table::WorkArea &area = opened.area();
    // Each pass either returns or moves past a record that changed under the lock, so the walk
    // ends at the end of the table at the latest.
    for (;;) {
        walkToType(area, type);
        if (area.eof())
            return {};
        // The quiet wait is tried first; only when it runs out does R_LOCK ask the user. When both
        // fail, no hold is returned.
        if (!lockQuietly(area) && !framework::R_LOCK(opened.alias()))
            return {failure(QStringLiteral("l'Emittente Documento ") + seriesName(area) +
                            QStringLiteral(" è occupato da un altro utente.")),
                    {}};
        // The lock read the record again: another workstation may have changed its type or
        // deleted it before we held it.
        if (area.isDeleted() || !isOfType(area, type)) {
            // The record is unlocked and skipped, and walkToType goes on from the next record in
            // the following pass.
            area.unlockRecord(area.recordNumber());
            area.skip(1);
            continue;
        }
        const SeriesNumber result = numberOf(area);
        // A series at 999999 is refused before anything is written: its next number, 1000000,
        // would need seven digits. The series is named before its record is unlocked, while the
        // record is still current.
        if (result.number >= kLargestNumber) {
            const QString name = seriesName(area);
            area.unlockRecord(area.recordNumber());
            return {fullSeries(name, result.number), {}};
        }
        // zeroCountsAsOne is false, so the hold's number is the stored INIDOC exactly as result
        // reports it.
        return {result, CounterHold(std::move(opened), QStringLiteral("INIDOC"), false)};
    }
}

} // namespace

const CodeRegister &numberingSeries()
{
    static const CodeRegister reg = [] {
        CodeRegister r;
        r.table = QStringLiteral("EMIDOC");
        r.prefix = QStringLiteral("EMI_");
        r.codeField = QStringLiteral("CODDOC");
        r.descriptionField = QStringLiteral("DESDOC");
        r.singular = QStringLiteral("Emittente Documento");
        r.plural = QStringLiteral("Emittenti Documento");
        // The list window opens in order 2, and its cells get one blank of padding.
        r.listOrder = 2;
        r.listPad = 1;
        r.caption = QStringLiteral("EMITTENTI DOCUMENTO");
        r.captionCount = true;
        r.columns = {
            {QStringLiteral("Codice"),
             [](const table::WorkArea &area) {
                 return xbase::Picture(u"9999").format(area.value(u"CODDOC"));
             },
             true, 10, 10, 1, 0},
            {QStringLiteral("Descrizione"),
             [](const table::WorkArea &area) { return area.value(u"DESDOC").text(); }, false, 60,
             60, 2, 0},
            {QStringLiteral("Progressivo"),
             [](const table::WorkArea &area) {
                 // PC_COD is read from the program state each time a cell is formatted.
                 return xbase::Picture(framework::program().PC_COD).format(area.value(u"INIDOC"));
             },
             true, 15, 15, 0, 0},
            {QStringLiteral("Lettera"),
             [](const table::WorkArea &area) { return area.value(u"LETDOC").text(); }, false, 15,
             15, 0, 0},
        };
        r.printColumns = {1, 2};
        r.largestCode = 99; // the field holds two digits
        // A save can advance INIDOC on another workstation while this dialog is open. A modify
        // that leaves PROGRESSIVO untouched must not write the stale value back.
        r.keptUnlessChanged = {QStringLiteral("INIDOC")};
        r.dialog.rows = 17.8;
        r.dialog.columns = 91.2;
        r.dialog.labelWidth = 74;
        r.dialog.page = QStringLiteral(" Progressivi ");
        r.dialog.pageSize = QSize(355, 101);
        // A drop-down: the n-th name stores the n-th letter of kTypeLetters in ATIPDOC (FATTURA
        // stores "F"), and ATIPDES holds the name shown. The type can be chosen only in a new
        // record.
        CodeRegister::DialogRow type{0.2, QStringLiteral("TIPO DOCUMENTO"),
                                     QStringLiteral("ATIPDOC"), 200, QString()};
        type.modifiable = false;
        type.choices = documentTypeNames();
        type.choiceCodes = kTypeLetters;
        type.nameBuffer = QStringLiteral("ATIPDES");
        CodeRegister::DialogRow description{2.2, QStringLiteral("DESCRIZIONE"),
                                            QStringLiteral("ADESDOC"), 260, QStringLiteral("@")};
        description.modifiable = false;
        CodeRegister::DialogRow next{3.2, QStringLiteral("PROGRESSIVO"),
                                     QStringLiteral("AINIDOC"), 44, QString()};
        next.programPicture = &framework::Program::PC_COD;
        // A PROGRESSIVO of 0 or less keeps the focus in the field.
        next.accepts = [](const xbase::Value &value) { return value.number() > 0; };
        r.dialog.fields = {
            type,
            {1.2, QStringLiteral("CODICE"), QStringLiteral("ACODDOC"), 22, QStringLiteral("@E 999")},
            description,
            next,
            {4.2, QStringLiteral("LETTERA"), QStringLiteral("ALETDOC"), 16, QStringLiteral("@")},
        };
        r.dialog.buttonRow = 6.1;
        r.dialog.pictureRow = 7.7;
        r.dialog.pictureColumn = 41;
        return r;
    }();
    return reg;
}

QStringList documentTypeNames()
{
    // Kept in the same order as kTypeLetters, since the dialog and missingSeries both pair a name
    // with the letter at the same position.
    return {QStringLiteral("DOCUMENTO DI TRASPORTO"), QStringLiteral("FATTURA"),
            QStringLiteral("NOTA DI CREDITO"), QStringLiteral("PREVENTIVO"),
            QStringLiteral("ORDINE FORNITORE")};
}

QString missingSeries(const QString &type)
{
    const int at = kTypeLetters.indexOf(type);
    // Only a single known letter is turned into its name: "N" gives "NOTA DI CREDITO". "DF" is
    // found at position 0, but the size check keeps it as passed, and any unknown letter also
    // stays as passed.
    const QString name = at >= 0 && type.size() == 1 ? documentTypeNames().at(at) : type;
    return QStringLiteral("Manca l'Emittente Documento di tipo \"") + name +
           QStringLiteral("\": è la serie che dà il numero ai nuovi documenti di questo tipo.\n"
                          "Crearlo in \"Archivio\" > \"Emittenti Documento\", con TIPO DOCUMENTO "
                          "\"") +
           name + QStringLiteral("\" e il PROGRESSIVO da cui iniziare la numerazione.");
}

bool EMI_BRW()
{
    return openList(numberingSeries());
}

bool EMI_CHK(gui::EditField &code)
{
    return codeIsFree(numberingSeries(), code.value().number());
}

bool EMI_STA(framework::WindowRecord &record, bool preview)
{
    // listPrint's result is dropped, so this returns true even when no report could be started.
    listPrint(numberingSeries(), record, preview);
    return true;
}

SeriesHold holdSeries(const QString &type)
{
    // A series saved without a type is used by nothing.
    if (type.trimmed().isEmpty())
        return {};
    framework::OpenTable opened = framework::APRI_DB(QStringLiteral("EMIDOC"));
    // The table could not be opened: this comes back as a failure with no hold.
    if (!opened)
        return {failure(QStringLiteral("l'archivio EMIDOC è occupato da un altro utente.")), {}};
    table::WorkArea &area = opened.area();
    // Starts from the top in code order, so hold finds the lowest-coded series of the type.
    area.setOrder(kCodeOrder);
    area.goTop();
    return hold(std::move(opened), type);
}

SeriesNumber EMI_PRG(const QString &type, bool takeIt)
{
    if (takeIt) {
        SeriesHold held = holdSeries(type);
        // A hold that was never made (no series, a failure) skips the take and returns its number
        // part unchanged. A refused take is reported as a full series.
        if (held.counter.held() && !held.counter.take(held.number.number))
            return fullSeries(QStringLiteral("di tipo \"") + type + QLatin1Char('"'),
                              held.number.number);
        return held.number;
    }
    if (type.trimmed().isEmpty())
        return {};
    try {
        const framework::OutOfDateTablesThrown quietly; // caught below: the number is only shown
        // This path never locks: the number shown can still be taken by another workstation before
        // the document is saved.
        framework::OpenTable opened = framework::APRI_DB(QStringLiteral("EMIDOC"));
        if (!opened)
            return failure(QStringLiteral("l'archivio EMIDOC è occupato da un altro utente."),
                           false);
        table::WorkArea &area = opened.area();
        area.setOrder(kCodeOrder);
        area.goTop();
        walkToType(area, type);
        // No series of this type gives an empty result, not a failure.
        return area.eof() ? SeriesNumber{} : numberOf(area);
    } catch (const table::TableError &) {
        // Only shown, never reserved: an index a save cut short elsewhere left out of date shows
        // no number, and the document's save tells what must be done first. Not "no series":
        // the series may well be there.
        return failure(QStringLiteral("l'archivio EMIDOC non si può leggere."), false);
    }
}

} // namespace masterdata
