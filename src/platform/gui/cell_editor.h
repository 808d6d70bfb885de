#pragma once

#include "platform/gui/end_key.h"
#include "platform/xbase/value.h"

#include <QString>

#include <functional>

namespace gui {

class EditField;
class Grid;

// The result of an in-place cell edit: the value typed (the starting value when the edit was
// not confirmed) and the key that ended it: Enter confirms; Esc, Tab, Up, Down or the focus
// taken elsewhere in the window (Click) cancel.
struct CellEdit
{
    xbase::Value value;
    EndKey key = EndKey::None;
    // The keyboard is on another control of the grid's window (a click or a button's Alt+letter
    // put it there, even one that came with the end key): it stays there.
    bool focusTaken = false;
    bool confirmed() const { return key == EndKey::Enter; }
};

// The synchronous in-place editor of a grid cell, called from the grid's key handler: it opens
// an edit field with the picture over the selected row's cell and returns when the edit ends.
// The validation runs on Enter and may open modal pickers; while it answers false the editor
// stays open. An edit ended by its keys gives the keyboard back to the grid; one whose focus
// went to another control of the window ends there, unchecked, and leaves the keyboard there.
class CellEditor
{
public:
    static CellEdit edit(Grid &grid, int column, const xbase::Value &value, const QString &picture,
                         std::function<bool(EditField &)> validation = {}, int width = -1,
                         int decimals = -1);
};

} // namespace gui
