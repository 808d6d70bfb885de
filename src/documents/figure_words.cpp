/*
 * Turns stored field names into the Italian words shown when a save is refused, and builds the
 * message for a value its field cannot hold. figureWords tries the fixed table first, then the
 * four numbered VAT summary slots, then falls back to a phrase built on the raw name. misfitText
 * adds the row number, derives the field's bounds from its width and decimals, and formats the
 * value and the bound with Italian separators.
 */
#include "documents/figure_words.h"

#include "platform/table/work_area.h"
#include "platform/xbase/value.h"

#include <QLocale>

#include <cmath>

namespace documents {

namespace {

// A stored field name and its words, kept as UTF-8.
struct FigureName
{
    const char *field;
    const char *words;
};

// Every figure of the document tables a save can find too large, in the user's words; the
// renamed fields of credit notes, quotes, orders and job cards share their invoice's words.
constexpr FigureName kFigures[] = {
    {"TOTIMP", "Il totale imponibile"},
    {"TOTMAN", "Il totale manodopera"},
    {"TOTIVA", "Il totale imposta"},
    {"TOTFAT", "Il totale del documento"},
    {"TOTNOT", "Il totale della nota di credito"},
    {"TOTRIT", "La ritenuta d'acconto"},
    {"RITENU", "La percentuale della ritenuta d'acconto"},
    {"RITIMP", "La percentuale dell'imponibile soggetta a ritenuta"},
    {"RICPER", "Il rincaro"},
    {"FATNUM", "Il numero del documento"},
    {"NOTNUM", "Il numero del documento"},
    {"DDTNUM", "Il numero del documento"},
    {"MURNUM", "Il numero del documento"},
    {"PRVNUM", "Il numero del documento"},
    {"ORDNUM", "Il numero del documento"},
    {"CODCLI", "Il codice del cliente"},
    {"CODFOR", "Il codice del fornitore"},
    {"CODPAG", "Il codice del pagamento"},
    {"CODAGE", "Il codice dell'agente"},
    {"CODVET", "Il codice del vettore"},
    {"QT", "La quantità"},
    {"PU", "Il prezzo"},
    {"IMP", "L'importo"},
    {"CODIVA", "Il codice IVA"},
    {"PRCOS", "Il costo"},
};

// The four VAT slots of the summary: "IIMP2" is the taxable of its second row.
QString slotWords(const QString &field)
{
    static const struct
    {
        const char *prefix;
        const char *words;
    } rows[] = {{"IIMP", "L'imponibile"},
                {"IIVA", "L'imposta"},
                {"IALI", "L'aliquota"},
                {"ICOD", "Il codice IVA"}};
    // Only five-character names ending in a digit are slots: "IIMP2" gives "L'imponibile della 2ª
    // riga del riepilogo IVA", while "IIMP" or "IIMP12" give nothing.
    if (field.size() != 5 || !field.back().isDigit())
        return {};
    for (const auto &slot : rows) {
        if (field.startsWith(QLatin1String(slot.prefix)))
            return QString::fromUtf8(slot.words) +
                   QStringLiteral(" della %1ª riga del riepilogo IVA").arg(field.back());
    }
    return {};
}

// Italian separators: 1234.5 with 2 decimals becomes "1.234,50".
QString amountText(double amount, int decimals)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(amount, 'f', decimals);
}

} // namespace

QString figureWords(const QString &field)
{
    // The match is exact after trimming and upper-casing, so " totimp " finds "Il totale
    // imponibile". No prefix or suffix is stripped.
    const QString name = field.trimmed().toUpper();
    for (const FigureName &figure : kFigures) {
        if (name == QLatin1String(figure.field))
            return QString::fromUtf8(figure.words);
    }
    const QString slot = slotWords(name);
    return slot.isEmpty() ? QStringLiteral("Il valore di ") + name : slot;
}

QString misfitText(const table::WorkArea &area, const QString &field, const xbase::Value &value,
                   int lineNumber)
{
    QString figure = figureWords(field);
    if (lineNumber > 0)
        figure += QStringLiteral(" del rigo %1").arg(lineNumber);
    const int index = area.fieldIndex(field);
    // An unknown field, a non-numeric value or a non-finite number gets only the generic refusal,
    // with no bound.
    if (index < 0 || !value.isNumber() || !std::isfinite(value.number()))
        return figure + QStringLiteral(" non è ammesso.");
    // A number fits when its digits, point and sign take no more than the field's width.
    const table::DbfField &stored = area.field(index);
    const int decimals = stored.decimals();
    const int integers = stored.length() - (decimals > 0 ? decimals + 1 : 0);
    const double step = std::pow(10.0, -decimals);
    const double number = value.number();
    if (number < 0) {
        const double lowest = -(std::pow(10.0, integers - 1) - step);
        return figure + QStringLiteral(" (%1) è sotto il minimo ammesso di %2.")
                            .arg(amountText(number, decimals), amountText(lowest, decimals));
    }
    // The fit itself is not tested here: any non-negative value is reported against the maximum.
    const double highest = std::pow(10.0, integers) - step;
    return figure + QStringLiteral(" (%1) supera il massimo ammesso di %2.")
                        .arg(amountText(number, decimals), amountText(highest, decimals));
}

} // namespace documents
