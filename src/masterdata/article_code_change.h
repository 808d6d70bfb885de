#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

class QWidget;

namespace framework {
struct WindowRecord;
}

namespace masterdata {

// The tables that refer to articles by their field CODART, in the order the code change
// rewrites them. "LOTTI" is no table of the program: it is rewritten only when the data folder
// holds it. The delivery-note lines keep the code they were written with.
const QStringList &articleCodeTables();

// What a code change did.
struct CodeChangeOutcome
{
    enum Result
    {
        Done,
        Refused, // the new code is empty or another article has it: nothing written
        Busy,    // a table or row held by another workstation: nothing written
        Failed,  // a write failed: what was written is set back
    };
    Result result = Refused;
    QString message;                 // what to tell the user (empty when Done)
    std::map<QString, int> rewritten; // rows given the new code, by table (the article not counted)
};

// Gives the article at record articleRecord of ARTICOLI the code newCode and rewrites oldCode
// with it in every row of articleCodeTables() whose code, trimmed, is oldCode, trimmed. All or
// nothing: every table is opened and the article and every such row locked first (each under
// the program's retry rule); when any of them is refused, everything is let go and nothing is
// written. The new code must not be empty nor carried by any article (checked again under the
// article table's append lock, so that no other workstation creates it meanwhile). A write that
// fails midway sets back the rows already written before the outcome is told.
CodeChangeOutcome changeArticleCode(std::uint32_t articleRecord, const QString &oldCode,
                                    const QString &newCode);

// The refusal of a new code before the questions: the message, empty when the code may be used.
QString newArticleCodeProblem(const QString &newCode);

// The article window's "Cod. Art." button: the dialog, the two questions, the change, the closing
// message. True.
bool ART_CHG(framework::WindowRecord &record);

} // namespace masterdata
