#pragma once

#include "framework/archives.h"
#include "platform/table/work_area.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

// Makes a table of the program in the current folder from its schema, with every tag.
inline void makeTable(const table::TableSchema &schema)
{
    const QString name = QString::fromLatin1(schema.name);
    table::WorkArea::create(name, framework::fieldSpecs(schema));
    table::WorkArea area;
    ASSERT_EQ(area.open(name, true), table::OpenResult::Opened);
    for (const table::TagSchema &tag : schema.tags)
        area.createTag(QString::fromLatin1(tag.name), QString::fromLatin1(tag.key));
}

inline void makeTables(std::initializer_list<const table::TableSchema *> schemas)
{
    for (const table::TableSchema *schema : schemas)
        makeTable(*schema);
}
