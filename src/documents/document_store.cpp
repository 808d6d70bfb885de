#include "documents/document_store.h"

#include "documents/figure_words.h"
#include "documents/save_journal.h"
#include "platform/gui/busy_wait.h"
#include "platform/gui/message_box.h"
#include "platform/os/wait.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/table_schema.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/text.h"
#include "masterdata/emidoc.h"
#include "accounts/movcli.h"
#include "framework/program.h"
#include "framework/register_helpers.h"
#include "framework/register_names.h"
#include "framework/zefofw.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>
#include <functional>
#include <optional>

namespace documents {

namespace {

const QString kOld = QStringLiteral("O");
const QString kBuffer = QStringLiteral("A");
int appendWaitMs = 30000;

QString programTitle()
{
    return framework::program().PRG_TIT;
}

// A row as buffers named "A" + its line field, with the header fields it carries.
framework::EditBuffers lineBuffers(const DocumentKind &kind, const framework::EditBuffers &header,
                                   const LineRow &row)
{
    framework::EditBuffers line;
    for (const QString &field : kind.copiedToLines)
        line.set(kBuffer + field, header.value(kBuffer + field));
    for (const LineField &part : kind.lineFields) {
        xbase::Value value = rowPart(row, part.part);
        if (part.width > 0 && value.isText())
            value = xbase::Value(value.text().left(part.width));
        line.set(kBuffer + part.field, value);
    }
    return line;
}

// Tells a refusal and keeps the dialog.
void tellNotDone(const DocumentKind &kind, int mode, const QString &why, QWidget *parent)
{
    gui::msgStop(kind.notDoneMessages[mode - 1] + QStringLiteral("\n\n") + why, programTitle(),
                 parent);
}

QString partyWord(const DocumentKind &kind)
{
    return kind.party == DocumentKind::Party::Supplier ? QStringLiteral("fornitore")
                                                       : QStringLiteral("cliente");
}

QString tableName(const table::TableSchema *schema)
{
    return QString::fromLatin1(schema->name);
}

// A document's number as the user reads it: "10/A", "4".
QString numberText(int number, const QString &letter)
{
    const QString trimmed = letter.trimmed();
    return QString::number(number) + (trimmed.isEmpty() ? QString() : QLatin1Char('/') + trimmed);
}

// A new document's number held from its kind's counter or from its numbering series.
HeldNumber holdNumber(const DocumentKind &kind, const framework::EditBuffers &buffers)
{
    if (kind.holdNumber)
        return kind.holdNumber(buffers);
    masterdata::SeriesHold series = masterdata::holdSeries(kind.seriesType);
    HeldNumber held;
    if (series.number.failed()) {
        held.refusal = series.number.message;
        return held;
    }
    // No series of the type (removed since the dialog opened): it would be stored as number 0.
    if (!series.counter.held()) {
        held.refusal = masterdata::missingSeries(kind.seriesType);
        return held;
    }
    held.number = series.number.number;
    held.letter = series.number.letter;
    held.counter = std::move(series.counter);
    return held;
}

// The fields of area's table that buffers named "A" + field hold: what storeTo() writes.
FieldValues bufferedFields(const framework::EditBuffers &buffers, const table::WorkArea &area)
{
    FieldValues fields;
    for (int i = 0; i < area.fieldCount(); ++i) {
        const QString &name = area.field(i).name();
        if (buffers.has(kBuffer + name))
            fields.emplace_back(name, buffers.value(kBuffer + name));
    }
    return fields;
}

// How the user knows the document: "Fattura N. 15/A del 03-02-2025 - ROSSI MARIO".
QString documentText(const DocumentKind &kind, const framework::EditBuffers &buffers)
{
    const QString letter =
        kind.letterField.isEmpty() ? QString() : buffers.value(kBuffer + kind.letterField).text();
    QString text = kind.singular + QStringLiteral(" N. ") +
                   numberText(int(buffers.value(kBuffer + kind.numberField).number()), letter);
    const xbase::Date date = buffers.value(kBuffer + kind.dateField).date();
    if (!date.isEmpty())
        text += QStringLiteral(" del ") + xbase::dtoc(date);
    if (!kind.partyCopied.isEmpty()) {
        const QString party = buffers.value(kBuffer + kind.partyCopied.front()).text().trimmed();
        if (!party.isEmpty())
            text += QStringLiteral(" - ") + party;
    }
    return text;
}

// The customer-ledger row of an invoice or a credit note, kept in step with it.
class LedgerEffects final : public SaveEffects
{
public:
    LedgerEffects(const DocumentKind &kind, const DocumentState &state)
        : m_kind(kind), m_state(state)
    {}

    QString hold(int mode) override
    {
        m_ledger = framework::APRI_DB(kLedger);
        if (!m_ledger)
            return busyTable(kLedger);
        if (mode != 2 && mode != 3)
            return {};
        table::WorkArea &area = m_ledger.area();
        const framework::EditBuffers &buffers = m_state.buffers;
        m_old = accounts::generatedRowOf(
            area, m_kind.ledgerType, buffers.value(kOld + m_kind.dateField).date(),
            int(buffers.value(kOld + m_kind.numberField).number()), letter(kOld),
            int(buffers.value(kOld + m_kind.partyField).number()));
        if (m_old == 0)
            return {};
        if (!lockAll(area, {m_old}))
            return lockedRecord(kLedger);
        m_oldFields = storedFields(area);
        return {};
    }

    void release() override
    {
        if (m_ledger) {
            m_ledger.area().unlockAll();
            m_ledger.area().unlockAppend();
        }
        m_ledger.close();
    }

    void plan(int mode, const DocumentState &state, SavePlan &plan) override
    {
        if (m_old != 0)
            plan.removals.push_back({kLedger, m_old, m_oldFields, {}});
        if (mode != 1 && mode != 2)
            return;
        const framework::EditBuffers &buffers = state.buffers;
        plan.appends.push_back(
            {kLedger,
             0,
             accounts::generatedRowFields(
                 m_kind.ledgerType, buffers.value(kBuffer + m_kind.dateField).date(),
                 int(buffers.value(kBuffer + m_kind.numberField).number()), letter(kBuffer),
                 buffers.value(kBuffer + m_kind.totalField).number(),
                 int(buffers.value(kBuffer + m_kind.partyField).number()),
                 buffers.value(QStringLiteral("ADESCLI")).text()),
             {QStringLiteral("LINK"), QStringLiteral("DOCTIPO"), QStringLiteral("DOCDEL"),
              QStringLiteral("DOCNUM"), QStringLiteral("DOCLET"), QStringLiteral("CODCLI")}});
    }

    table::WorkArea *area(const QString &table) override
    {
        return m_ledger && table == kLedger ? &m_ledger.area() : nullptr;
    }

    EffectsOutcome finish(int, const DocumentState &) override { return {}; }

private:
    QString letter(const QString &prefix) const
    {
        return m_kind.letterField.isEmpty()
                   ? QString()
                   : m_state.buffers.value(prefix + m_kind.letterField).text();
    }

    inline static const QString kLedger = QStringLiteral("CONTACLI");
    const DocumentKind &m_kind;
    const DocumentState &m_state;
    framework::OpenTable m_ledger;
    std::uint32_t m_old = 0;
    FieldValues m_oldFields;
};

// Everything the save will do: the old header, lines and the effects' old records removed; the
// new header, lines and effects' records appended (modes 1 and 2); the number's counter.
SavePlan planSave(const DocumentKind &kind, int mode, const DocumentState &state,
                  table::WorkArea &headers, table::WorkArea &lines,
                  const std::vector<std::uint32_t> &oldHeaders,
                  const std::vector<std::uint32_t> &oldLines,
                  const std::vector<std::unique_ptr<SaveEffects>> &effects, const HeldNumber &held)
{
    const framework::EditBuffers &buffers = state.buffers;
    SavePlan plan;
    plan.headerTable = tableName(kind.header);
    plan.mode = mode;
    plan.document = documentText(kind, buffers);
    const auto removeAll = [&plan](table::WorkArea &area, const QString &table,
                                   const std::vector<std::uint32_t> &records) {
        for (std::uint32_t record : records) {
            area.goTo(record);
            plan.removals.push_back({table, record, storedFields(area), {}});
        }
    };
    removeAll(headers, tableName(kind.header), oldHeaders);
    removeAll(lines, tableName(kind.lines), oldLines);
    if (mode == 1 || mode == 2) {
        const QStringList key = {kind.dateField, kind.numberField, kind.partyField};
        plan.appends.push_back({tableName(kind.header), 0, bufferedFields(buffers, headers), key});
        for (const LineRow &row : state.rows) {
            if (kind.isSaved(row))
                plan.appends.push_back({tableName(kind.lines), 0,
                                        bufferedFields(lineBuffers(kind, buffers, row), lines),
                                        key});
        }
    }
    for (const std::unique_ptr<SaveEffects> &effect : effects)
        effect->plan(mode, state, plan);
    if (held.counter.held())
        plan.counter =
            CounterChange{held.counter.tableName(), held.counter.record(), held.counter.field(),
                          int(buffers.value(kBuffer + kind.numberField).number())};
    return plan;
}

QString interruptedSaveRefusal(const QString &document)
{
    return QStringLiteral("Il salvataggio di ") + document +
           QStringLiteral(" si è interrotto e va completato prima: eseguire \"Utility\" > "
                          "\"Verifica Archivi\" quando nessun altro usa il programma.");
}

// The memo file (its name) of the first table where the plan appends a note that the file would
// refuse; empty when none.
QString memoRefusingTable(const SavePlan &plan,
                          const std::function<table::WorkArea &(const QString &)> &areaOf)
{
    for (const RecordChange &append : plan.appends) {
        const table::WorkArea &area = areaOf(append.table);
        for (const auto &[name, value] : append.fields) {
            const int index = area.fieldIndex(name);
            if (index < 0 || !area.field(index).isMemo() || value.text().isEmpty())
                continue;
            if (!area.memoFileDamage().isEmpty())
                return QFileInfo(table::siblingFilePath(area.path(), QStringLiteral("FPT")))
                    .fileName();
            break;
        }
    }
    return {};
}

// A begun save the user chose to leave to the recovery (the append lock of table stayed held).
struct LeftToFinish
{
    QString table;
};

// The plan's writes through the save's open tables: the removals (their records locked since
// they were found), then each table's appends together under its append lock, the first
// record's number noted in the save record before the first append.
void writePlan(const SavePlan &plan, SaveJournal &journal,
               const std::function<table::WorkArea &(const QString &)> &areaOf, QWidget *parent)
{
    for (const RecordChange &removal : plan.removals) {
        table::WorkArea &area = areaOf(removal.table);
        area.goTo(removal.record);
        area.markDeleted();
        area.commit();
    }
    for (const RecordChange &removal : plan.removals)
        areaOf(removal.table).unlockAll();
    for (std::size_t i = 0; i < plan.appends.size();) {
        const QString &table = plan.appends[i].table;
        table::WorkArea &area = areaOf(table);
        // Other appenders hold it for a moment only; the save is past the point where it could
        // give up, so it waits, and asks before it leaves the rest to the recovery.
        QElapsedTimer waited;
        waited.start();
        qint64 waitFor = appendWaitMs;
        std::optional<gui::WaitNotice> notice; // not over the question
        while (!area.holdsAppendLock() && !area.lockAppend()) {
            if (waited.elapsed() > waitFor) {
                notice.reset();
                if (!gui::msgRetryCancel(
                        QStringLiteral("L'archivio ") + table +
                            QStringLiteral(" è occupato da un altro utente che vi aggiunge "
                                           "record.\n\nIl salvataggio di ") +
                            plan.document +
                            QStringLiteral(" è iniziato e va completato: \"Riprova\" attende "
                                           "ancora, \"Annulla\" lo lascia da completare."),
                        programTitle(), parent))
                    throw LeftToFinish{table};
                waited.restart();
                waitFor = gui::kBusyRetryForMs;
            }
            if (!notice)
                notice.emplace(QStringLiteral("Attendere prego - l'archivio ") + table +
                               QStringLiteral(" è occupato da un altro utente che vi aggiunge "
                                              "record: il salvataggio di ") +
                               plan.document + QStringLiteral(" riprende appena è libero."));
            os::waitKeepingEvents(10);
        }
        journal.noteAppends(table, area.recordCount() + 1);
        for (; i < plan.appends.size() && plan.appends[i].table == table; ++i) {
            if (!area.append())
                throw table::TableError(table, QStringLiteral("impossibile aggiungere un record"));
            writeFields(area, plan.appends[i].fields);
            area.commit();
            area.unlockRecord(area.recordNumber());
        }
        area.unlockAppend();
    }
}

// A further save of a run whose save began and was cut short: that same save is finished from
// its record (or was, by the recovery), never a second copy of the document stored.
SaveOutcome finishBegunSave(const DocumentKind &kind, int mode, DocumentState &state,
                            QWidget *parent)
{
    if (finishInterruptedSave(state.begunSave) == Finishing::Waiting) {
        gui::msgStop(QStringLiteral("Il salvataggio di ") + state.begunDocument +
                         QStringLiteral(" è già iniziato e non si può completare ora: un altro "
                                        "utente usa i suoi archivi. Lo completano \"Utility\" > "
                                        "\"Verifica Archivi\" o il prossimo avvio del programma; "
                                        "il documento non viene salvato una seconda volta."),
                     programTitle(), parent);
        return SaveOutcome::NotSaved;
    }
    state.begunSave.clear();
    state.NOK = 2;
    gui::msgInfo(kind.doneMessages[mode - 1] + QStringLiteral("\n\n") + state.begunDocument +
                     QStringLiteral(": il salvataggio iniziato è stato completato."),
                 programTitle(), parent);
    return SaveOutcome::Saved;
}

} // namespace

void setAppendWaitMilliseconds(int milliseconds)
{
    appendWaitMs = milliseconds;
}

QString busyTable(const QString &table)
{
    return QStringLiteral("L'archivio ") + table +
           QStringLiteral(" è occupato da un altro utente: non è stato scritto nulla.");
}

QString lockedRecord(const QString &table)
{
    return QStringLiteral("Un record dell'archivio ") + table +
           QStringLiteral(" è bloccato da un altro utente: non è stato scritto nulla.");
}

std::vector<std::uint32_t> recordsWithKey(table::WorkArea &area, int order,
                                          const std::map<QString, xbase::Value> &key)
{
    std::vector<std::uint32_t> records;
    area.setOrder(order);
    if (!area.seek(area.tagKey(order, key)))
        return records;
    const std::string found = area.currentKey();
    for (; !area.eof() && area.currentKey() == found; area.skip())
        records.push_back(area.recordNumber());
    return records;
}

bool lockAll(table::WorkArea &area, const std::vector<std::uint32_t> &records)
{
    for (std::uint32_t record : records) {
        area.goTo(record);
        if (!framework::R_LOCK(area.alias()))
            return false;
    }
    return true;
}

xbase::Value rowPart(const LineRow &row, LinePart part)
{
    switch (part) {
    case LinePart::Code:
        return row.code;
    case LinePart::Description:
        return row.description;
    case LinePart::VatCode:
        return row.vatCode;
    case LinePart::Quantity:
        return row.quantity;
    case LinePart::Price:
        return row.price;
    case LinePart::Amount:
        return row.amount;
    case LinePart::Unit:
        return row.unit;
    case LinePart::Labour:
        return row.labour;
    case LinePart::Cost:
        return row.cost;
    case LinePart::Material:
        return row.material;
    }
    return {};
}

void setRowPart(LineRow &row, LinePart part, const xbase::Value &value)
{
    switch (part) {
    case LinePart::Code:
        row.code = value.text();
        break;
    case LinePart::Description:
        row.description = value.text();
        break;
    case LinePart::VatCode:
        row.vatCode = int(value.number());
        break;
    case LinePart::Quantity:
        row.quantity = value.number();
        break;
    case LinePart::Price:
        row.price = value.number();
        break;
    case LinePart::Amount:
        row.amount = value.number();
        break;
    case LinePart::Unit:
        row.unit = value.text();
        break;
    case LinePart::Labour:
        row.labour = value.logical();
        break;
    case LinePart::Cost:
        row.cost = value.number();
        break;
    case LinePart::Material:
        row.material = value.logical();
        break;
    }
}

std::vector<VatLine> vatLinesOf(const std::vector<LineRow> &rows)
{
    std::vector<VatLine> lines;
    lines.reserve(rows.size());
    for (const LineRow &row : rows)
        lines.push_back({row.vatCode, row.amount});
    return lines;
}

std::map<QString, xbase::Value> documentKey(const DocumentKind &kind,
                                            const framework::EditBuffers &buffers,
                                            const QString &prefix)
{
    return {{kind.dateField, buffers.value(prefix + kind.dateField)},
            {kind.numberField, buffers.value(prefix + kind.numberField)},
            {kind.partyField, buffers.value(prefix + kind.partyField)}};
}

void startBlank(const DocumentKind &kind, DocumentState &state)
{
    state.buffers.addBlank(*kind.header);
    for (const QString &field : kind.copiedToLines)
        state.buffers.set(kOld + field, state.buffers.value(kBuffer + field));
    state.rows.clear();
    state.NOK = 1;
}

bool loadDocument(const DocumentKind &kind, const table::WorkArea &header, DocumentState &state)
{
    if (header.eof())
        return false;
    const framework::OpenTable lines = framework::APRI_DB(tableName(kind.lines));
    if (!lines)
        return false;
    state.buffers.loadFrom(header);
    for (const QString &field : kind.copiedToLines)
        state.buffers.set(kOld + field, header.value(field));

    table::WorkArea &area = lines.area();
    std::vector<int> indexes;
    for (const LineField &part : kind.lineFields)
        indexes.push_back(area.fieldIndex(part.field));
    const std::vector<std::uint32_t> records =
        recordsWithKey(area, kind.lineKeyOrder, documentKey(kind, state.buffers, kOld));
    // Lines of one key come back in the order they were appended.
    for (std::uint32_t record : records) {
        area.goTo(record);
        LineRow row;
        for (std::size_t i = 0; i < indexes.size(); ++i)
            setRowPart(row, kind.lineFields[i].part, area.value(indexes[i]));
        state.rows.push_back(row);
    }
    return true;
}

bool readPartyAgain(const DocumentKind &kind, framework::EditBuffers &buffers)
{
    const framework::OpenTable party = framework::APRI_DB(kind.partyTable);
    if (!party)
        return false;
    table::WorkArea &area = party.area();
    const double code = buffers.value(kBuffer + kind.partyField).number();
    area.setOrder(1);
    area.seek(xbase::Value(code));
    if (!area.found() || area.eof() || area.value(kind.partyField).number() != code)
        return false;
    for (const QString &field : kind.partyCopied)
        buffers.set(kBuffer + field, area.value(field));
    return true;
}

// Why a table fault met before the save's first write refused it.
QString faultBeforeWriting(const table::TableError &fault)
{
    // A save cut short elsewhere leaves the indexes of its tables out of date: it is named.
    const QString interrupted = interruptedSaveUsing(QFileInfo(fault.file()).completeBaseName());
    if (!interrupted.isEmpty())
        return interruptedSaveRefusal(interrupted);
    QString what = QString::fromStdString(fault.what());
    const QString prefix = fault.file() + QStringLiteral(": ");
    if (what.startsWith(prefix))
        what.remove(0, prefix.size());
    QString why = QStringLiteral("Errore nell'archivio ") + QFileInfo(fault.file()).fileName() +
                  QStringLiteral(": ") + what + QStringLiteral(". Non è stato scritto nulla.");
    if (fault.remedy() == table::TableError::Remedy::RebuildIndexes)
        why += QStringLiteral(" Eseguire \"Utility\" > \"Verifica Archivi\" e salvare di nuovo.");
    return why;
}

// The save's steps; begun is set once the save record is in place (a fault before it has
// written nothing).
SaveOutcome saveSteps(const DocumentKind &kind, int mode, DocumentState &state, QWidget *parent,
                      bool &begun)
{
    framework::EditBuffers &buffers = state.buffers;
    const bool writes = mode == 1 || mode == 2;
    if (!state.begunSave.isEmpty()) {
        // Its record is in place: a fault while finishing it leaves it for the recovery.
        begun = true;
        return finishBegunSave(kind, mode, state, parent);
    }

    // Checks that need no table.
    if (writes && kind.dateRequired && buffers.value(kBuffer + kind.dateField).date().isEmpty()) {
        tellNotDone(kind, mode, QStringLiteral("Manca la data del documento."), parent);
        return SaveOutcome::NotSaved;
    }
    if (writes && kind.vatOnLines) {
        const VatTotals totals = vatBuckets(vatLinesOf(state.rows), vatTableRate);
        if (totals.leftOut) {
            tellNotDone(kind, mode,
                        QStringLiteral("Il codice IVA %1 è il quinto codice diverso: un documento "
                                       "ne può avere al massimo quattro.")
                            .arg(totals.firstLeftOut),
                        parent);
            return SaveOutcome::NotSaved;
        }
    }

    // A save cut short elsewhere that this one would meet is named before anything is opened
    // (its tables' indexes may not be up to date).
    if (const QString interrupted = interruptedSaveUsing(tableName(kind.header));
        !interrupted.isEmpty()) {
        tellNotDone(kind, mode, interruptedSaveRefusal(interrupted), parent);
        return SaveOutcome::NotSaved;
    }

    // The kind's other tables (a question it asks comes before anything is opened), and the
    // customer-ledger row of the kinds that post one.
    std::vector<std::unique_ptr<SaveEffects>> effects;
    if (kind.saveEffects) {
        if (std::unique_ptr<SaveEffects> made = kind.saveEffects(mode, state, parent))
            effects.push_back(std::move(made));
    }
    if (!kind.ledgerType.isEmpty())
        effects.push_back(std::make_unique<LedgerEffects>(kind, state));

    // Every table open, every old record locked, before anything is written.
    const framework::OpenTable headerTable = framework::APRI_DB(tableName(kind.header));
    if (!headerTable) {
        tellNotDone(kind, mode, busyTable(tableName(kind.header)), parent);
        return SaveOutcome::NotSaved;
    }
    const framework::OpenTable lineTable = framework::APRI_DB(tableName(kind.lines));
    if (!lineTable) {
        tellNotDone(kind, mode, busyTable(tableName(kind.lines)), parent);
        return SaveOutcome::NotSaved;
    }
    table::WorkArea &headers = headerTable.area();
    table::WorkArea &lines = lineTable.area();
    std::vector<std::uint32_t> oldHeaders;
    std::vector<std::uint32_t> oldLines;
    if (mode == 2 || mode == 3) {
        const auto oldKey = documentKey(kind, buffers, kOld);
        oldHeaders = recordsWithKey(headers, kind.headerKeyOrder, oldKey);
        oldLines = recordsWithKey(lines, kind.lineKeyOrder, oldKey);
        if (!lockAll(headers, oldHeaders)) {
            headers.unlockAll();
            tellNotDone(kind, mode, lockedRecord(tableName(kind.header)), parent);
            return SaveOutcome::NotSaved;
        }
        if (!lockAll(lines, oldLines)) {
            headers.unlockAll();
            lines.unlockAll();
            tellNotDone(kind, mode, lockedRecord(tableName(kind.lines)), parent);
            return SaveOutcome::NotSaved;
        }
    }
    HeldNumber held; // let go before a refusal is told: its message waits for the user
    auto releaseAll = [&] {
        held.counter.release();
        headers.unlockAll();
        lines.unlockAll();
        headers.unlockAppend();
        for (const std::unique_ptr<SaveEffects> &effect : effects)
            effect->release();
    };
    auto giveUp = [&](const QString &why) {
        releaseAll();
        tellNotDone(kind, mode, why, parent);
        return SaveOutcome::NotSaved;
    };
    for (const std::unique_ptr<SaveEffects> &effect : effects) {
        const QString why = effect->hold(mode);
        if (!why.isEmpty())
            return giveUp(why);
    }

    // A new document's number is held, not taken, while anything can still refuse the save.
    const QString numberBuffer = kBuffer + kind.numberField;
    const QString letterBuffer =
        kind.letterField.isEmpty() ? QString() : kBuffer + kind.letterField;
    const int shownNumber = int(buffers.value(numberBuffer).number());
    const QString shownLetter =
        letterBuffer.isEmpty() ? QString() : buffers.value(letterBuffer).text();
    if (mode == 1) {
        held = holdNumber(kind, buffers);
        if (!held.refusal.isEmpty())
            return giveUp(held.refusal);
        buffers.set(numberBuffer, xbase::Value(held.number));
        if (!letterBuffer.isEmpty())
            buffers.set(letterBuffer, xbase::Value(held.letter));
    }

    // Asked again now that the counter is held: a save cut short elsewhere since the first
    // check is finished first (by the number of the records it wrote, which this save must not
    // move), and no number is taken twice meanwhile.
    const QString interrupted = interruptedSaveUsing(tableName(kind.header));
    if (!interrupted.isEmpty())
        return giveUp(interruptedSaveRefusal(interrupted));

    if (writes) {
        // No other document may get the new key: held from this check to the append.
        framework::RegisterNames names;
        names.table = tableName(kind.header);
        if (!framework::holdAppendLock(headers, names, parent))
            return giveUp(busyTable(tableName(kind.header)));
        for (;;) {
            const std::vector<std::uint32_t> sameKey =
                recordsWithKey(headers, kind.headerKeyOrder, documentKey(kind, buffers, kBuffer));
            const bool clash = std::any_of(sameKey.begin(), sameKey.end(), [&](std::uint32_t r) {
                return std::find(oldHeaders.begin(), oldHeaders.end(), r) == oldHeaders.end();
            });
            if (!clash)
                break;
            if (mode == 1 && held.counter.held()) {
                // The held number is in use by a document of this key (a counter set back by
                // hand, a card moved to this customer): passing it leaves no gap.
                const int next = int(buffers.value(numberBuffer).number()) + 1;
                if (!held.counter.canTake(next))
                    return giveUp(QStringLiteral("Il numero ") + QString::number(next - 1) +
                                  QStringLiteral(" è già usato e il successivo non sta nel "
                                                 "progressivo: non è stato scritto nulla."));
                buffers.set(numberBuffer, xbase::Value(next));
                continue;
            }
            return giveUp(QStringLiteral("Esiste già un documento con la stessa data, lo stesso "
                                         "numero e lo stesso ") +
                          partyWord(kind) + QLatin1Char('.'));
        }
        readPartyAgain(kind, buffers);
        // A figure too large for its field is told in the user's words, with its bound.
        const QString misfit = buffers.firstMisfit(headers);
        if (!misfit.isEmpty())
            return giveUp(misfitText(headers, misfit.mid(1), buffers.value(misfit)));
        for (std::size_t at = 0; at < state.rows.size(); ++at) {
            const LineRow &row = state.rows[at];
            if (!kind.isSaved(row))
                continue;
            const framework::EditBuffers line = lineBuffers(kind, buffers, row);
            const QString lineMisfit = line.firstMisfit(lines);
            if (!lineMisfit.isEmpty())
                return giveUp(
                    misfitText(lines, lineMisfit.mid(1), line.value(lineMisfit), int(at) + 1));
        }
    }

    const SavePlan plan =
        planSave(kind, mode, state, headers, lines, oldHeaders, oldLines, effects, held);
    const auto areaOf = [&](const QString &name) -> table::WorkArea & {
        if (name == tableName(kind.header))
            return headers;
        if (name == tableName(kind.lines))
            return lines;
        for (const std::unique_ptr<SaveEffects> &effect : effects)
            if (table::WorkArea *area = effect->area(name))
                return *area;
        throw table::TableError(name, QStringLiteral("l'archivio non è aperto per il salvataggio"));
    };
    // A note the memo file would refuse (its header damaged) would stop the save half way.
    if (const QString damaged = memoRefusingTable(plan, areaOf); !damaged.isEmpty())
        return giveUp(QStringLiteral("Il file delle note ") + damaged +
                      QStringLiteral(" è danneggiato: non è stato scritto nulla. Eseguire "
                                     "\"Utility\" > \"Verifica Archivi\", che lo ripara, e "
                                     "salvare di nuovo."));

    // Nothing can refuse the save any more. What it does is written down and synced before the
    // first change: a save cut short from here on is finished by the recovery.
    SaveJournal journal;
    if (!journal.begin(plan))
        return giveUp(QStringLiteral("Il file del salvataggio non si può scrivere nella cartella "
                                     "dei dati: non è stato scritto nulla."));
    begun = true;
    QString warning;
    try {
        if (held.counter.held() && !held.counter.take(int(buffers.value(numberBuffer).number())))
            throw table::TableError(
                held.counter.tableName(),
                QStringLiteral("impossibile scrivere il progressivo del numero"));
        writePlan(plan, journal, areaOf, parent);
        for (const std::unique_ptr<SaveEffects> &effect : effects) {
            const QString told = effect->finish(mode, state).warning;
            if (!told.isEmpty())
                warning += (warning.isEmpty() ? QString() : QStringLiteral("\n")) + told;
        }
        journal.finish();
    } catch (...) {
        journal.abandon(); // left for the recovery, which may take it once this lets go
        // What a write fault left pending is dropped: nothing is written after the fault, so
        // the tables stand as a cut save leaves them, and closing them cannot fault again.
        for (const QString &name : plan.tables()) {
            try {
                areaOf(name).discardChanges();
            } catch (const table::TableError &) {
                // the counter's table: its hold dropped its own change
            }
        }
        try {
            releaseAll();
        } catch (const table::TableError &) {
            // the first fault is the one told
        }
        // The dialog must not store the document a second time: its next save finishes this one.
        state.begunSave = journal.path();
        state.begunDocument = plan.document;
        try {
            throw;
        } catch (const LeftToFinish &left) {
            // The user chose to leave it: a known state, told in words, and the dialog keeps
            // the document.
            gui::msgAlert(QStringLiteral("L'archivio ") + left.table +
                              QStringLiteral(" resta occupato da un altro utente.\n\n") +
                              cutSaveWords(plan.document) +
                              QStringLiteral(" Lo completa anche il pulsante di salvataggio "
                                             "premuto di nuovo, senza salvarne una seconda "
                                             "copia."),
                          programTitle(), parent);
            return SaveOutcome::NotSaved;
        } catch (const table::TableError &fault) {
            QString what = QString::fromUtf8(fault.what());
            const QString prefix = fault.file() + QStringLiteral(": ");
            if (what.startsWith(prefix))
                what = what.mid(prefix.size());
            throw table::TableError(fault.file(),
                                    what + QStringLiteral(" (il salvataggio di ") + plan.document +
                                        QStringLiteral(" è iniziato: lo completa il pulsante di "
                                                       "salvataggio premuto di nuovo, o \"Verifica "
                                                       "Archivi\", senza salvarne una seconda "
                                                       "copia)"),
                                    fault.remedy());
        }
    }
    releaseAll();

    state.NOK = 2;
    QString done = kind.doneMessages[mode - 1];
    const int savedNumber = int(buffers.value(numberBuffer).number());
    const QString savedLetter =
        letterBuffer.isEmpty() ? QString() : buffers.value(letterBuffer).text();
    // The number a new document shows is not reserved: told when it got another.
    if (mode == 1 && numberText(savedNumber, savedLetter) != numberText(shownNumber, shownLetter)) {
        done += QStringLiteral("\n\nNumero assegnato: ") + numberText(savedNumber, savedLetter);
        if (shownNumber != 0)
            done += QStringLiteral(" (il numero ") + numberText(shownNumber, shownLetter) +
                    QStringLiteral(" mostrato era già stato usato)");
        done += QLatin1Char('.');
    }
    if (warning.isEmpty())
        gui::msgInfo(done, programTitle(), parent);
    else
        gui::msgAlert(done + QStringLiteral("\n\n") + warning, programTitle(), parent);
    return SaveOutcome::Saved;
}

SaveOutcome saveDocument(const DocumentKind &kind, int mode, DocumentState &state, QWidget *parent)
{
    // Reached again from one of its own waits or questions: the document is stored once.
    if (state.saving)
        return SaveOutcome::NotSaved;
    const QScopedValueRollback<bool> saving(state.saving, true);
    bool begun = false;
    // A table a cut save left out of date refuses this save in its words, naming that save.
    const framework::OutOfDateTablesThrown refusedInTheSavesWords;
    try {
        return saveSteps(kind, mode, state, parent, begun);
    } catch (const table::TableError &fault) {
        if (begun)
            throw;
        // Nothing was written: a refusal, and the dialog keeps what was typed.
        tellNotDone(kind, mode, faultBeforeWriting(fault), parent);
        return SaveOutcome::NotSaved;
    }
}

SavedKey saveWithKey(const DocumentKind &kind, int mode, DocumentState &state, QWidget *parent)
{
    SavedKey saved;
    saved.outcome = saveDocument(kind, mode, state, parent);
    const framework::EditBuffers &buffers = state.buffers;
    saved.number = int(buffers.value(kBuffer + kind.numberField).number());
    if (!kind.letterField.isEmpty())
        saved.letter = buffers.value(kBuffer + kind.letterField).text();
    saved.date = buffers.value(kBuffer + kind.dateField).date();
    return saved;
}

} // namespace documents
