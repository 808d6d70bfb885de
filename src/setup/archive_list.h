#pragma once

#include "platform/table/table_schema.h"

#include <span>

namespace setup {

// One table of the data folder with the texts shown while it is created and re-indexed.
struct ArchiveTable
{
    const table::TableSchema *schema;
    const char *creationNotice;
    const char *rebuildLabel;
};

// One creator/rebuilder pair (`CLI_DB` / `CLI_IDX`): its tables, in order.
struct Archive
{
    const char *prefix; // "CLI", "DDT", ...
    std::span<const ArchiveTable> tables;
    bool countsMissingIndex; // the creator adds 1 when an index file of its tables is missing
};

// The 26 archives in creation order.
std::span<const Archive> archivesInCreationOrder();
// The same archives in rebuild order (the supplier ledger comes before the customer ledger).
std::span<const Archive *const> archivesInRebuildOrder();
// The archive with this prefix, or nullptr.
const Archive *archive(const char *prefix);
// The archive with this prefix. Requires: it exists.
const Archive &archiveWith(const char *prefix);
// The 33 index file names in the order the start-up tests them.
std::span<const char *const> indexFilesInTestOrder();

} // namespace setup
