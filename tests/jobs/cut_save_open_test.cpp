#include "job_fixture.h"

#include "documents/save_journal.h"
#include "framework/list_window.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"
#include "jobs/agenda.h"
#include "masterdata/clienti.h"
#include "platform/table/os_file.h"
#include "platform/table/table_error.h"
#include "setup/crea_db.h"
#include "support/document_dialog.h"
#include "support/list_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>

// A colleague's job card save cut right after it marked the customers' index for its change
// (the workstation died there) leaves CLIENTI out of date until the save is finished. Whoever
// opens CLIENTI meanwhile is told which save was cut and what finishes it; what asked does not
// open, and the windows and dialogs already open keep what they hold.
namespace {

// Every write after the first one to the named file is lost, as when the process dies there.
class DiesAfterFirstWriteTo final : public table::IoFaults
{
public:
    explicit DiesAfterFirstWriteTo(QString fileName) : m_fileName(std::move(fileName)) {}
    WriteFault beforeWrite(const QString &path, std::int64_t, std::int64_t size) override
    {
        if (m_dead)
            return {0, EIO};
        m_dead = QFileInfo(path).fileName().compare(m_fileName, Qt::CaseInsensitive) == 0;
        return {size, 0};
    }

private:
    QString m_fileName;
    bool m_dead = false;
};

const QString kCutCard = QStringLiteral("Mureno N. 4 del 15-03-2026 - ROSSI MARIO");

class CutSaveOpenTest : public JobTest
{
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        setJobCounter(1, 4);
        jobs::declareAgenda();
        documents::nameCutSavesAtOpen();
    }

    void TearDown() override
    {
        table::OsFile::setFaults(nullptr);
        framework::outOfDateTableWords() = nullptr;
        closeListWindows();
        JobTest::TearDown();
    }

    // A new card of customer 1 saved here and cut after its first write to CLIENTI.CDX.
    static void cutACardSave()
    {
        documents::DocumentState card = newCard(1, day("15-03-2026"), 0, {material("TUBO", 3, 10)});
        DiesAfterFirstWriteTo faults(QStringLiteral("CLIENTI.CDX"));
        table::OsFile::setFaults(&faults);
        EXPECT_THROW(jobs::MUR_REG(1, card), table::TableError);
        table::OsFile::setFaults(nullptr);
        // As another workstation finds it: the customers' index out of date, the record there.
        table::WorkArea customers;
        EXPECT_THROW((void)customers.open(QStringLiteral("CLIENTI"), false), table::IndexOutOfDate);
        EXPECT_EQ(QDir::current().entryList({QStringLiteral("SAL*.JRN")}, QDir::Files).size(), 1);
    }

    // The customer picker over a code typed into a dialog's field: the name chosen, nothing
    // when nothing was.
    static std::optional<QString> selectTyped(const QString &typed)
    {
        framework::EditBuffers buffers;
        for (const char *name : {"ACODCLI", "ADESCLI"})
            buffers.set(name, xbase::Value(QString()));
        buffers.set("ACODCLI", xbase::Value(typed));
        QWidget host;
        auto *code = new gui::EditField(buffers.ref("ACODCLI"), "@!", &host, 6);
        code->refresh();
        if (!masterdata::CLI_SEL(buffers, code))
            return std::nullopt;
        return buffers.value("ADESCLI").text().trimmed();
    }

    static framework::ListWindow *openAgenda()
    {
        jobs::MUR2_BRW(-1, {});
        return activate(lastShownListWindow());
    }

    // The words a message must hold to tell the cut save and what finishes it.
    static void expectCutSaveTold(const SeenBox &told)
    {
        EXPECT_TRUE(told.shown);
        EXPECT_EQ(told.caption, QStringLiteral("Apertura Archivio"));
        EXPECT_TRUE(told.text.contains(QStringLiteral("CLIENTI"))) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("Il salvataggio di ") + kCutCard +
                                       QStringLiteral(" si è interrotto")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("\"Utility\" > \"Verifica Archivi\"")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("prossimo avvio del programma")))
            << told.text.toStdString();
    }
};

// "[F1] Nuovo" on the agenda, already open when the colleague's save was cut: the customer
// selection tells the cut save instead of failing, opens neither its list nor the card, and
// the agenda stays as it was, as does an invoice being typed meanwhile.
TEST_F(CutSaveOpenTest, TheCustomerSelectionOfANewCardTellsTheCutSaveAndOpensNothing)
{
    framework::ListWindow *agenda = openAgenda();
    ASSERT_NE(agenda, nullptr);
    const std::uint32_t agendaRecords = agenda->record().area()->recordCount();
    DocumentEntry invoice;
    invoice.state = newInvoice(1, day("16-03-2026"), {priced("", "POSA CALDAIA", 22, 1, 80, 80)});
    documents::readPartyAgain(documents::invoiceKind(), invoice.state.buffers);
    masterdata::CLI_DATI(invoice.state.buffers);
    invoice.showDialog(documents::invoiceKind(), documents::invoiceLayout(), 1,
                       QStringLiteral("Nuovo Fattura"));

    cutACardSave();

    activate(agenda);
    SeenBox told;
    modals().then([](QWidget &prompt) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ROSSI"));
        button(prompt, QStringLiteral("&CERCA"))->click();
    });
    modals().answer(QStringLiteral("OK"), &told);
    const std::size_t shownBefore = modals().seen.size();
    EXPECT_NO_THROW(press(agenda, Qt::Key_F1));
    EXPECT_TRUE(QTest::qWaitFor([] { return modals().done(); }, 10000))
        << "the message was answered";
    expectCutSaveTold(told);
    EXPECT_EQ(modals().seen.size(), shownBefore + 1) << "one message, nothing after it";
    EXPECT_TRUE(modals().unexpected.isEmpty()) << modals().unexpected.join(u',').toStdString();
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && widget->inherits("framework::PickerDialog"));

    // Nothing closed, nothing lost.
    EXPECT_TRUE(agenda->isVisible());
    EXPECT_EQ(agenda->record().area()->recordCount(), agendaRecords);
    EXPECT_TRUE(invoice.dialog->isVisible());
    EXPECT_EQ(invoice.state.rows.at(0).description.trimmed(), QStringLiteral("POSA CALDAIA"));
    EXPECT_EQ(invoice.shown("NCL1"), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(invoice.shown("ATOTIMP"), QStringLiteral("80,00"));
}

// The same for whatever opens the table: a list window, a picker with a typed code, a
// document's own reading of its customer. With no save record naming the table (a cut the
// program cannot name), the words say what mends it all the same.
TEST_F(CutSaveOpenTest, EveryOpeningOfTheOutOfDateTableTellsItAndOpensNothing)
{
    struct Case
    {
        const char *name;
        std::function<bool()> open; // true when it opened what it was asked for
    };
    const std::vector<Case> cases = {
        {"the customers' list window",
         [] { return masterdata::CLI_BRW() && lastShownListWindow() != nullptr; }},
        {"the customer picker over a typed code",
         [] { return selectTyped(QStringLiteral("1")).has_value(); }},
        {"a document reading its customer again",
         [] {
             documents::DocumentState state = newInvoice(1, day("16-03-2026"), {});
             return documents::readPartyAgain(documents::invoiceKind(), state.buffers);
         }},
    };
    cutACardSave();
    for (const bool named : {true, false}) {
        if (!named) {
            for (const QString &record :
                 QDir::current().entryList({QStringLiteral("SAL*.JRN")}, QDir::Files))
                ASSERT_TRUE(QFile::remove(record));
        }
        for (const Case &opening : cases) {
            SCOPED_TRACE(std::string(opening.name) + (named ? ", save named" : ", unnamed"));
            SeenBox told;
            modals().answer(QStringLiteral("OK"), &told);
            bool opened = true;
            EXPECT_NO_THROW(opened = opening.open());
            EXPECT_FALSE(opened);
            EXPECT_TRUE(modals().done());
            if (named) {
                expectCutSaveTold(told);
            } else {
                EXPECT_EQ(told.caption, QStringLiteral("Apertura Archivio"));
                EXPECT_TRUE(told.text.startsWith(QStringLiteral(
                    "L'archivio CLIENTI non si può aprire ora: il suo indice non è aggiornato")))
                    << told.text.toStdString();
                EXPECT_TRUE(told.text.contains(QStringLiteral("\"Verifica Archivi\"")))
                    << told.text.toStdString();
            }
            EXPECT_EQ(lastShownListWindow(), nullptr);
            EXPECT_EQ(table::workAreas().areaOf(QStringLiteral("CLI_1")), 0);
        }
    }
}

// Once the next start has finished the save (as the message says), the same selection opens
// the customers as usual.
TEST_F(CutSaveOpenTest, OnceTheNextStartFinishedTheCutSaveTheCustomersOpenAgain)
{
    cutACardSave();
    table::workAreas().closeAll();
    modals().answerEveryBox(QStringLiteral("OK")); // what the start tells
    setup::GEN_DBF();
    ASSERT_FALSE(modals().seen.empty());
    EXPECT_TRUE(modals().seen.front().text.contains(kCutCard))
        << modals().seen.front().text.toStdString();
    EXPECT_EQ(jobCounter(1), 5);
    EXPECT_EQ(selectTyped(QStringLiteral("2")), QStringLiteral("BIANCHI SRL"));
}

} // namespace
