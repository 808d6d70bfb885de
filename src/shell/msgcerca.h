#pragma once

#include <QString>

namespace shell {

// The small search prompt: caption, prompt label, one "@!" field over a copy of value, an
// optional bitmap and icon. True on "&CERCA", and then value holds what was typed; "&ANNULLA"
// and the close box give false and leave value as it was. A value prefilled with one character
// gets the caret after that character.
bool MSGCERCA(const QString &caption, const QString &prompt, QString &value,
              const QString &bitmap = {}, const QString &icon = {});

} // namespace shell
