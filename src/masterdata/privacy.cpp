/*
 * Prints a one-page privacy notice and consent letter for the current record of a customer or
 * supplier table. The notice and article-7 texts live in two static line lists, which STA_PRVCY
 * reads twice: once to size the body font and once to print. The firm's heading comes from the
 * configuration file in the current directory, and the addressee comes from the work area's
 * fields. Printing opens a job with PRINTBEGIN, draws a single page between PAGEBEGIN and PAGEEND,
 * and closes with PRINTEND. Rows are grid rows that advance in whole or fractional steps.
 */
#include "masterdata/privacy.h"

#include "framework/config_file.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "printing/form_page.h"
#include "printing/printer.h"

#include <QDir>

#include <algorithm>

namespace masterdata {

namespace {

// Column where every body line starts; the width check below also uses it, so moving it changes
// how far the body font shrinks.
constexpr double kBodyColumn = 3;
// Must equal the size the body font is first made with, because the shrink multiplies this value
// by room over widest.
constexpr double kBodyPoints = 10;
// The consent sentence is measured with the notice lines as well as printed, so it too has to fit
// the room.
const QString kConsent = QStringLiteral(
    "Firmando  la  presente  Lei  dichiara  di  avere  ricevuto  l'informativa  sulla  Privacy,  "
    "di avere  preso visione  e  di autorizzare il Titolare");

// The lines of the notice after its greeting.
const QStringList &noticeBody()
{
    // Built once on first use. The empty entry is not printed: the print loop only moves down 0.6
    // rows for it.
    static const QStringList lines = {
        QStringLiteral("desideriamo informarLa che il  D.Lgs. n. 196 del 30 giugno 2003,  \"Codice in materia di protezione dei dati personali\",  prevede  la tutela"),
        QStringLiteral("delle persone e di altri soggetti rispetto al trattamento dei dati personali. Secondo la normativa indicata, tale trattamento sarà improntato"),
        QStringLiteral("ai principi di correttezza,  liceità e trasparenza e di tutela della Sua riservatezza e dei Suoi diritti."),
        QString(), // paragraph mark
        QStringLiteral("Ai sensi dell'articolo 13 del D.lgs.n.196/2003, pertanto, Le forniamo le seguenti informazioni:"),
        QStringLiteral("1. I dati da Lei forniti verranno trattati per gli adempimenti derivanti da obblighi contrattuali,  contabili e commerciali;"),
        QStringLiteral("2. Il trattamento sarà effettuato con le seguenti modalità: con e senza l'ausilio di strumenti elettronici;"),
        QStringLiteral("3. Il conferimento dei dati  è facoltativo  e  l'eventuale rifiuto di fornirli,  potrebbe  comportare la mancata  o parziale"),
        QStringLiteral("    esecuzione del contratto o la mancata prosecuzione del rapporto;"),
        QStringLiteral("4. I dati potranno essere comunicati a terzi per completamento di adempimenti obbligatori. Se nel trattamento sono"),
        QStringLiteral("    coinvolti anche dati sensibili, occorre integrare la dichiarazione con la seguente dicitura: Il trattamento riguarderà"),
        QStringLiteral("    anche dati personali rientranti nel novero dei dati \"sensibili\";"),
        QStringLiteral("5. I dati in questione  potranno  essere  comunicati  ad altri soggetti  per assolvere ad obblighi contrattuali, contabili,"),
        QStringLiteral("    fiscali e del mureno o comunque, per espletare altri adempimenti di legge;"),
        QStringLiteral("6. In ogni momento potrà esercitare i Suoi diritti nei confronti del titolare del trattamento,  ai sensi dell'articolo 7  del"),
        QStringLiteral("    D.Lgs. n. 196/2003, che per Sua comodità riproduciamo integralmente:"),
    };
    return lines;
}

// "Partita IVA e Codice Fiscale: " when both are equal (also both empty), else the ones present.
QString fiscalLine(const QString &vat, const QString &fiscal)
{
    // Two empty codes also land here, giving the label with nothing after it.
    if (vat == fiscal)
        return QStringLiteral("Partita IVA e Codice Fiscale: ") + vat;
    // With both codes present and different, both are printed; for example vat "123" and fiscal
    // "ABC" give "Partita IVA: 123 - Codice Fiscale: ABC".
    if (!vat.isEmpty() && !fiscal.isEmpty())
        return QStringLiteral("Partita IVA: ") + vat + QStringLiteral(" - Codice Fiscale: ") + fiscal;
    if (!vat.isEmpty())
        return QStringLiteral("Partita IVA: ") + vat;
    // Only reached with an empty VAT number and a non-empty fiscal code, since two empty values
    // were caught by the equality test.
    return QStringLiteral("Codice Fiscale: ") + fiscal;
}

QString townLine(const QString &postcode, const QString &town, const QString &province)
{
    // Trimming drops the outer double blanks left by an empty postcode or province; an empty town
    // still leaves four inner blanks. For example, "", "Roma", "RM" gives "Roma  RM".
    return (postcode + QStringLiteral("  ") + town + QStringLiteral("  ") + province).trimmed();
}

} // namespace

QStringList privacyNoticeLines(const QString &partyType)
{
    // Any party type other than "FOR", including an empty one, gets the customer greeting.
    QStringList lines = {partyType == QStringLiteral("FOR") ? QStringLiteral("Gentile fornitore,")
                                                            : QStringLiteral("Gentile cliente,")};
    lines += noticeBody();
    return lines;
}

const QStringList &privacyArticleSevenLines()
{
    // Holds no empty entries, so each line prints and then advances 0.8 rows.
    static const QStringList lines = {
        QStringLiteral("1. L'interessato  ha diritto  di ottenere  la  conferma  dell'esistenza  o  meno  di dati personali che lo riguardano,  anche  se  non  ancora"),
        QStringLiteral("    registrati, e la loro comunicazione in forma intelligibile."),
        QStringLiteral("2. L'interessato ha diritto di ottenere l'indicazione:"),
        QStringLiteral("    a) dell'origine dei dati personali;"),
        QStringLiteral("    b) delle finalità e modalità del trattamento;"),
        QStringLiteral("    c) della logica applicata in caso di trattamento effettuato con l'ausilio di strumenti elettronici;"),
        QStringLiteral("    d) degli estremi identificativi del titolare,dei responsabili e del rappresentante designato ai sensi dell'art.5 comma 2;"),
        QStringLiteral("    e) dei soggetti o delle categorie di soggetti  ai quali i dati personali possono essere comunicati  o che possono venirne a conoscenza"),
        QStringLiteral("        in qualità di rappresentante designato nel territorio dello Stato, di responsabili o incaricati."),
        QStringLiteral("3. L'interessato ha diritto di ottenere:"),
        QStringLiteral("    a) l'aggiornamento, la rettificazione ovvero, quando vi ha interesse, l'integrazione dei dati;"),
        QStringLiteral("    b) la cancellazione, la trasformazione in forma anonima o il blocco dei dati trattati in violazione di legge"),
        QStringLiteral("    c) l'attestazione  che  le  operazioni  di  cui  alle lettere  a)  e  b)  sono state portate  a conoscenza,  anche  per quanto riguarda il loro"),
        QStringLiteral("        contenuto,  di coloro ai quali i dati sono stati comunicati o diffusi, eccettuato  il caso in cui tale adempimento si rivela impossibile o"),
        QStringLiteral("        comporta un impiego di mezzi manifestamente sproporzionato rispetto al diritto tutelato."),
        QStringLiteral("4. L'interessato ha diritto di opporsi, in tutto o in parte:"),
        QStringLiteral("   a) per motivi legittimi al trattamento dei dati personali che lo riguardano,ancorchè pertinenti allo scopo della raccolta;"),
        QStringLiteral("   b) al trattamento di dati personali che lo riguardano  a fini di invio di materiale pubblicitario  o di vendita diretta  o per il compimento di"),
        QStringLiteral("       ricerche di mercato o di comunicazione commerciale."),
    };
    return lines;
}

bool STA_PRVCY(const QString &alias, const QString &partyType)
{
    // Null when no open area has this alias; an area past its last record also yields false,
    // before any print job is opened.
    const table::WorkArea *party = table::workAreas().find(alias);
    if (!party || party->eof())
        return false;
    // A field the table lacks reads as an empty string instead of failing, so the same reader
    // serves CLIENTI and FORNITO.
    auto field = [party](const char *name) {
        const int index = party->fieldIndex(QString::fromLatin1(name));
        return index < 0 ? QString() : party->value(index).text().trimmed();
    };
    // The name column is chosen by party type: "FOR" reads DESFOR, and any other type reads
    // DESCLI.
    const QString name = field(partyType == QStringLiteral("FOR") ? "DESFOR" : "DESCLI");
    const QString second = field("DESAGG");
    const QString street = field("VIA");
    const QString postcode = field("CAP");
    const QString town = field("CITTA");
    const QString province = field("PROV");
    const QString vat = field("PIVA");
    const QString fiscal = field("CODFISC");

    // The firm's settings as the file holds them now; all blank without it.
    const framework::ConfigReader config(QDir::currentPath());
    // Each call trims the configured value, so a blank setting compares as empty in the tests
    // below.
    auto setting = [&config](const char *key) {
        return config.text(QLatin1String(key)).trimmed();
    };

    printing::PRINTBEGIN(QStringLiteral("Privacy"), false, true);
    printing::TPrinter *printer = printing::currentPrintJob();
    // The job is closed with PRINTEND before returning false, so a failed start does not leave a
    // job open.
    if (!printer || !printer->hDC()) {
        printing::PRINTEND();
        return false;
    }
    printing::PAGEBEGIN();
    printing::FormPage page(*printer);
    // Each font except the body font is fixed; the body font may be remade below.
    const QFont title = printer->MakeFont(QStringLiteral("Arial"), 13, true);
    const QFont normal = printer->MakeFont(QStringLiteral("Arial"), 11);
    QFont body = printer->MakeFont(QStringLiteral("Arial"), 10);
    const QFont heading = printer->MakeFont(QStringLiteral("Arial"), 10, true);

    // The notice's longest lines are wider than the page in Arial 10 on A4: the body font is
    // made just small enough for the widest one to end on the page, so no word is cut off.
    QStringList bodyLines = privacyNoticeLines(partyType) + privacyArticleSevenLines();
    // The consent sentence joins the measurement because it is printed in the body font at the
    // same column.
    bodyLines << kConsent;
    double widest = 0;
    for (const QString &line : bodyLines)
        widest = std::max(widest, printer->GetTextWidth(line, body));
    // The room is the columns to the right of the body column, less half a column of margin,
    // converted to width.
    const double room = (printing::FormPage::kColumns - kBodyColumn - 0.5) * page.columnWidth();
    if (widest > room)
        body = printer->MakeFont(QStringLiteral("Arial"), kBodyPoints * room / widest * 0.99);

    double row = 1;
    // The two company-name parts are joined by a blank and then trimmed, so an empty second part
    // leaves no trailing blank.
    page.say(row++, 3, (setting("C_RAG1") + QLatin1Char(' ') + setting("C_RAG2")).trimmed(), normal);
    page.say(row++, 3, setting("C_VIA"), normal);
    page.say(row++, 3, townLine(setting("C_CAP"), setting("C_CITTA"), setting("C_PROV")), normal);
    page.say(row++, 3, fiscalLine(setting("C_PIVA"), setting("C_CF")), normal);
    // The telephone line does not advance the row, so the title below sits at the same height
    // whether or not a telephone is set.
    if (!setting("C_TEL").isEmpty())
        page.say(row, 3, QStringLiteral("Tel. ") + setting("C_TEL"), normal);

    row += 2;
    page.say(row, 18, QStringLiteral("INFORMATIVA SULLA PRIVACY - EX ART. 13 D.Lgs. 196/2003"), title);

    row += 2;
    // Address lines are right-aligned at column 76, one row each. The second name appears only
    // when present, but the street and town rows always take a row even when empty.
    QStringList address = {QStringLiteral("Spett.le"), name};
    if (!second.isEmpty())
        address << second;
    address << street << townLine(postcode, town, province);
    // Unlike the firm's heading, the addressee's VAT number and fiscal code get a separate line
    // each, only when present.
    if (!vat.isEmpty())
        address << QStringLiteral("Partita IVA: ") + vat;
    if (!fiscal.isEmpty())
        address << QStringLiteral("Codice Fiscale: ") + fiscal;
    for (const QString &line : address)
        page.sayRight(row++, 76, line, normal);

    row += 1;
    // The notice is rebuilt here rather than taken from bodyLines, which also holds article 7 and
    // the consent sentence.
    for (const QString &line : privacyNoticeLines(partyType)) {
        if (line.isEmpty()) {
            row += 0.6;
            continue;
        }
        page.say(row, kBodyColumn, line, body);
        row += 0.8;
    }

    row += 0.5;
    // Article heading in the bold 10-point font, starting at column 14.5.
    page.say(row, 14.5,
             QStringLiteral("DECRETO LEGISLATIVO N. 196/2003. Art. 7 - Diritto di accesso ai dati "
                            "personali ed altri diritti"),
             heading);
    row += 1;
    for (const QString &line : privacyArticleSevenLines()) {
        page.say(row, kBodyColumn, line, body);
        row += 0.8;
    }

    row += 0.5;
    page.say(row, 20, QStringLiteral("CONSENSO AL TRATTAMENTO DEI DATI PERSONALI"), title);
    row += 2;
    // The consent sentence continues on the next row with its closing words.
    page.say(row, kBodyColumn, kConsent, body);
    row += 1;
    page.say(row, kBodyColumn, QStringLiteral("al trattamento dei dati personali."), body);
    row += 2;
    // Place and date: the firm's town and the program date, formatted with dtoc.
    page.say(row, kBodyColumn,
             setting("C_CITTA") + QStringLiteral(", li ") + xbase::dtoc(framework::program().PRG_DATA),
             body);
    row += 1;
    page.say(row, 43, QStringLiteral("FIRMA LEGGIBILE _____________________________"), normal);

    // The page is closed before the job, matching the opening order.
    printing::PAGEEND();
    printing::PRINTEND();
    return true;
}

} // namespace masterdata
