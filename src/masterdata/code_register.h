#pragma once

#include "platform/xbase/value.h"
#include "framework/list_column.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace gui {
class EditField;
}
namespace table {
class WorkArea;
}
namespace framework {
class EditBuffers;
struct Program;
struct WindowRecord;
} // namespace framework

namespace masterdata {

// A small register of numeric codes with a description and a few fields (VAT codes, payment
// terms, numbering series): everything that tells one from another. They all run the code of
// code_register.cpp over their own description.
struct CodeRegister
{
    // A grid column: its header, its cell (the list window pads it with listPad blanks, the
    // picker with one), its widths in percent, and the orders its header clicks set.
    struct Column
    {
        QString header;
        std::function<QString(const table::WorkArea &area)> value; // unpadded
        bool alignRight = false;
        double listWidth = 10;
        double pickerWidth = 10;
        int listOrder = 0;
        int pickerOrder = 0;
    };

    QString table;            // "CODIVA"
    QString prefix;           // "IVA_"
    QString codeField;        // "CODIVA"
    QString descriptionField; // "DESIVA"
    QString singular;         // "Codice IVA"
    QString plural;           // "Codici IVA"

    // The list window.
    int listOrder = 1;
    int listPad = 2;
    // The caption: fixed, or with the table's record count (deleted records included), set
    // once when the window opens: caption + " - [ " + count + " " + plural + " ]".
    QString caption;
    bool captionCount = false;
    std::vector<Column> columns;
    std::vector<int> printColumns; // grid columns of the list print

    // The picker; pickerSingular and pickerPlural name its records when they differ from the
    // list window's ("Codice Pagamento").
    QString registerName; // "Codici IVA": "Archivio Codici IVA - F1=Ins - F2=Mod - F3=Can"
    QString pickerSingular;
    QString pickerPlural;
    // What the picker writes into the caller's buffers from the chosen record: buffer name and
    // field ("AALIIVA" from "ALIQUOTA"). Only the buffers the caller has are written.
    std::vector<std::pair<QString, QString>> pickerBuffers;
    // The code field's text when it holds text: the code with this picture ("99999"); empty:
    // the code as a number.
    QString pickerCodePicture;
    // The search prompt's label when the picker is called without a code field; empty:
    // singular + " da ricercare:".
    QString pickerPrompt;

    // Codes above this are refused (0: the field's width decides).
    int largestCode = 0;
    // Fields a modify writes only when the user changed them: another workstation may move
    // them meanwhile (a series counter), and the dialog must not put back the value it read.
    QStringList keptUnlessChanged;

    // The edit dialog: one folder page of rows (label, buffer, width in pixels, picture). The
    // row of the code's buffer is editable in mode 1 only and takes a code not 0 and not taken.
    struct DialogRow
    {
        double row;
        QString label; // empty: none
        QString buffer;
        double pixels;
        QString picture;
        // Editable when modifying as well as in a new record (never the code's row).
        bool modifiable = true;
        // The values the field takes (none: any); a refused one keeps the focus in the field.
        std::function<bool(const xbase::Value &value)> accepts = {};
        // A display picture of the program state (&Program::PC_COD), read when the dialog
        // opens, in place of picture.
        QString framework::Program::*programPicture = nullptr;
        // A drop-down list in place of the field: the names shown and, one character each, the
        // code the n-th name stores in buffer; nameBuffer holds the name shown.
        QStringList choices = {};
        QString choiceCodes = {};
        QString nameBuffer = {};
    };
    struct DialogShape
    {
        double rows = 16;
        double columns = 90;
        double labelWidth = 70;
        QString page; // " Codice IVA "
        QSize pageSize;
        std::vector<DialogRow> fields;
        double buttonRow = 5;
        double pictureRow = 7;
        double pictureColumn = 40;
    };
    DialogShape dialog;

    // Runs after every save or delete that wrote the table (the VAT table is loaded again).
    std::function<void()> afterSave;
};

// The grid columns of the list window and of the picker list.
std::vector<framework::ListColumn> listColumns(const CodeRegister &reg);
std::vector<framework::ListColumn> pickerColumns(const CodeRegister &reg);

// The list window; true.
bool openList(const CodeRegister &reg);
// The list window's caption (fixed, or with the record count), set once; true.
bool setCaption(const CodeRegister &reg, framework::WindowRecord &record);
// The grid list print of the register's columns; false when no report could be started.
bool listPrint(const CodeRegister &reg, framework::WindowRecord &record, bool preview);
// The new-code check: true when value is not 0, not above the largest code and no record
// carries it.
bool codeIsFree(const CodeRegister &reg, double value);

// The picker. typed: the calling code field's text (none: the search prompt asks). The chosen
// record's values go into the caller's buffers the register names, and into the code and
// description fields when given; its code into chosenCode when given. True when a record was
// chosen.
bool selectCode(const CodeRegister &reg, framework::EditBuffers &buffers, gui::EditField *code,
                gui::EditField *description, double *chosenCode = nullptr);

// The edit dialog by mode: false at once when mode is 2 to 4 and the window's table has no
// current record, else true after the dialog closed.
bool editCode(const CodeRegister &reg, int mode, framework::WindowRecord &record);

// The copy-back (prefix + "REPL"): the dialog's buffers into the current record of alias,
// except, in a modify, the fields kept unless changed that the user left as they were.
bool copyBack(const CodeRegister &reg, const QString &alias, framework::WindowRecord &record);

// Declares the register's functions under its prefix.
void declareRegister(const CodeRegister &reg);

// The text a picker's code field shows for a typed code value (numbers as digits, 0 as "").
QString typedCode(const gui::EditField &field);

} // namespace masterdata
