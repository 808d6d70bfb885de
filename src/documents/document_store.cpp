#include "documents/document_store.h"

#include "platform/gui/message_box.h"
#include "platform/table/table_schema.h"
#include "platform/table/work_area.h"
#include "platform/xbase/text.h"
#include "masterdata/emidoc.h"
#include "accounts/movcli.h"
#include "framework/program.h"
#include "framework/register_helpers.h"
#include "framework/register_names.h"
#include "framework/zefofw.h"

#include <algorithm>

namespace documents {

namespace {

const QString kOld = QStringLiteral("O");
const QString kBuffer = QStringLiteral("A");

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
    held.number = series.number.number;
    held.letter = series.number.letter;
    held.counter = std::move(series.counter);
    return held;
}

} // namespace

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

SaveOutcome saveDocument(const DocumentKind &kind, int mode, DocumentState &state, QWidget *parent)
{
    framework::EditBuffers &buffers = state.buffers;
    const bool writes = mode == 1 || mode == 2;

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

    // The kind's other tables (a question it asks comes before anything is opened).
    std::unique_ptr<SaveEffects> effects =
        kind.saveEffects ? kind.saveEffects(mode, state, parent) : nullptr;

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
    auto giveUp = [&](const QString &why) {
        held.counter.release();
        headers.unlockAll();
        lines.unlockAll();
        headers.unlockAppend();
        if (effects)
            effects->release();
        tellNotDone(kind, mode, why, parent);
        return SaveOutcome::NotSaved;
    };
    if (effects) {
        const QString why = effects->hold(mode);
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
    if (writes) {
        if (mode == 1) {
            held = holdNumber(kind, buffers);
            if (!held.refusal.isEmpty())
                return giveUp(held.refusal);
            buffers.set(numberBuffer, xbase::Value(held.number));
            if (!letterBuffer.isEmpty())
                buffers.set(letterBuffer, xbase::Value(held.letter));
        }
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
            if (mode == 1)
                return giveUp(QStringLiteral("Non esiste una serie di numerazione di tipo \"") +
                              kind.seriesType +
                              QStringLiteral("\" in \"Emittenti Documento\": ogni documento ha "
                                             "il numero 0, e lo stesso ") +
                              partyWord(kind) + QStringLiteral(" ne ha già uno in questa data."));
            return giveUp(QStringLiteral("Esiste già un documento con la stessa data, lo stesso "
                                         "numero e lo stesso ") +
                          partyWord(kind) + QLatin1Char('.'));
        }
        readPartyAgain(kind, buffers);
        const QString misfit = buffers.firstMisfit(headers);
        if (!misfit.isEmpty())
            return giveUp(QStringLiteral("Il valore di ") + misfit.mid(1) +
                          QStringLiteral(" non è ammesso."));
        for (const LineRow &row : state.rows) {
            if (!kind.isSaved(row))
                continue;
            const QString lineMisfit = lineBuffers(kind, buffers, row).firstMisfit(lines);
            if (!lineMisfit.isEmpty())
                return giveUp(QStringLiteral("Il valore di ") + lineMisfit.mid(1) +
                              QStringLiteral(" di un rigo non è ammesso."));
        }
        // Nothing can refuse the save any more: the number is taken now.
        if (held.counter.held() && !held.counter.take(int(buffers.value(numberBuffer).number())))
            return giveUp(QStringLiteral("Il numero del documento non è stato preso: il "
                                         "progressivo non lo accetta."));
    }

    // The writes: the old document goes, the new one is appended.
    for (std::uint32_t record : oldHeaders) {
        headers.goTo(record);
        headers.markDeleted();
        headers.commit();
    }
    for (std::uint32_t record : oldLines) {
        lines.goTo(record);
        lines.markDeleted();
        lines.commit();
    }
    headers.unlockAll();
    lines.unlockAll();
    bool headerWritten = false;
    bool linesWritten = true;
    if (writes) {
        if (headers.append()) {
            headerWritten = buffers.storeTo(headers);
            headers.commit();
            if (!headerWritten) {
                headers.markDeleted();
                headers.commit();
            }
        }
        headers.unlockAll();
        headers.unlockAppend();
        if (headerWritten) {
            for (const LineRow &row : state.rows) {
                if (!kind.isSaved(row))
                    continue;
                if (!lines.append()) {
                    linesWritten = false;
                    break;
                }
                const bool stored = lineBuffers(kind, buffers, row).storeTo(lines);
                lines.commit();
                lines.unlockAll();
                if (!stored) {
                    linesWritten = false;
                    break;
                }
            }
        }
    }

    // The kind's other tables follow what the tables hold now: a document whose header could
    // not be written in an update is gone, so only its old rows go.
    EffectsOutcome effectsOutcome;
    if (effects) {
        const int effectsMode = (writes && !headerWritten) ? (mode == 2 ? 3 : 0) : mode;
        if (effectsMode != 0)
            effectsOutcome = effects->apply(effectsMode, state);
        else
            effects->release();
    }

    // The ledger follows what the tables hold now.
    bool posted = true;
    if (!kind.ledgerType.isEmpty()) {
        const QString letter = kind.letterField.isEmpty()
                                   ? QString()
                                   : buffers.value(kBuffer + kind.letterField).text();
        const QString oldLetter = kind.letterField.isEmpty()
                                      ? QString()
                                      : buffers.value(kOld + kind.letterField).text();
        const int ledgerMode = (writes && !headerWritten) ? (mode == 2 ? 3 : 0) : mode;
        if (ledgerMode != 0)
            posted = accounts::AGG_CONT(
                ledgerMode, kind.ledgerType, buffers.value(kBuffer + kind.dateField).date(),
                int(buffers.value(kBuffer + kind.numberField).number()), letter,
                buffers.value(kBuffer + kind.totalField).number(),
                int(buffers.value(kBuffer + kind.partyField).number()),
                buffers.value(QStringLiteral("ADESCLI")).text(),
                buffers.value(kOld + kind.dateField).date(),
                int(buffers.value(kOld + kind.numberField).number()), oldLetter,
                int(buffers.value(kOld + kind.partyField).number()));
    }

    if (writes && !(headerWritten && linesWritten && effectsOutcome.failure.isEmpty())) {
        // What the tables hold is now the document to update.
        for (const QString &field : kind.copiedToLines)
            buffers.set(kOld + field, buffers.value(kBuffer + field));
        QString what = !headerWritten  ? QStringLiteral("La testata non è stata registrata.")
                       : !linesWritten ? QStringLiteral("Alcuni righi non sono stati registrati.")
                                       : effectsOutcome.failure;
        gui::msgStop(kind.notDoneMessages[mode - 1] + QStringLiteral("\n\n") + what +
                         QStringLiteral("\nPremere \"AGGIORNA\" per registrarlo di nuovo."),
                     programTitle(), parent);
        return SaveOutcome::WrittenInPart;
    }

    state.NOK = 2;
    QString warning;
    if (!posted)
        warning = QStringLiteral("Il movimento del cliente non è stato aggiornato: lo "
                                 "ricostruisce \"Verifica Archivi\".");
    for (const QString &told : {effectsOutcome.failure, effectsOutcome.warning})
        if (!told.isEmpty())
            warning += (warning.isEmpty() ? QString() : QStringLiteral("\n")) + told;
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
