/*
 * Checks that rebuilding the indexes, making the temporary copy and opening a save journal each
 * leave their files with the mode and group of the file they replace, or of the folder when the
 * file is new. SharedFolder builds on DataFolderTest. shareEveryFile stamps one FileMode on every
 * regular file of the current directory, and filesNotWith lists each file that differs from it, so
 * an empty list means a pass. The m_umask member lives as long as the fixture. m_group falls back
 * to the effective group when sharedGroup has none. Each test first creates the tables with
 * GEN_DBF, because every later step works on them.
 */
#include "documents/save_journal.h"
#include "framework/archives.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "support/data_folder.h"
#include "support/file_rights.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using table::OpenResult;
using table::WorkArea;
using xbase::Value;

// A data folder shared by a group of users: the rebuild and the inventory's temporary copy write
// their files anew, and each must keep the mode and group of the file it replaces.
class SharedFolder : public DataFolderTest
{
protected:
    // Every file of the folder given mode and group.
    static void shareEveryFile(const FileMode &rights)
    {
        // An ASSERT inside a helper returns only from the helper, so a failing setMode stops the
        // stamping but not the calling test.
        for (const QString &name : QDir::current().entryList(QDir::Files))
            ASSERT_TRUE(setMode(name, rights)) << name.toStdString();
    }
    // The files of the folder whose mode or group is not rights, with what they have.
    static QStringList filesNotWith(const FileMode &rights)
    {
        QStringList wrong;
        for (const QString &name : QDir::current().entryList(QDir::Files)) {
            const FileMode found = modeOf(name);
            // Only FileMode's == is used, so a difference in either the mode or the group puts the
            // file on the list.
            if (!(found == rights))
                wrong << QStringLiteral("%1 %2 group %3")
                             .arg(name)
                             .arg(found.mode, 0, 8)
                             .arg(found.group);
        }
        return wrong;
    }

    const UsualUmask m_umask;
    // With no shared group available, the tests still run, then with the user's own effective
    // group.
    const unsigned m_group = sharedGroup().value_or(unsigned(::getegid()));
};

TEST_F(SharedFolder, TheRebuildAndTheTemporaryCopyKeepEveryFilesModeAndGroup)
{
    // The memo note makes CLIENTI.FPT exist, and the second record is added marked deleted, so the
    // live count at the end shows whether the rebuild packed the table.
    setup::GEN_DBF();
    addRecord("CLIENTI", {{"CODCLI", Value(1)}, {"NOTECLI", Value("paga a 60 giorni")}});
    addRecord("CLIENTI", {{"CODCLI", Value(2)}}, true);
    ASSERT_TRUE(setup::GEN_TEMP());
    const FileMode shared{0660, m_group};
    // The sharing is stamped only after a first GEN_TEMP, so every file the later steps rewrite
    // already exists with 0660 and the shared group.
    shareEveryFile(shared);

    setup::rebuildAll(nullptr);
    ASSERT_TRUE(setup::GEN_TEMP());

    EXPECT_EQ(filesNotWith(shared), QStringList());
    // A file the steps failed to recreate would simply be absent from filesNotWith's list, so the
    // memo file and one index are checked by name.
    EXPECT_TRUE(QFile::exists("CLIENTI.FPT") && QFile::exists("T_ARTICO.CDX"));
    // Two records went in and one was marked deleted, so one live record means the rebuild packed
    // CLIENTI.
    EXPECT_EQ(liveCount("CLIENTI"), 1) << "packed";
}

TEST_F(SharedFolder, InAFolderWithTheSetGroupIdBitNewFilesTakeItsGroupAndReplacedOnesKeepTheirs)
{
    const std::optional<unsigned> folderGroup = sharedGroup();
    if (!folderGroup)
        GTEST_SKIP() << "no group other than the user's own to give the folder";
    // 02770 sets the set-group-id bit, so files created in the folder from now on get the folder's
    // group rather than the user's.
    ASSERT_TRUE(setMode(folder(), {02770, *folderGroup}));
    setup::GEN_DBF();
    ASSERT_TRUE(setup::GEN_TEMP());
    // Files created fresh under the usual umask come out 0644, carrying the folder's group through
    // the set-group-id bit.
    EXPECT_EQ(filesNotWith({0644, *folderGroup}), QStringList()) << "made under the umask";

    // A file whose group an administrator changed keeps it, though a new one would not.
    const FileMode own{0640, unsigned(::getegid())};
    // These four files are given the user's own group and 0640, which no new file in this folder
    // would get; rebuild and copy must carry it over.
    for (const char *name : {"FORNITO.DBF", "FORNITO.CDX", "T_ARTICO.DBF", "T_ARTICO.CDX"})
        ASSERT_TRUE(setMode(name, own));
    setup::rebuildAll(nullptr);
    ASSERT_TRUE(setup::GEN_TEMP());
    for (const char *name : {"FORNITO.DBF", "FORNITO.CDX", "T_ARTICO.DBF", "T_ARTICO.CDX"}) {
        EXPECT_EQ(modeOf(name), own) << name;
        // Each file is put back to the folder's usual mode and group so the check that follows
        // covers every other file in one list.
        ASSERT_TRUE(setMode(name, {0644, *folderGroup}));
    }
    EXPECT_EQ(filesNotWith({0644, *folderGroup}), QStringList());
}

TEST_F(SharedFolder, TheRebuildMendsAndNamesAMemoFileWhoseHeaderPointsIntoItself)
{
    setup::GEN_DBF();
    for (int code = 1; code <= 3; ++code)
        addRecord("CLIENTI", {{"CODCLI", Value(code)},
                              {"NOTECLI", Value(QStringLiteral("nota %1").arg(code))}});
    QFile memo("CLIENTI.FPT");
    ASSERT_TRUE(memo.open(QIODevice::ReadWrite));
    // Four zero bytes at offset 0 are written over the start of the header.
    memo.write(QByteArray(4, '\0')); // the next free block: 0, inside the header
    memo.close();

    // The rebuild's single report box is answered OK; seen then holds what it showed.
    modals().answer("OK");
    const setup::RebuildOutcome outcome = setup::rebuildAll(nullptr);
    EXPECT_EQ(outcome.memoRepaired, QStringList{"CLIENTI"});
    ASSERT_EQ(modals().seen.size(), 1u);
    EXPECT_EQ(modals().seen[0].caption, "Verifica Archivi");
    // The box text is built from the same message function, with only the fourth list (repaired
    // memo files) filled.
    EXPECT_EQ(modals().seen[0].text,
              gui::messageLines(setup::rebuildProblemsMessage({}, {}, {}, {"CLIENTI"})));
    EXPECT_EQ(setup::memoRepairedMessage({"CLIENTI"}),
              QString::fromUtf8("Il file delle note (FPT) di questi archivi aveva l'intestazione "
                                "danneggiata ed è stato riparato: le note nuove non coprono più "
                                "quelle esistenti, che restano come sono:\r\nCLIENTI"));

    // A note added after the repair must land in a fresh block, so reading all four back unchanged
    // shows the old notes were not overwritten.
    addRecord("CLIENTI", {{"CODCLI", Value(4)}, {"NOTECLI", Value("una nota nuova")}});
    WorkArea customers;
    ASSERT_EQ(customers.open("CLIENTI", false), OpenResult::Opened);
    // Records are read through the first index order, so the notes come back in a fixed sequence
    // for the comparison.
    customers.setOrder(1);
    QStringList notes;
    for (customers.goTop(); !customers.eof(); customers.skip())
        notes << customers.value(u"NOTECLI").text();
    EXPECT_EQ(notes, (QStringList{"nota 1", "nota 2", "nota 3", "una nota nuova"}));
}

TEST_F(SharedFolder, ASaveRecordTakesTheModeAndGroupOfItsHeaderTable)
{
    // Any user of the group may have to finish a save another one left cut short.
    setup::GEN_DBF();
    const FileMode shared{0660, m_group};
    shareEveryFile(shared);
    documents::SavePlan plan;
    plan.headerTable = QStringLiteral("FATTURE");
    plan.document = QStringLiteral("Fattura N. 1");
    documents::SaveJournal journal;
    ASSERT_TRUE(journal.begin(plan));
    // Exactly one file matching SAL*.JRN must exist while the journal is open; its mode must match
    // the header table's.
    const QStringList records = QDir::current().entryList({QStringLiteral("SAL*.JRN")});
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(modeOf(records.front()), shared);
    journal.finish();
}
