/*
 * Prints the privacy letter (STA_PRVCY) for the first customer or supplier into a preview whose
 * printer records onto an A4 recording device. It then replays each recorded page into a recording
 * paint device and checks where each text landed on a grid of 80 columns by 60 rows. The fixture
 * fixes the program date and swaps the printer's device factory and the preview's registered
 * check, restoring all three in TearDown. writeFirm writes the configuration that supplies the
 * letter's heading; print opens the table, goes to its first record and prints; previewPage
 * collects the placed texts and closes the preview.
 */
#include "party_fixture.h"

#include "framework/config_file.h"
#include "framework/zefofw.h"
#include "masterdata/privacy.h"
#include "platform/print/recording_paint_device.h"
#include "platform/xbase/dates.h"
#include "printing/page_playback.h"
#include "printing/printing_fixture.h"
#include "printing/rpreview.h"

#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

using Page = std::vector<print::DrawnItem>;

// The notice after its greeting and article 7, line by line, as the letter must print them.
const char *const kFixedLines[] = {
    "desideriamo informarLa che il  D.Lgs. n. 196 del 30 giugno 2003,  \"Codice in materia di protezione dei dati personali\",  prevede  la tutela",
    "delle persone e di altri soggetti rispetto al trattamento dei dati personali. Secondo la normativa indicata, tale trattamento sarà improntato",
    "ai principi di correttezza,  liceità e trasparenza e di tutela della Sua riservatezza e dei Suoi diritti.",
    "Ai sensi dell'articolo 13 del D.lgs.n.196/2003, pertanto, Le forniamo le seguenti informazioni:",
    "1. I dati da Lei forniti verranno trattati per gli adempimenti derivanti da obblighi contrattuali,  contabili e commerciali;",
    "2. Il trattamento sarà effettuato con le seguenti modalità: con e senza l'ausilio di strumenti elettronici;",
    "3. Il conferimento dei dati  è facoltativo  e  l'eventuale rifiuto di fornirli,  potrebbe  comportare la mancata  o parziale",
    "    esecuzione del contratto o la mancata prosecuzione del rapporto;",
    "4. I dati potranno essere comunicati a terzi per completamento di adempimenti obbligatori. Se nel trattamento sono",
    "    coinvolti anche dati sensibili, occorre integrare la dichiarazione con la seguente dicitura: Il trattamento riguarderà",
    "    anche dati personali rientranti nel novero dei dati \"sensibili\";",
    "5. I dati in questione  potranno  essere  comunicati  ad altri soggetti  per assolvere ad obblighi contrattuali, contabili,",
    "    fiscali e del mureno o comunque, per espletare altri adempimenti di legge;",
    "6. In ogni momento potrà esercitare i Suoi diritti nei confronti del titolare del trattamento,  ai sensi dell'articolo 7  del",
    "    D.Lgs. n. 196/2003, che per Sua comodità riproduciamo integralmente:",
    "1. L'interessato  ha diritto  di ottenere  la  conferma  dell'esistenza  o  meno  di dati personali che lo riguardano,  anche  se  non  ancora",
    "    registrati, e la loro comunicazione in forma intelligibile.",
    "2. L'interessato ha diritto di ottenere l'indicazione:",
    "    a) dell'origine dei dati personali;",
    "    b) delle finalità e modalità del trattamento;",
    "    c) della logica applicata in caso di trattamento effettuato con l'ausilio di strumenti elettronici;",
    "    d) degli estremi identificativi del titolare,dei responsabili e del rappresentante designato ai sensi dell'art.5 comma 2;",
    "    e) dei soggetti o delle categorie di soggetti  ai quali i dati personali possono essere comunicati  o che possono venirne a conoscenza",
    "        in qualità di rappresentante designato nel territorio dello Stato, di responsabili o incaricati.",
    "3. L'interessato ha diritto di ottenere:",
    "    a) l'aggiornamento, la rettificazione ovvero, quando vi ha interesse, l'integrazione dei dati;",
    "    b) la cancellazione, la trasformazione in forma anonima o il blocco dei dati trattati in violazione di legge",
    "    c) l'attestazione  che  le  operazioni  di  cui  alle lettere  a)  e  b)  sono state portate  a conoscenza,  anche  per quanto riguarda il loro",
    "        contenuto,  di coloro ai quali i dati sono stati comunicati o diffusi, eccettuato  il caso in cui tale adempimento si rivela impossibile o",
    "        comporta un impiego di mezzi manifestamente sproporzionato rispetto al diritto tutelato.",
    "4. L'interessato ha diritto di opporsi, in tutto o in parte:",
    "   a) per motivi legittimi al trattamento dei dati personali che lo riguardano,ancorchè pertinenti allo scopo della raccolta;",
    "   b) al trattamento di dati personali che lo riguardano  a fini di invio di materiale pubblicitario  o di vendita diretta  o per il compimento di",
    "       ricerche di mercato o di comunicazione commerciale.",
};

// A text of the page with its place on the grid: the row of its top, the columns where it
// starts and ends.
struct Placed
{
    QString text;
    // In grid units, where a row is a sixtieth of the page's height and a column an eightieth of
    // its width, rounded to tenths by previewPage. row is taken from the top of the text's bounds,
    // start and end from its baseline.
    double row = 0;
    double start = 0;
    double end = 0;
    // Kept so the tests can tell bold titles from the plain notice text.
    QFont font;
};

} // namespace

class PrivacyLetter : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // A fixed program date, so the place-and-date line prints a known text.
        framework::program().PRG_DATA = xbase::ctod(QStringLiteral("14-05-2026"));
        m_previousDevice = printing::TPrinter::setDeviceFactory(
            [] { return std::make_unique<print::RecordingPageDevice>(print::RecordingPageDevice::a4(600)); });
        // Answers false for every type.
        m_previousCheck = printing::TPreview::setRegisteredCheck([](const QString &) { return false; });
    }
    void TearDown() override
    {
        printing::TPrinter::setDeviceFactory(m_previousDevice);
        printing::TPreview::setRegisteredCheck(m_previousCheck);
        // An empty date undoes the date fixed in SetUp.
        framework::program().PRG_DATA = xbase::Date();
        PartyTest::TearDown();
    }

    // vat and fiscal may be empty or equal, which changes the heading's fourth line (see the
    // FirmCase values). The phone has a default because only the heading test checks it.
    static void writeFirm(const char *vat, const char *fiscal, const char *phone = "06 5550123")
    {
        framework::Settings firm;
        firm.rag1 = QStringLiteral("ZEFO IMPIANTI");
        firm.rag2 = QStringLiteral("S.R.L.");
        firm.via = QStringLiteral("VIA APPIA 12");
        firm.cap = QStringLiteral("00100");
        firm.citta = QStringLiteral("ROMA");
        firm.prov = QStringLiteral("RM");
        firm.piva = QString::fromLatin1(vat);
        firm.cf = QString::fromLatin1(fiscal);
        firm.tel = QString::fromLatin1(phone);
        QString error;
        ASSERT_TRUE(framework::ConfigFile::write(QDir::currentPath(), firm.toValues(), &error))
            << error.toStdString();
    }

    // The letter of the first customer (or supplier), printed; its one page, placed.
    std::vector<Placed> print(const QString &table, const QString &type)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; a failed
        // open returns an empty page, which the callers' checks then reject.
        const framework::OpenTable opened = framework::APRI_DB(table);
        EXPECT_TRUE(opened);
        if (!opened)
            return {};
        // The letter is printed for the record the area is on, so the first record is selected
        // first.
        opened.area().goTop();
        EXPECT_TRUE(masterdata::STA_PRVCY(opened.alias(), type));
        return previewPage();
    }

    // The page of the preview that opened, its texts placed on the grid; the preview closes.
    std::vector<Placed> previewPage()
    {
        std::vector<Placed> placed;
        int pages = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<printing::TPreview *>(widget);
            if (!preview || !preview->device())
                continue;
            const printing::TPrinter &printer = *preview->device();
            // Example: on a page 6000 units high a row is 100 units, so a text whose bounds start
            // at 398 is placed on row round(39.8) / 10 = 3.98, rounded to 4.0.
            const double rowHeight = printer.nVertRes() / 60.0;
            const double columnWidth = printer.nHorzRes() / 80.0;
            // Each file the printer kept is one page, replayed at the printer's resolution.
            for (const QString &file : printer.aMeta()) {
                ++pages;
                print::RecordingPaintDevice page(printer.nHorzRes(), printer.nVertRes(), 600);
                QPainter painter(&page);
                EXPECT_TRUE(printing::playPage(painter, file, printer.nHorzRes(), printer.nVertRes()));
                painter.end();
                for (const print::DrawnItem &item : page.items())
                    if (item.kind == print::DrawnItem::Kind::Text)
                        placed.push_back({item.text, std::round(item.bounds.top() / rowHeight * 10) / 10,
                                          std::round(item.baseline.x() / columnWidth * 10) / 10,
                                          std::round((item.baseline.x() + item.width) / columnWidth * 10) / 10,
                                          item.font});
            }
            preview->close();
        }
        // Lets the closed preview be dealt with before the test goes on, so it no longer counts
        // among the top-level widgets.
        QApplication::processEvents();
        // Counted over every preview found, so a second page or a second preview fails here.
        EXPECT_EQ(pages, 1);
        return placed;
    }

    static QStringList texts(const std::vector<Placed> &page)
    {
        QStringList all;
        for (const Placed &p : page)
            all << p.text;
        return all;
    }
    // Returns the first text that matches exactly, or nullptr; callers assert on the result before
    // using it.
    static const Placed *find(const std::vector<Placed> &page, const QString &text)
    {
        for (const Placed &p : page)
            if (p.text == text)
                return &p;
        return nullptr;
    }

private:
    printing::TPrinter::DeviceFactory m_previousDevice;
    printing::TPreview::RegisteredCheck m_previousCheck;
};

TEST_F(PrivacyLetter, CustomerLetterWithItsSevenLineAddressAndTheFirmHeading)
{
    writeFirm("01234567890", "01234567890");
    addCustomers({{1, "ROSSI MARIO", "C/O STUDIO BIANCHI", "VIA ROMA 1", "MILANO", "MI", "20100",
                   "09876543210", "RSSMRA80A01F205X"}});
    // This customer has a second name, a VAT number and a fiscal code, so the address block has
    // all seven lines.
    const std::vector<Placed> page = print("CLIENTI", "CLI");
    ASSERT_FALSE(page.empty());

    // The firm's heading, one line a row from row 1 at column 3; the telephone on row 5.
    const struct
    {
        const char *text;
        double row;
    } heading[] = {{"ZEFO IMPIANTI S.R.L.", 1},
                   {"VIA APPIA 12", 2},
                   {"00100  ROMA  RM", 3},
                   {"Partita IVA e Codice Fiscale: 01234567890", 4},
                   {"Tel. 06 5550123", 5}};
    for (const auto &line : heading) {
        const Placed *placed = find(page, QString::fromUtf8(line.text));
        ASSERT_TRUE(placed) << line.text;
        EXPECT_NEAR(placed->row, line.row, 0.25) << line.text;
        EXPECT_NEAR(placed->start, 3, 0.05) << line.text;
    }
    const Placed *title = find(page, "INFORMATIVA SULLA PRIVACY - EX ART. 13 D.Lgs. 196/2003");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->row, 7, 0.25);
    EXPECT_NEAR(title->start, 18, 0.05);
    EXPECT_TRUE(title->font.bold());

    // The address block: seven lines ending at column 76, from row 9.
    const QStringList address = {"Spett.le", "ROSSI MARIO", "C/O STUDIO BIANCHI", "VIA ROMA 1",
                                 "20100  MILANO  MI", "Partita IVA: 09876543210",
                                 "Codice Fiscale: RSSMRA80A01F205X"};
    // Each line sits one row below the previous one, and all end at column 76, which makes the
    // block right-aligned.
    for (int i = 0; i < address.size(); ++i) {
        const Placed *placed = find(page, address[i]);
        ASSERT_TRUE(placed) << address[i].toStdString();
        EXPECT_NEAR(placed->row, 9 + i, 0.25) << address[i].toStdString();
        EXPECT_NEAR(placed->end, 76, 0.1) << address[i].toStdString();
    }

    // The notice and article 7, every line as it stands, at column 3.
    const QStringList printed = texts(page);
    const Placed *greeting = find(page, "Gentile cliente,");
    ASSERT_TRUE(greeting);
    EXPECT_NEAR(greeting->row, 17, 0.25);
    // Each fixed line is searched from just after the previous match, so a line that is missing or
    // out of place gives -1. The loop then stops, because -1 cannot index the page.
    int at = int(printed.indexOf("Gentile cliente,"));
    for (const char *line : kFixedLines) {
        at = int(printed.indexOf(QString::fromUtf8(line), at + 1));
        EXPECT_GE(at, 0) << "missing or out of order: " << line;
        if (at < 0)
            return;
        EXPECT_NEAR(page[std::size_t(at)].start, 3, 0.05) << line;
        EXPECT_LE(page[std::size_t(at)].end, 80) << "cut off at the page's edge: " << line;
        EXPECT_FALSE(page[std::size_t(at)].font.bold()) << line;
    }
    // The paragraph mark: 0,6 of a row between the notice's fourth and fifth lines.
    const Placed *fourth = find(page, QString::fromUtf8(kFixedLines[2]));
    const Placed *fifth = find(page, QString::fromUtf8(kFixedLines[3]));
    EXPECT_NEAR(fifth->row - fourth->row, 1.4, 0.15);
    const Placed *decree = find(page, "DECRETO LEGISLATIVO N. 196/2003. Art. 7 - Diritto di accesso "
                                      "ai dati personali ed altri diritti");
    ASSERT_TRUE(decree);
    EXPECT_NEAR(decree->start, 14.5, 0.05);
    EXPECT_TRUE(decree->font.bold());
    ASSERT_TRUE(find(page, "CONSENSO AL TRATTAMENTO DEI DATI PERSONALI"));
    EXPECT_NEAR(find(page, "CONSENSO AL TRATTAMENTO DEI DATI PERSONALI")->start, 20, 0.05);
    EXPECT_TRUE(printed.contains(
        "Firmando  la  presente  Lei  dichiara  di  avere  ricevuto  l'informativa  sulla  "
        "Privacy,  di avere  preso visione  e  di autorizzare il Titolare"));
    EXPECT_TRUE(printed.contains("al trattamento dei dati personali."));
    const Placed *place = find(page, "ROMA, li 14-05-2026");
    ASSERT_TRUE(place);
    const Placed *signature = find(page, "FIRMA LEGGIBILE _____________________________");
    ASSERT_TRUE(signature);
    // The signature sits one row below the place-and-date line, with its text starting at column
    // 43.
    EXPECT_NEAR(signature->row - place->row, 1, 0.15);
    EXPECT_NEAR(signature->start, 43, 0.05);
    EXPECT_LT(signature->row, 60) << "the letter fits its page";
}

// The firm's VAT number, its fiscal code and the heading line the letter should print for them.
struct FirmCase
{
    const char *vat;
    const char *fiscal;
    const char *line;
};

class PrivacyFirmLine : public PrivacyLetter, public testing::WithParamInterface<FirmCase>
{
};

TEST_P(PrivacyFirmLine, VatNumberAndFiscalCodeOnOneLine)
{
    writeFirm(GetParam().vat, GetParam().fiscal);
    addCustomers({{1, "ROSSI MARIO"}});
    const std::vector<Placed> page = print("CLIENTI", "CLI");
    const Placed *line = find(page, QString::fromLatin1(GetParam().line));
    ASSERT_TRUE(line) << GetParam().line;
    EXPECT_NEAR(line->row, 4, 0.25);
}

// Equal values share one label; different values are joined with " - "; an empty value is left out
// along with its label.
INSTANTIATE_TEST_SUITE_P(
    Firms, PrivacyFirmLine,
    testing::Values(FirmCase{"01234567890", "01234567890", "Partita IVA e Codice Fiscale: 01234567890"},
                    FirmCase{"01234567890", "RSSMRA80A01F205X",
                             "Partita IVA: 01234567890 - Codice Fiscale: RSSMRA80A01F205X"},
                    FirmCase{"01234567890", "", "Partita IVA: 01234567890"},
                    FirmCase{"", "RSSMRA80A01F205X", "Codice Fiscale: RSSMRA80A01F205X"}));

TEST_F(PrivacyLetter, WithoutConfigurationTheHeadingIsEmpty)
{
    addCustomers({{1, "ROSSI MARIO", "", "VIA ROMA 1", "MILANO", "MI", "20100"}});
    const std::vector<Placed> page = print("CLIENTI", "CLI");
    ASSERT_FALSE(page.empty());
    for (const Placed &placed : page) {
        // Rows 1 to 3 of the heading take the firm's name, street and town line, which are all
        // empty without a configuration.
        if (placed.row < 3.5) {
            EXPECT_TRUE(placed.text.trimmed().isEmpty()) << placed.text.toStdString();
        }
    }
    // The VAT line still prints on row 4 with its label and nothing after it.
    const Placed *vat = find(page, "Partita IVA e Codice Fiscale: ");
    ASSERT_TRUE(vat);
    EXPECT_NEAR(vat->row, 4, 0.25);
    EXPECT_FALSE(texts(page).join('|').contains("Tel. "));
    // With no firm town, the place line starts straight with the comma.
    EXPECT_TRUE(find(page, ", li 14-05-2026"));
    // Without VAT number and fiscal code the address ends with the town: five lines.
    const Placed *town = find(page, "20100  MILANO  MI");
    ASSERT_TRUE(town);
    EXPECT_NEAR(town->row, 12, 0.25);
    // The greeting comes two rows after the address block ends: here the town is on row 12 and the
    // greeting on row 14, as in the seven-line letter, where they are on rows 15 and 17.
    EXPECT_NEAR(find(page, "Gentile cliente,")->row, 14, 0.25);
}

TEST_F(PrivacyLetter, SupplierWindowButtonPrintsTheSupplierLetter)
{
    addParty(masterdata::suppliers(), {7, "FERRAMENTA VERDI", "", "VIA PO 3", "TORINO", "TO", "10100",
                                       "11122233344"});
    framework::ListWindow *window = openList(masterdata::suppliers());
    ASSERT_TRUE(window);
    QToolButton *privacy = nullptr;
    // The button is found by its tooltip; if several match, the last one wins.
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->toolTip() == "Stampa Privacy")
            privacy = button;
    ASSERT_TRUE(privacy);
    ASSERT_TRUE(privacy->isEnabled());
    privacy->click();
    // The button prints straight into a preview, so the page is read from that preview without
    // calling print.
    const std::vector<Placed> page = previewPage();
    const QStringList printed = texts(page);
    EXPECT_TRUE(printed.contains("Gentile fornitore,"));
    EXPECT_FALSE(printed.contains("Gentile cliente,"));
    EXPECT_TRUE(printed.contains("FERRAMENTA VERDI"));
    EXPECT_TRUE(printed.contains("Partita IVA: 11122233344"));
}

TEST_F(PrivacyLetter, AnEmptyTablePrintsNothing)
{
    const framework::OpenTable opened = framework::APRI_DB("CLIENTI");
    ASSERT_TRUE(opened);
    opened.area().goTop();
    // With no record to print, STA_PRVCY returns false and no preview window is left open.
    EXPECT_FALSE(masterdata::STA_PRVCY(opened.alias(), "CLI"));
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<printing::TPreview *>(widget));
}
