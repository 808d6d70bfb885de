#include "framework/window_record.h"

#include "framework/list_framework.h"

namespace framework {

table::WorkArea *WindowRecord::area() const
{
    return aliasArea(alias);
}

} // namespace framework
