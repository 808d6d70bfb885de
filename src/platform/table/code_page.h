#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace table {

// The code page a DBF's text is stored in, from the mark in its header. Our tables are code page
// 850; Windows tools write 1252. Every other mark is read as 850.
enum class CodePage { Cp850, Windows1252 };

CodePage codePageFromMark(std::uint8_t mark);

// Characters the code page lacks become '?'.
QString decodeText(const QByteArray &bytes, CodePage page);
QByteArray encodeText(QStringView text, CodePage page);

} // namespace table
