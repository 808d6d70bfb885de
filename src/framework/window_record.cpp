#include "framework/window_record.h"

#include "framework/list_framework.h"

#include <QLabel>

namespace framework {

table::WorkArea *WindowRecord::area() const
{
    return aliasArea(alias);
}

QLabel *barLabel(const WindowRecord &record)
{
    // Null whenever extra holds anything other than a QLabel, such as a party type.
    return qobject_cast<QLabel *>(record.extra.value<QObject *>());
}

} // namespace framework
