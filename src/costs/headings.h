#pragma once

namespace framework {
class EditBuffers;
struct WindowRecord;
} // namespace framework
namespace gui {
class EditField;
}

namespace costs {

struct LedgerSide;

// `COS_BRW`, `RIC_BRW`: the headings' list window. True.
bool openHeadings(const LedgerSide &side);

// `COS_CHK`, `RIC_CHK`: true when the code field's code may be given to a new heading (not 0,
// not taken).
bool headingCodeIsFree(const LedgerSide &side, const gui::EditField &code);

// `COS_SEL`, `RIC_SEL`: the heading lookup. A number other than 0 that is a heading's code picks
// it at once; any other text opens the picker at the nearest heading (by code for a number, by
// description otherwise). The chosen heading's code and description go into the caller's
// buffers ("ACODCOS", "ADESCOS") and into the fields given. Without a code field the search
// prompt asks. True when a heading was chosen.
bool selectHeading(const LedgerSide &side, framework::EditBuffers &buffers, gui::EditField *code,
                   gui::EditField *description);

// `COS_STA`, `RIC_STA`: the list print, titled with the window's caption alone. False when no
// report could be started.
bool printHeadings(const LedgerSide &side, framework::WindowRecord &record, bool preview);

// Declares the headings' functions under their prefix.
void declareHeadings(const LedgerSide &side);

} // namespace costs
