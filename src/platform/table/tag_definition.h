#pragma once

#include <QString>

namespace table {

// A tag to build: its name, key text and FOR text (empty: every record).
struct TagDefinition
{
    QString name;
    QString keyText;
    QString forText;
};

} // namespace table
