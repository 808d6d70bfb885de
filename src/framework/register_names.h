#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// How a register's records get their code.
enum class CodeRule
{
    None,  // no code of its own (or the register checks it itself)
    Given, // the system proposes the highest + 1; a code taken meanwhile is replaced at save
    Typed, // the user types it; a code already present is refused at save
};

// A register's names, said once: its list window, its picker and the record the framework
// hands to its functions all hold this. The functions are found by the names formed from the
// prefix (prefix + "GET", "REPL", "INF") and by the list-print and search names.
struct RegisterNames
{
    QString table;     // "CLIENTI"
    QString prefix;    // "CLI_"
    QString icon;      // "CLI_ICO"
    QString listPrint; // "CLI_STA"; empty: the grid's own list print
    QString search;    // "CLI_SRC"; empty: no search
    QString singular;  // "Nominativo": dialog captions, save messages, searches
    QString plural;    // "Nominativi": count caption, list-print tooltips
    QString caption;   // "ARCHIVIO CLIENTI": the list window's caption before its count
    QString countWord; // after the count in that caption; the plural when empty (the
                       // suppliers' window counts "Nominativi", not "Fornitori")
    QString registerName; // "Clienti": "Archivio Clienti - F1=Ins - F2=Mod - F3=Can"

    QString codeField; // "CODCLI": the code the picker hits and the save checks
    bool textCodes = false; // codes are texts (articles)
    CodeRule codeRule = CodeRule::None;

    // The fields that name one record across its saves ("FATNUM", "FATLET"), where a save
    // writes the record anew at the end of its table and deletes the old one (the documents),
    // and the order whose key is the first of them. A record deleted under the list is then
    // followed to its newer save. Empty: a deleted record is gone.
    QStringList sameRecordFields;
    int sameRecordOrder = 0;

    // The usual names of a register: icon prefix + "ICO", list print prefix + "STA", search
    // prefix + "SRC".
    static RegisterNames standard(const QString &table, const QString &prefix,
                                  const QString &singular, const QString &plural)
    {
        RegisterNames names;
        names.table = table;
        names.prefix = prefix;
        names.icon = prefix + QLatin1String("ICO");
        names.listPrint = prefix + QLatin1String("STA");
        names.search = prefix + QLatin1String("SRC");
        names.singular = singular;
        names.plural = plural;
        return names;
    }
};

} // namespace framework
