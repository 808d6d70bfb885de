#pragma once

namespace gui {

// How an edit ended or a field was left: the key that did it, or the mouse (focus taken by a
// click elsewhere). The windows ask this instead of the keyboard's state.
enum class EndKey { None, Enter, Tab, BackTab, Up, Down, Escape, Click };

} // namespace gui
