#pragma once

#include <QString>

#include <functional>
#include <map>

namespace framework {

struct WindowRecord;

// The functions a register gives the framework, found by the names the window record forms:
// prefix + "GET" (edit dialog by mode), prefix + "REPL" (copy the edit buffers into the current
// record of an alias), prefix + "INF" (the list window's caption), and the list-print and search
// functions the record names. Each register fills this registry once; nothing else spells the
// names out.
using EditFunction = std::function<bool(int mode, WindowRecord &record)>;
using CopyBackFunction = std::function<bool(const QString &alias, WindowRecord &record)>;
using InfoFunction = std::function<bool(WindowRecord &record)>;
using ListPrintFunction = std::function<bool(WindowRecord &record, bool preview)>;
// Runs under the save's record lock just before a delete marks the current record of alias:
// the register reads there the row it is about to remove (the values a reversal must take).
// False: nothing is deleted, and the user is told.
using DeleteHookFunction = std::function<bool(const QString &alias, WindowRecord &record)>;
// key: the virtual-key code of the letter or digit that opened the search, 0 when none.
using SearchFunction = std::function<bool(WindowRecord &record, int key)>;

// What a register declares under its prefix; the list print and search are registered as
// prefix + "STA" and prefix + "SRC" when given. This is the only home of a register's
// functions: there are no free CLI_GET, CLI_REPL... beside it, and callers reach them by name
// (callEdit, callListPrint, callSearch, callInfo). A register declares itself once, before its
// windows open, usually with the framework's standard pieces:
//
//     framework::RegisterDeclaration declaration;
//     declaration.prefix = names.prefix;                       // "IVA_"
//     declaration.GET = [](int mode, framework::WindowRecord &record) { return editVat(mode, record); };
//     declaration.REPL = framework::copyBuffersBack;               // the edit buffers, all or none
//     declaration.INF = framework::setCountCaption;                // "... - [ n Codici IVA ]"
//     declaration.STA = [](framework::WindowRecord &record, bool preview) {
//         return framework::BRW_REPORT(record, preview, {1, 2, 3});
//     };
//     declaration.SRC = [](framework::WindowRecord &record, int key) {
//         return framework::BRW_SRC(record, key);
//     };
//     framework::RegisterFunctions::instance().declare(declaration);
//
// Its list window, picker and window record hold the same RegisterNames (names.listPrint
// "IVA_STA", names.search "IVA_SRC"), so the framework finds these by the names it forms.
struct RegisterDeclaration
{
    QString prefix; // "CLI_"
    EditFunction GET;
    CopyBackFunction REPL;
    InfoFunction INF;
    ListPrintFunction STA;
    SearchFunction SRC;
    DeleteHookFunction DELETING; // optional: registered under the prefix
};

class RegisterFunctions final
{
public:
    // The registry of the process.
    static RegisterFunctions &instance();

    void declare(const RegisterDeclaration &declaration);
    void setEdit(const QString &name, EditFunction function);
    void setCopyBack(const QString &name, CopyBackFunction function);
    void setInfo(const QString &name, InfoFunction function);
    void setListPrint(const QString &name, ListPrintFunction function);
    void setSearch(const QString &name, SearchFunction function);
    void setDeleteHook(const QString &prefix, DeleteHookFunction function);

    // Null when no function of that kind carries the name (case-insensitive).
    const EditFunction *edit(const QString &name) const;
    const CopyBackFunction *copyBack(const QString &name) const;
    const InfoFunction *info(const QString &name) const;
    const ListPrintFunction *listPrint(const QString &name) const;
    const SearchFunction *search(const QString &name) const;
    const DeleteHookFunction *deleteHook(const QString &prefix) const;

    // Forgets every function of the registers whose prefix is given (tests declare their own).
    void forget(const QString &prefix);

private:
    template <class Function> using Table = std::map<QString, Function>;

    Table<EditFunction> m_edit;
    Table<CopyBackFunction> m_copyBack;
    Table<InfoFunction> m_info;
    Table<ListPrintFunction> m_listPrint;
    Table<SearchFunction> m_search;
    Table<DeleteHookFunction> m_deleteHook;
};

} // namespace framework
