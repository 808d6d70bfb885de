#include "party_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

using masterdata::customers;

namespace {

const char *const kFolderVariable = "MURENO_PARTY_CHILD_FOLDER";

bool waitForFile(const QString &path, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// Answers every message box with its first button, keeping their texts.
class BoxAnswerer final : public QObject
{
public:
    BoxAnswerer()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            m_last = box;
            texts << box->text();
            box->buttons().first()->click();
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

// One workstation: opens the customer list and the new-customer dialog (which proposes the
// next code), says it is ready, waits for the go (the parent gives it when both are ready),
// then saves "name". The boxes it saw are
// returned.
QStringList saveNewCustomer(const QString &folder, const QString &role, const QString &name)
{
    masterdata::openList(customers());
    framework::ListWindow *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<framework::ListWindow *>(widget); w && w->isVisible())
            window = w;
    if (!window)
        return {QStringLiteral("no window")};
    BoxAnswerer answerer;
    QString proposed;
    QTimer::singleShot(10, [&] {
        auto *dialog =
            qobject_cast<masterdata::PartyEditDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        proposed = dialog->field(QStringLiteral("ACODCLI"))->text().trimmed();
        gui::EditField *field = dialog->field(QStringLiteral("ADESCLI"));
        field->setFocus();
        QTest::keyClicks(field, name);
        touch(folder + QStringLiteral("/READY_") + role);
        if (role == QStringLiteral("parent")) {
            // Both dialogs are open and both proposed their code: now both save at once.
            waitForFile(folder + QStringLiteral("/READY_child"));
            touch(folder + QStringLiteral("/GO"));
        }
        if (!waitForFile(folder + QStringLiteral("/GO")))
            return;
        dialog->actionButton()->click();
    });
    framework::callEdit(window->record(), 1);
    delete window;
    return QStringList{QStringLiteral("proposto ") + proposed} + answerer.texts;
}

} // namespace

// Run by TwoWorkstations as the other workstation.
TEST(DISABLED_PartyChild, SaveNew)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP();
    QDir::setCurrent(folder);
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    framework::program().PC_COD = QStringLiteral("@E 999,999");
    masterdata::declareRegister(customers());
    const QStringList seen =
        saveNewCustomer(folder, QStringLiteral("child"), QStringLiteral("FIGLIO"));
    QFile result(folder + QStringLiteral("/CHILD.TXT"));
    result.open(QIODevice::WriteOnly);
    result.write(seen.join(QLatin1Char('|')).toUtf8());
    result.close();
    table::workAreas().closeAll();
}

TEST_F(PartyTest, TwoWorkstationsSavingANewCustomerAtOnceGetDifferentCodes)
{
    addCustomers({{1, "UNO"}, {2, "DUE"}, {7, "SETTE"}});
    const QString folder = m_dir.path();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFolderVariable, folder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DISABLED_PartyChild.SaveNew"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());

    const QStringList mine = saveNewCustomer(folder, "parent", "PADRE");
    ASSERT_TRUE(child.waitForFinished(30000));
    QFile file(folder + "/CHILD.TXT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList theirs = QString::fromUtf8(file.readAll()).split('|');

    EXPECT_EQ(mine.value(0), "proposto 8");
    EXPECT_EQ(theirs.value(0), "proposto 8");

    table::WorkArea area;
    ASSERT_EQ(area.open("CLIENTI", false), table::OpenResult::Opened);
    area.setOrder(1);
    std::map<QString, int> codes;
    for (area.goTop(); !area.eof(); area.skip(1))
        codes[area.value(u"DESCLI").text().trimmed()] = int(area.value(u"CODCLI").number());
    area.close();
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_NE(codes["PADRE"], codes["FIGLIO"]);
    EXPECT_EQ(std::min(codes["PADRE"], codes["FIGLIO"]), 8);
    EXPECT_EQ(std::max(codes["PADRE"], codes["FIGLIO"]), 9);

    // The one that lost the code was told which code was saved.
    const QStringList &loser = codes["PADRE"] == 9 ? mine : theirs;
    const QStringList &winner = codes["PADRE"] == 9 ? theirs : mine;
    ASSERT_EQ(loser.size(), 3) << loser.join(" | ").toStdString();
    EXPECT_EQ(loser[1], "Il Codice 8 è stato usato nel frattempo da un'altra postazione:\n"
                        "Nominativo salvato con il Codice 9 !");
    EXPECT_EQ(loser[2], "Nominativo Salvato !");
    EXPECT_EQ(winner, QStringList({"proposto 8", "Nominativo Salvato !"}));
}
