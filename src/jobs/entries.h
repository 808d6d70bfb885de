#pragma once

namespace jobs {

// Registers the jobs' menu entries and register functions with the framework (at start-up).
void registerEntries();

} // namespace jobs
