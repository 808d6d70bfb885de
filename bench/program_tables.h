#pragma once

// The program's tables made from their schemas in the current folder, for the benchmarks that
// fill them: the table first, its rows, then its tags (built once over the rows, faster than
// kept current on every append).

#include "framework/archives.h"
#include "platform/table/work_area.h"

#include <QString>

namespace bench {

inline void createTable(const table::TableSchema &schema)
{
    table::WorkArea::create(QString::fromLatin1(schema.name), framework::fieldSpecs(schema));
}

inline void createTags(const table::TableSchema &schema)
{
    table::WorkArea area;
    area.open(QString::fromLatin1(schema.name), true);
    for (const table::TagSchema &tag : schema.tags)
        area.createTag(QString::fromLatin1(tag.name), QString::fromLatin1(tag.key));
}

} // namespace bench
