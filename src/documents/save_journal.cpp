/*
 * Journals each document save so a save cut off mid-way can be completed later. SaveJournal::begin
 * writes the save's plan as one JSON line into a new randomly named SAL*.JRW file, locks its first
 * byte and renames it to .JRN; the save appends "A table first" notes and finish removes the file
 * while still locked. The recovery takes the lock of any .JRN whose writer is gone, holds every
 * table its plan names and redoes removals, appends and the counter so that a repeated run changes
 * nothing more. A finished record becomes .JRF until its user is told; a .JRW whose lock can be
 * taken is simply removed.
 */
#include "documents/save_journal.h"

#include "framework/archives.h"
#include "framework/zefofw.h"
#include "platform/os/file_rights.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/work_area.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstdio>
#include <map>
#include <memory>

namespace documents {

namespace {

// A complete record: its plan was written and synced before it took this name.
const QString kRecordFilter = QStringLiteral("SAL*.JRN");
// A record being written: it is renamed to its own name only once whole and locked.
const QString kWritingFilter = QStringLiteral("SAL*.JRW");
// A record whose save the recovery finished, kept until its user was told.
const QString kFinishedExtension = QStringLiteral("JRF");
const QString kFinishedFilter = QStringLiteral("SAL*.JRF");

// ---- the file's contents: the plan as one line of JSON, then one line per note

QJsonObject valueToJson(const xbase::Value &value)
{
    switch (value.type()) {
    case xbase::ValueType::Text:
        // Each value becomes a one-key object whose key gives its type; dates go through dtos
        // text. A nil value gives an empty object.
        return {{QStringLiteral("t"), value.text()}};
    case xbase::ValueType::Number:
        return {{QStringLiteral("n"), value.number()}};
    case xbase::ValueType::Date:
        return {{QStringLiteral("d"), xbase::dtos(value.date())}};
    case xbase::ValueType::Logical:
        return {{QStringLiteral("l"), value.logical()}};
    case xbase::ValueType::Nil:
        break;
    }
    return {};
}

xbase::Value valueFromJson(const QJsonObject &object)
{
    // Keys are tried in the order t, n, d, l; an object with none of them reads back as a nil
    // value, matching what a nil gave.
    if (object.contains(QStringLiteral("t")))
        return xbase::Value(object.value(QStringLiteral("t")).toString());
    if (object.contains(QStringLiteral("n")))
        return xbase::Value(object.value(QStringLiteral("n")).toDouble());
    if (object.contains(QStringLiteral("d")))
        return xbase::Value(xbase::stod(object.value(QStringLiteral("d")).toString()));
    if (object.contains(QStringLiteral("l")))
        return xbase::Value(object.value(QStringLiteral("l")).toBool());
    return {};
}

QJsonArray fieldsToJson(const FieldValues &fields)
{
    QJsonArray array;
    for (const auto &[name, value] : fields)
        array.append(QJsonArray{name, valueToJson(value)});
    return array;
}

FieldValues fieldsFromJson(const QJsonArray &array)
{
    FieldValues fields;
    for (const QJsonValue &entry : array) {
        const QJsonArray pair = entry.toArray();
        fields.emplace_back(pair.at(0).toString(), valueFromJson(pair.at(1).toObject()));
    }
    return fields;
}

QJsonArray changesToJson(const std::vector<RecordChange> &changes)
{
    QJsonArray array;
    for (const RecordChange &change : changes)
        array.append(
            QJsonObject{{QStringLiteral("table"), change.table},
                        {QStringLiteral("record"), double(change.record)},
                        {QStringLiteral("fields"), fieldsToJson(change.fields)},
                        {QStringLiteral("identity"), QJsonArray::fromStringList(change.identity)}});
    return array;
}

std::vector<RecordChange> changesFromJson(const QJsonArray &array)
{
    std::vector<RecordChange> changes;
    for (const QJsonValue &entry : array) {
        const QJsonObject object = entry.toObject();
        RecordChange change;
        change.table = object.value(QStringLiteral("table")).toString();
        change.record = std::uint32_t(object.value(QStringLiteral("record")).toDouble());
        change.fields = fieldsFromJson(object.value(QStringLiteral("fields")).toArray());
        for (const QJsonValue &name : object.value(QStringLiteral("identity")).toArray())
            change.identity.append(name.toString());
        changes.push_back(std::move(change));
    }
    return changes;
}

QByteArray planToJson(const SavePlan &plan)
{
    QJsonObject object{{QStringLiteral("header"), plan.headerTable},
                       {QStringLiteral("mode"), plan.mode},
                       {QStringLiteral("document"), plan.document},
                       {QStringLiteral("removals"), changesToJson(plan.removals)},
                       {QStringLiteral("appends"), changesToJson(plan.appends)}};
    // The counter key is written only when the plan has one; parseRecord leaves the counter empty
    // when the key is missing.
    if (plan.counter)
        object.insert(QStringLiteral("counter"),
                      QJsonObject{{QStringLiteral("table"), plan.counter->table},
                                  {QStringLiteral("record"), double(plan.counter->record)},
                                  {QStringLiteral("field"), plan.counter->field},
                                  {QStringLiteral("number"), plan.counter->number}});
    // Compact output puts the whole plan on one line, and JSON escapes any newline inside a
    // string, so the first '\n' ends the plan.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A save record as read back: its plan and its notes.
struct RecordFile
{
    SavePlan plan;
    // Map assignment: a later note for the same table replaces an earlier one.
    std::map<QString, std::uint32_t> firstAppended; // "A table first": the save's appends
    // Keyed by the append's index in plan.appends, not by table.
    std::map<int, std::uint32_t> relocated;         // "R index record": the recovery's
};

bool parseRecord(const QByteArray &bytes, RecordFile &file)
{
    const qsizetype end = bytes.indexOf('\n');
    // Without a newline the plan line is incomplete, so the record is not readable.
    if (end < 0)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.left(end), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    SavePlan &plan = file.plan;
    plan.headerTable = object.value(QStringLiteral("header")).toString();
    plan.mode = object.value(QStringLiteral("mode")).toInt();
    plan.document = object.value(QStringLiteral("document")).toString();
    plan.removals = changesFromJson(object.value(QStringLiteral("removals")).toArray());
    plan.appends = changesFromJson(object.value(QStringLiteral("appends")).toArray());
    if (object.contains(QStringLiteral("counter"))) {
        const QJsonObject counter = object.value(QStringLiteral("counter")).toObject();
        plan.counter =
            CounterChange{counter.value(QStringLiteral("table")).toString(),
                          std::uint32_t(counter.value(QStringLiteral("record")).toDouble()),
                          counter.value(QStringLiteral("field")).toString(),
                          counter.value(QStringLiteral("number")).toInt()};
    }
    // Notes; a last line cut short by the end of its writer was never acted on.
    for (const QByteArray &line : bytes.mid(end + 1).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Blank lines and lines without exactly three space-separated parts are skipped.
        if (parts.size() != 3)
            continue;
        if (parts[0] == "A")
            file.firstAppended[QString::fromUtf8(parts[1])] = parts[2].toUInt();
        else if (parts[0] == "R")
            file.relocated[parts[1].toInt()] = parts[2].toUInt();
    }
    return true;
}

void appendLine(table::OsFile &file, const QByteArray &line)
{
    // Writes at the current size, so each call adds to the end of the file.
    file.writeAt(file.size(), line.constData(), line.size());
}

// ---- finding records

// A save record found in the folder: held (its lock taken) when its writer is gone.
struct FoundRecord
{
    QString path;
    std::unique_ptr<table::OsFile> file;
    // held: the lock was taken and the file still had its name. readable: the plan line parsed.
    bool held = false;
    bool readable = false;
    RecordFile contents;
};

QStringList recordPaths(const QString &filter)
{
    QStringList paths;
    const QDir folder = QDir::current();
    // Only files, in name order, from the current folder.
    for (const QString &name : folder.entryList({filter}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

// Opens a record and tries its lock: taken only when its writer is gone (or has just finished:
// then the file no longer has its name, and it is left alone).
FoundRecord findRecord(const QString &path)
{
    FoundRecord found;
    found.path = path;
    found.file = std::make_unique<table::OsFile>();
    bool writable = true;
    try {
        if (!found.file->open(path, table::OsFile::Mode::ReadWrite)) {
            // A file that cannot be opened for writing is tried read-only; failing both leaves the
            // record neither held nor readable.
            writable = false;
            if (!found.file->open(path, table::OsFile::Mode::ReadOnly))
                return found;
        }
    } catch (const table::TableError &) {
        writable = false;
        try {
            if (!found.file->open(path, table::OsFile::Mode::ReadOnly))
                return found;
        } catch (const table::TableError &) {
            return found;
        }
    }
    // A read-only file can take only a shared lock. The name is checked after the lock because
    // finish removes the file before releasing its lock.
    found.held = found.file->tryLock(0, 1,
                                     writable ? table::OsFile::LockKind::Exclusive
                                              : table::OsFile::LockKind::Shared) &&
                 QFileInfo::exists(path);
    // The contents are parsed even when the record is not held, so callers can still name its
    // document.
    QByteArray bytes(qsizetype(found.file->size()), '\0');
    bytes.resize(qsizetype(found.file->readAt(0, bytes.data(), bytes.size())));
    found.readable = parseRecord(bytes, found.contents);
    return found;
}

QString modeWord(int mode)
{
    switch (mode) {
    case 1:
        // Mode 1 is a new document and 2 an update; any other value is named as a deletion.
        return QStringLiteral("nuovo documento");
    case 2:
        return QStringLiteral("aggiornamento");
    default:
        return QStringLiteral("cancellazione");
    }
}

// ---- finishing a record

bool sameValue(const xbase::Value &stored, const xbase::Value &expected)
{
    // When either side is text both are compared as text without trailing spaces, so a padded
    // stored field matches the plan's value.
    if (stored.isText() || expected.isText())
        return xbase::trimRight(stored.text()) == xbase::trimRight(expected.text());
    return stored == expected;
}

xbase::Value fieldValue(const table::WorkArea &area, const QString &name)
{
    const int index = area.fieldIndex(name);
    // A field the table lacks compares as a nil value instead of failing.
    return index < 0 ? xbase::Value() : area.value(index);
}

// Whether the current record holds these fields (only those named in names, when given).
bool holds(const table::WorkArea &area, const FieldValues &fields, const QStringList &names = {})
{
    for (const auto &[name, value] : fields) {
        // With names given only those fields are compared; an empty list compares every field of
        // the plan.
        if (!names.isEmpty() && !names.contains(name))
            continue;
        if (!sameValue(fieldValue(area, name), value))
            return false;
    }
    return true;
}

bool blankIn(const table::WorkArea &area, const QStringList &names)
{
    // True when every named field is empty, as in a record appended but not yet written; an empty
    // list gives true.
    for (const QString &name : names)
        if (!fieldValue(area, name).isEmpty())
            return false;
    return true;
}

// The recovery's own opening of a table: exclusive, with its index when the index is sound,
// so the index stays right; without it when a cut save left the index out of date (the
// rebuild that follows makes it again).
std::unique_ptr<table::WorkArea> holdTable(const QString &name)
{
    auto area = std::make_unique<table::WorkArea>();
    try {
        // A table that opens without fault but not as Opened gives null, and the record waits for
        // a later run.
        if (framework::openWithRetry(*area, name, true) == table::OpenResult::Opened)
            return area;
        return nullptr;
    } catch (const table::TableError &) {
        // A fresh area is used for the second attempt, which ignores the index.
        area = std::make_unique<table::WorkArea>();
    }
    if (framework::openWithRetry(*area, name, true, table::IndexUse::Ignore) ==
        table::OpenResult::Opened)
        return area;
    return nullptr;
}

void writeRecord(FoundRecord &found, std::map<QString, std::unique_ptr<table::WorkArea>> &areas);

// Finishes the save of a held record. False (nothing changed) when one of its tables cannot be
// held now. A fault is thrown, what it left pending dropped: the record can be finished again.
bool finishRecord(FoundRecord &found, QStringList &memoRepaired)
{
    std::map<QString, std::unique_ptr<table::WorkArea>> areas;
    // Every table is held before any is changed, so a busy table leaves the record with nothing
    // written.
    for (const QString &name : found.contents.plan.tables()) {
        std::unique_ptr<table::WorkArea> area = holdTable(name);
        if (!area)
            return false;
        areas[name] = std::move(area);
    }
    try {
        // What the rebuild mends is mended first: a damaged memo file header would refuse the
        // save's notes, and the record could never be finished.
        for (auto &[name, area] : areas) {
            // Each repaired table is listed once, even when several records repair it.
            if (!area->memoFileDamage().isEmpty() && area->repairMemoFile() &&
                !memoRepaired.contains(name))
                memoRepaired.append(name);
        }
        writeRecord(found, areas);
    } catch (...) {
        // Every area drops its pending changes before the first fault is rethrown to the caller.
        for (auto &[name, area] : areas) {
            try {
                area->discardChanges();
            } catch (const table::TableError &) {
                // the first fault is the one told
            }
        }
        throw;
    }
    return true;
}

// The plan's changes through the held tables.
void writeRecord(FoundRecord &found, std::map<QString, std::unique_ptr<table::WorkArea>> &areas)
{
    const SavePlan &plan = found.contents.plan;

    // Removals: each old record still as the save read it is marked deleted (again).
    for (const RecordChange &removal : plan.removals) {
        table::WorkArea &area = *areas[removal.table];
        // Record 0 or a number beyond the table's end is skipped.
        if (removal.record == 0 || removal.record > area.recordCount())
            continue;
        area.goTo(removal.record);
        // Only a record still live and still holding the fields the save read is deleted, so a
        // second run changes nothing and another document that took the record number is left
        // alone.
        if (!area.isDeleted() && holds(area, removal.fields)) {
            area.markDeleted();
            area.commit();
        }
    }

    // Appends: where the notes put them when those records are still this save's (or blanks
    // its end left); a table where one of them is not is written anew at its end, all of its
    // appends together, so its lines keep their order. Where they go is noted first.
    std::map<QString, std::vector<int>> byTable;
    // Groups append indexes by table, keeping plan order within each table.
    for (int i = 0; i < int(plan.appends.size()); ++i)
        byTable[plan.appends[size_t(i)].table].push_back(i);
    std::vector<std::uint32_t> place(plan.appends.size(), 0);
    QByteArray notes;
    for (auto &[name, indexes] : byTable) {
        table::WorkArea &area = *areas[name];
        const std::uint32_t count = area.recordCount();
        const auto first = found.contents.firstAppended.find(name);
        bool inPlace = true;
        for (size_t n = 0; n < indexes.size(); ++n) {
            const int i = indexes[n];
            const auto moved = found.contents.relocated.find(i);
            // A relocation note wins; otherwise the record is counted from the save's first append
            // in that table. With FATRIG first at 120, that table's third append (n = 2) goes to
            // 122; without either note it is 0.
            std::uint32_t record = moved != found.contents.relocated.end() ? moved->second
                                   : first != found.contents.firstAppended.end()
                                       ? first->second + std::uint32_t(n)
                                       : 0;
            const RecordChange &append = plan.appends[size_t(i)];
            // A place is the save's only when it exists, is live and either holds the append's
            // identity fields or has them all blank.
            bool ours = record != 0 && record <= count;
            if (ours) {
                area.goTo(record);
                ours = !area.isDeleted() && (holds(area, append.fields, append.identity) ||
                                             blankIn(area, append.identity));
            }
            place[size_t(i)] = ours ? record : 0;
            inPlace = inPlace && ours;
        }
        // When every append of the table is in place they are rewritten where they are.
        if (inPlace)
            continue;
        // Otherwise all of the table's appends move to its end: with 130 records, three appends go
        // to 131, 132 and 133.
        std::uint32_t next = count + 1;
        for (const int i : indexes) {
            if (place[size_t(i)] != 0) {
                area.goTo(place[size_t(i)]);
                area.markDeleted(); // a part of the save left behind: it is written again below
                area.commit();
            }
            place[size_t(i)] = next++;
            // Each move is noted as "R index record"; a later run reads these before the
            // first-append notes and finds the same places.
            notes +=
                "R " + QByteArray::number(i) + ' ' + QByteArray::number(place[size_t(i)]) + '\n';
        }
    }
    if (!notes.isEmpty()) {
        // The notes are written and synced before any append is written, so a run cut short after
        // this point is continued from these places.
        appendLine(*found.file, notes);
        found.file->sync();
    }
    for (int i = 0; i < int(plan.appends.size()); ++i) {
        const RecordChange &append = plan.appends[size_t(i)];
        table::WorkArea &area = *areas[append.table];
        // A place beyond the current end is reached by appending; the places after count are
        // consecutive, so each append lands on its own number.
        if (place[size_t(i)] > area.recordCount()) {
            if (!area.append())
                throw table::TableError(append.table,
                                        QStringLiteral("impossibile aggiungere un record"));
        } else {
            area.goTo(place[size_t(i)]);
        }
        writeFields(area, append.fields);
        area.commit();
    }

    if (plan.counter) {
        const CounterChange &counter = *plan.counter;
        table::WorkArea &area = *areas[counter.table];
        // A counter record number of 0 or beyond the end is left alone.
        if (counter.record != 0 && counter.record <= area.recordCount()) {
            area.goTo(counter.record);
            const int index = area.fieldIndex(counter.field);
            // Raised only while the stored number has not passed the plan's: with number 57, a
            // stored 57 becomes 58, and a stored 58 or more is left, so running again changes
            // nothing.
            if (!area.isDeleted() && index >= 0 && area.value(index).number() <= counter.number) {
                area.setValue(index, xbase::Value(counter.number + 1));
                area.commit();
            }
        }
    }
    // Tables are closed only after all changes are committed.
    for (auto &[name, area] : areas)
        area->close();
}

QString toldName(const SavePlan &plan)
{
    return plan.document + QStringLiteral(" (") + modeWord(plan.mode) + QLatin1Char(')');
}

// The finished records no one else is telling now, into the recovery.
void collectFinished(Recovery &recovery)
{
    for (const QString &path : recordPaths(kFinishedFilter)) {
        const FoundRecord found = findRecord(path);
        // Skipped when another process holds the lock, the file cannot be read, or this run
        // already listed it.
        if (!found.held || !found.readable || recovery.finishedRecords.contains(path))
            continue;
        recovery.completed.append(toldName(found.contents.plan));
        recovery.finishedRecords.append(path);
    }
}

} // namespace

FieldValues storedFields(const table::WorkArea &area)
{
    FieldValues fields;
    for (int i = 0; i < area.fieldCount(); ++i) {
        // Memo fields are left out of the values.
        if (!area.field(i).isMemo())
            fields.emplace_back(area.field(i).name(), area.value(i));
    }
    return fields;
}

void writeFields(table::WorkArea &area, const FieldValues &fields)
{
    for (const auto &[name, value] : fields) {
        const int index = area.fieldIndex(name);
        // Field names the table does not have are skipped.
        if (index >= 0)
            area.setValue(index, value);
    }
}

QStringList SavePlan::tables() const
{
    QStringList names;
    // Tables are listed once each, in first use: the header table, then removals, appends and the
    // counter.
    auto add = [&names](const QString &name) {
        if (!names.contains(name))
            names.append(name);
    };
    add(headerTable);
    for (const RecordChange &change : removals)
        add(change.table);
    for (const RecordChange &change : appends)
        add(change.table);
    if (counter)
        add(counter->table);
    return names;
}

SaveJournal::~SaveJournal()
{
    // Closing without removing leaves a started save's record in the folder for the recovery.
    abandon();
}

bool SaveJournal::begin(const SavePlan &plan)
{
    const QDir folder = QDir::current();
    QString writing;
    // Up to 20 names are tried; each is eight upper-case hexadecimal digits from the system random
    // generator.
    for (int attempt = 0; attempt < 20 && !m_file.isOpen(); ++attempt) {
        const QString id = QStringLiteral("%1")
                               .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))
                               .toUpper();
        writing = folder.filePath(QStringLiteral("SAL") + id + QStringLiteral(".JRW"));
        m_path = folder.filePath(QStringLiteral("SAL") + id + QStringLiteral(".JRN"));
        try {
            // A name taken as a complete record, or a writing file that already exists
            // (CreateNew), is passed over for the next attempt.
            if (QFileInfo::exists(m_path) || !m_file.open(writing, table::OsFile::Mode::CreateNew))
                continue;
            // Between its creation and its lock, a start may take it for one whose writer died
            // and remove it: then another name.
            if (!m_file.tryLock(0, 1, table::OsFile::LockKind::Exclusive) ||
                !QFileInfo::exists(writing)) {
                m_file.close();
                // m_file is closed, so the loop goes on to another name.
                QFile::remove(writing);
            }
        } catch (const table::TableError &) {
            if (m_file.isOpen()) {
                m_file.close();
                QFile::remove(writing);
            }
            return false;
        }
    }
    if (!m_file.isOpen())
        return false;
    try {
        // Whoever may write the header table may finish this save.
        const QString header = table::tableFilePath(plan.headerTable, QStringLiteral("DBF"));
        // The record gets the header table's file rights when that file exists.
        if (QFileInfo::exists(header))
            os::copyRights(header, writing);
        const QByteArray text = planToJson(plan) + '\n';
        // Written and synced before the rename, so a .JRN always has its whole plan line.
        m_file.writeAt(0, text.constData(), text.size());
        m_file.sync();
        // Until this rename no table has been changed; a .JRW left behind is removed at the next
        // recovery.
        if (std::rename(QFile::encodeName(writing).constData(),
                        QFile::encodeName(m_path).constData()) != 0)
            throw table::TableError(
                writing, QStringLiteral("impossibile rinominare il file del salvataggio"));
        m_file.setPath(m_path);
    } catch (const table::TableError &) {
        m_file.close();
        QFile::remove(writing);
        return false;
    }
    return true;
}

void SaveJournal::noteAppends(const QString &table, std::uint32_t first)
{
    // Records the first record number of this save's appends to table; the recovery counts the
    // table's later appends from it.
    appendLine(m_file, "A " + table.toUtf8() + ' ' + QByteArray::number(first) + '\n');
}

void SaveJournal::finish()
{
    // Without an open record (begin failed or already finished) nothing is done.
    if (!m_file.isOpen())
        return;
    // Removed while still locked: no recovery can take it for an unfinished save.
    QFile::remove(m_path);
    m_file.close();
}

void SaveJournal::abandon()
{
    // The file stays in the folder as an unfinished save.
    m_file.close();
}

Recovery finishInterruptedSaves()
{
    Recovery recovery;
    // Writing files left by dead writers go first, then finished records still to be told, then
    // the complete records.
    removeRecordsCutWhileWritten();
    collectFinished(recovery);
    for (const QString &path : recordPaths(kRecordFilter)) {
        FoundRecord found = findRecord(path);
        if (!found.readable) {
            // An unreadable record still locked by someone, or an empty one, is not reported.
            if (found.held && found.file->size() > 0)
                recovery.faults.append(QFileInfo(path).fileName());
            continue;
        }
        const SavePlan &plan = found.contents.plan;
        const QString told = toldName(plan);
        if (found.held) {
            try {
                if (finishRecord(found, recovery.memoRepaired)) {
                    // Kept aside as finished until its user was told: never done again.
                    const QString finished = path.chopped(3) + kFinishedExtension;
                    if (std::rename(QFile::encodeName(path).constData(),
                                    QFile::encodeName(finished).constData()) == 0)
                        recovery.finishedRecords.append(finished);
                    else
                        QFile::remove(path);
                    recovery.completed.append(told);
                    continue;
                }
                recovery.waiting.append(told);
            } catch (const table::TableError &fault) {
                recovery.failed.append(told + QStringLiteral(": ") +
                                       QString::fromStdString(fault.what()));
            }
        }
        // Tables of any record that was not finished, including ones whose writer still holds
        // them, are listed as kept.
        for (const QString &name : plan.tables())
            if (!recovery.keptTables.contains(name))
                recovery.keptTables.append(name);
    }
    return recovery;
}

Finishing finishInterruptedSave(const QString &path)
{
    if (!QFileInfo::exists(path))
        return Finishing::Gone;
    FoundRecord found = findRecord(path);
    if (!found.held || !found.readable)
        return QFileInfo::exists(path) ? Finishing::Waiting : Finishing::Gone;
    QStringList memoRepaired;
    if (!finishRecord(found, memoRepaired))
        return Finishing::Waiting;
    // Removed directly, without the .JRF step, and its memo repairs are not reported.
    QFile::remove(path);
    return Finishing::Finished;
}

Recovery finishedSavesNotTold()
{
    Recovery recovery;
    collectFinished(recovery);
    return recovery;
}

void forgetToldSaves(const Recovery &recovery)
{
    // Each finished record is deleted once its user was told, so it is not told again.
    for (const QString &path : recovery.finishedRecords)
        QFile::remove(path);
}

// A record whose writer died before it renamed it: nothing was changed under it (the save
// changes its tables only once its record has its own name).
void removeRecordsCutWhileWritten()
{
    for (const QString &path : recordPaths(kWritingFilter)) {
        FoundRecord found = findRecord(path);
        // Only a file whose lock can be taken is removed; a writer still creating its record keeps
        // it.
        if (found.held)
            QFile::remove(path);
    }
}

bool interruptedSavesPresent()
{
    for (const QString &path : recordPaths(kRecordFilter))
        if (findRecord(path).held)
            return true;
    return false;
}

QString interruptedSaveUsing(const QString &table)
{
    for (const QString &path : recordPaths(kRecordFilter)) {
        const FoundRecord found = findRecord(path);
        // Table names match without case; the first held record in name order gives the document.
        if (found.held && found.readable &&
            found.contents.plan.tables().contains(table, Qt::CaseInsensitive))
            return found.contents.plan.document;
    }
    return {};
}

QString cutSaveWords(const QString &document)
{
    return QStringLiteral("Il salvataggio di ") + document +
           QStringLiteral(" si è interrotto e va completato: lo completano \"Utility\" > "
                          "\"Verifica Archivi\" o il prossimo avvio del programma, anche subito, "
                          "quando nessun altro usa gli archivi.");
}

QString tableWaitingForCutSave(const QString &table)
{
    const QString document = interruptedSaveUsing(table);
    // An empty text when no cut save uses the table.
    if (document.isEmpty())
        return {};
    return QStringLiteral("L'archivio ") + table +
           QStringLiteral(" non si può aprire ora, perché non è aggiornato.\n\n") +
           cutSaveWords(document);
}

void nameCutSavesAtOpen()
{
    // Installs tableWaitingForCutSave as the wording the framework uses for a table it finds out
    // of date.
    framework::outOfDateTableWords() = &tableWaitingForCutSave;
}

QString recoveryMessage(const Recovery &recovery)
{
    QStringList parts;
    if (!recovery.completed.isEmpty())
        parts << QStringLiteral("Il programma si era interrotto durante il salvataggio di questi "
                                "documenti, che ora sono stati completati:\r\n") +
                     recovery.completed.join(QStringLiteral("\r\n"));
    if (!recovery.waiting.isEmpty())
        parts << QStringLiteral("Il salvataggio interrotto di questi documenti non è stato ancora "
                                "completato perché un altro utente usa i loro archivi:\r\n") +
                     recovery.waiting.join(QStringLiteral("\r\n")) +
                     QStringLiteral("\r\nRipetere la Verifica Archivi quando nessuno li usa.");
    if (!recovery.failed.isEmpty())
        parts << QStringLiteral("Il salvataggio interrotto di questi documenti non si è potuto "
                                "completare per un errore dei loro archivi; sarà ripetuto alla "
                                "prossima Verifica Archivi:\r\n") +
                     recovery.failed.join(QStringLiteral("\r\n"));
    if (!recovery.faults.isEmpty())
        parts << QStringLiteral("Questi file di salvataggio interrotto non si possono leggere e "
                                "sono stati lasciati nella cartella dei dati:\r\n") +
                     recovery.faults.join(QStringLiteral("\r\n"));
    // Sections are separated by a blank line; the text is empty when all four lists are empty.
    return parts.join(QStringLiteral("\r\n\r\n"));
}

} // namespace documents
