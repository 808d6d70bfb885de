#pragma once

#include "platform/xbase/date.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace shell {

class MainFrame;

// The program's entry: PRG_INIT, the titles, the frame with its menu, bar, date label and
// message bar, shown maximised, then the message loop. True when the loop has ended.
bool MAIN();

// The defaults and the start-up values of the program state. Returns true.
bool PRG_INIT();
// The values reset at every resize of the frame: pictures, month and quarter names, the bounds
// of the child-window area. Returns true.
bool PRG_DEF();
// The start-up sequence, run once when the frame first shows: the steps of startupSteps() in
// their order, the first-start configuration only while there is no "CONFIG.MEM", and the
// caption from the company name once the file exists. A step stopped by a fault shows the error
// report; after "&CONTINUA" the start goes on with the next step and at its end names the steps
// left undone. Returns true.
bool PRG_START();
// The closing message of a start that left steps undone (each with the fault that stopped it).
QString startUndoneMessage(const QStringList &undone);
// Paints the background picture, stretched to size, when "SFONDO.BMP" is in the program folder.
bool PRG_SFONDO(QPainter &painter, QSize size);
// The date label on the main bar. Returns true.
bool MAIN_DATA();
// The message bar at the foot of the frame. Returns true.
bool MAIN_MSG();

// MAIN's titles, frame, menu, bar, date label and message bar, without showing the frame or
// running the loop. Requires: PRG_INIT has run. The frame is OMAINWIN; the caller owns it.
MainFrame *buildMainFrame();

// The date label's text: "Lunedì, 14  Dicembre  2026".
QString mainDateText(const xbase::Date &date, const QStringList &monthNames);

} // namespace shell
