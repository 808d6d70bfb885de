#include "list_window_fixture.h"

#include "framework/register_dialog.h"
#include "platform/gui/font_registry.h"

#include <QMessageBox>
#include <QTimer>

#include <functional>

// A register's edit dialog saving a new record while another workstation holds the table's
// append lock: whatever the user does while the save waits, the record is appended once.
namespace {

struct UserAct
{
    const char *name;
    std::function<void(framework::RegisterDialog &)> act;
};

void PrintTo(const UserAct &act, std::ostream *out)
{
    *out << act.name;
}

class RegisterSaveWait : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        modals().stop(); // the test answers its own windows
        onEdit = [this](int mode, framework::WindowRecord &record) { editDialog(mode, record); };
    }

    // The register's edit dialog, built on the framework's: a name and a town, "&SALVA".
    void editDialog(int mode, framework::WindowRecord &record)
    {
        framework::RegisterDialog dialog(mode, record, {"CODICE", "NOME", "CITTA"},
                                         gui::FontRegistry::font("Arial", 18));
        dialog.setExtent(0, 0, 12, 60);
        dialog.add(dialog.makeField("ANOME", "@!"), framework::GET_R(0.2), 10, 280, 12);
        dialog.add(dialog.makeField("ACITTA", "@!"), framework::GET_R(1.2), 10, 170, 12);
        dialog.addButtons(6, 1.5, 12);
        opened = &dialog;
        dialog.exec();
        opened = nullptr;
    }

    // F1 in the list, a name typed, SALVA clicked; while that save waits, the other workstation
    // lets go and the user does act, once. "Riprova" once the user has acted, "OK" recorded.
    void saveNewRecord(const std::function<void(framework::RegisterDialog &)> &act)
    {
        acted = false;
        saved.clear();
        bool saving = false;
        QTimer::singleShot(0, [&] {
            if (!opened) {
                ADD_FAILURE() << "the edit dialog is not up";
                return;
            }
            QApplication::setActiveWindow(opened);
            gui::EditField *name = opened->field("ANOME");
            name->setFocus();
            QTest::keyClicks(name, "moro");
            saving = true;
            QTest::mouseClick(opened->actionButton(), Qt::LeftButton);
            saving = false;
        });
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (acted || !saving || !opened)
                return;
            acted = true;
            secondWorkstation.release();
            act(*opened);
        });
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons()) {
                const QString text = button->text().remove(QLatin1Char('&'));
                if ((text == "Riprova" && acted) || text == "OK") {
                    if (text == "OK")
                        saved.push_back(box->text());
                    button->click();
                    return;
                }
            }
        });
        // Only so that a failing run ends: a dialog still open long after is closed.
        QTimer::singleShot(120000, [this] {
            if (opened) {
                ADD_FAILURE() << "the edit dialog stayed open";
                opened->done(QDialog::Rejected);
            }
        });
        user.start(10);
        answer.start(10);
        press(Qt::Key_F1);
        user.stop();
        answer.stop();
    }

    // The records named MORO in the table.
    static int savedRecords()
    {
        table::WorkArea probe;
        EXPECT_EQ(probe.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
        int count = 0;
        for (probe.goTop(); !probe.eof(); probe.skip(1))
            count += probe.value(u"NOME").text().trimmed() == "MORO";
        return count;
    }

    QPointer<framework::RegisterDialog> opened;
    bool acted = false;
    QStringList saved; // the texts of the boxes answered "OK"
};

class ASecondSave : public RegisterSaveWait, public testing::WithParamInterface<UserAct>
{
};

TEST_P(ASecondSave, WhileTheAppendWaitsWritesNothing)
{
    openWindow();
    ASSERT_TRUE(secondWorkstation.hold(appendLocked()));
    saveNewRecord(GetParam().act);
    ASSERT_TRUE(secondWorkstation.finish());
    EXPECT_TRUE(acted);
    EXPECT_EQ(saved.join(QStringLiteral(" | ")).toStdString(), "Voce Salvato !");
    EXPECT_EQ(savedRecords(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Framework, ASecondSave,
    testing::Values(UserAct{"AClickOnSalva",
                            [](framework::RegisterDialog &dialog) {
                                QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
                            }},
                    UserAct{"EnterInTheLastField",
                            [](framework::RegisterDialog &dialog) {
                                QTest::keyClick(dialog.field("ACITTA"), Qt::Key_Return);
                            }},
                    UserAct{"TheDialogsSaveReachedAgain",
                            [](framework::RegisterDialog &dialog) { dialog.save(); }}),
    [](const testing::TestParamInfo<UserAct> &info) { return std::string(info.param.name); });

} // namespace
