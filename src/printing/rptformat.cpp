#include "printing/rptformat.h"

#include <cmath>

namespace printing {

namespace {

// Half away from zero, after removing the binary representation error.
double roundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::abs(scaled));
    return std::round(nudged) / scale;
}

QString formatNumber(double number, const QString &functions, const QString &mask)
{
    const bool european = functions.contains(u'E');
    const bool blankZero = functions.contains(u'Z');
    if (mask.isEmpty())
        return QString::number(roundHalfAway(number, 0), 'f', 0);
    const qsizetype point = mask.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(mask.size() - point - 1);
    const double rounded = roundHalfAway(number, decimals);
    if (blankZero && rounded == 0)
        return QString(mask.size(), u' ');
    const QString digits = QString::number(std::abs(rounded), 'f', decimals);
    const QString intDigits = digits.section(u'.', 0, 0);
    const QString decDigits = digits.section(u'.', 1, 1);
    const QString intMask = point < 0 ? mask : mask.left(point);

    QString out;
    qsizetype next = intDigits.size() - 1;
    bool placedSign = rounded >= 0;
    for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
        const QChar m = intMask[i];
        if (m == u'9' || m == u'#') {
            if (next >= 0) {
                out.prepend(intDigits[next--]);
            } else if (!placedSign) {
                out.prepend(u'-');
                placedSign = true;
            } else {
                out.prepend(u' ');
            }
        } else if (m == u'0') {
            out.prepend(next >= 0 ? intDigits[next--] : QChar(u'0'));
        } else if (m == u',') {
            out.prepend(next >= 0 ? QChar(u',') : QChar(u' '));
        } else {
            out.prepend(m);
        }
    }
    if (next >= 0 || !placedSign)
        return QString(mask.size(), u'*');
    if (point >= 0)
        out += u'.' + decDigits;
    if (european) {
        for (QChar &c : out) {
            if (c == u'.')
                c = u',';
            else if (c == u',')
                c = u'.';
        }
    }
    return out;
}

QString dateText(const xbase::Date &date)
{
    if (date.isEmpty())
        return QStringLiteral("  -  -    ");
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

} // namespace

QString rptTransform(const xbase::Value &value, const QString &picture)
{
    QString functions;
    QString mask = picture;
    if (picture.startsWith(u'@')) {
        const qsizetype blank = picture.indexOf(u' ');
        functions = blank < 0 ? picture.mid(1) : picture.mid(1, blank - 1);
        mask = blank < 0 ? QString() : picture.mid(blank + 1);
    }
    switch (value.type()) {
    case xbase::ValueType::Number:
        return formatNumber(value.number(), functions.toUpper(), mask);
    case xbase::ValueType::Text:
        return functions.contains(u'!') ? value.text().toUpper() : value.text();
    case xbase::ValueType::Date:
        return dateText(value.date());
    case xbase::ValueType::Logical:
        return value.logical() ? QStringLiteral("T") : QStringLiteral("F");
    case xbase::ValueType::Nil:
        break;
    }
    return QString();
}

} // namespace printing
