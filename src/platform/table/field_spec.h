#pragma once

#include <QString>

namespace table {

// One field of a table: name (at most 10 characters), type C N D L M, width and decimals.
struct FieldSpec
{
    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;

    friend bool operator==(const FieldSpec &, const FieldSpec &) = default;
};

} // namespace table
