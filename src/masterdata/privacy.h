#pragma once

#include <QString>
#include <QStringList>

namespace masterdata {

// The privacy notice and consent letter of a customer ("CLI") or supplier ("FOR"): one page on
// the 60 x 80 grid, into the preview.

// The notice's lines for a party type; an empty line is the paragraph mark (it prints nothing).
QStringList privacyNoticeLines(const QString &partyType);
// The lines of article 7 of the decree, as the letter reproduces it.
const QStringList &privacyArticleSevenLines();

// Draws the letter for the current record of alias; false when the table has no current record
// or there is no printer.
bool STA_PRVCY(const QString &alias, const QString &partyType);

} // namespace masterdata
