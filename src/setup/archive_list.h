#pragma once

#include "framework/archives.h"

#include <span>

namespace setup {

// The 26 archives in creation order.
std::span<const framework::Archive> archivesInCreationOrder();
// The same archives in rebuild order (the supplier ledger comes before the customer ledger).
std::span<const framework::Archive *const> archivesInRebuildOrder();
// The archive with this prefix, or nullptr.
const framework::Archive *archive(const char *prefix);
// The archive with this prefix. Requires: it exists.
const framework::Archive &archiveWith(const char *prefix);
// The 33 index file names in the order the start-up tests them.
std::span<const char *const> indexFilesInTestOrder();

} // namespace setup
