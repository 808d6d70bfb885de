#include "invoice_fixture.h"

#include "documents/document_dialog.h"
#include "masterdata/clienti.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// What the user does to the invoice dialog while its save is under way.
struct UserAct
{
    const char *name;
    std::function<void(documents::DocumentDialog &)> act;
};

void PrintTo(const UserAct &act, std::ostream *out)
{
    *out << act.name;
}

const std::vector<UserAct> &secondSaves()
{
    static const std::vector<UserAct> acts = {
        {"AClickOnSalva",
         [](documents::DocumentDialog &dialog) {
             QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
         }},
        {"EnterOnSalva",
         [](documents::DocumentDialog &dialog) {
             QTest::keyClick(dialog.actionButton(), Qt::Key_Return);
         }},
        {"AltS",
         [](documents::DocumentDialog &dialog) {
             QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
         }},
        {"TheDialogsSaveReachedAgain", [](documents::DocumentDialog &dialog) { dialog.save(); }},
    };
    return acts;
}

// A new invoice of customer 1 with one line: 44,50 at 22 % makes 54,29.
class InvoiceSaveWaitTest : public InvoiceTest
{
protected:
    void SetUp() override
    {
        InvoiceTest::SetUp();
        modals().stop(); // the test answers its own windows
        addSeries("F", 1, 7, "A");
        // The frame and its message bar, where the wait is told.
        auto *frame = new QMainWindow;
        frame->setStatusBar(new QStatusBar);
        frame->show();
        messageBar = frame->statusBar();
    }

    void TearDown() override
    {
        documents::setAppendWaitMilliseconds(30000);
        InvoiceTest::TearDown();
    }

    static int storedInvoices()
    {
        table::WorkArea area;
        EXPECT_EQ(area.open("FATTURE", false), table::OpenResult::Opened);
        return int(area.visibleCount());
    }

    // Runs the new-invoice dialog as the program does and clicks SALVA. While that save is
    // under way, once ready() holds, the other workstation lets go of what it holds and the user
    // does act, once. Message boxes are answered as the user would: "Riprova" once the user has
    // acted, "OK" (its text recorded in saved).
    void runDialog(const std::function<bool()> &ready,
                   const std::function<void(documents::DocumentDialog &)> &act)
    {
        documents::DocumentState state =
            newInvoice(1, day("15-03-2026"), {priced("", "CONSULENZA", 22, 1, 44.5, 44.5)});
        state.rows.resize(1);
        documents::readPartyAgain(documents::invoiceKind(), state.buffers);
        acted = false;
        saved.clear();
        QPointer<documents::DocumentDialog> dialog;
        bool saving = false;
        QTimer::singleShot(0, [&] {
            dialog = qobject_cast<documents::DocumentDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the invoice dialog is not up";
                return;
            }
            QApplication::setActiveWindow(dialog);
            saving = true;
            QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
            saving = false;
        });
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (acted || !saving || !dialog || !ready())
                return;
            acted = true;
            const QCursor *cursor = QGuiApplication::overrideCursor();
            cursorMeanwhile = cursor ? std::optional(cursor->shape()) : std::nullopt;
            barMeanwhile = messageBar->currentMessage();
            secondWorkstation.release();
            act(*dialog);
        });
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons()) {
                const QString text = button->text().remove(QLatin1Char('&'));
                if (text == QStringLiteral("Riprova") && acted) {
                    button->click();
                    return;
                }
                if (text == QStringLiteral("OK")) {
                    saved.push_back(box->text());
                    button->click();
                    return;
                }
            }
        });
        // Only so that a failing run ends: a dialog still open long after is closed.
        QTimer::singleShot(120000, [&] {
            if (dialog && dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->closeAccepted();
            }
        });
        user.start(10);
        answer.start(10);
        documents::runDocumentDialog(documents::invoiceKind(), documents::invoiceLayout(), 1, state,
                                     QStringLiteral("Nuovo Fattura"), nullptr);
        user.stop();
        answer.stop();
    }

    QStatusBar *messageBar = nullptr;
    bool acted = false;
    QStringList saved; // the texts of the boxes answered "OK"
    std::optional<Qt::CursorShape> cursorMeanwhile;
    QString barMeanwhile;
};

class ASecondSave : public InvoiceSaveWaitTest, public testing::WithParamInterface<UserAct>
{
};

// Another workstation holds the customer ledger's append lock: the save has written the
// invoice and its line and waits to post its ledger row. A second save asked for meanwhile, by
// the mouse, the keyboard or the program, stores nothing: one invoice, one line, one ledger
// row, one number taken. The wait shows the busy cursor and says on the message bar what it
// waits for.
TEST_P(ASecondSave, DuringTheLedgerWaitStoresNothing)
{
    ASSERT_TRUE(secondWorkstation.hold({.table = "CONTACLI", .appendLock = true}));
    runDialog([] { return storedInvoices() == 1; }, GetParam().act);
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_TRUE(acted);
    EXPECT_EQ(saved.join(QStringLiteral(" | ")).toStdString(), "FATTURA SALVATA !");
    EXPECT_EQ(headers(),
              (std::vector<StoredHeader>{{7, "A", day("15-03-2026"), 1, "ROSSI MARIO", 54.29}}));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(posted(), (std::vector<PostedRow>{{"F", 7, "A", day("15-03-2026"), 1, 54.29}}));
    EXPECT_EQ(seriesCounter(1), 8);
    EXPECT_EQ(cursorMeanwhile, std::optional(Qt::WaitCursor));
    EXPECT_TRUE(barMeanwhile.contains(QStringLiteral("CONTACLI"))) << barMeanwhile.toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the usual cursor is back";
    EXPECT_EQ(messageBar->currentMessage().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Invoice, ASecondSave, testing::ValuesIn(secondSaves()),
                         [](const testing::TestParamInfo<UserAct> &info) {
                             return std::string(info.param.name);
                         });

// The wait ran out and the save asks "Riprova"/"Annulla": SALVA pressed behind the question
// starts no second save, and "Riprova" stores the invoice once.
TEST_F(InvoiceSaveWaitTest, SalvaPressedBehindTheRetryQuestionStoresNothing)
{
    documents::setAppendWaitMilliseconds(300);
    ASSERT_TRUE(secondWorkstation.hold({.table = "CONTACLI", .appendLock = true}));
    const auto retryQuestionUp = [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        return box && box->button(QMessageBox::Retry);
    };
    runDialog(retryQuestionUp, [](documents::DocumentDialog &dialog) {
        QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
        QTest::keyClick(dialog.actionButton(), Qt::Key_Return);
        dialog.save();
    });
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_TRUE(acted);
    EXPECT_EQ(saved.join(QStringLiteral(" | ")).toStdString(), "FATTURA SALVATA !");
    EXPECT_EQ(headers(),
              (std::vector<StoredHeader>{{7, "A", day("15-03-2026"), 1, "ROSSI MARIO", 54.29}}));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(posted(), (std::vector<PostedRow>{{"F", 7, "A", day("15-03-2026"), 1, 54.29}}));
    EXPECT_EQ(seriesCounter(1), 8);
}

} // namespace
