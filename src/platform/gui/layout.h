#pragma once

namespace gui {

// Heights in pixels of a dialog label and of a dialog edit field.
inline constexpr int SAY_H = 10;
inline constexpr int GET_H = 12;

// Text row of the label and of the edit field of logical line r, so that a label lines up with
// its taller field. Both exact: no whole-number cut.
inline constexpr double SAY_R(double row)
{
    return row + 0.45;
}
inline constexpr double GET_R(double row)
{
    return 1.15 * row + 0.5;
}

// A grid column of p percent of the frame's client width (taken when the grid is built).
inline constexpr double BRW_COL(double percent, int frameClientWidth)
{
    return percent * frameClientWidth / 100.0;
}

// p percent of 1024 pixels.
inline constexpr double DLG_COL(double percent)
{
    return percent * 1024.0 / 100.0;
}

} // namespace gui
