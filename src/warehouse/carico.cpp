/*
 * Reads and writes goods-received loads in CARICO. A load is the set of rows sharing supplier,
 * document date and number, and invoice date and number; tag 5 keeps those rows adjacent. Lookups
 * open the table, seek in tag 5 by supplier or by the full header, and walk forward while rows
 * still match. CAR_REG first checks every new row, then locks the stored rows of a replaced load
 * and takes the append hold. It marks the old rows deleted, appends the new ones and closes CARICO
 * before updating article stock. Removed rows are subtracted and saved rows added, and any code
 * whose stock failed is reported after the saved message.
 */
#include "warehouse/carico.h"

#include "framework/edit_buffers.h"
#include "framework/program.h"
#include "framework/zefofw.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "warehouse/carico_dialog.h"
#include "warehouse/magazzino.h"

#include <algorithm>

namespace warehouse {

namespace {

using xbase::Value;

constexpr int kLoadOrder = 5; // supplier, document date and number, invoice date and number

const QString kTable = QStringLiteral("CARICO");

QString title()
{
    return framework::program().PRG_TIT;
}

// Texts are trimmed so the header compares equal to one built from the dialog's trimmed buffers.
LoadHeader headerOf(const table::WorkArea &area)
{
    LoadHeader header;
    header.loadDate = area.value(u"DATAREG").date();
    header.supplierCode = area.value(u"CODFOR").number();
    header.supplierName = area.value(u"DESFOR").text().trimmed();
    header.documentNumber = area.value(u"CARNUM").text().trimmed();
    header.documentDate = area.value(u"CARDEL").date();
    header.invoiceNumber = area.value(u"FATNUM").text().trimmed();
    header.invoiceDate = area.value(u"FATDEL").date();
    return header;
}

MovementRow rowOf(const table::WorkArea &area)
{
    MovementRow row;
    row.packages = area.value(u"COLLI").number();
    row.code = area.value(u"CODART").text().trimmed();
    row.description = area.value(u"DESART").text().trimmed();
    row.quantity = area.value(u"QT").number();
    row.price = area.value(u"PU").number();
    row.discount = area.value(u"SCO").number();
    row.amount = area.value(u"IMP").number();
    return row;
}

// The row as the table stores it, in buffers (so that a value too wide is found before any
// write).
framework::EditBuffers recordOf(const LoadHeader &header, const MovementRow &row)
{
    // Buffer names are the field names with an A in front, as in the dialog.
    framework::EditBuffers record;
    record.set(QStringLiteral("ADATAREG"), Value(header.loadDate));
    record.set(QStringLiteral("ACODFOR"), Value(header.supplierCode));
    record.set(QStringLiteral("ADESFOR"), Value(header.supplierName));
    record.set(QStringLiteral("ACARDEL"), Value(header.documentDate));
    record.set(QStringLiteral("ACARNUM"), Value(header.documentNumber));
    record.set(QStringLiteral("AFATDEL"), Value(header.invoiceDate));
    record.set(QStringLiteral("AFATNUM"), Value(header.invoiceNumber));
    record.set(QStringLiteral("ACOLLI"), Value(row.packages));
    record.set(QStringLiteral("ACODART"), Value(row.code));
    record.set(QStringLiteral("ADESART"), Value(row.description));
    record.set(QStringLiteral("AQT"), Value(row.quantity));
    record.set(QStringLiteral("APU"), Value(row.price));
    record.set(QStringLiteral("ASCO"), Value(row.discount));
    record.set(QStringLiteral("AIMP"), Value(row.amount));
    return record;
}

// Seeks the first row of the load in tag 5; true when the area stands on it.
bool seekLoad(table::WorkArea &area, const LoadHeader &header)
{
    area.setOrder(kLoadOrder);
    // The key is built from all five identifying values, in tag 5's own field order.
    area.seek(area.tagKey(kLoadOrder, {{QStringLiteral("CODFOR"), header.supplierCode},
                                       {QStringLiteral("CARDEL"), header.documentDate},
                                       {QStringLiteral("CARNUM"), header.documentNumber},
                                       {QStringLiteral("FATDEL"), header.invoiceDate},
                                       {QStringLiteral("FATNUM"), header.invoiceNumber}}));
    // A seek that misses can still stop on a following load, hence the sameLoad check.
    return !area.eof() && headerOf(area).sameLoad(header);
}

// Puts the area on the supplier's first row in tag 5; false when it has none.
bool seekSupplier(table::WorkArea &area, double supplierCode)
{
    area.setOrder(kLoadOrder);
    // A partial key holding only the supplier code, formatted by the 999999 picture, so the seek
    // reaches the supplier's first row whatever its dates and numbers.
    area.seek(Value(xbase::Picture(u"999999").format(Value(supplierCode))));
    return !area.eof() && area.value(u"CODFOR").number() == supplierCode;
}

void refuse(const QString &why, QWidget *parent)
{
    gui::msgStop(QStringLiteral("Carico non salvato: ") + why, title(), parent);
}

} // namespace

bool LoadHeader::sameLoad(const LoadHeader &other) const
{
    return supplierCode == other.supplierCode && documentDate == other.documentDate &&
           invoiceDate == other.invoiceDate &&
           documentNumber.trimmed() == other.documentNumber.trimmed() &&
           invoiceNumber.trimmed() == other.invoiceNumber.trimmed();
}

std::optional<LoadHeader> findLoadByNumber(double supplierCode, const QString &number)
{
    framework::OpenTable loads = framework::APRI_DB(kTable);
    if (!loads)
        return std::nullopt;
    table::WorkArea &area = loads.area();
    // The supplier is rechecked each step, so the walk stops where the next supplier's rows begin.
    for (bool more = seekSupplier(area, supplierCode);
         more && area.value(u"CODFOR").number() == supplierCode; area.skip(1), more = !area.eof()) {
        if (area.value(u"CARNUM").text().trimmed() == number.trimmed())
            return headerOf(area);
    }
    return std::nullopt;
}

std::optional<StoredLoad> findLoad(const LoadHeader &header)
{
    framework::OpenTable loads = framework::APRI_DB(kTable);
    if (!loads)
        return std::nullopt;
    table::WorkArea &area = loads.area();
    if (!seekLoad(area, header))
        return std::nullopt;
    // The header is taken from the stored first row, so loadDate and supplierName are the stored
    // ones, not the caller's.
    StoredLoad load{headerOf(area), {}};
    for (; !area.eof() && headerOf(area).sameLoad(header); area.skip(1))
        load.rows.push_back(rowOf(area));
    return load;
}

std::vector<LoadHeader> supplierLoads(double supplierCode)
{
    std::vector<LoadHeader> loads;
    framework::OpenTable table = framework::APRI_DB(kTable);
    if (!table)
        return loads;
    table::WorkArea &area = table.area();
    for (bool more = seekSupplier(area, supplierCode);
         more && area.value(u"CODFOR").number() == supplierCode; area.skip(1), more = !area.eof()) {
        const LoadHeader header = headerOf(area);
        // Matching is against every load found so far, so a load counts once even if its rows were
        // not adjacent.
        const bool known = std::any_of(loads.begin(), loads.end(), [&](const LoadHeader &load) {
            return load.sameLoad(header);
        });
        if (!known)
            loads.push_back(header);
    }
    // Document numbers compare as text, so "10" sorts before "9". Equal keys keep tag order.
    std::stable_sort(loads.begin(), loads.end(), [](const LoadHeader &a, const LoadHeader &b) {
        if (a.documentDate != b.documentDate)
            return a.documentDate < b.documentDate;
        return a.documentNumber < b.documentNumber;
    });
    return loads;
}

bool CAR_REG(const LoadHeader &header, const std::vector<MovementRow> &rows, bool replacing,
             QWidget *parent)
{
    framework::OpenTable loads = framework::APRI_DB(kTable);
    if (!loads) {
        refuse(QStringLiteral("l'archivio dei carichi non è disponibile."), parent);
        return false;
    }
    table::WorkArea &area = loads.area();
    std::vector<framework::EditBuffers> records;
    std::vector<MovementRow> saved;
    for (const MovementRow &row : rows) {
        // Rows that do not qualify are neither stored nor added to stock.
        if (!row.qualifies())
            continue;
        records.push_back(recordOf(header, row));
        saved.push_back(row);
    }
    // Every record is checked before anything is locked or written, so a refusal here leaves
    // CARICO untouched.
    if (const QString code = firstMisfitCode(records, area); !code.isEmpty()) {
        refuse(QStringLiteral("l'articolo ") + code + QStringLiteral(" ha un valore troppo grande."),
               parent);
        return false;
    }

    // CAR_DEL, first half: every row of the stored load is locked before anything is written,
    // so that a row held by another workstation cannot leave the load stored twice.
    std::vector<std::uint32_t> stored;
    // Record numbers are gathered before any locking, because locking moves the area from record
    // to record.
    if (replacing && seekLoad(area, header)) {
        for (; !area.eof() && headerOf(area).sameLoad(header); area.skip(1))
            stored.push_back(area.recordNumber());
    }
    for (std::uint32_t record : stored) {
        area.goTo(record);
        // On failure, unlockAll releases the locks already taken on earlier rows of the load.
        if (!framework::R_LOCK(loads.alias())) {
            area.unlockAll();
            refuse(QStringLiteral("una riga del carico è occupata da un altro utente.\r"
                                  "Nessuna modifica è stata registrata."),
                   parent);
            return false;
        }
    }
    // The append hold is taken only after all old rows are locked, so neither deletion nor append
    // starts without both.
    if (!holdMovementAppend(area, kTable, parent)) {
        area.unlockAll();
        refuse(QStringLiteral("l'archivio dei carichi è occupato da un altro utente."), parent);
        return false;
    }

    std::vector<MovementRow> removed;
    for (std::uint32_t record : stored) {
        area.goTo(record);
        // Each row is read before it is marked deleted, so its quantities can be taken back out of
        // stock below.
        removed.push_back(rowOf(area));
        area.markDeleted();
    }
    appendMovements(area, records);
    loads.close();

    // CAR_DEL's second half, then AGG_CAR.
    QStringList leftBehind;
    // If ARTICOLI fails to open, the alias is empty and is passed on to AGG_ART as it is.
    framework::OpenTable articles = framework::APRI_DB(QStringLiteral("ARTICOLI"));
    const QString alias = articles ? articles.alias() : QString();
    for (const MovementRow &row : removed) {
        // Removed rows go out with C-, a zero price and no date. Saved rows go in with C+, the net
        // price and the document date.
        if (row.qualifies() &&
            !AGG_ART(alias, QStringLiteral("C-"), row.code, row.quantity, row.packages, 0, row.amount))
            leftBehind << row.code;
    }
    for (const MovementRow &row : saved) {
        if (!AGG_ART(alias, QStringLiteral("C+"), row.code, row.quantity, row.packages,
                     netPrice(row.price, row.discount), row.amount, header.documentDate))
            leftBehind << row.code;
    }
    articles.close();

    gui::msgInfo(QStringLiteral("CARICO MAGAZZINO SALVATO !"), title(), parent);
    // A code in both the removed and the saved rows is reported once.
    leftBehind.removeDuplicates();
    if (!leftBehind.isEmpty())
        gui::msgAlert(stockNotUpdatedMessage(leftBehind), title(), parent);
    // True even when some stock was left behind, because the load itself was written.
    return true;
}

bool CAR_MAG()
{
    // The dialog runs modally, and its outcome does not change the result.
    CarMagDialog dialog;
    dialog.exec();
    return true;
}

} // namespace warehouse
