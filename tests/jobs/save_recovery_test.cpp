#include "job_fixture.h"

#include "accounts/movcli.h"
#include "documents/fatture.h"
#include "documents/save_journal.h"
#include "platform/table/os_file.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/xbase/dates.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "warehouse/ver_mag.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <climits>
#include <filesystem>
#include <functional>

using documents::SaveOutcome;

// A document save cut at any one of its writes (every write from there on lost, as when the
// workstation dies) is finished by the recovery: the whole new document with its lines, ledger
// row, unloads, charge and number, told by name; a save cut before its record was written
// leaves the whole old one. Also: saves of the kind wait for an unfinished one, a running save
// is never touched, and the start-up finishes and re-indexes.
namespace {

// Every write from the n-th on fails, nothing of it reaching the file (n beyond the count:
// none fails). Counts them meanwhile.
class LoseWritesFrom final : public table::IoFaults
{
public:
    explicit LoseWritesFrom(int first) : m_first(first) {}
    WriteFault beforeWrite(const QString &path, std::int64_t, std::int64_t size) override
    {
        // The stock counters are recounted by the rebuild that follows a recovery; their own
        // writes stay out of the count.
        if (QFileInfo(path).completeBaseName().compare(QLatin1String("ARTICOLI"),
                                                       Qt::CaseInsensitive) == 0)
            return {size, 0};
        return ++m_writes >= m_first ? WriteFault{0, EIO} : WriteFault{size, 0};
    }
    int writes() const { return m_writes; }

private:
    int m_first;
    int m_writes = 0;
};

class Injected
{
public:
    explicit Injected(table::IoFaults &faults) { table::OsFile::setFaults(&faults); }
    ~Injected() { table::OsFile::setFaults(nullptr); }
    Injected(const Injected &) = delete;
    Injected &operator=(const Injected &) = delete;
};

// The live records of a table in record order, read past its index (which a cut save may have
// left out of date): the named fields as texts, trimmed.
std::vector<QStringList> liveRows(const QString &table, const QStringList &fields)
{
    table::WorkArea area;
    EXPECT_EQ(area.open(table, false, QString(), table::IndexUse::Ignore),
              table::OpenResult::Opened);
    std::vector<QStringList> rows;
    const std::uint32_t count = area.recordCount();
    for (std::uint32_t record = 1; record <= count; ++record) {
        area.goTo(record);
        if (area.isDeleted())
            continue;
        QStringList row;
        for (const QString &field : fields) {
            const xbase::Value value = area.value(field);
            row.append(value.isNumber() ? QString::number(value.number())
                       : value.isDate() ? xbase::dtoc(value.date())
                       : value.isLogical()
                           ? QString(value.logical() ? QLatin1Char('T') : QLatin1Char('F'))
                           : value.text().trimmed());
        }
        rows.push_back(row);
    }
    return rows;
}

QStringList saveRecords()
{
    return QDir::current().entryList({QStringLiteral("SAL*.JRN")}, QDir::Files);
}

class SaveRecoveryTest : public JobTest
{
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        addSeries("F", 1, 7, "A");
        setJobCounter(1, 4);
        copyFiles(QDir::current(), QDir(m_blank.path()));
    }

    void TearDown() override
    {
        table::OsFile::setFaults(nullptr);
        JobTest::TearDown();
    }

    // The data folder's files, kept aside and put back.
    static void copyFiles(const QDir &from, const QDir &to)
    {
        table::workAreas().closeAll();
        for (const QString &name : to.entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(to.filePath(name)));
        for (const QString &name : from.entryList(QDir::Files))
            std::filesystem::copy_file(from.filePath(name).toStdString(),
                                       to.filePath(name).toStdString());
    }
    void keep() { copyFiles(QDir::current(), QDir(m_kept.path())); }
    void putBack() { copyFiles(QDir(m_kept.path()), QDir::current()); }
    void putBackBlank() { copyFiles(QDir(m_blank.path()), QDir::current()); }

    static documents::DocumentState invoice(const char *date, int lines)
    {
        std::vector<documents::LineRow> rows;
        for (int i = 1; i <= lines; ++i)
            rows.push_back(priced("", QStringLiteral("RIGO %1").arg(i).toLatin1().constData(), 22,
                                  i, 10, 10 * i));
        return newInvoice(1, day(date), rows);
    }

    // The invoice series' next number and the first customer's next job number, read past
    // the index a cut save may have left out of date.
    static QString counter() { return liveRows("EMIDOC", {"INIDOC"}).at(0).at(0); }
    static QString jobCounterOf1() { return liveRows("CLIENTI", {"PRGMUR"}).at(0).at(0); }

    static std::vector<QStringList> invoiceRows()
    {
        return liveRows("FATTURE", {"FATNUM", "FATDEL", "TOTFAT"});
    }
    static std::vector<QStringList> invoiceLines()
    {
        return liveRows("FATTURE2", {"FATNUM", "FATDEL", "DESART"});
    }
    static std::vector<QStringList> ledgerRows()
    {
        return liveRows("CONTACLI", {"LINK", "DOCNUM", "DOCDEL", "TOTDOC"});
    }
    static std::vector<QStringList> jobRows()
    {
        return liveRows("MURENO", {"MURNUM", "MURDEL", "TOTFAT"});
    }
    static std::vector<QStringList> jobLines()
    {
        return liveRows("MURENO2", {"MURNUM", "DESART", "QT"});
    }
    static std::vector<QStringList> unloadRows()
    {
        return liveRows("SCARICO", {"MURNUM", "CODART", "QT"});
    }
    static std::vector<QStringList> chargeRows()
    {
        return liveRows("CONTAMUR", {"DOCNUM", "DOCDEL", "TOTDOC"});
    }

    // One way a save is cut: the documents saved before it, the save itself (answering the
    // questions it asks), what the tables hold before it and after it, and how the recovery
    // names it.
    struct Cut
    {
        const char *name;
        std::function<void()> before;
        std::function<documents::DocumentState()> state;
        int mode;
        std::function<void()> answers; // the save's own questions
        std::function<SaveOutcome(documents::DocumentState &)> save;
        std::function<void()> expectOld;
        std::function<void()> expectNew;
        QString told;
    };

    // Cuts the save at each of its writes in turn; after each, the recovery leaves the old or
    // the new document whole, and names the save it finished.
    void cutEverywhere(const Cut &cut)
    {
        SCOPED_TRACE(cut.name);
        cut.before();
        keep();
        int writes = 0;
        {
            LoseWritesFrom counter(INT_MAX);
            documents::DocumentState state = cut.state();
            const Injected injected(counter);
            cut.answers();
            modals().answer(QStringLiteral("OK"));
            ASSERT_EQ(cut.save(state), SaveOutcome::Saved);
            writes = counter.writes();
        }
        ASSERT_GT(writes, 5);
        int finished = 0;
        for (int first = 1; first <= writes && !HasFatalFailure(); ++first) {
            SCOPED_TRACE("writes lost from the " + std::to_string(first) + "th of " +
                         std::to_string(writes));
            putBack();
            documents::DocumentState state = cut.state();
            LoseWritesFrom faults(first);
            {
                const Injected injected(faults);
                cut.answers();
                if (first == 1) // the save record itself could not be written: nothing was
                    modals().answer(QStringLiteral("OK"));
                try {
                    EXPECT_EQ(cut.save(state), SaveOutcome::NotSaved);
                    EXPECT_EQ(first, 1);
                } catch (const table::TableError &) {
                    EXPECT_GT(first, 1);
                }
            }
            table::workAreas().closeAll();
            const bool recorded = !saveRecords().isEmpty();
            EXPECT_EQ(recorded, first > 1);
            const documents::Recovery recovery = documents::finishInterruptedSaves();
            EXPECT_TRUE(saveRecords().isEmpty());
            EXPECT_TRUE(recovery.waiting.isEmpty());
            if (recorded) {
                ++finished;
                EXPECT_EQ(recovery.completed, QStringList{cut.told});
                cut.expectNew();
            } else {
                EXPECT_TRUE(recovery.completed.isEmpty());
                cut.expectOld();
            }
        }
        EXPECT_EQ(finished, writes - 1);
    }

    QTemporaryDir m_blank;
    QTemporaryDir m_kept;
};

TEST_F(SaveRecoveryTest, ANewInvoiceCutAnywhereIsFinishedWholeWithItsLedgerRowAndNumber)
{
    cutEverywhere({
        "new invoice",
        [] {},
        [] { return invoice("15-03-2026", 3); },
        1,
        [] {},
        [](documents::DocumentState &state) {
            documents::invoiceKind().totals(state.rows, state.buffers);
            return documents::FAT_REG(1, state).outcome;
        },
        [&] {
            EXPECT_TRUE(invoiceRows().empty());
            EXPECT_TRUE(invoiceLines().empty());
            EXPECT_TRUE(ledgerRows().empty());
            EXPECT_EQ(counter(), QStringLiteral("7"));
        },
        [&] {
            EXPECT_EQ(invoiceRows(), (std::vector<QStringList>{{"7", "15-03-2026", "73.2"}}));
            EXPECT_EQ(invoiceLines(), (std::vector<QStringList>{{"7", "15-03-2026", "RIGO 1"},
                                                                {"7", "15-03-2026", "RIGO 2"},
                                                                {"7", "15-03-2026", "RIGO 3"}}));
            EXPECT_EQ(ledgerRows(), (std::vector<QStringList>{{"X", "7", "15-03-2026", "73.2"}}));
            EXPECT_EQ(counter(), QStringLiteral("8"));
        },
        QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO (nuovo documento)"),
    });
}

TEST_F(SaveRecoveryTest, AnInvoiceUpdateCutAnywhereLeavesNoLineTwiceAndNoneLost)
{
    cutEverywhere({
        "invoice update",
        [&] {
            documents::DocumentState first = invoice("15-03-2026", 3);
            ASSERT_EQ(save(1, first), SaveOutcome::Saved);
        },
        [&] {
            documents::DocumentState changed = load(7);
            changed.buffers.set("AFATDEL", day("16-03-2026"));
            changed.rows.erase(changed.rows.begin() + 1);
            return changed;
        },
        2,
        [] {},
        [](documents::DocumentState &state) {
            documents::invoiceKind().totals(state.rows, state.buffers);
            return documents::FAT_REG(2, state).outcome;
        },
        [&] {
            EXPECT_EQ(invoiceRows(), (std::vector<QStringList>{{"7", "15-03-2026", "73.2"}}));
            EXPECT_EQ(invoiceLines().size(), 3u);
            EXPECT_EQ(ledgerRows(), (std::vector<QStringList>{{"X", "7", "15-03-2026", "73.2"}}));
        },
        [&] {
            EXPECT_EQ(invoiceRows(), (std::vector<QStringList>{{"7", "16-03-2026", "48.8"}}));
            EXPECT_EQ(invoiceLines(), (std::vector<QStringList>{{"7", "16-03-2026", "RIGO 1"},
                                                                {"7", "16-03-2026", "RIGO 3"}}));
            EXPECT_EQ(ledgerRows(), (std::vector<QStringList>{{"X", "7", "16-03-2026", "48.8"}}));
            EXPECT_EQ(counter(), QStringLiteral("8"));
        },
        QStringLiteral("Fattura N. 7/A del 16-03-2026 - ROSSI MARIO (aggiornamento)"),
    });
}

TEST_F(SaveRecoveryTest, AJobCardCutAnywhereKeepsItsUnloadsAndChargeWithIt)
{
    const auto card = [] {
        return newCard(1, day("15-03-2026"), 0,
                       {material("TUBO", 3, 10), labour("POSA", 2, 30), material("TUBO", 1, 10)});
    };
    cutEverywhere({
        "new job card",
        [] {},
        card,
        1,
        [] {},
        [](documents::DocumentState &state) { return jobs::MUR_REG(1, state); },
        [&] {
            EXPECT_TRUE(jobRows().empty());
            EXPECT_TRUE(jobLines().empty());
            EXPECT_TRUE(unloadRows().empty());
            EXPECT_TRUE(chargeRows().empty());
            EXPECT_EQ(jobCounterOf1(), QStringLiteral("4"));
        },
        [&] {
            EXPECT_EQ(jobRows(), (std::vector<QStringList>{{"4", "15-03-2026", "122"}}));
            EXPECT_EQ(jobLines(), (std::vector<QStringList>{{"4", "MATERIALE TUBO", "3"},
                                                            {"4", "MANODOPERA", "2"},
                                                            {"4", "MATERIALE TUBO", "1"}}));
            EXPECT_EQ(unloadRows(),
                      (std::vector<QStringList>{
                          {"4", "TUBO", "3"}, {"4", "POSA", "2"}, {"4", "TUBO", "1"}}));
            EXPECT_EQ(chargeRows(), (std::vector<QStringList>{{"4", "15-03-2026", "122"}}));
            EXPECT_EQ(jobCounterOf1(), QStringLiteral("5"));
        },
        QStringLiteral("Mureno N. 4 del 15-03-2026 - ROSSI MARIO (nuovo documento)"),
    });
}

// Deleting a card and answering No keeps its unloads and charge, also when the delete is cut.
TEST_F(SaveRecoveryTest, AJobCardDeletionCutAnywhereTakesItsUnloadsOnlyWhenAsked)
{
    for (const bool withEffects : {true, false}) {
        putBackBlank();
        cutEverywhere({
            withEffects ? "deleted with its unloads" : "deleted, unloads kept",
            [&] {
                documents::DocumentState first =
                    newCard(1, day("15-03-2026"), 0, {material("TUBO", 3, 10)});
                ASSERT_EQ(saveCard(1, first), SaveOutcome::Saved);
            },
            [] { return loadCard(4); },
            3,
            [withEffects] {
                modals().answer(withEffects ? QStringLiteral("Sì") : QStringLiteral("No"));
            },
            [](documents::DocumentState &state) { return jobs::MUR_REG(3, state); },
            [&] {
                EXPECT_EQ(jobRows().size(), 1u);
                EXPECT_EQ(jobLines().size(), 1u);
                EXPECT_EQ(unloadRows().size(), 1u);
                EXPECT_EQ(chargeRows().size(), 1u);
            },
            [&] {
                EXPECT_TRUE(jobRows().empty());
                EXPECT_TRUE(jobLines().empty());
                EXPECT_EQ(unloadRows().size(), withEffects ? 0u : 1u);
                EXPECT_EQ(chargeRows().size(), withEffects ? 0u : 1u);
            },
            QStringLiteral("Mureno N. 4 del 15-03-2026 - ROSSI MARIO (cancellazione)"),
        });
    }
}

// A card cut in the middle of its lines: the next start finishes it, names it, builds the
// indexes again and recounts the stock from its unloads; the job numbers go on from it.
TEST_F(SaveRecoveryTest, TheNextStartFinishesTheCutSaveTellsItAndRebuilds)
{
    framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &label, gui::Meter &meter) {
        return warehouse::VER_MAG(label, meter);
    };
    framework::rebuildFollowUps().VER_CONT = &accounts::VER_CONT;
    setup::GEN_DBF(); // every table there, none missing an index: the start rebuilds no more
    documents::DocumentState card =
        newCard(1, day("15-03-2026"), 0, {material("TUBO", 3, 10), material("TUBO", 1, 10)});
    {
        LoseWritesFrom faults(14); // after the header and the first line
        const Injected injected(faults);
        EXPECT_THROW(jobs::MUR_REG(1, card), table::TableError);
    }
    table::workAreas().closeAll();
    ASSERT_EQ(saveRecords().size(), 1u);
    EXPECT_TRUE(documents::interruptedSavesPresent());

    SeenBox told;
    modals().answer(QStringLiteral("OK"), &told);
    setup::GEN_DBF();
    ASSERT_TRUE(told.shown);
    EXPECT_EQ(told.caption, QStringLiteral("Verifica Archivi"));
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("Il programma si era interrotto durante il "
                                                    "salvataggio di questi documenti, che ora "
                                                    "sono stati completati:")))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(
        QStringLiteral("Mureno N. 4 del 15-03-2026 - ROSSI MARIO (nuovo documento)")))
        << told.text.toStdString();
    EXPECT_TRUE(saveRecords().isEmpty());
    EXPECT_FALSE(documents::interruptedSavesPresent());

    // Read through the indexes again.
    EXPECT_EQ(unloads(), (std::vector<UnloadRow>{{"TUBO", 3, 4, day("15-03-2026"), 1},
                                                 {"TUBO", 1, 4, day("15-03-2026"), 1}}));
    EXPECT_DOUBLE_EQ(unloaded("TUBO"), 4);
    EXPECT_EQ(charges(), (std::vector<ChargeRow>{{4, "VI", day("15-03-2026"), 1, 48.8}}));
    const documents::DocumentState stored = loadCard(4);
    EXPECT_EQ(stored.rows[1].quantity, 1);
    EXPECT_EQ(jobCounter(1), 5);
    documents::DocumentState next = newCard(1, day("16-03-2026"), 0, {});
    ASSERT_EQ(saveCard(1, next), SaveOutcome::Saved);
    EXPECT_EQ(next.buffers.value("AMURNUM").number(), 5);
    framework::rebuildFollowUps() = {};
}

// "Verifica Archivi" finishes a cut save the same way, before it packs anything, and tells it
// before its summary.
TEST_F(SaveRecoveryTest, VerificaArchiviFinishesTheCutSaveBeforeItsSummary)
{
    framework::rebuildFollowUps().VER_CONT = &accounts::VER_CONT;
    setup::GEN_DBF();
    documents::DocumentState first = invoice("15-03-2026", 3);
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);
    documents::DocumentState changed = load(7);
    changed.rows.erase(changed.rows.begin());
    {
        LoseWritesFrom faults(9);
        const Injected injected(faults);
        documents::invoiceKind().totals(changed.rows, changed.buffers);
        EXPECT_THROW(documents::FAT_REG(2, changed), table::TableError);
    }
    table::workAreas().closeAll();
    ASSERT_EQ(saveRecords().size(), 1u);

    SeenBox told;
    SeenBox summary;
    modals()
        .answer(QStringLiteral("Sì"))
        .answer(QStringLiteral("OK"), &told)
        .answer(QStringLiteral("OK"), &summary);
    setup::IND_DBF();
    EXPECT_TRUE(told.text.contains(
        QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO (aggiornamento)")))
        << told.text.toStdString();
    EXPECT_TRUE(summary.text.contains(QStringLiteral("1 FATTURE"))) << summary.text.toStdString();
    EXPECT_EQ(headers(),
              (std::vector<StoredHeader>{{7, "A", day("15-03-2026"), 1, "ROSSI MARIO", 61}}));
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(posted(), (std::vector<PostedRow>{{"F", 7, "A", day("15-03-2026"), 1, 61}}));
    framework::rebuildFollowUps() = {};
}

// Until a cut save is finished, the saves of its kind are refused, naming it (they would move
// the records it finds by number); other kinds go on.
TEST_F(SaveRecoveryTest, ASaveOfTheKindWaitsForTheCutOneToBeFinished)
{
    documents::DocumentState first = invoice("15-03-2026", 3);
    {
        LoseWritesFrom faults(8);
        const Injected injected(faults);
        documents::invoiceKind().totals(first.rows, first.buffers);
        EXPECT_THROW(documents::FAT_REG(1, first), table::TableError);
    }
    table::workAreas().closeAll();
    documents::DocumentState second = invoice("16-03-2026", 1);
    const QString counterBefore = counter();
    SeenBox refusal;
    EXPECT_EQ(save(1, second, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("FATTURA NON SALVATA !")));
    EXPECT_TRUE(
        refusal.text.contains(QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO")))
        << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("\"Verifica Archivi\"")));
    EXPECT_EQ(counter(), counterBefore) << "the refused save took no number";

    documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 1, 10)});
    EXPECT_EQ(saveCard(1, card), SaveOutcome::Saved);

    EXPECT_EQ(documents::finishInterruptedSaves().completed.size(), 1u);
    EXPECT_EQ(save(1, second), SaveOutcome::Saved);
    EXPECT_EQ(second.buffers.value("AFATNUM").number(), 8);
}

// A save still running on another workstation is not finished by this one's rebuild, nor are
// its tables packed under it; once that workstation is gone, its record is finished.
TEST_F(SaveRecoveryTest, ASaveStillRunningElsewhereIsLeftAlone)
{
    documents::DocumentState first = invoice("15-03-2026", 2);
    ASSERT_EQ(save(1, first), SaveOutcome::Saved);
    ASSERT_TRUE(secondWorkstation.run(QStringLiteral("holdACutSave")));
    ASSERT_EQ(saveRecords().size(), 1u);
    EXPECT_FALSE(documents::interruptedSavesPresent());
    const documents::Recovery running = documents::finishInterruptedSaves();
    EXPECT_TRUE(running.completed.isEmpty());
    EXPECT_TRUE(running.waiting.isEmpty());
    EXPECT_TRUE(running.keptTables.contains(QStringLiteral("FATTURE2")));
    EXPECT_EQ(saveRecords().size(), 1u);
    EXPECT_EQ(invoiceLines().size(), 2u);

    secondWorkstation.kill();
    EXPECT_TRUE(documents::interruptedSavesPresent());
    EXPECT_EQ(documents::finishInterruptedSaves().completed,
              QStringList{QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO "
                                         "(aggiornamento)")});
    EXPECT_EQ(invoiceLines(), (std::vector<QStringList>{{"7", "15-03-2026", "NUOVO RIGO"}}));
    EXPECT_EQ(ledgerRows(), (std::vector<QStringList>{{"X", "7", "15-03-2026", "1.22"}}));
}

// The append lock of a table held elsewhere after the save's first write: the save waits, then
// asks, naming the document already on its way; "Riprova" waits on and finishes that same save.
TEST_F(SaveRecoveryTest, AnAppendLockHeldAfterTheFirstWriteIsWaitedOnWhenTheUserRetries)
{
    documents::setAppendWaitMilliseconds(200);
    ASSERT_TRUE(secondWorkstation.hold({.table = "CONTACLI", .appendLock = true}));
    documents::DocumentState first = invoice("15-03-2026", 2);
    QString asked;
    modals().then<QMessageBox>([&](QMessageBox &box) {
        asked = box.text();
        EXPECT_TRUE(secondWorkstation.finish());
        box.button(QMessageBox::Retry)->click();
    });
    SeenBox saved;
    EXPECT_EQ(save(1, first, &saved), SaveOutcome::Saved);
    documents::setAppendWaitMilliseconds(30000);
    EXPECT_TRUE(asked.contains(QStringLiteral("CONTACLI"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(
        QString::fromUtf8("Il salvataggio di Fattura N. 7/A del 15-03-2026 - ROSSI MARIO \u00e8 "
                          "iniziato e va completato")))
        << asked.toStdString();
    EXPECT_EQ(saved.text, QStringLiteral("FATTURA SALVATA !"));
    EXPECT_EQ(invoiceRows(), (std::vector<QStringList>{{"7", "15-03-2026", "36.6"}}));
    EXPECT_EQ(ledgerRows().size(), 1u);
    EXPECT_TRUE(saveRecords().isEmpty());
}

// A save given up after its first write (its append lock stayed held) is told as begun, in words
// and not as a fault; the same dialog's next save finishes that save, by itself or after the
// recovery did, and never stores a second copy under a new number. While its tables are in use
// elsewhere it is told so and waits.
TEST_F(SaveRecoveryTest, ACutSaveIsFinishedByTheSameDialogNeverStoredTwice)
{
    for (const bool byRecovery : {false, true}) {
        SCOPED_TRACE(byRecovery ? "finished by the recovery" : "finished by the dialog");
        putBackBlank();
        documents::setAppendWaitMilliseconds(200);
        ASSERT_TRUE(secondWorkstation.hold({.table = "CONTACLI", .appendLock = true}));
        documents::DocumentState first = invoice("15-03-2026", 2);
        documents::invoiceKind().totals(first.rows, first.buffers);
        SeenBox left;
        modals().answer(QStringLiteral("Annulla")).answer(QStringLiteral("OK"), &left);
        SaveOutcome outcome = SaveOutcome::Saved;
        EXPECT_NO_THROW(outcome = documents::FAT_REG(1, first).outcome);
        documents::setAppendWaitMilliseconds(30000);
        EXPECT_EQ(outcome, SaveOutcome::NotSaved);
        EXPECT_EQ(left.text,
                  QString::fromUtf8(
                      "L'archivio CONTACLI resta occupato da un altro utente.\n\nIl salvataggio "
                      "di Fattura N. 7/A del 15-03-2026 - ROSSI MARIO si "
                      "\u00e8 interrotto e va completato: lo completano \"Utility\" > "
                      "\"Verifica Archivi\" o il prossimo avvio del programma, anche subito, "
                      "quando nessun altro usa gli archivi. Lo completa anche il pulsante di "
                      "salvataggio premuto di nuovo, senza salvarne una seconda copia."));
        EXPECT_EQ(first.NOK, 1);
        ASSERT_EQ(saveRecords().size(), 1u);

        // Pressed again while the ledger is still in use elsewhere: told, nothing stored anew.
        SeenBox waiting;
        modals().answer(QStringLiteral("Annulla")).answer(QStringLiteral("OK"), &waiting);
        EXPECT_EQ(documents::FAT_REG(1, first).outcome, SaveOutcome::NotSaved);
        EXPECT_TRUE(waiting.text.startsWith(QString::fromUtf8(
            "Il salvataggio di Fattura N. 7/A del 15-03-2026 - ROSSI MARIO \u00e8 gi\u00e0 "
            "iniziato")))
            << waiting.text.toStdString();
        EXPECT_EQ(first.NOK, 1);
        ASSERT_TRUE(secondWorkstation.finish());

        if (byRecovery) {
            EXPECT_EQ(documents::finishInterruptedSaves().completed.size(), 1u);
        }
        SeenBox told;
        EXPECT_EQ(save(1, first, &told), SaveOutcome::Saved);
        EXPECT_EQ(told.text,
                  QStringLiteral("FATTURA SALVATA !\n\nFattura N. 7/A del 15-03-2026 - ROSSI "
                                 "MARIO: il salvataggio iniziato \u00e8 stato completato."));
        EXPECT_EQ(first.NOK, 2);
        EXPECT_EQ(first.buffers.value("AFATNUM").number(), 7);
        EXPECT_EQ(invoiceRows(), (std::vector<QStringList>{{"7", "15-03-2026", "36.6"}}));
        EXPECT_EQ(invoiceLines().size(), 2u);
        EXPECT_EQ(ledgerRows().size(), 1u);
        EXPECT_EQ(counter(), QStringLiteral("8"));
        EXPECT_TRUE(saveRecords().isEmpty());
    }
}

// A memo file whose next-free-block pointer lies inside its header (the damage "Verifica
// Archivi" mends).
void damageMemoHeader(const QString &tableName)
{
    table::workAreas().closeAll();
    QFile memo(table::tableFilePath(tableName, QStringLiteral("FPT")));
    ASSERT_TRUE(memo.open(QIODevice::ReadWrite));
    const char insideTheHeader[4] = {0, 0, 0, 1};
    ASSERT_TRUE(memo.seek(0));
    ASSERT_EQ(memo.write(insideTheHeader, 4), 4);
}

std::uint32_t recordsIn(const QString &tableName)
{
    table::WorkArea area;
    EXPECT_EQ(area.open(tableName, false, QString(), table::IndexUse::Ignore),
              table::OpenResult::Opened);
    return area.recordCount();
}

QStringList allSaveFiles()
{
    return QDir::current().entryList({QStringLiteral("SAL*")}, QDir::Files);
}

const QString kNote = QStringLiteral("CONSEGNA AL MATTINO");

// A note the damaged memo file would refuse refuses the save before anything is written (no
// save record, no blank header, no number taken), naming the file and "Verifica Archivi"; that
// mends it and the same document is saved with its note. A document without a note is saved.
TEST_F(SaveRecoveryTest, ADamagedMemoFileRefusesASaveWithANoteBeforeItsFirstWrite)
{
    damageMemoHeader(QStringLiteral("FATTURE"));
    documents::DocumentState noted = invoice("15-03-2026", 2);
    noted.buffers.set("ANOTEFAT", kNote);
    SeenBox refusal;
    EXPECT_EQ(save(1, noted, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("FATTURA NON SALVATA !")))
        << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("FATTURE.FPT")));
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("\"Verifica Archivi\"")));
    table::workAreas().closeAll();
    EXPECT_TRUE(allSaveFiles().isEmpty());
    EXPECT_EQ(recordsIn(QStringLiteral("FATTURE")), 0u);
    EXPECT_EQ(counter(), QStringLiteral("7"));

    documents::DocumentState plain = invoice("15-03-2026", 1);
    EXPECT_EQ(save(1, plain), SaveOutcome::Saved);

    SeenBox mended;
    modals()
        .answer(QStringLiteral("Sì"))
        .answer(QStringLiteral("OK"), &mended)
        .answer(QStringLiteral("OK"));
    setup::IND_DBF();
    EXPECT_TRUE(mended.text.contains(QStringLiteral("FATTURE"))) << mended.text.toStdString();
    EXPECT_EQ(save(1, noted), SaveOutcome::Saved);
    EXPECT_EQ(load(8).buffers.value("ANOTEFAT").text(), kNote);
}

// The same for a job card's note: refused before its first write, its unloads and charge too.
TEST_F(SaveRecoveryTest, ADamagedMemoFileRefusesAJobCardWithANoteBeforeItsFirstWrite)
{
    damageMemoHeader(QStringLiteral("MURENO"));
    documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 3, 10)});
    card.buffers.set("ANOTEFAT", kNote);
    SeenBox refusal;
    EXPECT_EQ(saveCard(1, card, &refusal), SaveOutcome::NotSaved);
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("MURENO.FPT"))) << refusal.text.toStdString();
    table::workAreas().closeAll();
    EXPECT_TRUE(allSaveFiles().isEmpty());
    EXPECT_EQ(recordsIn(QStringLiteral("MURENO")), 0u);
    EXPECT_TRUE(unloadRows().empty());
    EXPECT_TRUE(chargeRows().empty());
    EXPECT_EQ(jobCounterOf1(), QStringLiteral("4"));
}

// A save cut short whose memo file was then damaged: the start mends the file before it
// finishes the save, names the save and the mended file, and ends its rebuild.
TEST_F(SaveRecoveryTest, TheStartMendsADamagedMemoFileBeforeItFinishesTheCutSave)
{
    setup::GEN_DBF();
    documents::DocumentState noted = invoice("15-03-2026", 2);
    noted.buffers.set("ANOTEFAT", kNote);
    {
        LoseWritesFrom faults(4);
        const Injected injected(faults);
        documents::invoiceKind().totals(noted.rows, noted.buffers);
        EXPECT_THROW(documents::FAT_REG(1, noted), table::TableError);
    }
    ASSERT_EQ(saveRecords().size(), 1u);
    damageMemoHeader(QStringLiteral("FATTURE"));

    SeenBox told;
    SeenBox mended;
    modals().answer(QStringLiteral("OK"), &told).answer(QStringLiteral("OK"), &mended);
    EXPECT_NO_THROW(setup::GEN_DBF());
    EXPECT_TRUE(told.text.contains(
        QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO (nuovo documento)")))
        << told.text.toStdString();
    EXPECT_TRUE(mended.text.contains(QStringLiteral("FATTURE"))) << mended.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(setup::rebuildMarker()));
    EXPECT_TRUE(allSaveFiles().isEmpty());
    EXPECT_EQ(load(7).buffers.value("ANOTEFAT").text(), kNote);
    EXPECT_EQ(invoiceLines().size(), 2u);
}

// Wherever a colleague's save was cut, whatever it left in the indexes, the next save of the
// kind is refused naming the cut one, and keeps what was typed.
TEST_F(SaveRecoveryTest, ASaveBesideACutOneIsRefusedNamingItWhateverItsIndexesHold)
{
    keep();
    int writes = 0;
    {
        LoseWritesFrom counting(INT_MAX);
        documents::DocumentState state = invoice("15-03-2026", 3);
        const Injected injected(counting);
        ASSERT_EQ(save(1, state), SaveOutcome::Saved);
        writes = counting.writes();
    }
    for (int first = 2; first <= writes && !HasFatalFailure(); ++first) {
        SCOPED_TRACE("writes lost from the " + std::to_string(first) + "th of " +
                     std::to_string(writes));
        putBack();
        documents::DocumentState next = invoice("16-03-2026", 1); // typed meanwhile
        {
            documents::DocumentState cut = invoice("15-03-2026", 3);
            LoseWritesFrom faults(first);
            const Injected injected(faults);
            documents::invoiceKind().totals(cut.rows, cut.buffers);
            EXPECT_THROW(documents::FAT_REG(1, cut), table::TableError);
        }
        table::workAreas().closeAll();
        SeenBox refusal;
        SaveOutcome outcome = SaveOutcome::Saved;
        EXPECT_NO_THROW(outcome = save(1, next, &refusal));
        EXPECT_EQ(outcome, SaveOutcome::NotSaved);
        EXPECT_TRUE(refusal.text.contains(
            QStringLiteral("Il salvataggio di Fattura N. 7/A del 15-03-2026 - ROSSI MARIO si è "
                           "interrotto e va completato prima")))
            << refusal.text.toStdString();
        EXPECT_EQ(next.rows.at(0).description, QStringLiteral("RIGO 1"));
        // A new document begun only now opens (its number is only shown) and is refused alike.
        documents::DocumentState later;
        EXPECT_NO_THROW(later = invoice("17-03-2026", 1));
        SeenBox laterRefusal;
        EXPECT_NO_THROW(outcome = save(1, later, &laterRefusal));
        EXPECT_EQ(outcome, SaveOutcome::NotSaved);
        EXPECT_TRUE(laterRefusal.text.contains(QStringLiteral("Fattura N. 7/A del 15-03-2026")))
            << laterRefusal.text.toStdString();
    }
}

// A start that finished a cut save and ended before it told its user (in its rebuild, or at
// the message): the next start names the save, once.
TEST_F(SaveRecoveryTest, ASaveFinishedByAStartThatEndedBeforeTellingIsNamedByTheNext)
{
    setup::GEN_DBF();
    keep();
    for (const bool inTheRebuild : {true, false}) {
        SCOPED_TRACE(inTheRebuild ? "ended in the rebuild" : "ended at the message");
        putBack();
        documents::DocumentState cut = invoice("15-03-2026", 2);
        {
            LoseWritesFrom faults(8);
            const Injected injected(faults);
            documents::invoiceKind().totals(cut.rows, cut.buffers);
            EXPECT_THROW(documents::FAT_REG(1, cut), table::TableError);
        }
        table::workAreas().closeAll();
        if (inTheRebuild) {
            QFile marker(setup::rebuildMarker());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(documents::finishInterruptedSaves().completed.size(), 1u); // never told
        EXPECT_TRUE(saveRecords().isEmpty());

        SeenBox told;
        modals().answer(QStringLiteral("OK"), &told);
        setup::GEN_DBF();
        EXPECT_TRUE(told.text.contains(
            QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO (nuovo documento)")))
            << told.text.toStdString();
        EXPECT_TRUE(allSaveFiles().isEmpty());
        setup::GEN_DBF(); // nothing more to tell: a message here would fail the test
        EXPECT_EQ(invoiceRows(), (std::vector<QStringList>{{"7", "15-03-2026", "36.6"}}));
    }
}

// A cut save the start cannot finish now (its line table refuses every write) is told, kept for
// the next try with its tables, and the start ends its rebuild; the next start finishes it.
TEST_F(SaveRecoveryTest, ACutSaveTheStartCannotFinishIsToldAndTheStartGoesOn)
{
    setup::GEN_DBF();
    documents::DocumentState cut = invoice("15-03-2026", 2);
    {
        LoseWritesFrom faults(4);
        const Injected injected(faults);
        documents::invoiceKind().totals(cut.rows, cut.buffers);
        EXPECT_THROW(documents::FAT_REG(1, cut), table::TableError);
    }
    table::workAreas().closeAll();
    ASSERT_EQ(saveRecords().size(), 1u);
    struct RefuseLines final : table::IoFaults
    {
        WriteFault beforeWrite(const QString &path, std::int64_t, std::int64_t size) override
        {
            return path.endsWith(QStringLiteral("FATTURE2.DBF")) ? WriteFault{0, EIO}
                                                                 : WriteFault{size, 0};
        }
    } refuseLines;
    {
        const Injected injected(refuseLines);
        SeenBox told;
        SeenBox kept;
        modals().answer(QStringLiteral("OK"), &told).answer(QStringLiteral("OK"), &kept);
        EXPECT_NO_THROW(setup::GEN_DBF());
        EXPECT_TRUE(told.text.contains(QStringLiteral("non si è potuto completare")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("Fattura N. 7/A del 15-03-2026")));
        EXPECT_TRUE(kept.text.contains(QStringLiteral("FATTURE2"))) << kept.text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(setup::rebuildMarker()));
    EXPECT_EQ(saveRecords().size(), 1u);

    SeenBox finished;
    modals().answer(QStringLiteral("OK"), &finished);
    setup::GEN_DBF();
    EXPECT_TRUE(finished.text.contains(
        QStringLiteral("Fattura N. 7/A del 15-03-2026 - ROSSI MARIO (nuovo documento)")))
        << finished.text.toStdString();
    EXPECT_TRUE(allSaveFiles().isEmpty());
    EXPECT_EQ(invoiceLines().size(), 2u);
}

// A save record cut while it was being written (its save changed nothing) goes at the next
// start.
TEST_F(SaveRecoveryTest, TheStartRemovesASaveRecordCutWhileBeingWritten)
{
    setup::GEN_DBF();
    QFile cut(QStringLiteral("SAL0BADCAFE.JRW"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("{\"header\":\"FATT");
    cut.close();
    setup::GEN_DBF();
    EXPECT_TRUE(allSaveFiles().isEmpty());
}

} // namespace

// The other workstation of the test above: an update of invoice 7 cut after its save record
// was written (its writes lost from there on), its process staying alive with the record
// locked until it is killed.
OTHER_WORKSTATION_ROLE(holdACutSave)
{
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    masterdata::IVA_PUB().append({22, 22, QStringLiteral("IVA 22%")});
    documents::DocumentState state;
    documents::startBlank(documents::invoiceKind(), state);
    table::WorkArea area;
    ASSERT_EQ(area.open("FATTURE", false), table::OpenResult::Opened);
    ASSERT_TRUE(documents::FAT_RIE(area, state));
    area.close();
    documents::LineRow row;
    row.description = QStringLiteral("NUOVO RIGO");
    row.vatCode = 22;
    row.amount = 1;
    state.rows = {row};
    documents::invoiceKind().totals(state.rows, state.buffers);
    // Kept open, locked, as by a save that stopped right after writing its record.
    struct StopAfterTheRecord final : table::IoFaults
    {
        WriteFault beforeWrite(const QString &path, std::int64_t, std::int64_t size) override
        {
            if (path.endsWith(QStringLiteral(".JRW")) || path.endsWith(QStringLiteral(".JRN")))
                return {size, 0};
            otherWorkstation().ready();
            otherWorkstation().waitForRelease(600000);
            return {0, EIO};
        }
    } stop;
    table::OsFile::setFaults(&stop);
    documents::FAT_REG(2, state);
}
