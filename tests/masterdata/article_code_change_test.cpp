/*
 * Tests renaming an article code across the tables that refer to it, both through the list
 * window's "Cambio Codice Articolo" button and through changeArticleCode directly. The fixture
 * creates and indexes every archive, then adds articles A1 and A10 with referencing rows. codes
 * and seekFinds read the tables back after a change. hashes snapshots the DBF and CDX files of the
 * watched tables, so a cancelled, refused or blocked change can be shown to leave every byte
 * alone. FailFirstWrite injects one I/O error through OsFile::setFaults, and TearDown clears it.
 */
#include "articles_fixture.h"

#include "masterdata/article_code_change.h"
#include "platform/table/os_file.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "support/other_workstation.h"

#include <QToolButton>

#include <cerrno>

namespace {

// The code field of every row of a table in record order, trimmed; deleted rows left out.
QStringList codes(const QString &table, const QString &field = QStringLiteral("CODART"))
{
    QStringList found;
    table::WorkArea area;
    // The table is opened ignoring its indexes and read in order 0, which is record order. A
    // failed open yields a marker entry, so the assertion message shows the failure instead of an
    // empty list.
    if (area.open(table, false, QString(), table::IndexUse::Ignore) != table::OpenResult::Opened)
        return {QStringLiteral("<not open>")};
    area.setOrder(0);
    for (area.goTop(); !area.eof(); area.skip())
        found << area.value(field).text().trimmed();
    return found;
}

// Whether the table's first tag finds key (a code tag kept up to date by the change).
bool seekFinds(const QString &table, const QString &key)
{
    table::WorkArea area;
    if (area.open(table, false) != table::OpenResult::Opened)
        return false;
    // Order 1 is the table's first tag. With soft seek off, only a real match counts as found.
    area.setOrder(1);
    area.setSoftSeek(false);
    return area.seek(xbase::Value(key));
}

// Fails the first write to the file whose name ends in suffix.
class FailFirstWrite final : public table::IoFaults
{
public:
    explicit FailFirstWrite(QString suffix) : m_suffix(std::move(suffix)) {}
    // Every other write goes through with its full size and no error. The one matching write
    // reports nothing written with EIO.
    WriteFault beforeWrite(const QString &path, std::int64_t, std::int64_t size) override
    {
        // The suffix is matched case-insensitively, and m_done makes the fault fire once only.
        if (m_done || !path.endsWith(m_suffix, Qt::CaseInsensitive))
            return {size, 0};
        m_done = true;
        return {0, EIO};
    }

private:
    QString m_suffix;
    bool m_done = false;
};

// Only these tables are hashed. SCARICO and LOTTI are read in other ways.
const QStringList kWatched = {"ARTICOLI", "RIMANENZ", "CARICO", "FATTURE2", "NOTACRE2", "DDT2"};

} // namespace

// Every table of the program, made by its creator and indexed; articles A1 and A10 with rows in
// the tables that refer to them.
class ArticleCodeChange : public ArticlesTest
{
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        gui::MeterLabel label;
        gui::Meter meter;
        // Each archive is created and then rebuilt in creation order, so every table and tag
        // exists before rows are added.
        for (const framework::Archive &archive : setup::archivesInCreationOrder()) {
            setup::createArchive(archive.prefix);
            setup::rebuildArchive(archive.prefix, label, meter);
        }
        addArticle({"A1", "VITE"});
        addArticle({"A10", "ANCORA"});
        addRecord("RIMANENZ", {{"CODART", xbase::Value(QStringLiteral("A1"))}});
        addRecord("CARICO", {{"CODART", xbase::Value(QStringLiteral("A1"))},
                             {"DATAREG", xbase::Value(xbase::Date::fromYmd(2026, 3, 1))}});
        addRecord("CARICO", {{"CODART", xbase::Value(QStringLiteral("A10"))}});
        // FATTURE2 holds A10 first and then A1 twice, so a rewrite must keep record order and
        // leave the A10 line alone.
        for (const char *code : {"A10", "A1", "A1"})
            addRecord("FATTURE2", {{"CODART", xbase::Value(QString::fromLatin1(code))},
                                   {"FATNUM", xbase::Value(7)}});
        addRecord("NOTACRE2", {{"CODART", xbase::Value(QStringLiteral("A1"))}});
        // The delivery-note row refers to A1 through CODSER, not CODART.
        addRecord("DDT2", {{"CODSER", xbase::Value(QStringLiteral("A1"))}});
        // A deleted row is no history: it keeps its code.
        addRecord("SCARICO", {{"CODART", xbase::Value(QStringLiteral("A1"))}}, true);
    }
    void TearDown() override
    {
        // Faults are cleared here as well, so a test that stops early cannot leave the injected
        // fault active for the next test.
        table::OsFile::setFaults(nullptr);
        ArticlesTest::TearDown();
    }

    std::map<QString, QByteArray> hashes() const
    {
        // The map has one entry per watched table and extension, six tables times two extensions.
        std::map<QString, QByteArray> all;
        for (const QString &table : kWatched)
            for (const char *extension : {".DBF", ".CDX"})
                all[table + extension] = fileHash(path(table + extension));
        return all;
    }

    // Opens the article list on A1 and presses "Cod. Art.".
    framework::ListWindow *openOnA1()
    {
        masterdata::ART_BRW();
        framework::ListWindow *window = openedList();
        if (!window)
            return nullptr;
        window->record().area()->setOrder(1);
        // The key carries a trailing blank, so that it differs from A10's.
        window->record().area()->seek(xbase::Value(QStringLiteral("A1 ")));
        // The grid is refreshed so that it shows the record the seek moved to.
        window->grid()->refresh();
        return window;
    }
    static QToolButton *changeButton(QWidget &window)
    {
        // The button is found by its tooltip. nullptr means the list has no such button.
        for (QToolButton *button : window.findChildren<QToolButton *>())
            if (button->toolTip() == "Cambio Codice Articolo")
                return button;
        return nullptr;
    }
    // The next modal is the dialog: types code and presses button.
    void answerDialog(const QString &code, const QString &button, QString *caption = nullptr)
    {
        // The lambda copies code and button, so they outlive this call. caption is a pointer and
        // must still be alive when the modal opens.
        modals().then([=](QWidget &modal) {
            if (caption)
                *caption = modal.windowTitle();
            auto *field = modal.findChild<gui::EditField *>(QStringLiteral("ACODART"));
            if (field)
                QTest::keyClicks(field, code);
            for (QPushButton *b : modal.findChildren<QPushButton *>())
                if (b->text() == button) {
                    b->click();
                    return;
                }
            // If no button has the caption, the modal is closed so the run does not hang.
            modal.close();
        });
    }
    void run(framework::ListWindow &window)
    {
        QToolButton *button = changeButton(window);
        // An ASSERT failure here only leaves run, and the test then goes on to check its tables.
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        // Pending events are processed before checking that every scripted answer was used.
        QApplication::processEvents();
        EXPECT_TRUE(modals().done());
    }
};

TEST_F(ArticleCodeChange, RewritesEveryTableButTheDeliveryNotesAndLeavesA10Alone)
{
    framework::ListWindow *window = openOnA1();
    ASSERT_TRUE(window);
    QString caption;
    SeenBox first, second, done;
    // The code is typed in lowercase, and the confirmation text shows it uppercased to B1.
    answerDialog("b1", "&CONFERMA", &caption);
    modals().answer("Sì", &first).answer("Sì", &second).answer("OK", &done);
    run(*window);

    EXPECT_EQ(caption, "Cambio Codice Articolo A1");
    EXPECT_EQ(first.caption, "Cambio codice articolo");
    EXPECT_EQ(first.text, "Confermi cambio codice articolo A1 in B1 ?");
    EXPECT_EQ(second.text, "CONFERMI CAMBIO ?");
    EXPECT_EQ(done.text, "CAMBIO CODICE ARTICOLO EFFETTUATO !");
    EXPECT_EQ(done.caption, "Mureno");

    EXPECT_EQ(codes("ARTICOLI"), QStringList({"B1", "A10"}));
    EXPECT_EQ(codes("RIMANENZ"), QStringList({"B1"}));
    EXPECT_EQ(codes("CARICO"), QStringList({"B1", "A10"}));
    EXPECT_EQ(codes("FATTURE2"), QStringList({"A10", "B1", "B1"}));
    EXPECT_EQ(codes("NOTACRE2"), QStringList({"B1"}));
    // The delivery-note line still names A1: DDT2 is not rewritten.
    EXPECT_EQ(codes("DDT2", "CODSER"), QStringList({"A1"}));
    // The tags follow: the article and the opening stock are found under the new code only.
    EXPECT_TRUE(seekFinds("ARTICOLI", "B1 "));
    EXPECT_FALSE(seekFinds("ARTICOLI", "A1 "));
    EXPECT_TRUE(seekFinds("RIMANENZ", "B1 "));
    EXPECT_FALSE(seekFinds("RIMANENZ", "A1 "));
    EXPECT_EQ(window->grid()->cellText(0), "B1") << "the window shows the new code";
}

struct CancelCase
{
    const char *name;
    const char *button;       // of the dialog
    const char *firstAnswer;  // nullptr: not asked
    const char *secondAnswer; // nullptr: not asked
};

class ArticleCodeChangeCancelled : public ArticleCodeChange,
                                   public testing::WithParamInterface<CancelCase>
{
};

TEST_P(ArticleCodeChangeCancelled, ChangesNothing)
{
    const auto before = hashes();
    framework::ListWindow *window = openOnA1();
    ASSERT_TRUE(window);
    const CancelCase c = GetParam();
    answerDialog("B1", c.button);
    if (c.firstAnswer)
        modals().answer(c.firstAnswer);
    if (c.secondAnswer)
        modals().answer(c.secondAnswer);
    run(*window);
    // One box is seen per question actually asked: none for Annulla, one for a No to the first,
    // two for a No to the second.
    EXPECT_EQ(modals().seen.size(), size_t(c.firstAnswer != nullptr) + (c.secondAnswer != nullptr));
    EXPECT_EQ(hashes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ArticleCodeChangeCancelled,
    testing::Values(CancelCase{"Annulla", "&ANNULLA", nullptr, nullptr},
                    CancelCase{"NoToTheFirst", "&CONFERMA", "No", nullptr},
                    CancelCase{"NoToTheSecond", "&CONFERMA", "Sì", "No"}),
    [](const testing::TestParamInfo<CancelCase> &info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char *name;
    const char *typed;
    const char *message;
};

class ArticleCodeChangeRefused : public ArticleCodeChange,
                                 public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ArticleCodeChangeRefused, KeepsTheDialogOpenAndChangesNothing)
{
    const auto before = hashes();
    framework::ListWindow *window = openOnA1();
    ASSERT_TRUE(window);
    SeenBox refusal;
    bool stillOpen = false;
    answerDialog(GetParam().typed, "&CONFERMA");
    modals().answer("OK", &refusal);
    // After the refusal box the dialog must come back with its code field still there. The handler
    // then cancels it so run can finish.
    modals().then([&](QWidget &modal) {
        stillOpen = modal.findChild<gui::EditField *>(QStringLiteral("ACODART")) != nullptr;
        for (QPushButton *b : modal.findChildren<QPushButton *>())
            if (b->text() == "&ANNULLA")
                b->click();
    });
    run(*window);
    EXPECT_EQ(refusal.text, GetParam().message);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(hashes(), before);
}

// Blank input counts as empty. A code already in the archive is refused, and so is the article's
// own code.
INSTANTIATE_TEST_SUITE_P(
    Codes, ArticleCodeChangeRefused,
    testing::Values(RefusedCase{"Empty", "", "Inserire il nuovo codice articolo !"},
                    RefusedCase{"Blanks", "   ", "Inserire il nuovo codice articolo !"},
                    RefusedCase{"AnotherArticles", "A10", "Il Codice A10 è già presente in archivio !"},
                    RefusedCase{"ItsOwn", "A1", "Il Codice A1 è già presente in archivio !"}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(ArticleCodeChange, AnInvoiceLineHeldElsewhereLeavesEveryTableUntouched)
{
    const auto before = hashes();
    OtherWorkstation other(folder());
    // Record 3 of FATTURE2 is the second A1 line. Holding it makes the change meet a lock partway
    // through.
    ASSERT_TRUE(other.hold({.table = "FATTURE2", .record = 3}));
    framework::ListWindow *window = openOnA1();
    ASSERT_TRUE(window);
    SeenBox busy, refusal;
    answerDialog("B1", "&CONFERMA");
    // The busy prompt is answered "Annulla", which leads to the refusal message. No watched file
    // changes, ARTICOLI included.
    modals().answer("Sì").answer("Sì").answer("Annulla", &busy).answer("OK", &refusal);
    run(*window);
    other.finish();
    EXPECT_EQ(busy.text, "Il Record è occupato da un altro utente !");
    EXPECT_EQ(refusal.text,
              "Un record dell'archivio FATTURE2 è bloccato da un altro utente !\n"
              "Cambio codice articolo non effettuato: nessun archivio è stato modificato !");
    EXPECT_EQ(hashes(), before);
    EXPECT_EQ(codes("ARTICOLI"), QStringList({"A1", "A10"}));
}

TEST_F(ArticleCodeChange, AWriteFaultMidwaySetsBackWhatWasWritten)
{
    // The new code is first shown to pass the dialog's check, so the failure below comes from the
    // write alone.
    ASSERT_TRUE(masterdata::newArticleCodeProblem("B1").isEmpty());
    FailFirstWrite fault("FATTURE2.DBF");
    table::OsFile::setFaults(&fault);
    const auto outcome = masterdata::changeArticleCode(1, "A1", "B1");
    table::OsFile::setFaults(nullptr);
    // Every table checked below is back to A1, and the code tag finds A1 and not B1.
    EXPECT_EQ(outcome.result, masterdata::CodeChangeOutcome::Failed);
    EXPECT_TRUE(outcome.message.startsWith("Errore di scrittura nell'archivio FATTURE2 !"))
        << outcome.message.toStdString();
    EXPECT_EQ(codes("ARTICOLI"), QStringList({"A1", "A10"}));
    EXPECT_EQ(codes("RIMANENZ"), QStringList({"A1"}));
    EXPECT_EQ(codes("CARICO"), QStringList({"A1", "A10"}));
    EXPECT_EQ(codes("FATTURE2"), QStringList({"A10", "A1", "A1"}));
    EXPECT_TRUE(seekFinds("ARTICOLI", "A1 "));
    EXPECT_FALSE(seekFinds("ARTICOLI", "B1 "));
}

TEST_F(ArticleCodeChange, ABatchTableIsRewrittenOnlyWhenPresent)
{
    // Absent: the change goes through without it.
    auto outcome = masterdata::changeArticleCode(1, "A1", "B1");
    ASSERT_EQ(outcome.result, masterdata::CodeChangeOutcome::Done) << outcome.message.toStdString();
    // With LOTTI absent it has no entry in rewritten. FATTURE2 counts its two A1 lines.
    EXPECT_EQ(outcome.rewritten.count("LOTTI"), 0u);
    EXPECT_EQ(outcome.rewritten["FATTURE2"], 2);

    // Present, as another program made it: rewritten as well.
    table::WorkArea::create("LOTTI", {{"LOTTO", 'C', 10, 0}, {"CODART", 'C', 20, 0}});
    addRecord("LOTTI", {{"LOTTO", xbase::Value(QStringLiteral("L1"))},
                        {"CODART", xbase::Value(QStringLiteral("B1"))}});
    addRecord("LOTTI", {{"LOTTO", xbase::Value(QStringLiteral("L2"))},
                        {"CODART", xbase::Value(QStringLiteral("B10"))}});
    outcome = masterdata::changeArticleCode(1, "B1", "C1");
    ASSERT_EQ(outcome.result, masterdata::CodeChangeOutcome::Done) << outcome.message.toStdString();
    EXPECT_EQ(codes("LOTTI"), QStringList({"C1", "B10"}));
    EXPECT_EQ(codes("FATTURE2"), QStringList({"A10", "C1", "C1"}));
}

TEST_F(ArticleCodeChange, ACodeCreatedMeanwhileIsRefusedAtTheWrite)
{
    // The dialog's check passed; then another workstation created the code.
    addArticle({"B1", "NUOVO"});
    const auto before = hashes();
    // changeArticleCode checks the new code again itself, so the code created after the dialog's
    // check is refused without any file being written.
    const auto outcome = masterdata::changeArticleCode(1, "A1", "B1");
    EXPECT_EQ(outcome.result, masterdata::CodeChangeOutcome::Refused);
    EXPECT_EQ(hashes(), before);
}
