#pragma once

#include "masterdata/code_register.h"
#include "masterdata/counter_hold.h"

#include <QString>

namespace masterdata {

// What EMI_PRG gives a document.
struct SeriesNumber
{
    enum class Outcome {
        Number,   // number and letter read, or taken (the series now holds the next one)
        NoSeries, // no series of the type: 0 and two blanks, nothing stored
        Failed,   // could not read or take: nothing stored; message says why
    };
    Outcome outcome = Outcome::NoSeries;
    int number = 0;
    QString letter = QStringLiteral("  "); // LETDOC as stored, two characters
    QString message;                       // Failed only: an Italian sentence for the user

    bool failed() const { return outcome == Outcome::Failed; }
};

// The next number of the first series of the type ("F") in code order. take false: only read
// it (a new document shows it). take true: take it, under the record lock of that series, so
// that no two openings anywhere ever get the same number; the series then holds the following
// number. A number held by another workstation past the retry question, a table that cannot be
// opened, or a counter whose next value would not fit six digits: Failed, nothing stored. The
// caller shows the message and saves nothing.
SeriesNumber EMI_PRG(const QString &type, bool take = false);

// The number of the first series of the type held for a save (see CounterHold): read under its
// record's lock and stored only by counter.take(). The counter is held only when the outcome is
// Number; Failed tells why in number.message (a series held elsewhere, a full counter).
struct SeriesHold
{
    SeriesNumber number;
    CounterHold counter;
};
SeriesHold holdSeries(const QString &type);

// Why a new document of the type cannot be numbered when no series of the type exists: the
// series to create and where, for the user.
QString missingSeries(const QString &type);

// The numbering series: table EMIDOC, prefix "EMI_". A series' counter is kept unless the user
// changes it: a modify does not put back a number taken meanwhile.
const CodeRegister &numberingSeries();

// The document type names of the series dialog, in order: the n-th is the type "DFNPO"[n-1].
QStringList documentTypeNames();

bool EMI_BRW();
// True when the code field's value is between 1 and 99 and no series carries it.
bool EMI_CHK(gui::EditField &code);
bool EMI_STA(framework::WindowRecord &record, bool preview);

} // namespace masterdata
