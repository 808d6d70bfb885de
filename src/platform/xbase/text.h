#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace xbase {

// Code page 850 <-> Unicode. Characters that code page 850 lacks become '?'.
QByteArray toCp850(QStringView text);
QString fromCp850(const QByteArray &bytes);

// Upper case as the program's code page knows it (accented lower-case letters become their
// code-page-850 capitals; letters with no capital there stay as they are).
QString upper(QStringView text);

// The one Italian code-page-850 collation used by index keys, seeks and sorts: accented letters
// sort next to their base letters. Negative, zero or positive like strcmp.
int compare(QStringView a, QStringView b);

// The collation weight of each character, one byte per character: what a character index stores
// and what a seek compares. ASCII characters weigh their own byte (so keys of plain text stay
// readable by other tools); an accented letter weighs as its base letter ("à" as "a", "È" as "E");
// other characters weigh their code-page-850 byte. compare() orders texts by these weights.
QByteArray collationKey(QStringView text);

// Text helpers with xBase semantics.
QString padRight(QStringView text, int width);   // cut or space-padded to width
QString trimRight(QStringView text);             // TRIM / RTRIM
QString trimLeft(QStringView text);              // LTRIM

} // namespace xbase
