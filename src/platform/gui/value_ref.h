#pragma once

#include "platform/xbase/value.h"

#include <functional>

namespace gui {

// Where a control reads and writes its value: an edit buffer, a field of a row, anything.
struct ValueRef
{
    std::function<xbase::Value()> get;
    std::function<void(const xbase::Value &)> set;

    // Bound to a variable that outlives the control.
    static ValueRef of(xbase::Value &variable)
    {
        return {[&variable] { return variable; },
                [&variable](const xbase::Value &value) { variable = value; }};
    }
};

} // namespace gui
