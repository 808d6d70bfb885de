#include "shell_fixture.h"

#include "accounts/movcli.h"
#include "accounts/schedules.h"
#include "framework/archives.h"
#include "framework/startup_steps.h"
#include "masterdata/vat_table.h"
#include "platform/gui/user_action.h"
#include "platform/table/work_area.h"
#include "setup/archive_list.h"
#include "setup/config.h"
#include "setup/crea_db.h"
#include "setup/indici.h"
#include "shell/application.h"
#include "shell/errorsys.h"
#include "shell/main_frame.h"
#include "shell/zefo.h"
#include "support/qt_print.h"
#include "warehouse/ver_mag.h"

#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <memory>
#include <vector>

using xbase::Value;

namespace {

// Every table of the program, in creation order.
QStringList allTables()
{
    QStringList names;
    for (const framework::Archive &archive : setup::archivesInCreationOrder())
        for (const framework::ArchiveTable &entry : archive.tables)
            names << QString::fromLatin1(entry.schema->name);
    return names;
}

const table::TableSchema &schemaOf(const QString &name)
{
    for (const framework::Archive &archive : setup::archivesInCreationOrder())
        for (const framework::ArchiveTable &entry : archive.tables)
            if (name == QLatin1String(entry.schema->name))
                return *entry.schema;
    throw std::invalid_argument("no such table");
}

// Cuts the last bytes off a file, as a copy or a disk cut short leaves it.
void cutShort(const QString &file, qint64 bytes)
{
    QFile data(file);
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    ASSERT_TRUE(data.resize(data.size() - bytes));
}

} // namespace

// The start as the program runs it: the error handler installed, inside the message loop,
// with every step of the start in place.
class DamagedStart : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell::setTerminateHook([this](int code) { m_exitCodes.push_back(code); });
        shell::setEventLoopRunning(true);
        m_oldGuard = gui::setActionGuard(shell::runGuarded);
        shell::PRG_INIT();
        // The steps of the start as the program's parts register them (their menu entries are
        // left out: the menu tests count on them unbuilt).
        framework::StartupSteps &steps = framework::startupSteps();
        steps.GEN_DBF = [] { setup::GEN_DBF(); };
        steps.LOAD_IVA = [] { masterdata::LOAD_IVA(); };
        steps.CFG_PRG_FIRST = [] { setup::CFG_PRG(QStringLiteral("noPAS")); };
        steps.companyName = [] { return setup::companyName(); };
        steps.CHK_SCA = [] { accounts::CHK_SCA(); };
        framework::rebuildFollowUps().VER_MAG = [](gui::MeterLabel &label, gui::Meter &meter) {
            return warehouse::VER_MAG(label, meter);
        };
        framework::rebuildFollowUps().VER_CONT = &accounts::VER_CONT;
        // A folder of a program that has run: every table and index, no settings file yet
        // (the configuration opens at every start).
        setup::GEN_DBF();
        // A record marked deleted in every table: a table whose index was rebuilt has been
        // packed too, so it has none left.
        for (const QString &name : allTables())
            addRecord(name, {}, true);
        addRecord("FORNITO", {{"CODFOR", Value(3)}, {"DESFOR", Value("ACME")}});
        addRecord("ARTICOLI", {{"CODART", Value("A1")}});
        addRecord("ARTICOLI", {{"CODART", Value("B2")}});
        m_frame.reset(shell::buildMainFrame());
    }
    void TearDown() override
    {
        modals().stop();
        m_frame.reset();
        framework::startupSteps() = {};
        framework::rebuildFollowUps() = {};
        gui::setActionGuard(m_oldGuard);
        shell::setEventLoopRunning(false);
        shell::setTerminateHook({});
        ShellTest::TearDown();
    }
    // The next modal window is "Report Errore": notes its error line and presses button.
    void answerReport(const QString &button)
    {
        modals().then([this, button](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Report Errore");
            if (auto *line = dialog.findChild<QPlainTextEdit *>())
                m_reports << line->toPlainText();
            if (QAbstractButton *pressed = buttonNamed(&dialog, button))
                pressed->click();
            else
                ADD_FAILURE() << "no " << button.toStdString() << " in the report";
        });
    }
    // The next modal window is a message box: notes it and presses OK.
    void answerBox()
    {
        modals().then<QMessageBox>([this](QMessageBox &box) {
            m_boxes.push_back(readBox(box));
            box.accept();
        });
    }
    // The configuration opens at this start; it is left with "&ESCI".
    void answerConfiguration()
    {
        modals().then<setup::ConfigDialog>([this](setup::ConfigDialog &dialog) {
            m_configurationOpened = true;
            dialog.reject();
        });
    }
    // The start delivered as the frame's first showing delivers it.
    void start()
    {
        shell::deliverGuarded([] { return shell::PRG_START(); });
    }

    gui::ActionGuard m_oldGuard;
    std::vector<int> m_exitCodes;
    std::unique_ptr<shell::MainFrame> m_frame;
    QStringList m_reports;
    std::vector<SeenBox> m_boxes;
    bool m_configurationOpened = false;
};

TEST_F(DamagedStart, ContinueGoesOnWithTheNextTableAndTheEndNamesTheDamagedOnes)
{
    ASSERT_TRUE(QFile::remove("CLIENTI.CDX"));
    ASSERT_TRUE(QFile::remove("FORNITO.FPT"));
    cutShort("ARTICOLI.DBF", 40);
    const QByteArray suppliers = fileHash("FORNITO.DBF");
    const QByteArray suppliersIndex = fileHash("FORNITO.CDX");
    const QByteArray articles = fileHash("ARTICOLI.DBF");
    const QByteArray articlesIndex = fileHash("ARTICOLI.CDX");

    // Each damaged table is reported once, in rebuild order; the stock recount, which needs the
    // articles, does not report them again.
    answerReport("&CONTINUA");
    answerReport("&CONTINUA");
    answerBox();
    answerConfiguration();
    start();

    EXPECT_TRUE(modals().done()) << "windows not seen: "
                                 << modals().unexpected.join(", ").toStdString();
    EXPECT_TRUE(m_exitCodes.empty());
    ASSERT_EQ(m_reports.size(), 2);
    EXPECT_TRUE(m_reports[0].contains("FORNITO.FPT")) << m_reports[0].toStdString();
    EXPECT_TRUE(m_reports[1].contains("ARTICOLI.DBF")) << m_reports[1].toStdString();

    // Every other table has its whole index again, and was packed by the rebuild.
    for (const QString &name : allTables()) {
        if (name == "FORNITO" || name == "ARTICOLI")
            continue;
        SCOPED_TRACE(name.toStdString());
        table::WorkArea area;
        ASSERT_EQ(area.open(name, false), table::OpenResult::Opened);
        EXPECT_EQ(area.recordCount(), 0u);
        EXPECT_EQ(area.orderCount(), int(schemaOf(name).tags.size()));
    }
    // Nothing was written over the damaged tables.
    EXPECT_EQ(fileHash("FORNITO.DBF"), suppliers);
    EXPECT_EQ(fileHash("FORNITO.CDX"), suppliersIndex);
    EXPECT_FALSE(QFile::exists("FORNITO.FPT"));
    EXPECT_EQ(fileHash("ARTICOLI.DBF"), articles);
    EXPECT_EQ(fileHash("ARTICOLI.CDX"), articlesIndex);

    // The end of the rebuild names them, why, and what to do; and the steps they stopped.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Verifica Archivi");
    const QString told = m_boxes[0].text;
    EXPECT_TRUE(told.startsWith("Questi archivi sono danneggiati")) << told.toStdString();
    EXPECT_TRUE(told.contains("FORNITO (FORNITO.FPT: manca il file dei memo)"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("ARTICOLI (ARTICOLI.DBF: archivio danneggiato"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Ripristinarne i file da una copia di sicurezza, poi eseguire "
                              "\"Utility\" > \"Verifica Archivi\"."))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Giacenze non ricalcolate: archivio ARTICOLI danneggiato"))
        << told.toStdString();
    EXPECT_FALSE(told.contains("CLIENTI")) << told.toStdString();
    EXPECT_FALSE(told.contains("in uso da un altro utente")) << told.toStdString();

    // The rest of the start ran: the configuration this folder asks for at every start opened.
    EXPECT_TRUE(m_configurationOpened);
    // Not a finished rebuild: the next start runs it again and names them again.
    EXPECT_TRUE(QFile::exists(setup::rebuildMarker()));
}

TEST_F(DamagedStart, TerminateStillEndsTheProgram)
{
    ASSERT_TRUE(QFile::remove("CLIENTI.CDX"));
    ASSERT_TRUE(QFile::remove("FORNITO.FPT"));
    // The test's stand-in for the ending returns: the start then goes on as after CONTINUA.
    answerReport("&TERMINA");
    modals().answerEveryBox("OK");
    modals().always<setup::ConfigDialog>([](setup::ConfigDialog &dialog) { dialog.reject(); });
    start();
    ASSERT_FALSE(m_exitCodes.empty());
    EXPECT_EQ(m_exitCodes.front(), 1);
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].contains("FORNITO.FPT")) << m_reports[0].toStdString();
}

TEST_F(DamagedStart, AStepThatMeetsADamagedTableIsNamedAtTheEndAndTheNextStepsRun)
{
    // No index is missing, so no rebuild runs: loading the VAT codes is the first to meet it.
    cutShort("CODIVA.DBF", 20);
    answerReport("&CONTINUA");
    answerConfiguration();
    answerBox();
    start();

    EXPECT_TRUE(modals().done()) << "windows not seen: "
                                 << modals().unexpected.join(", ").toStdString();
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].contains("CODIVA.DBF")) << m_reports[0].toStdString();
    EXPECT_TRUE(m_configurationOpened);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Mureno - Release 1.62");
    const QString told = m_boxes[0].text;
    EXPECT_TRUE(told.startsWith("La partenza del programma non ha potuto completare:\n"
                                "caricamento dei codici I.V.A. (CODIVA.DBF: archivio danneggiato"))
        << told.toStdString();
    EXPECT_TRUE(
        told.endsWith("Se un archivio \u00e8 danneggiato, ripristinarne i file da una copia "
                      "di sicurezza, poi eseguire \"Utility\" > \"Verifica Archivi\"."))
        << told.toStdString();
}
