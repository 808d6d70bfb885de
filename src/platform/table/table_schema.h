#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace table {

// A table's format as the program creates it: its fields in order, and its index tags in
// position order (tags are selected by position, so the order is part of the format).
struct FieldSchema
{
    const char *name;
    char type; // 'C', 'N', 'D', 'L' or 'M'
    int width;
    int decimals = 0;
};

struct TagSchema
{
    const char *name;
    const char *key;
    const char *condition = nullptr; // FOR condition, or none
};

struct TableSchema
{
    const char *name; // bare file name, e.g. "CLIENTI"
    std::span<const FieldSchema> fields;
    std::span<const TagSchema> tags;
};

// Compile-time tools for tables that share field groups, so no field list is written twice.

template <std::size_t... N>
constexpr auto joinFields(const std::array<FieldSchema, N> &...parts)
{
    std::array<FieldSchema, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + at), at += N), ...);
    return joined;
}

struct Rename
{
    const char *from;
    const char *to;
};

// The same fields with some names changed (a quote's header is a job card's header with its
// number, reference and date renamed).
template <std::size_t N, std::size_t R>
constexpr std::array<FieldSchema, N> renameFields(const std::array<FieldSchema, N> &fields,
                                                  const std::array<Rename, R> &renames)
{
    std::array<FieldSchema, N> renamed = fields;
    for (auto &field : renamed) {
        for (const auto &rename : renames) {
            if (std::string_view(field.name) == rename.from)
                field.name = rename.to;
        }
    }
    return renamed;
}

// The same fields without the one named.
template <std::size_t N>
constexpr std::array<FieldSchema, N - 1> withoutField(const std::array<FieldSchema, N> &fields,
                                                      std::string_view name)
{
    std::array<FieldSchema, N - 1> kept{};
    std::size_t at = 0;
    for (const auto &field : fields) {
        if (std::string_view(field.name) == name)
            continue;
        if (at == N - 1)
            throw "withoutField: no field of that name"; // a compile error where it is constexpr
        kept[at++] = field;
    }
    return kept;
}

} // namespace table
