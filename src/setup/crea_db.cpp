#include "setup/crea_db.h"

#include "documents/save_journal.h"
#include "framework/archives.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "masterdata/schemas.h"
#include "platform/gui/message_box.h"
#include "platform/gui/wait_box.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/work_area.h"
#include "setup/indici.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <memory>

namespace setup {

namespace {

const QString kTemporary = QStringLiteral("T_ARTICO");

bool fileExists(const QString &name, const char *extension)
{
    return QFileInfo::exists(table::tableFilePath(name, QString::fromLatin1(extension)));
}

// A wait box captioned with the program title, closed when it goes.
std::unique_ptr<gui::WaitBox> waitBox(const QString &line)
{
    return std::unique_ptr<gui::WaitBox>(framework::BOXMSG(framework::program().PRG_TIT, line));
}

// Fills a new copy with the live articles and their tags, puts it in place of the held old one
// while both are held, and hands it back still held exclusive: the renamed files are the same
// files, so their locks stay, and no other opening can see a half-made copy or replace this one
// before the caller lets it go. Without a copy (ARTICOLI could not be read) the old one stays.
framework::TemporaryCopy replaceTemporary(table::WorkArea &held)
{
    const QString building =
        kTemporary + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    for (const char *extension : {"DBF", "CDX"})
        QFile::remove(table::tableFilePath(building, QString::fromLatin1(extension)));
    table::WorkArea::create(building, framework::fieldSpecs(masterdata::ARTICOLI));

    auto copy = std::make_unique<table::WorkArea>();
    if (copy->open(building, true) != table::OpenResult::Opened)
        throw table::TableError(building, QStringLiteral("impossibile aprire la nuova copia"));
    const QString articlesName = QStringLiteral("ARTICOLI");
    framework::OpenTable opened = framework::APRI_DB(articlesName);
    if (!opened) {
        copy->close();
        for (const char *extension : {"DBF", "CDX"})
            QFile::remove(table::tableFilePath(building, QString::fromLatin1(extension)));
        return {nullptr, articlesName};
    }
    table::WorkArea &articles = opened.area();
    // Fields matched by name once: an older article table may differ in its structure.
    std::vector<std::pair<int, int>> fields;
    for (int i = 0; i < copy->fieldCount(); ++i) {
        const int from = articles.fieldIndex(copy->field(i).name());
        if (from >= 0)
            fields.emplace_back(from, i);
    }
    articles.setOrder(0);
    for (articles.goTop(); !articles.eof(); articles.skip()) {
        if (!copy->append())
            throw table::TableError(building, QStringLiteral("impossibile aggiungere un record"));
        for (const auto &[from, to] : fields)
            copy->setValue(to, articles.value(from));
    }
    opened.close();
    for (const table::TagSchema &tag : masterdata::ARTICOLI.tags)
        copy->createTag(QString::fromLatin1(tag.name), QString::fromLatin1(tag.key),
                        tag.condition ? QString::fromLatin1(tag.condition) : QString());
    copy->commit();

    const QString heldPath = held.path();
    table::replaceFile(table::tableFilePath(building, QStringLiteral("CDX")),
                       table::siblingFilePath(heldPath, QStringLiteral("CDX")));
    table::replaceFile(copy->path(), heldPath);
    held.close();
    copy->setOrder(1);
    copy->goTop();
    return {std::move(copy), {}};
}

} // namespace

int createArchive(const char *prefix)
{
    return framework::createArchive(archiveWith(prefix));
}

bool anyIndexFileMissing(const QStringList &except)
{
    for (const char *file : indexFilesInTestOrder()) {
        const QString name = QFileInfo(QString::fromLatin1(file)).completeBaseName();
        if (!except.contains(name) && !fileExists(name, "CDX"))
            return true;
    }
    return false;
}

int GEN_DBF()
{
    bool tableMissing = false;
    for (const framework::Archive &archive : archivesInCreationOrder())
        for (const framework::ArchiveTable &entry : archive.tables)
            tableMissing = tableMissing || !fileExists(QString::fromLatin1(entry.schema->name), "DBF");
    int sum = 0;
    for (const framework::Archive &archive : archivesInCreationOrder())
        sum += framework::createArchive(archive);
    // A table made by something else is left alone: its missing index starts no rebuild. A
    // rebuild cut short may have left an index without all its tags, or the stock counted
    // only in part: it is done again. A document save cut short is finished by the rebuild,
    // which also makes again the index the cut left out of date.
    // A save record cut while being written belongs to a save that changed nothing.
    documents::removeRecordsCutWhileWritten();
    const QStringList foreign = foreignTables();
    if (tableMissing || anyIndexFileMissing(foreign) || QFileInfo::exists(rebuildMarker()) ||
        documents::interruptedSavesPresent()) {
        GEN_CDX(); // names the tables it left alone for their fields, and the saves it finished
        return sum;
    }
    if (!foreign.isEmpty()) {
        gui::msgAlert(foreignTablesMessage(foreign), framework::program().PRG_TIT,
                      framework::program().OMAINWIN.data());
    }
    // Saves a start finished but ended before it named them.
    tellRecovery(documents::finishedSavesNotTold(), framework::program().OMAINWIN.data());
    return sum;
}

framework::TemporaryCopy GEN_TEMP()
{
    auto box = waitBox(QStringLiteral("Generazione Archivio Temporanei in corso ..."));
    if (!fileExists(kTemporary, "DBF")) {
        try {
            table::WorkArea::create(kTemporary, framework::fieldSpecs(masterdata::ARTICOLI));
        } catch (const table::TableError &) {
            // Another workstation made it in the meantime: it is held below like any other.
            if (!fileExists(kTemporary, "DBF"))
                throw;
        }
    }
    table::WorkArea held;
    if (framework::openWithRetry(held, kTemporary, true, table::IndexUse::Ignore) !=
        table::OpenResult::Opened)
        return {nullptr, kTemporary};
    return replaceTemporary(held);
}

} // namespace setup
