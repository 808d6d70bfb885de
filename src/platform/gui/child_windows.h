#pragma once

#include <QString>

class QMdiArea;

namespace gui {

// What the child windows of area do for the keyboard and for a screen reader, for as long as
// the area lives:
// - whenever a child becomes the active one (chosen from the window menu, by Ctrl+F6, by a
//   click) or comes back from its icon, the keyboard goes into it at once: to the control that
//   last had it there, else to the child's own widget (its focus proxy: a list's grid);
// - a minimised child tells a screen reader so: it is collapsed (and so expandable) and its
//   description is minimisedDescription().
void installChildWindowRules(QMdiArea &area);

// What a screen reader reads as the description of a minimised child window.
QString minimisedDescription();

} // namespace gui
