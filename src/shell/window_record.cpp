/*
 * Resolves a window record's alias to its work area through aliasArea.
 */
#include "shell/window_record.h"

#include "shell/list_framework.h"

namespace shell {

table::WorkArea *WindowRecord::area() const
{
    return aliasArea(alias);
}

} // namespace shell
