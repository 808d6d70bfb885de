#include "masterdata/emidoc.h"

#include "platform/os/wait.h"
#include "platform/table/work_area.h"
#include "platform/xbase/value.h"
#include "framework/zefofw.h"

#include <QElapsedTimer>

namespace masterdata {

namespace {

constexpr int kCodeOrder = 1;
constexpr int kLargestNumber = 999999; // INIDOC holds six digits

// A number is held for a moment only: another workstation taking one at the same instant is
// waited out quietly before R_LOCK asks its question.
constexpr int kQuietLockMs = 300;

bool lockQuietly(table::WorkArea &area)
{
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < kQuietLockMs) {
        if (area.lockRecord())
            return true;
        os::waitKeepingEvents(2);
    }
    return false;
}

bool isOfType(const table::WorkArea &area, const QString &type)
{
    return area.value(u"TIPDOC").text() == type;
}

// Moves to the first record of the type at or after the current one, in code order.
void walkToType(table::WorkArea &area, const QString &type)
{
    while (!area.eof() && !isOfType(area, type))
        area.skip(1);
}

QString seriesName(const table::WorkArea &area)
{
    const QString description = area.value(u"DESDOC").text().trimmed();
    return description.isEmpty()
               ? QStringLiteral("con codice ") +
                     QString::number(int(area.value(u"CODDOC").number()))
               : QLatin1Char('"') + description + QLatin1Char('"');
}

SeriesNumber failure(const QString &why, bool taking = true)
{
    SeriesNumber result;
    result.outcome = SeriesNumber::Outcome::Failed;
    result.message = taking ? QStringLiteral("Il numero del documento non è stato preso: ") + why +
                                  QStringLiteral("\nIl documento non è stato salvato.")
                            : QStringLiteral("Il numero del documento non si può leggere: ") + why;
    return result;
}

SeriesNumber numberOf(const table::WorkArea &area)
{
    SeriesNumber result;
    result.outcome = SeriesNumber::Outcome::Number;
    result.number = int(area.value(u"INIDOC").number());
    result.letter = area.value(u"LETDOC").text();
    return result;
}

SeriesNumber take(table::WorkArea &area, const QString &alias, const QString &type)
{
    for (;;) {
        walkToType(area, type);
        if (area.eof())
            return {};
        if (!lockQuietly(area) && !framework::R_LOCK(alias))
            return failure(QStringLiteral("l'Emittente Documento ") + seriesName(area) +
                           QStringLiteral(" è occupato da un altro utente."));
        // The lock read the record again: another workstation may have changed its type or
        // deleted it before we held it.
        if (area.isDeleted() || !isOfType(area, type)) {
            area.unlockRecord(area.recordNumber());
            area.skip(1);
            continue;
        }
        const SeriesNumber result = numberOf(area);
        if (result.number >= kLargestNumber ||
            !area.setValue(u"INIDOC", xbase::Value(result.number + 1))) {
            const QString name = seriesName(area);
            area.unlockRecord(area.recordNumber());
            return failure(QStringLiteral("il progressivo dell'Emittente Documento ") + name +
                           QStringLiteral(" è arrivato a ") + QString::number(result.number) +
                           QStringLiteral(" e il successivo non sta in sei cifre; "
                                          "correggerlo in Archivio > Emittenti Documento."));
        }
        area.commit();
        area.unlockRecord(area.recordNumber());
        return result;
    }
}

} // namespace

SeriesNumber EMI_PRG(const QString &type, bool takeIt)
{
    // A series saved without a type is used by nothing.
    if (type.trimmed().isEmpty())
        return {};
    framework::OpenTable opened = framework::APRI_DB(QStringLiteral("EMIDOC"));
    if (!opened)
        return failure(QStringLiteral("l'archivio EMIDOC è occupato da un altro utente."), takeIt);
    table::WorkArea &area = opened.area();
    area.setOrder(kCodeOrder);
    area.goTop();
    if (takeIt)
        return take(area, opened.alias(), type);
    walkToType(area, type);
    return area.eof() ? SeriesNumber{} : numberOf(area);
}

} // namespace masterdata
