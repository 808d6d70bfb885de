/*
 * A process-wide table of each register's functions, stored by name. Every name is trimmed and
 * upper-cased before it is stored or looked up, so "abcget " and "ABCGET" are the same entry.
 * declare builds the names from the register's prefix. Setting an empty function removes an entry.
 * Lookups return a pointer into the stored entry, or null, and forget drops everything whose name
 * begins with a prefix.
 */
#include "framework/register_functions.h"

namespace framework {

namespace {

QString key(const QString &name)
{
    return name.trimmed().toUpper();
}

template <class Map, class Function> void put(Map &map, const QString &name, Function function)
{
    // An empty function erases, so declaring a register with a member left empty removes one set
    // earlier.
    if (function)
        map[key(name)] = std::move(function);
    else
        map.erase(key(name));
}

template <class Map> const typename Map::mapped_type *get(const Map &map, const QString &name)
{
    // A blank name finds nothing without searching.
    if (name.trimmed().isEmpty())
        return nullptr;
    const auto found = map.find(key(name));
    return found == map.end() ? nullptr : &found->second;
}

template <class Map> void erasePrefix(Map &map, const QString &prefix)
{
    // Keys are stored normalized, and forget normalizes the prefix, so this case-sensitive test
    // still matches.
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.startsWith(prefix))
            it = map.erase(it);
        else
            ++it;
    }
}

} // namespace

RegisterFunctions &RegisterFunctions::instance()
{
    // Created on first use and shared by every caller.
    static RegisterFunctions registry;
    return registry;
}

// For prefix "ABC" the entries are "ABCGET", "ABCREPL", "ABCINF", "ABCSTA" and "ABCSRC". The
// delete hook is stored under "ABC" itself.
void RegisterFunctions::declare(const RegisterDeclaration &declaration)
{
    const QString &prefix = declaration.prefix;
    setEdit(prefix + QLatin1String("GET"), declaration.GET);
    setCopyBack(prefix + QLatin1String("REPL"), declaration.REPL);
    setInfo(prefix + QLatin1String("INF"), declaration.INF);
    setListPrint(prefix + QLatin1String("STA"), declaration.STA);
    setSearch(prefix + QLatin1String("SRC"), declaration.SRC);
    setDeleteHook(prefix, declaration.DELETING);
}

void RegisterFunctions::setEdit(const QString &name, EditFunction function)
{
    put(m_edit, name, std::move(function));
}

void RegisterFunctions::setCopyBack(const QString &name, CopyBackFunction function)
{
    put(m_copyBack, name, std::move(function));
}

void RegisterFunctions::setInfo(const QString &name, InfoFunction function)
{
    put(m_info, name, std::move(function));
}

void RegisterFunctions::setListPrint(const QString &name, ListPrintFunction function)
{
    put(m_listPrint, name, std::move(function));
}

void RegisterFunctions::setSearch(const QString &name, SearchFunction function)
{
    put(m_search, name, std::move(function));
}

void RegisterFunctions::setDeleteHook(const QString &prefix, DeleteHookFunction function)
{
    put(m_deleteHook, prefix, std::move(function));
}

const EditFunction *RegisterFunctions::edit(const QString &name) const
{
    return get(m_edit, name);
}

const CopyBackFunction *RegisterFunctions::copyBack(const QString &name) const
{
    return get(m_copyBack, name);
}

const InfoFunction *RegisterFunctions::info(const QString &name) const
{
    return get(m_info, name);
}

const ListPrintFunction *RegisterFunctions::listPrint(const QString &name) const
{
    return get(m_listPrint, name);
}

const SearchFunction *RegisterFunctions::search(const QString &name) const
{
    return get(m_search, name);
}

const DeleteHookFunction *RegisterFunctions::deleteHook(const QString &prefix) const
{
    return get(m_deleteHook, prefix);
}

void RegisterFunctions::forget(const QString &prefix)
{
    // Any register whose prefix begins with this one loses its entries too. Forgetting "AB" also
    // removes "ABCGET" and the hook stored under "ABC".
    const QString start = key(prefix);
    erasePrefix(m_edit, start);
    erasePrefix(m_copyBack, start);
    erasePrefix(m_info, start);
    erasePrefix(m_listPrint, start);
    erasePrefix(m_search, start);
    erasePrefix(m_deleteHook, start);
}

} // namespace framework
