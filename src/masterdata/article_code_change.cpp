/*
 * Changes an article's code in ARTICOLI and in every table that stores article codes, all or
 * nothing. changeArticleCode first locks and re-reads the article row. holdRows then opens each
 * table of articleCodeTables() and locks and re-reads every row carrying the old code. Last, the
 * article table's append lock is taken and the new code checked again. Only then does writeCode
 * rewrite each table, the article first; a thrown error makes restore write the saved values back
 * in reverse order. ART_CHG is the window button that asks for the code, confirms twice and
 * reports the outcome.
 */
#include "masterdata/article_code_change.h"

#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/register_helpers.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/busy_wait.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/grid.h"
#include "platform/gui/group_box.h"
#include "platform/gui/message_box.h"
#include "platform/gui/say.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/work_area.h"

#include <QFile>
#include <QMainWindow>
#include <QPushButton>

#include <memory>
#include <vector>

namespace masterdata {

namespace {

const QString kArticles = QStringLiteral("ARTICOLI");
const QString kCodeField = QStringLiteral("CODART");
const QString kCaption = QStringLiteral("Cambio codice articolo");
// The width the new code is cut and padded to, and the longest trimmed code accepted.
constexpr int kCodeWidth = 15;
constexpr int kCodeOrder = 1;

QString nothingChanged()
{
    // The leading "\r" separates this text from the message it is appended to; notOpened drops it
    // with mid(1) when the text stands alone.
    return QStringLiteral("\rCambio codice articolo non effettuato: nessun archivio è stato "
                          "modificato !");
}

QString busyTable(const QString &table)
{
    return QStringLiteral("L'archivio ") + table +
           QStringLiteral(" è occupato da un altro utente !") + nothingChanged();
}

// Why a table did not open: busy, or what the opening already told.
QString notOpened(const framework::OpenTable &opened, const QString &table)
{
    // When opening already told the user why it failed, only the "nothing changed" text is
    // returned, without its "\r"; otherwise the table is reported busy.
    return opened.told() ? nothingChanged().mid(1) : busyTable(table);
}

QString lockedRow(const QString &table)
{
    return QStringLiteral("Un record dell'archivio ") + table +
           QStringLiteral(" è bloccato da un altro utente !") + nothingChanged();
}

QString takenCode(const QString &code)
{
    return QStringLiteral("Il Codice ") + code.trimmed() +
           QStringLiteral(" è già presente in archivio !");
}

// One table holding codes: its opening, its code field and the rows that carry the old code,
// each locked, with what the field held before (blanks included).
struct CodeRows
{
    QString table;
    framework::OpenTable opened;
    int field = -1;
    std::vector<std::uint32_t> records;
    std::vector<xbase::Value> before;
    // Counted from the front of records, this is how many rows restore must write back.
    int written = 0; // rows of records already given the new code
};

// Writes code into the code field of records [0, count) of rows; throws what the engine throws.
void writeCode(CodeRows &rows, const xbase::Value &code, bool restoring)
{
    table::WorkArea &area = rows.opened.area();
    // Restoring walks only the first written rows, putting back each one's saved value; writing
    // walks all of records with the one new code.
    const std::size_t count = restoring ? std::size_t(rows.written) : rows.records.size();
    for (std::size_t i = 0; i < count; ++i) {
        area.goTo(rows.records[i]);
        const xbase::Value &value = restoring ? rows.before[i] : code;
        // Counted before the write: a row whose write fails halfway is set back too.
        if (!restoring)
            rows.written = int(i) + 1;
        if (!area.setValue(rows.field, value))
            throw table::TableError(rows.table, QStringLiteral("codice non registrato"));
        // Each row is committed on its own, so a later failure leaves earlier rows written in the
        // file; that is why restore has to write them back.
        area.commit();
    }
}

// Sets back what was written, as far as it can; false when a row could not be set back.
bool restore(std::vector<CodeRows> &tables)
{
    bool restored = true;
    // Tables are set back in reverse order of writing; a table that throws marks the result false
    // but does not stop the others from being tried.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        if (it->written == 0)
            continue;
        try {
            // The area's pending changes are discarded before the saved values are written back;
            // the code argument is unused when restoring.
            it->opened.area().discardChanges();
            writeCode(*it, xbase::Value(), true);
        } catch (const std::exception &) {
            restored = false;
        }
    }
    return restored;
}

void releaseAll(std::vector<CodeRows> &tables)
{
    // Only tables that opened are touched; every lock held on each area is let go.
    for (CodeRows &rows : tables)
        if (rows.opened)
            rows.opened.area().unlockAll();
}

// Opens a table shared and locks every visible row whose trimmed code is oldCode. Returns the
// refusal (empty when all is held). A table the folder does not hold, or one without a code
// field, holds no article's code and is left out.
QString holdRows(const QString &table, const QString &oldCode, const QString &newCode,
                 std::vector<CodeRows> &tables)
{
    // A table whose DBF file is not in the data folder gives no refusal and adds no entry, so it
    // is simply skipped.
    if (!QFile::exists(table::tableFilePath(table, QStringLiteral("DBF"))))
        return {};
    CodeRows rows;
    rows.table = table;
    rows.opened = framework::APRI_DB(table);
    if (!rows.opened)
        return notOpened(rows.opened, table);
    table::WorkArea &area = rows.opened.area();
    rows.field = area.fieldIndex(kCodeField);
    // A table without CODART, or with CODART not a character field, is dropped the same way: no
    // refusal, no entry.
    if (rows.field < 0 || area.field(rows.field).type() != 'C')
        return {};
    // Natural order with no filter makes the walk visit the records in record-number order, not
    // only those an index or an earlier filter would show.
    area.setOrder(0);
    area.clearFilter();
    for (area.goTop(); !area.eof(); area.skip()) {
        const xbase::Value code = area.value(rows.field);
        // The comparison is on trimmed text, so a stored "AB" followed by blanks matches oldCode
        // "AB".
        if (code.text().trimmed() != oldCode)
            continue;
        rows.records.push_back(area.recordNumber());
        rows.before.push_back(code);
    }
    // The width check applies only when some row carries the old code. For example, a 10-character
    // field and a 12-character new code refuse the change, but a table with no matching rows does
    // not.
    if (!rows.records.empty() && area.field(rows.field).length() < newCode.size())
        return QStringLiteral("Il campo ") + kCodeField + QStringLiteral(" dell'archivio ") +
               table + QStringLiteral(" non può contenere il codice ") + newCode +
               QStringLiteral(" !") + nothingChanged();
    // The entry is added before locking, so that refuse releases the locks already taken when a
    // later lock fails.
    tables.push_back(std::move(rows));
    CodeRows &held = tables.back();
    for (std::uint32_t record : held.records) {
        area.goTo(record);
        if (!framework::R_LOCK(held.opened.alias()))
            return lockedRow(table);
    }
    // Read again under the locks: another workstation may have changed or deleted a row
    // between the walk and its lock.
    for (std::size_t i = 0; i < held.records.size(); ++i) {
        area.goTo(held.records[i]);
        // A row deleted or recoded since the walk refuses the whole change.
        if (area.isDeleted() || area.value(held.field).text().trimmed() != oldCode)
            return QStringLiteral("Un record dell'archivio ") + table +
                   QStringLiteral(" è stato modificato da un altro utente !") + nothingChanged();
    }
    return {};
}

} // namespace

const QStringList &articleCodeTables()
{
    // The order matters: rows are written table by table in this order after the article, and set
    // back in reverse.
    static const QStringList tables = {
        QStringLiteral("LOTTI"),    QStringLiteral("RIMANENZ"), QStringLiteral("CARICO"),
        QStringLiteral("PRODUZIO"), QStringLiteral("RETTIFI"),  QStringLiteral("SCARICO"),
        QStringLiteral("FATTURE2"), QStringLiteral("NOTACRE2"), QStringLiteral("MURENO2"),
        QStringLiteral("PREVENT2"), QStringLiteral("ORDFOR2")};
    return tables;
}

QString newArticleCodeProblem(const QString &newCode)
{
    const QString code = newCode.trimmed();
    // Only emptiness and an existing article with this code are checked here; the length is
    // checked by changeArticleCode.
    if (code.isEmpty())
        return QStringLiteral("Inserire il nuovo codice articolo !");
    // The table is opened just for this check. changeArticleCode repeats the check under the
    // append lock, since another workstation can add the code in between.
    const framework::OpenTable articles = framework::APRI_DB(kArticles);
    if (!articles)
        return notOpened(articles, kArticles);
    if (framework::codeTaken(articles.area(), kCodeField, xbase::Value(code)))
        return takenCode(code);
    return {};
}

CodeChangeOutcome changeArticleCode(std::uint32_t articleRecord, const QString &oldCode,
                                    const QString &newCode)
{
    CodeChangeOutcome outcome;
    const QString from = oldCode.trimmed();
    const QString to = newCode.trimmed();
    // A trimmed new code longer than 15 characters is refused with the same message as an empty
    // one, before anything is opened.
    if (to.isEmpty() || to.size() > kCodeWidth) {
        outcome.message = QStringLiteral("Inserire il nuovo codice articolo !");
        return outcome;
    }

    // Everything held first: the article, then every row of every table.
    std::vector<CodeRows> tables;
    // The reservation covers the article plus every listed table, so push_back never reallocates
    // and the references articleRow and held keep pointing into the vector.
    tables.reserve(std::size_t(articleCodeTables().size()) + 1);
    // Every early return goes through refuse, which lets go of all row locks and append locks of
    // every opened table before filling in the outcome, so nothing stays locked.
    auto refuse = [&](CodeChangeOutcome::Result result, const QString &message) {
        releaseAll(tables);
        for (CodeRows &rows : tables)
            if (rows.opened)
                rows.opened.area().unlockAppend();
        outcome.result = result;
        outcome.message = message;
        return outcome;
    };

    CodeRows article;
    article.table = kArticles;
    article.opened = framework::APRI_DB(kArticles);
    if (!article.opened)
        return refuse(CodeChangeOutcome::Busy, notOpened(article.opened, kArticles));
    table::WorkArea &articles = article.opened.area();
    article.field = articles.fieldIndex(kCodeField);
    // Checked before locking: the record must exist, must not be deleted and must still carry the
    // old code.
    articles.goTo(articleRecord);
    if (articles.eof() || articles.isDeleted() ||
        articles.value(article.field).text().trimmed() != from)
        return refuse(CodeChangeOutcome::Refused,
                      QStringLiteral("L'articolo ") + from +
                          QStringLiteral(" non è più in archivio !") + nothingChanged());
    tables.push_back(std::move(article));
    CodeRows &articleRow = tables.back();
    // After the lock the record is read again, because another workstation may have changed it
    // between the check and the lock.
    if (!framework::R_LOCK(articleRow.opened.alias()))
        return refuse(CodeChangeOutcome::Busy, lockedRow(kArticles));
    articles.goTo(articleRecord);
    if (articles.isDeleted() || articles.value(articleRow.field).text().trimmed() != from)
        return refuse(CodeChangeOutcome::Refused,
                      QStringLiteral("L'articolo ") + from +
                          QStringLiteral(" non è più in archivio !") + nothingChanged());
    articleRow.records = {articleRecord};
    // The saved value is the untrimmed field, so restoring it puts back the original padding.
    articleRow.before = {articles.value(articleRow.field)};

    for (const QString &table : articleCodeTables()) {
        const QString refusal = holdRows(table, from, to, tables);
        if (!refusal.isEmpty())
            return refuse(CodeChangeOutcome::Busy, refusal);
    }

    // No other workstation may create the new code from this check to the write.
    const bool appendHeld = gui::retryWhileBusy(
        [&articles] { return articles.lockAppend(); },
        {busyTable(kArticles).section(QLatin1Char('\r'), 0, 0), kCaption,
         framework::program().OMAINWIN.data(), 500});
    if (!appendHeld)
        return refuse(CodeChangeOutcome::Busy, busyTable(kArticles));
    // Checked now that the append lock is held, so no other workstation can add an article with
    // this code before the write.
    if (framework::codeTaken(articles, kCodeField, xbase::Value(to), articleRecord))
        return refuse(CodeChangeOutcome::Refused, takenCode(to) + nothingChanged());

    // Then the writes, the article first; a fault sets back what was written.
    const xbase::Value code(newCode.left(kCodeWidth).leftJustified(kCodeWidth, QLatin1Char(' ')));
    QString failedTable;
    try {
        for (CodeRows &rows : tables) {
            // failedTable names the table being written when an exception leaves the loop, for the
            // error message.
            failedTable = rows.table;
            writeCode(rows, code, false);
            // The append lock is let go once the article itself carries the new code, so a later
            // check by another workstation finds it taken.
            if (&rows == &tables.front())
                articles.unlockAppend();
        }
    } catch (const std::exception &) {
        // When every row was set back the user is told nothing changed; otherwise the message asks
        // to run "Verifica Archivi" and repeat the change.
        const bool restored = restore(tables);
        const QString message =
            QStringLiteral("Errore di scrittura nell'archivio ") + failedTable + QStringLiteral(" !") +
            (restored ? nothingChanged()
                      : QStringLiteral("\rNon è stato possibile ripristinare il codice ") + from +
                            QStringLiteral(" in tutti i record: eseguire \"Verifica Archivi\" e "
                                           "ripetere il cambio codice."));
        return refuse(CodeChangeOutcome::Failed, message);
    }
    // Index 0 is the article, so it is left out. Tables with no matching rows appear with 0;
    // tables that holdRows skipped do not appear.
    for (std::size_t i = 1; i < tables.size(); ++i)
        outcome.rewritten[tables[i].table] = tables[i].written;
    // Only the row locks remain held at this point; the article's append lock was let go right
    // after its write.
    releaseAll(tables);
    outcome.result = CodeChangeOutcome::Done;
    return outcome;
}

bool ART_CHG(framework::WindowRecord &record)
{
    table::WorkArea *area = record.area();
    // With no current row there is nothing to change; true is returned, as on every other exit.
    if (!area || area->eof())
        return true;
    // The article is identified by its record number; changeArticleCode checks that this record
    // still carries oldCode.
    const std::uint32_t articleRecord = area->recordNumber();
    const QString oldCode = area->value(kCodeField).text().trimmed();
    QWidget *parent = record.window.data();

    // Laid out as the program's other one-field prompts (the search prompt).
    gui::Dialog dialog(parent, gui::FontRegistry::font(QStringLiteral("Arial"), 20));
    dialog.setWindowTitle(QStringLiteral("Cambio Codice Articolo ") + oldCode);
    dialog.setTextExtent(10, 20, 18, 63);
    auto *group = dialog.add(new gui::GroupBox(), 0.2, 6.5, 200, 46);
    group->setAccessibleName(QStringLiteral("Cambio Codice Articolo"));
    auto *label = dialog.add(new gui::Say(QStringLiteral("Nuovo Codice Articolo:")), 0.5, 7, 180, 10);
    // The edited value starts as 15 blanks, so the field takes up to 15 characters.
    xbase::Value typed(QString(kCodeWidth, QLatin1Char(' ')));
    auto *field = new gui::EditField(gui::ValueRef::of(typed), QStringLiteral("@K!"), nullptr,
                                     kCodeWidth);
    field->setObjectName(QStringLiteral("ACODART"));
    field->setAccessibleName(QStringLiteral("Nuovo Codice Articolo"));
    field->setFont(gui::FontRegistry::font(QStringLiteral("Lucida Console"), 20));
    dialog.add(field, 1.4, 7, 130, 12);
    label->setBuddy(field);
    auto *picture = dialog.add(new gui::Bitmap(QStringLiteral("NUMCOPIE"), QSize(48, 48)), 1, 1, 48, 48);
    picture->setAccessibleName(QStringLiteral("Cambio codice"));

    bool confirmed = false;
    dialog.setButtonFont(gui::FontRegistry::font(QStringLiteral("Arial"), 16));
    dialog.addButton(
        QStringLiteral("&CONFERMA"), 2.4, 7, 48, 16,
        [&] {
            // The check runs on CONFERMA, so the dialog stays open on a refused code and focus
            // goes back to the field.
            const QString problem = newArticleCodeProblem(typed.text());
            if (!problem.isEmpty()) {
                gui::msgStop(problem, kCaption, &dialog);
                field->setFocus();
                return;
            }
            confirmed = true;
            dialog.closeAccepted();
        },
        true);
    dialog.addButton(
        QStringLiteral("&ANNULLA"), 2.4, 17, 48, 16, [&] { dialog.reject(); }, false, true);
    dialog.exec();
    if (!confirmed)
        return true;

    const QString newCode = typed.text().trimmed();
    // Two confirmations in a row; a No to either leaves without any change.
    if (!gui::msgYesNo(QStringLiteral("Confermi cambio codice articolo ") + oldCode +
                           QStringLiteral(" in ") + newCode + QStringLiteral(" ?"),
                       kCaption, parent) ||
        !gui::msgYesNo(QStringLiteral("CONFERMI CAMBIO ?"), kCaption, parent))
        return true;

    // The typed text goes in untrimmed; changeArticleCode trims it for its checks and pads it for
    // the write.
    const CodeChangeOutcome outcome = changeArticleCode(articleRecord, oldCode, typed.text());
    // The window shows the article as the file holds it now.
    if (table::WorkArea *shown = record.area()) {
        shown->goTo(articleRecord);
        if (record.grid)
            record.grid->refresh();
    }
    // Success is shown with the program title as caption; any other result shows outcome.message.
    if (outcome.result == CodeChangeOutcome::Done)
        gui::msgInfo(QStringLiteral("CAMBIO CODICE ARTICOLO EFFETTUATO !"),
                     framework::program().PRG_TIT, parent);
    else
        gui::msgStop(outcome.message, kCaption, parent);
    return true;
}

} // namespace masterdata
