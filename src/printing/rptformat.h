#pragma once

#include "platform/xbase/value.h"

#include <QString>

namespace printing {

// The text a report cell shows: the value through its display picture; without a picture a
// number takes the program's default number-to-text rule, a date "dd-mm-yyyy", a logical
// "T"/"F", a text itself.
QString rptTransform(const xbase::Value &value, const QString &picture);

} // namespace printing
