#pragma once

#include "framework/archives.h"
#include "platform/table/field_spec.h"
#include "platform/table/table_schema.h"
#include "setup/archive_list.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace setup {

// framework::createArchive for the archive with this prefix ("CLI"). Requires: it exists.
int createArchive(const char *prefix);

// True when one of the 33 index files is missing from the current folder, leaving out the
// tables named in except.
bool anyIndexFileMissing(const QStringList &except = {});

// `GEN_DBF`: the 26 creators in order, then the whole rebuild when a table was created, an
// index file is missing (not counting the tables whose fields are not the program's) or the
// last rebuild was cut short. Tables whose fields are not the program's are named, by the
// rebuild or, when none runs, in a message of their own. Returns the creators' sum.
int GEN_DBF();

// `GEN_TEMP`: rebuilds "T_ARTICO" (the article fields and tags) from the articles that are not
// deleted and hands back its opening, held exclusive from before the old copy is replaced until
// the caller closes it (in the order of its first tag, on the first record). Without an opening,
// and with nothing changed, when "T_ARTICO" could not be held (another workstation's inventory
// is using it) or the articles could not be read; unavailable names which.
framework::TemporaryCopy GEN_TEMP();

} // namespace setup
