#pragma once

#include <QString>

class QWidget;

namespace shell {

// The program's question boxes, with Italian buttons.

// Yes/No; true on "Sì". No is the answer of Esc and the close box.
bool askYesNo(QWidget *parent, const QString &caption, const QString &text);

// Retry/Cancel; true on "Riprova".
bool askRetryCancel(QWidget *parent, const QString &caption, const QString &text);

} // namespace shell
