/*
 * Keeps the entry functions in one process-wide hash created on first use, which registering,
 * querying and running all share. Registering an empty function removes the key.
 */
#include "framework/entry_registry.h"

#include <QHash>

namespace framework {

namespace {

QHash<QString, std::function<void()>> &entries()
{
    static QHash<QString, std::function<void()>> map;
    return map;
}

} // namespace

void registerEntry(const QString &key, std::function<void()> entry)
{
    if (entry)
        entries().insert(key, std::move(entry));
    else
        entries().remove(key);
}

bool hasEntry(const QString &key)
{
    return entries().contains(key);
}

QStringList entryKeys()
{
    return entries().keys();
}

void runEntry(const QString &key)
{
    const auto found = entries().constFind(key);
    if (found != entries().constEnd() && *found) {
        // The copy matters because an entry that registers or removes keys can rehash the table
        // and invalidate the found iterator.
        const auto entry = *found; // the entry may register others
        entry();
    }
}

} // namespace framework
