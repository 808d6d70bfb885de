/*
 * Checks the system information text and the about box that shows it. systemInfoText turns a
 * SystemFacts record into Italian lines, each ending in a carriage return. groupedNumber formats
 * counts with dot separators, and gather collects the facts of the running machine. PRG_INFO shows
 * the about dialog, whose system button opens the information box.
 */
#include "shell/zefoapp.h"

#include <gtest/gtest.h>

namespace {

// Facts of a sample workstation with round sizes, so every figure in the text can be worked out by
// hand.
shell::SystemFacts sampleFacts()
{
    shell::SystemFacts facts;
    facts.maker = "Costruttore";
    facts.build = "Versione 1.62 - Qt 6.4.2";
    facts.engine = "DBFCDX";
    facts.os = "Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)";
    // Padded with spaces; the Computer line shows it trimmed.
    facts.cpu = "  Intel(R) Xeon(R) CPU  ";
    facts.physicalBytes = 8LL * 1024 * 1024 * 1024;
    // 3 GB plus 512 KB, which is 3,145,728 + 512 = 3,146,240 KB in the memory line.
    facts.availableBytes = 3LL * 1024 * 1024 * 1024 + 512LL * 1024;
    facts.screen = QSize(1920, 1080);
    facts.userFolder = "/home/mario";
    facts.user = "mario";
    facts.host = "ufficio";
    facts.address = "192.168.1.20";
    facts.executable = "/opt/mureno/mureno";
    facts.dataFolder = "/srv/dati";
    facts.diskRoot = "/srv";
    facts.diskFreeBytes = 5LL * 1024 * 1024 * 1024 / 2; // 2.5 GB
    return facts;
}

// Each line ends in "\r", so splitting leaves an empty last piece, which is dropped.
QStringList linesOf(const QString &text)
{
    EXPECT_TRUE(text.endsWith('\r'));
    QStringList lines = text.split('\r');
    lines.removeLast();
    return lines;
}

TEST(SystemInfo, LinesOfAWorkstation)
{
    const QStringList lines = linesOf(shell::systemInfoText(sampleFacts()));
    // Physical memory is 8 x 1024 x 1024 = 8,388,608 KB. Sizes use dots for thousands and a comma
    // for decimals, and the disk figure is shown in GB from one gigabyte up.
    const QStringList expected = {
        "Costruttore",
        "Versione 1.62 - Qt 6.4.2",
        "Database Engine: DBFCDX  DBF/CDX",
        "",
        "Sistema Operativo: Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)",
        "Computer: Intel(R) Xeon(R) CPU",
        "Memoria Fisica: 8.388.608 KB  [8193 MB]",
        "Risoluzione Schermo: 1920 x 1080 pixel",
        "Cartella Utente: /home/mario",
        "Nome Utente: mario",
        "Nome Computer: ufficio",
        "Indirizzo IP: 192.168.1.20",
        "",
        "Percorso programma: /opt/mureno/mureno",
        "Percorso degli archivi:  /srv/dati",
        "Memoria disponibile: 3.146.240 KB  [3073 MB]",
        "Spazio libero su disco /srv:  2,50 GB"};
    EXPECT_EQ(lines, expected);
}

TEST(SystemInfo, ArgumentsLineOnlyWithArguments)
{
    shell::SystemFacts facts = sampleFacts();
    EXPECT_FALSE(shell::systemInfoText(facts).contains("Parametri programma"));
    facts.arguments = QStringList{"-x", "prova"};
    const QStringList lines = linesOf(shell::systemInfoText(facts));
    // The arguments are joined by spaces, and their line comes right after the program path line.
    const int at = int(lines.indexOf("Parametri programma:  -x prova"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at - 1], "Percorso programma: /opt/mureno/mureno");
}

TEST(SystemInfo, NoAddressLineWithoutNetworking)
{
    shell::SystemFacts facts = sampleFacts();
    facts.address.clear();
    EXPECT_FALSE(shell::systemInfoText(facts).contains("Indirizzo IP"));
}

TEST(SystemInfo, RemoteDiskHasNoFigure)
{
    shell::SystemFacts facts = sampleFacts();
    facts.diskRemote = true;
    EXPECT_EQ(linesOf(shell::systemInfoText(facts)).last(),
              "Spazio libero su disco: Disco Remoto non calcolabile");
}

TEST(SystemInfo, FreeSpaceBelowOneGigabyteInMegabytes)
{
    shell::SystemFacts facts = sampleFacts();
    // 1536 MB divided by 3 is 512 MB, below one gigabyte, so the figure is shown in MB with two
    // decimals.
    facts.diskFreeBytes = 1536LL * 1024 * 1024 / 3; // 512 MB
    EXPECT_EQ(linesOf(shell::systemInfoText(facts)).last(),
              "Spazio libero su disco /srv:  512,00 MB");
}

TEST(SystemInfo, GroupedNumbers)
{
    const std::vector<std::pair<std::int64_t, const char *>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-45000, "-45.000"}};
    for (const auto &[number, text] : cases)
        EXPECT_EQ(shell::groupedNumber(number), QString::fromLatin1(text));
}

// Only checks that gathering on the test machine fills these facts, not what their values are.
TEST(SystemInfo, GatheredFactsOfThisMachine)
{
    const shell::SystemFacts facts = shell::SystemFacts::gather();
    EXPECT_FALSE(facts.executable.isEmpty());
    EXPECT_GT(facts.physicalBytes, 0);
    EXPECT_FALSE(facts.host.isEmpty());
    EXPECT_FALSE(facts.diskRoot.isEmpty());
}

} // namespace

#include "framework/entry_registry.h"
#include "framework/program.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

TEST(AboutBox, SystemButtonShowsTheInformationAndOkCloses)
{
    framework::program().PRG_TIT = QStringLiteral("Mureno - Release 1.62");
    QString dialogCaption;
    QStringList buttons;
    QString boxCaption;
    QString boxText;
    // The first handler answers the about dialog. It notes every button text, keeps "&OK", and
    // takes whichever other button it finds as the system button.
    modals().then([&](QWidget &dialog) {
        dialogCaption = dialog.windowTitle();
        QPushButton *ok = nullptr;
        QPushButton *system = nullptr;
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            buttons << button->text();
            (button->text() == "&OK" ? ok : system) = button;
        }
        // Queued before the system button is clicked, so it answers the information box that click
        // opens; it closes that box, then clicks OK on the dialog 10 ms later from a timer tied to
        // the dialog.
        modals().then([&, dialog = &dialog, ok](QWidget &box) {
            boxCaption = box.windowTitle();
            if (auto *message = qobject_cast<QMessageBox *>(&box))
                boxText = message->text();
            box.close();
            QTimer::singleShot(10, dialog, [ok] { ok->click(); });
        });
        system->click();
    });
    EXPECT_TRUE(shell::PRG_INFO());
    EXPECT_EQ(dialogCaption, "Informazioni sul programma");
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&OK", "&Sistema"}));
    EXPECT_EQ(boxCaption, "Mureno - Release 1.62");
    EXPECT_TRUE(boxText.contains("Database Engine: DBFCDX  DBF/CDX")) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains("Percorso programma: "));
}

TEST(AboutBox, RegisteredAsTheInformationEntry)
{
    shell::registerAboutEntry();
    EXPECT_TRUE(framework::hasEntry("PRG_INFO"));
    // Re-registers PRG_INFO with nullptr once the check is done.
    framework::registerEntry("PRG_INFO", nullptr);
}

} // namespace
