#pragma once

#include "platform/xbase/value.h"

#include <QString>

namespace printing {

// TRANSFORM(value, picture) as the report columns need it: numbers with "@E", "@Z" and the
// digit templates ("999,999,999.99"), texts unchanged (upper case with "@!"), dates
// "dd-mm-yyyy", logicals "T"/"F". A number without picture has no decimals and no padding.
// Kept here until the shared picture formatter serves the reports.
QString rptTransform(const xbase::Value &value, const QString &picture);

} // namespace printing
