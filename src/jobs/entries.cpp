#include "jobs/entries.h"

namespace jobs {

void registerEntries()
{
}

} // namespace jobs
