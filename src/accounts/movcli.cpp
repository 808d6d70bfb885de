/*
 * Keeps the generated rows of CONTACLI, those whose LINK holds X, in step with the invoice and
 * credit-note headers. AGG_CONT updates one document's row. It finds the old row through
 * generatedRowOf, which seeks the document-order tag and then checks each field, customer
 * included, and deletes it. It then appends a new row filled from generatedRowFields. VER_CONT
 * rebuilds every such row: it first reads all headers of FATTURE and NOTACRE, then marks each
 * generated row deleted and appends one row per document. MOV_INF formats a row's document
 * reference for the list windows.
 */
#include "accounts/movcli.h"

#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "platform/xbase/text.h"
#include "framework/zefofw.h"

#include <array>
#include <vector>

namespace accounts {

namespace {

const QString kLedger = QStringLiteral("CONTACLI");
const QString kGenerated = QStringLiteral("X");
constexpr int kDocumentOrder = 3; // CONDOC3: LINK-DOCTIPO-DTOS(DOCDEL)-Str(DOCNUM,9)-DOCLET

// Compares after dropping trailing blanks, so padded field text equals the plain string it holds.
bool sameText(const QString &a, const QString &b)
{
    return xbase::trimRight(a) == xbase::trimRight(b);
}

// What a generated row holds, field by field, in the order generatedValues gives them.
const std::array<QString, 9> kGeneratedFields = {
    QStringLiteral("DATAREG"), QStringLiteral("CODCLI"), QStringLiteral("DESCLI"),
    QStringLiteral("DOCTIPO"), QStringLiteral("DOCDEL"), QStringLiteral("DOCNUM"),
    QStringLiteral("DOCLET"),  QStringLiteral("TOTDOC"), QStringLiteral("LINK")};

// The fields of a generated row, resolved once per opening.
struct LedgerFields
{
    explicit LedgerFields(const table::WorkArea &area)
        : link(area.fieldIndex(u"LINK")), customer(area.fieldIndex(u"CODCLI")),
          type(area.fieldIndex(u"DOCTIPO")), number(area.fieldIndex(u"DOCNUM")),
          letter(area.fieldIndex(u"DOCLET")), documentDate(area.fieldIndex(u"DOCDEL"))
    {
        // written[i] is the index of kGeneratedFields[i], so writeGenerated can pair it with the
        // i-th value of generatedValues.
        for (std::size_t i = 0; i < kGeneratedFields.size(); ++i)
            written[i] = area.fieldIndex(kGeneratedFields[i]);
    }
    int link, customer, type, number, letter, documentDate;
    std::array<int, kGeneratedFields.size()> written{}; // of kGeneratedFields
};

// The amount with the sign of its row; a credit note of 0 stores 0, not "-0".
double withSign(double sign, double amount)
{
    // With sign -1 and amount 0, the product is -0.0, and adding 0.0 makes it +0.0; with amount
    // 250 it stays -250.
    return sign * amount + 0.0;
}

// One document as its generated row needs it.
struct PostedDocument
{
    xbase::Date date;
    int number = 0;
    QString letter;
    double total = 0; // as the row stores it: negative for a credit note
    int customer = 0;
    QString customerName;
};

// The values of a document's generated row, in the order of kGeneratedFields.
std::array<xbase::Value, kGeneratedFields.size()> generatedValues(const QString &type,
                                                                  const PostedDocument &document)
{
    // The document date fills both DATAREG and DOCDEL, and LINK is always X, the mark that
    // seekGenerated and VER_CONT look for.
    return {xbase::Value(document.date),
            xbase::Value(document.customer),
            xbase::Value(document.customerName),
            xbase::Value(type),
            xbase::Value(document.date),
            xbase::Value(document.number),
            xbase::Value(document.letter),
            xbase::Value(document.total),
            xbase::Value(kGenerated)};
}

// Fills the freshly appended current record. False when a value did not suit its field.
bool writeGenerated(table::WorkArea &area, const LedgerFields &fields, const QString &type,
                    const PostedDocument &document)
{
    const auto values = generatedValues(type, document);
    bool ok = true;
    // &= does not short-circuit, so every field is tried even after a failure.
    for (std::size_t i = 0; i < values.size(); ++i)
        ok &= area.setValue(fields.written[i], values[i]);
    return ok;
}

// Moves to the generated row of the old document, or to end of file when it has none. The key
// is built by the tag's own expression: an empty date's blanks move as they do in the index.
void seekGenerated(table::WorkArea &area, const LedgerFields &fields, const QString &type,
                   const xbase::Date &date, int number, const QString &letter, int customer)
{
    // The area's order is left switched for the caller.
    area.setOrder(kDocumentOrder);
    const xbase::Value key = area.tagKey(kDocumentOrder, {{QStringLiteral("LINK"), kGenerated},
                                                          {QStringLiteral("DOCTIPO"), type},
                                                          {QStringLiteral("DOCDEL"), date},
                                                          {QStringLiteral("DOCNUM"), number},
                                                          {QStringLiteral("DOCLET"), letter}});
    // With no key match, goBottom and then skip leave the area at end of file, which
    // generatedRowOf reads as 0.
    if (!area.seek(key)) {
        area.goBottom();
        area.skip();
        return;
    }
    // The seek lands on the first row with this key. The loop walks only rows with the same key
    // and stops at the first whose fields all match.
    const std::string found = area.currentKey();
    // Two customers' documents may share type, date, number and letter: take this customer's.
    for (; !area.eof() && area.currentKey() == found; area.skip()) {
        if (sameText(area.value(fields.link).text(), kGenerated) &&
            sameText(area.value(fields.type).text(), type) &&
            area.value(fields.documentDate).date() == date &&
            area.value(fields.number).number() == number &&
            sameText(area.value(fields.letter).text(), letter) &&
            area.value(fields.customer).number() == customer)
            return;
    }
    area.goBottom();
    area.skip();
}

// Reads every header of a document table: date, number, letter, total, customer.
std::vector<PostedDocument> readHeaders(table::WorkArea &area, const QString &prefix,
                                        const QString &totalField, double sign)
{
    // Field names are the prefix plus DEL, NUM and LET: with FAT, the date is read from FATDEL.
    const int date = area.fieldIndex(QString(prefix + QStringLiteral("DEL")));
    const int number = area.fieldIndex(QString(prefix + QStringLiteral("NUM")));
    const int letter = area.fieldIndex(QString(prefix + QStringLiteral("LET")));
    const int total = area.fieldIndex(totalField);
    const int customer = area.fieldIndex(u"CODCLI");
    const int customerName = area.fieldIndex(u"DESCLI");
    std::vector<PostedDocument> documents;
    documents.reserve(area.recordCount());
    area.setOrder(0);
    for (area.goTop(); !area.eof(); area.skip()) {
        // sign negates credit notes while reading: with -1, a TOTNOT of 120.00 is kept as -120.00.
        documents.push_back({area.value(date).date(), int(area.value(number).number()),
                             area.value(letter).text(), withSign(sign, area.value(total).number()),
                             int(area.value(customer).number()),
                             area.value(customerName).text()});
    }
    return documents;
}

QString notRegenerated(const QString &table)
{
    return QStringLiteral("Movimenti Clienti di fatture e note credito non rigenerati: "
                          "l'archivio ") +
           table + QStringLiteral(" è occupato da un altro utente");
}

} // namespace

std::uint32_t generatedRowOf(table::WorkArea &ledger, const QString &type, const xbase::Date &date,
                             int number, const QString &letter, int customer)
{
    // Leaves the area on the found row, or at end of file, with the document order set.
    seekGenerated(ledger, LedgerFields(ledger), type, date, number, letter, customer);
    return ledger.eof() ? 0 : ledger.recordNumber();
}

std::vector<std::pair<QString, xbase::Value>>
generatedRowFields(const QString &type, const xbase::Date &date, int number, const QString &letter,
                   double total, int customer, const QString &customerName)
{
    // Type N stores the total negated, and any other type keeps its sign: total 80 with type N is
    // written as -80.
    const PostedDocument document{date,     number,
                                  letter,   withSign(type == QLatin1String("N") ? -1 : 1, total),
                                  customer, customerName};
    const auto values = generatedValues(type, document);
    std::vector<std::pair<QString, xbase::Value>> fields;
    for (std::size_t i = 0; i < values.size(); ++i)
        fields.emplace_back(kGeneratedFields[i], values[i]);
    return fields;
}

bool AGG_CONT(int mode, const QString &type, const xbase::Date &date, int number,
              const QString &letter, double total, int customer, const QString &customerName,
              const xbase::Date &oldDate, int oldNumber, const QString &oldLetter, int oldCustomer)
{
    const framework::OpenTable ledger = framework::APRI_DB(kLedger);
    if (!ledger)
        return false;
    table::WorkArea &area = ledger.area();
    // Modes 2 and 3 remove the old row and modes 1 and 2 append the new one, so mode 2 replaces
    // it; any other mode changes nothing and returns true.
    if (mode == 2 || mode == 3) {
        const std::uint32_t old =
            generatedRowOf(area, type, oldDate, oldNumber, oldLetter, oldCustomer);
        if (old != 0) {
            // Not removed means not replaced either: the document keeps exactly one row.
            area.goTo(old);
            // A refused lock returns false before anything is deleted or appended.
            if (!framework::R_LOCK(ledger.alias()))
                return false;
            area.markDeleted();
            area.commit();
            // The lock is released by the old row's number once the deletion is committed.
            area.unlockRecord(old);
        }
    }
    if (mode == 1 || mode == 2) {
        if (!area.append())
            return false;
        bool written = true;
        // setValue comes first in the && below, so every field is attempted even after one fails.
        for (const auto &[field, value] :
             generatedRowFields(type, date, number, letter, total, customer, customerName))
            written = area.setValue(field, value) && written;
        if (!written) {
            area.markDeleted(); // no half-written row
            area.commit();
            return false;
        }
        area.commit();
    }
    return true;
}

QStringList VER_CONT(gui::MeterLabel &label, gui::Meter &meter)
{
    label.say(QStringLiteral("Verifica Movimenti Contabili in corso ..."));
    // The meter moves by sixths as each step ends and reaches 100 after the commit.
    meter.set(100.0 / 6);
    std::vector<PostedDocument> invoices;
    {
        const framework::OpenTable headers = framework::APRI_DB(QStringLiteral("FATTURE"));
        // The headers are read before CONTACLI is opened, so a header table that cannot be opened
        // stops the rebuild before any generated row is deleted.
        if (!headers)
            return {notRegenerated(QStringLiteral("FATTURE"))};
        invoices = readHeaders(headers.area(), QStringLiteral("FAT"), QStringLiteral("TOTFAT"), 1);
    }
    meter.set(200.0 / 6);
    std::vector<PostedDocument> creditNotes;
    {
        const framework::OpenTable headers = framework::APRI_DB(QStringLiteral("NOTACRE"));
        if (!headers)
            return {notRegenerated(QStringLiteral("NOTACRE"))};
        creditNotes =
            readHeaders(headers.area(), QStringLiteral("NOT"), QStringLiteral("TOTNOT"), -1);
    }
    meter.set(300.0 / 6);

    // Held alone: no lock can be refused half way, leaving an old row beside its new twin.
    const framework::OpenTable ledger = framework::APRI_DB(kLedger, 1);
    if (!ledger)
        return {notRegenerated(kLedger)};
    table::WorkArea &area = ledger.area();
    const LedgerFields fields(area);
    area.setOrder(0);
    for (area.goTop(); !area.eof(); area.skip()) {
        // Only rows marked X are deleted; every other CONTACLI row is kept as it is.
        if (sameText(area.value(fields.link).text(), kGenerated))
            area.markDeleted();
    }
    meter.set(400.0 / 6);

    // Counts documents whose row could not be appended or fully written; a partly written row is
    // marked deleted.
    int unwritten = 0;
    const auto post = [&](const QString &type, const std::vector<PostedDocument> &documents) {
        for (const PostedDocument &document : documents) {
            if (!area.append()) {
                ++unwritten;
            } else if (!writeGenerated(area, fields, type, document)) {
                area.markDeleted();
                ++unwritten;
            }
        }
    };
    post(QStringLiteral("F"), invoices);
    meter.set(500.0 / 6);
    post(QStringLiteral("N"), creditNotes);
    // A single commit covers the deletions and every appended row.
    area.commit();
    meter.set(100);
    if (unwritten > 0)
        return {QStringLiteral("Movimenti Clienti: %1 righe di fatture e note credito non "
                               "scritte in CONTACLI")
                    .arg(unwritten)};
    return {};
}

QString MOV_INF(const table::WorkArea &area)
{
    return MOV_INF(area, QString(), QString());
}

QString MOV_INF(const table::WorkArea &area, const QString &letter, const QString &word)
{
    QString text;
    const QString type = xbase::trimRight(area.value(u"DOCTIPO").text());
    // When letter and word are given, a DOCTIPO equal to letter prints as word; the one-argument
    // form passes empty ones, so the type prints as stored.
    if (!type.isEmpty())
        text = (!letter.isEmpty() && type == letter ? word : type) + QLatin1Char(' ');
    const qint64 number = qint64(area.value(u"DOCNUM").number());
    // A DOCNUM of 0 shows neither the number nor the letter. Type F, number 7 and letter A give "F
    // 07/A", then " del " and the date.
    if (number != 0) {
        text += referenceNumberText(number);
        const QString letter = area.value(u"DOCLET").text().trimmed();
        if (!letter.isEmpty())
            text += QLatin1Char('/') + letter;
    }
    const xbase::Date date = area.value(u"DOCDEL").date();
    if (!date.isEmpty())
        text += QStringLiteral(" del ") + xbase::dtoc(date);
    const QString first = area.value(u"DES1").text().trimmed();
    if (!first.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        // DES2 follows DES1 after a space; when DES1 is empty, DES2 is not shown even if it holds
        // text.
        text += first + QLatin1Char(' ') + area.value(u"DES2").text().trimmed();
    }
    return text.trimmed();
}

QString referenceNumberText(qint64 number)
{
    // Single digits get a leading zero: 7 prints as 07, while 12 and -3 print as they are.
    return number >= 0 && number < 10 ? QStringLiteral("0%1").arg(number) : QString::number(number);
}

QString MOV_INF(const QString &alias)
{
    const table::WorkArea *area = table::workAreas().find(alias);
    // The alias must name a known work area; Q_ASSERT checks this only in debug builds.
    Q_ASSERT(area);
    return MOV_INF(*area);
}

} // namespace accounts
