#include "accounts/movcli.h"
#include "documents/ddt.h"
#include "documents/document_store.h"
#include "documents/fatture.h"
#include "documents/notacre.h"
#include "documents/ordfor.h"
#include "documents/prevent.h"
#include "framework/archives.h"
#include "framework/program.h"
#include "jobs/mureno.h"
#include "masterdata/vat_table.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/other_workstation.h"
#include "warehouse/ver_mag.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <unistd.h>

// Workstations killed (SIGKILL) at random instants while they save documents through the
// program's own save functions: new, changed and deleted invoices, credit notes, delivery notes,
// quotes, supplier orders and job cards (deleted with and without their unloads). After each
// kill the start-up step and "Verifica Archivi" run, and a checker that reads the DBF files with
// Debian's own reader (tests/tools/check_document_saves.py) finds every document whole (header,
// lines, ledger row, unloads, charge, stock), no committed document lost and no number skipped;
// the start-up names every save it finished. A few trials run in the suite;
// MURENO_SAVE_KILL_TRIALS runs more by hand (e.g. 300), MURENO_SAVE_KILL_KEEP keeps the folders
// of inconsistent trials.
namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// One line in the saver's log, written at once (the log must survive the kill as it stands).
void logLine(int file, const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    if (::write(file, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::abort();
}

// A document kind as the saver and the checker know it.
struct Kind
{
    char letter; // the checker's name for it
    const documents::DocumentKind *kind;
    documents::SaveOutcome (*save)(int, documents::DocumentState &);
    bool supplier = false;
    QString tagField = QStringLiteral("DESPAG"); // a header text the saver writes its tag into
};

documents::SaveOutcome saveInvoice(int mode, documents::DocumentState &state)
{
    return documents::FAT_REG(mode, state).outcome;
}
documents::SaveOutcome saveCreditNote(int mode, documents::DocumentState &state)
{
    return documents::NOT_REG(mode, state).outcome;
}
documents::SaveOutcome saveDeliveryNote(int mode, documents::DocumentState &state)
{
    return documents::DDT_REG(mode, state).outcome;
}
documents::SaveOutcome saveQuote(int mode, documents::DocumentState &state)
{
    return documents::PRV_REG(mode, state);
}
documents::SaveOutcome saveOrder(int mode, documents::DocumentState &state)
{
    return documents::OFR_REG(mode, state);
}
documents::SaveOutcome saveJob(int mode, documents::DocumentState &state)
{
    return jobs::MUR_REG(mode, state);
}

std::vector<Kind> kinds()
{
    return {{'F', &documents::invoiceKind(), saveInvoice},
            {'N', &documents::creditNoteKind(), saveCreditNote},
            {'D', &documents::deliveryNoteKind(), saveDeliveryNote, false, QStringLiteral("NOTE1")},
            {'P', &documents::quote().kind, saveQuote},
            {'O', &documents::supplierOrder().kind, saveOrder, true},
            {'M', &jobs::jobCardKind(), saveJob}};
}

const char *const kArticles[] = {"TUBO", "VITE", "POSA"};

// A document the saver made, as it last saved it.
struct Saved
{
    QString id;
    const Kind *kind = nullptr;
    int number = 0;
    xbase::Date date;
    int party = 0;
    int version = 0;
};

// The rows of one version of a document: each line's description tells the document, the
// version and its place, so that the checker knows what a whole document holds.
std::vector<documents::LineRow> rowsOf(const QString &id, int version, int count)
{
    std::vector<documents::LineRow> rows;
    for (int i = 1; i <= count; ++i) {
        documents::LineRow row;
        row.code = QString::fromLatin1(kArticles[(i + version) % 3]);
        row.description = QStringLiteral("%1 V%2 L%3/%4").arg(id).arg(version).arg(i).arg(count);
        row.vatCode = 22;
        row.quantity = i + version % 4;
        row.price = 2.5 * i;
        row.amount = row.quantity * row.price;
        row.unit = QStringLiteral("PZ");
        row.labour = row.code == QLatin1String("POSA");
        rows.push_back(row);
    }
    rows.resize(rows.size() + 40);
    return rows;
}

// Loads a document the saver made, as its list would.
bool load(const Saved &saved, documents::DocumentState &state)
{
    const documents::DocumentKind &kind = *saved.kind->kind;
    documents::startBlank(kind, state);
    table::WorkArea area;
    if (area.open(QString::fromLatin1(kind.header->name), false) != table::OpenResult::Opened)
        return false;
    area.setOrder(kind.headerKeyOrder);
    framework::EditBuffers key;
    key.set("A" + kind.dateField, saved.date);
    key.set("A" + kind.numberField, saved.number);
    key.set("A" + kind.partyField, saved.party);
    area.setSoftSeek(false);
    if (!area.seek(area.tagKey(kind.headerKeyOrder, documents::documentKey(kind, key))))
        return false;
    return documents::loadDocument(kind, area, state);
}

// Answers every message box the moment it shows.
class ImmediateAnswers final : public QObject
{
public:
    explicit ImmediateAnswers(std::function<void(QMessageBox &)> answer)
        : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~ImmediateAnswers() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(object))
                QTimer::singleShot(0, box, [this, box] { m_answer(*box); });
        }
        return false;
    }

private:
    std::function<void(QMessageBox &)> m_answer;
};

} // namespace

// The saver: documents of every kind, made, changed and deleted at random, until it is killed
// (or, with a third argument, until it is released). Its log tells the checker what it began
// ("B id kind operation version lines"), what was saved ("C id number yyyymmdd party"), refused
// ("R id") or cut by a fault ("X id").
OTHER_WORKSTATION_ROLE(saveDocumentsUntilKilled)
{
    const QStringList arguments = otherWorkstation().arguments();
    const QString me = arguments.value(0);
    std::mt19937 random(arguments.value(1).toUInt());
    const int log = ::open(QFile::encodeName(arguments.value(2)).constData(),
                           O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(log, 0);
    const bool untilReleased = arguments.size() > 3;
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    masterdata::LOAD_IVA();
    // The saved message and the refusals: "OK"; a busy table: "Riprova"; the job card's
    // question: the answer chosen for the deletion. Answered as soon as shown, so that the
    // saver spends its time saving.
    QString answer;
    bool toldOutOfDate = false; // a colleague's cut save left a table out of date: told
    ImmediateAnswers answers([&answer, &toldOutOfDate](QMessageBox &box) {
        if (box.windowTitle() == QLatin1String("Apertura Archivio"))
            toldOutOfDate = true;
        for (QAbstractButton *button : box.buttons()) {
            if (button->text() == QLatin1String("Riprova") || button->text() == answer) {
                button->click();
                return;
            }
        }
        box.buttons().first()->click();
    });
    const std::vector<Kind> all = kinds();
    std::vector<Saved> made;
    int next = 0;
    otherWorkstation().ready();
    for (;;) {
        if (untilReleased && otherWorkstation().waitFor(QStringLiteral("RELEASE"), 0))
            break;
        const int dice = int(random() % 100);
        Saved target;
        int mode = 1;
        if (made.empty() || dice < 45) {
            target.id = me + QString::number(++next);
            target.kind = &all[random() % all.size()];
            target.party = 1 + int(random() % (target.kind->supplier ? 2 : 3));
            target.date = xbase::Date::fromYmd(2026, 3, 1 + int(random() % 3));
        } else {
            const size_t pick = random() % made.size();
            target = made[pick];
            mode = dice < 80 ? 2 : 3;
        }
        const Kind &kind = *target.kind;
        documents::DocumentState state;
        try {
            if (mode == 1) {
                documents::startBlank(*kind.kind, state);
                state.buffers.set("A" + kind.kind->partyField, target.party);
                documents::readPartyAgain(*kind.kind, state.buffers);
            } else if (!load(target, state)) {
                if (toldOutOfDate)
                    break; // as below, met by an opening that tells it
                ADD_FAILURE() << "document " << target.id.toStdString() << " not found";
                break;
            }
        } catch (const std::exception &) {
            break; // a colleague's cut save left an index out of date: this one stops here
        }
        if (toldOutOfDate)
            break;
        const int version = mode == 3 ? target.version : target.version + 1;
        const int lines = 1 + int(random() % 40);
        QString operation = mode == 1   ? QStringLiteral("new")
                            : mode == 2 ? QStringLiteral("update")
                                        : QStringLiteral("delete");
        answer = QStringLiteral("OK");
        if (mode == 3 && kind.letter == 'M') {
            const bool withEffects = random() % 2 == 0;
            answer = withEffects ? QStringLiteral("Sì") : QStringLiteral("No");
            operation = withEffects ? QStringLiteral("delete") : QStringLiteral("deleteKeeping");
        }
        if (mode != 3) {
            if (mode == 2 && random() % 3 == 0)
                target.date = xbase::Date::fromYmd(2026, 3, 1 + int(random() % 3));
            state.buffers.set("A" + kind.kind->dateField, target.date);
            state.buffers.set("A" + kind.tagField,
                              QStringLiteral("%1 V%2 N%3").arg(target.id).arg(version).arg(lines));
            if (kind.letter == 'M')
                state.buffers.set("AMURDES", QStringLiteral("CANTIERE ") + target.id);
            state.rows = rowsOf(target.id, version, lines);
            if (kind.kind->totals)
                kind.kind->totals(state.rows, state.buffers);
        }
        logLine(log, QStringLiteral("B %1 %2 %3 %4 %5")
                         .arg(target.id)
                         .arg(QLatin1Char(kind.letter))
                         .arg(operation)
                         .arg(version)
                         .arg(lines));
        documents::SaveOutcome outcome;
        try {
            outcome = kind.save(mode, state);
        } catch (const std::exception &) {
            logLine(log, QStringLiteral("X ") + target.id); // the same, within the save
            break;
        }
        if (outcome != documents::SaveOutcome::Saved) {
            logLine(log, QStringLiteral("R ") + target.id);
            continue;
        }
        const documents::DocumentKind &saved = *kind.kind;
        target.number = int(state.buffers.value("A" + saved.numberField).number());
        target.party = int(state.buffers.value("A" + saved.partyField).number());
        target.version = version;
        logLine(log, QStringLiteral("C %1 %2 %3 %4")
                         .arg(target.id)
                         .arg(target.number)
                         .arg(xbase::dtos(target.date))
                         .arg(target.party));
        const auto known = std::find_if(made.begin(), made.end(),
                                        [&](const Saved &s) { return s.id == target.id; });
        if (mode == 3)
            made.erase(known);
        else if (known != made.end())
            *known = target;
        else
            made.push_back(target);
    }
    if (untilReleased)
        otherWorkstation().waitForRelease();
    ::close(log);
}

namespace {

struct Tally
{
    int trials = 0;
    int cutInSave = 0;   // the kill came between the start of a save and its end
    int cutInWrites = 0; // within its writes: a save record stood in the folder
    int untold = 0;      // a finished save the start-up did not name
    int inconsistent = 0;
    int documents = 0; // documents in the folders checked
};

class SaveKillHarness : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &label, gui::Meter &meter) {
            return warehouse::VER_MAG(label, meter);
        };
        framework::rebuildFollowUps().VER_CONT = &accounts::VER_CONT;
        // Every message is read and answered: "Sì" to "Verifica Archivi", "OK" to the rest.
        modals().always<QMessageBox>([this](QMessageBox &box) {
            m_told.append(box.text());
            for (QAbstractButton *button : box.buttons()) {
                if (button->text() == QStringLiteral("Sì")) {
                    button->click();
                    return;
                }
            }
            box.buttons().first()->click();
        });
        setup::GEN_DBF();
        addRecord("CODIVA", {{"CODIVA", 22}, {"ALIQUOTA", 22}, {"DESIVA", "IVA 22%"}});
        const char *customers[] = {"ROSSI MARIO", "BIANCHI SRL", "VERDI SNC"};
        for (int code = 1; code <= 3; ++code)
            addRecord("CLIENTI", {{"CODCLI", code}, {"DESCLI", customers[code - 1]}});
        addRecord("FORNITO", {{"CODFOR", 1}, {"DESFOR", "FERRAMENTA SPA"}});
        addRecord("FORNITO", {{"CODFOR", 2}, {"DESFOR", "EDILIZIA SRL"}});
        for (const char *code : kArticles)
            addRecord("ARTICOLI", {{"CODART", code}, {"DESART", code}, {"CODIVA", 22}});
        int series = 1;
        for (const char *type : {"F", "N", "D", "P", "O"})
            addRecord("EMIDOC",
                      {{"TIPDOC", type}, {"CODDOC", series++}, {"INIDOC", 1}, {"DESDOC", "SERIE"}});
        table::workAreas().closeAll();
        copyFiles(QDir::current(), QDir(m_base.path()));
    }

    void TearDown() override
    {
        modals().stop();
        framework::rebuildFollowUps() = {};
        table::workAreas().closeAll();
        DataFolderTest::TearDown();
    }

    static void copyFiles(const QDir &from, const QDir &to)
    {
        for (const QString &name : to.entryList(QDir::Files))
            QFile::remove(to.filePath(name));
        for (const QString &name : from.entryList(QDir::Files))
            std::filesystem::copy_file(from.filePath(name).toStdString(),
                                       to.filePath(name).toStdString());
    }

    // The documents the save records in the folder are finishing.
    static QStringList recordedDocuments()
    {
        QStringList names;
        const QDir here = QDir::current();
        for (const QString &name : here.entryList({QStringLiteral("SAL*.JRN")}, QDir::Files)) {
            QFile file(here.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject plan = QJsonDocument::fromJson(file.readLine()).object();
            names.append(plan.value(QStringLiteral("document")).toString());
        }
        return names;
    }

    // Whether the saver of this log is in a save: it began one and was not told its end.
    static bool savingNow(const QString &log)
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        file.seek(std::max<qint64>(0, file.size() - 200));
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        return !lines.isEmpty() && lines.back().startsWith("B ");
    }

    // A quick look for a save record in the folder (the poll that aims a kill at the writes).
    static bool aSaveRecordStands()
    {
        DIR *folder = ::opendir(".");
        bool found = false;
        while (dirent *entry = folder ? ::readdir(folder) : nullptr) {
            const std::string_view name(entry->d_name);
            if (name.size() > 4 && name.substr(name.size() - 4) == ".JRN") {
                found = true;
                break;
            }
        }
        if (folder)
            ::closedir(folder);
        return found;
    }

    // One trial: savers started on the folder, the first killed after killAfterMs (aimed at a
    // save's writes or not); the second
    // (when there are two) let go a moment later. Then the start-up, "Verifica Archivi" and the
    // checker.
    void trial(unsigned seed, int killAfterMs, bool aimAtWrites, int workstations, Tally &tally)
    {
        table::workAreas().closeAll();
        copyFiles(QDir(m_base.path()), QDir::current());
        QTemporaryDir logs;
        QStringList logFiles;
        std::vector<std::unique_ptr<OtherWorkstation>> savers;
        for (int i = 0; i < workstations; ++i) {
            const QString name = QStringLiteral("%1").arg(QChar(u'A' + i));
            logFiles.append(logs.filePath(name + QStringLiteral(".log")));
            savers.push_back(std::make_unique<OtherWorkstation>(folder()));
            QStringList arguments{name, QString::number(seed + unsigned(i)), logFiles.back()};
            if (i > 0)
                arguments.append(QStringLiteral("released"));
            ASSERT_TRUE(savers.back()->run(QStringLiteral("saveDocumentsUntilKilled"), arguments));
        }
        QThread::msleep(unsigned(killAfterMs));
        if (aimAtWrites) {
            // Half the kills wait for a save to be writing (its record in place), then come
            // within the next 0,6 milliseconds.
            QElapsedTimer waiting;
            waiting.start();
            while (!(aSaveRecordStands() && savingNow(logFiles.front())) &&
                   waiting.elapsed() < 5000)
                QThread::usleep(20);
            QThread::usleep(unsigned(seed % 600));
        }
        savers.front()->kill();
        if (workstations > 1) {
            QThread::msleep(unsigned(killAfterMs % 200));
            EXPECT_TRUE(savers.back()->finish(60000));
        }
        const QStringList cut = recordedDocuments();
        if (savingNow(logFiles.front())) {
            ++tally.cutInSave;
            if (!cut.isEmpty())
                ++tally.cutInWrites;
        }

        // The next start, then "Verifica Archivi".
        m_told.clear();
        setup::GEN_DBF();
        const QString told = m_told.join(QLatin1Char('\n'));
        setup::IND_DBF();
        for (const QString &document : cut) {
            if (!told.contains(document)) {
                ++tally.untold;
                ADD_FAILURE() << "the start did not name " << document.toStdString();
            }
        }

        table::workAreas().closeAll();
        QProcess checker;
        checker.setProcessChannelMode(QProcess::MergedChannels);
        checker.start(
            kPython,
            QStringList{QStringLiteral(MURENO_TEST_TOOLS "/check_document_saves.py"), folder()} +
                logFiles);
        ASSERT_TRUE(checker.waitForFinished(120000));
        const QString report = QString::fromUtf8(checker.readAll());
        ++tally.trials;
        tally.documents += report.section(QLatin1Char(' '), 0, 0).toInt();
        if (checker.exitCode() != 0) {
            ++tally.inconsistent;
            ADD_FAILURE() << "trial " << tally.trials << " (seed " << seed << ", kill after "
                          << killAfterMs << " ms): " << report.left(3000).toStdString();
            if (qEnvironmentVariableIsSet("MURENO_SAVE_KILL_KEEP")) {
                const QString kept =
                    QDir::temp().filePath(QStringLiteral("mureno-save-kill-%1").arg(seed));
                QDir().mkpath(kept);
                copyFiles(QDir::current(), QDir(kept));
                for (const QString &file : logFiles)
                    QFile::copy(file, QDir(kept).filePath(QFileInfo(file).fileName()));
            }
        }
    }

    void run(int defaultTrials, int workstations)
    {
        const QByteArray wanted = qgetenv("MURENO_SAVE_KILL_TRIALS");
        const int trials = wanted.isEmpty() ? defaultTrials : wanted.toInt();
        std::mt19937 random(workstations == 1 ? 2026 : 3037);
        Tally tally;
        for (int i = 0; i < trials && !HasFatalFailure(); ++i) {
            const unsigned seed = unsigned(random());
            trial(seed, 100 + int(random() % 1000), i % 2 == 1, workstations, tally);
        }
        std::printf("save kill harness, %d workstation(s): %d trials, %d killed inside a save "
                    "(%d within its writes), %d documents checked, %d inconsistent folders, %d "
                    "finished saves not named\n",
                    workstations, tally.trials, tally.cutInSave, tally.cutInWrites, tally.documents,
                    tally.inconsistent, tally.untold);
        EXPECT_EQ(tally.trials, trials);
        EXPECT_EQ(tally.inconsistent, 0);
        EXPECT_EQ(tally.untold, 0);
    }

    QTemporaryDir m_base;
    QStringList m_told; // the texts of the message boxes shown
};

TEST_F(SaveKillHarness, AWorkstationKilledWhileSavingLeavesEveryDocumentWhole)
{
    run(4, 1);
}

TEST_F(SaveKillHarness, AWorkstationKilledBesideAColleagueSavingLeavesEveryDocumentWhole)
{
    run(2, 2);
}

} // namespace
