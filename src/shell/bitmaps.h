#pragma once

#include <QIcon>
#include <QString>

namespace shell {

// The picture of a bitmap resource by its name ("CLI_BAR", "XINFO_MEN"); an empty icon when the
// program carries no picture of that name.
QIcon bitmapIcon(const QString &name);

} // namespace shell
