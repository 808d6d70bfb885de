#pragma once

#include <QString>

#include <functional>
#include <map>

namespace shell {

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
// key: the virtual-key code of the letter or digit that opened the search, 0 when none.
using SearchFunction = std::function<bool(WindowRecord &record, int key)>;

// What a register declares under its prefix; the list print and search are registered as
// prefix + "STA" and prefix + "SRC" when given. A register declares itself once, before its
// windows open:
//
//     RegisterFunctions::instance().declare({"CLI_", CLI_GET, CLI_REPL, CLI_INF, CLI_STA,
//                                            CLI_SRC});
//
// and its list window names them in its ListWindowSpec (prefix "CLI_", list print "CLI_STA",
// search "CLI_SRC"); its picker names the same in its PickerSpec.
struct RegisterDeclaration
{
    QString prefix; // "CLI_"
    EditFunction GET;
    CopyBackFunction REPL;
    InfoFunction INF;
    ListPrintFunction STA;
    SearchFunction SRC;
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

    // Null when no function of that kind carries the name (case-insensitive).
    const EditFunction *edit(const QString &name) const;
    const CopyBackFunction *copyBack(const QString &name) const;
    const InfoFunction *info(const QString &name) const;
    const ListPrintFunction *listPrint(const QString &name) const;
    const SearchFunction *search(const QString &name) const;

    // Forgets every function of the registers whose prefix is given (tests declare their own).
    void forget(const QString &prefix);

private:
    template <class Function> using Table = std::map<QString, Function>;

    Table<EditFunction> m_edit;
    Table<CopyBackFunction> m_copyBack;
    Table<InfoFunction> m_info;
    Table<ListPrintFunction> m_listPrint;
    Table<SearchFunction> m_search;
};

} // namespace shell
