#pragma once

#include <QString>

class QWidget;

namespace gui {

// The message boxes the windows use, modal, with Italian buttons ("OK", "Sì", "No", "Riprova",
// "Annulla"). Texts may hold several lines (CR or CR LF); an empty caption is allowed. The
// parent may be null (the active window is used).
void msgInfo(const QString &text, const QString &caption, QWidget *parent = nullptr);
void msgAlert(const QString &text, const QString &caption, QWidget *parent = nullptr);
void msgStop(const QString &text, const QString &caption, QWidget *parent = nullptr);
// Yes/No with "Sì" preselected; true for "Sì". Esc and the close box answer "No".
bool msgYesNo(const QString &text, const QString &caption, QWidget *parent = nullptr);
// Yes/No with "No" preselected; true for "Sì".
bool msgNoYes(const QString &text, const QString &caption, QWidget *parent = nullptr);
// Retry/Cancel; true for "Riprova".
bool msgRetryCancel(const QString &text, const QString &caption, QWidget *parent = nullptr);

// The system beep: the only feedback of some refusals.
void beep();

// CR LF and lone CR become line breaks.
QString messageLines(const QString &text);

} // namespace gui
