#pragma once

class QKeyEvent;

namespace gui {

// Windows virtual-key codes: the key handlers of the windows are written against them.
namespace vk {
inline constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B, Space = 0x20;
inline constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
inline constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
inline constexpr int Insert = 0x2D, Delete = 0x2E;
inline constexpr int Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E,
                     Divide = 0x6F;
inline constexpr int F1 = 0x70; // F1..F24 follow
} // namespace vk

// The virtual-key code of a key press; 0 for keys without one. Letters give 'A'..'Z' and the
// main keyboard's digits '0'..'9'; the keypad gives its own codes (Numpad0.., Add, Subtract...),
// so "A to Z, 0 to 9 of the main keyboard" is a plain range test.
int virtualKey(const QKeyEvent &event);

// True for 'A'..'Z' and '0'..'9' (main keyboard).
inline bool isLetterOrDigitKey(int key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

} // namespace gui
