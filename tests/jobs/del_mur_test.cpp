/*
 * Tests jobs::DEL_MUR, which deletes one customer's job cards and job accounting after a password
 * prompt, a customer list and two confirmations, ending with a message box. The fixture fills
 * MURENO, MURENO2, CONTAMUR and SCARICO for customers 7 and 8 (and receipts only for 9), opens a
 * job-accounting window, and hashes SCARICO.DBF and CLIENTI.DBF so a test can prove those files
 * untouched. Each test queues its dialog answers on modals() before calling DEL_MUR, then counts
 * the rows left per customer. The message text builder is also checked on its own.
 */
#include "job_window_fixture.h"

#include "framework/startup_steps.h"
#include "jobs/del_mur.h"
#include "masterdata/schemas.h"
#include "platform/gui/meter_dialog.h"
#include "setup/access_password.h"
#include "setup/password_dialog.h"
#include "support/other_workstation.h"
#include "warehouse/schemas.h"

#include <QComboBox>
#include <QSettings>

namespace {

// Live records of a table per customer code.
std::map<int, int> rowsPerCustomer(const QString &table)
{
    // Every record the scan visits is counted under its CODCLI cut to int; a customer with no rows
    // has no key at all, so comparing whole maps also proves absence.
    std::map<int, int> rows;
    table::WorkArea area;
    // EXPECT, not ASSERT: gtest's ASSERT macros only work in functions returning void.
    EXPECT_EQ(area.open(table, false), table::OpenResult::Opened);
    for (area.goTop(); !area.eof(); area.skip())
        ++rows[int(area.value(u"CODCLI").number())];
    return rows;
}

} // namespace

// Two customers with job cards, lines, charges, receipts and unload rows; the access password
// "SEGRETO" set for the test; an open job-accounting window.
class DeleteJobs : public JobAccountingTest
{
protected:
    static void SetUpTestSuite()
    {
        // QSettings' system scope is pointed at this temporary folder for the whole suite, so the
        // access password written below goes to a throwaway INI file.
        s_settings = new QTemporaryDir;
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, s_settings->path());
        // Stored as "Segreto"; the tests get past the prompt with "SEGRETO" and "segreto " but not
        // with "ALTRA".
        ASSERT_TRUE(setup::setAccessPassword(QStringLiteral("Segreto")));
    }
    static void TearDownTestSuite()
    {
        delete s_settings;
        s_settings = nullptr;
    }

    void SetUp() override
    {
        JobAccountingTest::SetUp();
        // The real password dialog is shown, so a handler queued on modals() can type into it.
        framework::passwordPrompt() = [] { return setup::PASSWORD(); };
        // Counts the closes a deletion asks for: one after a full deletion, none when the user
        // says no.
        framework::childWindowCloser() = [this] {
            ++closed;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (qobject_cast<framework::ListWindow *>(widget))
                    widget->close();
        };
        // SCARICO exists so the unload rows below are there for deletion to leave alone.
        makeTable(warehouse::SCARICO);
        // ROSSI's job counter is 3, matching his three cards; the CLIENTI.DBF hash is taken after
        // this, so a changed counter would change the hash.
        setCounter(7, 3);
        // Per card of customer 7: two lines, one charge, one unload row. With the receipt below,
        // ROSSI has 3 MURENO rows and 4 CONTAMUR rows.
        for (int number : {1, 2, 3}) {
            addJob(7, "ROSSI", number, day("05-03-2011"), "VIA ROMA", 100.0 * number);
            addJobLine(7, number, day("05-03-2011"), "VITE", 10);
            addJobLine(7, number, day("05-03-2011"), "", 0);
            addCharge(7, "ROSSI", number, day("05-03-2011"), "VIA ROMA", 100.0 * number);
            addRecord("SCARICO", {{"CODCLI", 7}, {"MURNUM", number}, {"CODART", "VITE"}, {"QT", 10}});
        }
        addReceipt(7, "ROSSI", day("20-03-2011"), 50.00);
        addJob(8, "BIANCHI", 1, day("06-03-2011"), "PIAZZA", 80.0);
        addJobLine(8, 1, day("06-03-2011"), "VITE", 1);
        addCharge(8, "BIANCHI", 1, day("06-03-2011"), "PIAZZA", 80.0);
        // Customer 9 has CONTAMUR rows but no card, so the customer list never offers it.
        addReceipt(9, "VERDI", day("20-03-2011"), 10.00); // receipts, no job card
        window = activate(jobs::MMUR2_BRW(0, {}));
        ASSERT_TRUE(window);
        // Hashed last, after every setup write, so only the test's own changes can differ.
        unloads = fileHash(path("SCARICO.DBF"));
        customers = fileHash(path("CLIENTI.DBF"));
    }

    void TearDown() override
    {
        framework::passwordPrompt() = nullptr;
        framework::childWindowCloser() = nullptr;
        JobAccountingTest::TearDown();
    }

    // Every CLIENTI record with the code is locked and rewritten; an ASSERT failing here only
    // leaves this helper.
    static void setCounter(int customer, int counter)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(u"CODCLI").number() == customer) {
                ASSERT_TRUE(area.lockRecord());
                area.setValue(u"PRGMUR", xbase::Value(counter));
                area.commit();
            }
    }

    // The password typed, then the customer chosen by name from the list (whose names are
    // kept in listed).
    void passwordAndCustomer(const QString &password, const QString &customer)
    {
        // Two handlers, taken in order: the password dialog first, then the customer list.
        modals().then([password](QWidget &dialog) {
            QTest::keyClicks(QApplication::focusWidget(), password);
            button(dialog, "&CONFERMA")->click();
        });
        modals().then([this, customer](QWidget &dialog) {
            caption = dialog.windowTitle();
            auto *list = dialog.findChild<QComboBox *>();
            ASSERT_TRUE(list);
            for (int i = 0; i < list->count(); ++i)
                listed << list->itemText(i);
            // A name not in the list gives index -1, which leaves the combo box with no selection.
            list->setCurrentIndex(listed.indexOf(customer));
            button(dialog, "&CONFERMA")->click();
        });
    }

    static QTemporaryDir *s_settings;
    framework::ListWindow *window = nullptr;
    int closed = 0;
    QString caption;
    QStringList listed;
    QByteArray unloads, customers;
};

QTemporaryDir *DeleteJobs::s_settings = nullptr;

TEST_F(DeleteJobs, NoToEitherQuestionDeletesNothingAndKeepsTheWindows)
{
    // First round answers "No" at the first question; second answers "Sì" then "No" at the second.
    // Neither may delete anything.
    for (const char *no : {"first", "second"}) {
        SCOPED_TRACE(no);
        listed.clear();
        // boxesSince(mark) then returns only this round's message boxes.
        const std::size_t mark = modals().seen.size();
        passwordAndCustomer("segreto ", "ROSSI");
        if (QLatin1String(no) == QLatin1String("first")) {
            modals().answer("No");
        } else {
            modals().answer("Sì");
            modals().answer("No");
        }
        EXPECT_TRUE(jobs::DEL_MUR());
        EXPECT_TRUE(modals().done());
        const std::vector<SeenBox> boxes = boxesSince(mark);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].caption, "Elimina Schede Mureno e Contabilita' Mureno Cliente");
        EXPECT_EQ(boxes[0].text, "CONFERMI CANCELLAZIONE MURENO\nROSSI ?");
        // Only the second round reaches the second question.
        if (boxes.size() > 1) {
            EXPECT_EQ(boxes[1].text, "SEI SICURO ?");
        }
    }
    EXPECT_EQ(caption, "Elimina Schede Mureno e Contabilita' Mureno Cliente");
    EXPECT_EQ(listed, (QStringList{"BIANCHI", "ROSSI"})) << "only customers with a job card";
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rowsPerCustomer("MURENO"), (std::map<int, int>{{7, 3}, {8, 1}}));
    EXPECT_EQ(rowsPerCustomer("CONTAMUR"), (std::map<int, int>{{7, 4}, {8, 1}, {9, 1}}));
}

TEST_F(DeleteJobs, AWrongPasswordEndsWithoutAsking)
{
    // Only the password handler is queued: a wrong password must show no further dialog and no
    // message box.
    modals().then([](QWidget &dialog) {
        QTest::keyClicks(QApplication::focusWidget(), "ALTRA");
        button(dialog, "&CONFERMA")->click();
    });
    EXPECT_TRUE(jobs::DEL_MUR());
    EXPECT_TRUE(modals().done());
    EXPECT_TRUE(modals().seen.empty());
    EXPECT_EQ(rowsPerCustomer("MURENO"), (std::map<int, int>{{7, 3}, {8, 1}}));
}

// Both confirmations accepted, then the closing message answered. ROSSI's rows go from MURENO,
// MURENO2 and CONTAMUR (receipt too); 8's and 9's stay.
TEST_F(DeleteJobs, YesDeletesTheCustomersCardsLinesAndRowsAndNothingElse)
{
    passwordAndCustomer("SEGRETO", "ROSSI");
    modals().answer("Sì");
    modals().answer("Sì");
    SeenBox done;
    modals().answer("OK", &done);
    EXPECT_TRUE(jobs::DEL_MUR());
    EXPECT_TRUE(modals().done());
    EXPECT_EQ(done.caption, "Mureno");
    EXPECT_EQ(done.text,
              "TUTTE LE SCHEDE MURENO E CONTABILITA' MURENO DI\nROSSI\nSONO STATE CANCELLATE !");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rowsPerCustomer("MURENO"), (std::map<int, int>{{8, 1}}));
    EXPECT_EQ(rowsPerCustomer("MURENO2"), (std::map<int, int>{{8, 1}}));
    EXPECT_EQ(rowsPerCustomer("CONTAMUR"), (std::map<int, int>{{8, 1}, {9, 1}}));
    EXPECT_EQ(fileHash(path("SCARICO.DBF")), unloads) << "the unload rows stay";
    EXPECT_EQ(fileHash(path("CLIENTI.DBF")), customers) << "the job counter stays (3)";
    // No progress meter may stay visible once the deletion has returned.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<gui::MeterDialog *>(widget) && widget->isVisible());
}

TEST_F(DeleteJobs, ARecordLockedElsewhereStaysAndTheMessageSaysSo)
{
    OtherWorkstation other(folder());
    // Lines are added card by card, two each: card 1's lines are records 1 and 2, so record 3 is
    // card 2's first line.
    ASSERT_TRUE(other.hold({.table = "MURENO2", .record = 3})); // ROSSI's second card's first line
    passwordAndCustomer("SEGRETO", "ROSSI");
    modals().answer("Sì");
    modals().answer("Sì");
    // Declining the lock retry leaves that line in place, so MURENO keeps all three of ROSSI's
    // cards while his other lines and all his CONTAMUR rows go.
    modals().answer("Annulla"); // the retry question of the lock
    SeenBox done;
    modals().answer("OK", &done);
    EXPECT_TRUE(jobs::DEL_MUR());
    // Releases the other workstation's lock before the second run.
    other.finish();
    EXPECT_EQ(done.text, "SCHEDE MURENO E CONTABILITA' MURENO DI\nROSSI\nCANCELLAZIONE NON COMPLETA !\n"
                         "1 RECORD IN USO SU UN'ALTRA POSTAZIONE NON E' STATO CANCELLATO.\n"
                         "LE SCHEDE MURENO DEL CLIENTE SONO RIMASTE.\n"
                         "RIPETERE LA CANCELLAZIONE PER COMPLETARLA.");
    EXPECT_EQ(rowsPerCustomer("MURENO"), (std::map<int, int>{{7, 3}, {8, 1}}));
    EXPECT_EQ(rowsPerCustomer("MURENO2"), (std::map<int, int>{{7, 1}, {8, 1}}));
    EXPECT_EQ(rowsPerCustomer("CONTAMUR"), (std::map<int, int>{{8, 1}, {9, 1}}));

    // Run again, the lock gone: the rest goes.
    passwordAndCustomer("SEGRETO", "ROSSI");
    modals().answer("Sì");
    modals().answer("Sì");
    modals().answer("OK", &done);
    EXPECT_TRUE(jobs::DEL_MUR());
    EXPECT_EQ(done.text,
              "TUTTE LE SCHEDE MURENO E CONTABILITA' MURENO DI\nROSSI\nSONO STATE CANCELLATE !");
    EXPECT_EQ(rowsPerCustomer("MURENO"), (std::map<int, int>{{8, 1}}));
    EXPECT_EQ(rowsPerCustomer("MURENO2"), (std::map<int, int>{{8, 1}}));
}

TEST(DeletionMessage, CountsWhatStayed)
{
    // The builder joins lines with \r; the boxes captured in the tests above show \n.
    EXPECT_EQ(jobs::deletionMessage("ROSSI", {true, 5, 0, {}, false}),
              "TUTTE LE SCHEDE MURENO E CONTABILITA' MURENO DI\rROSSI\rSONO STATE CANCELLATE !");
    // With a count of 2 the text turns plural ("SONO STATI CANCELLATI"), against the singular for
    // 1 above, and the listed table follows "ARCHIVI NON APERTI".
    EXPECT_EQ(jobs::deletionMessage("ROSSI", {true, 5, 2, {"CONTAMUR"}, true}),
              "SCHEDE MURENO E CONTABILITA' MURENO DI\rROSSI\rCANCELLAZIONE NON COMPLETA !\r"
              "2 RECORD IN USO SU UN'ALTRA POSTAZIONE NON SONO STATI CANCELLATI.\r"
              "LE SCHEDE MURENO DEL CLIENTE SONO RIMASTE.\r"
              "ARCHIVI NON APERTI: CONTAMUR.\rRIPETERE LA CANCELLAZIONE PER COMPLETARLA.");
}
