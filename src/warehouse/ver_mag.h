#pragma once

#include "platform/xbase/date.h"

#include <QStringList>

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace table {
class WorkArea;
}

namespace warehouse {

// `VER_MAG`: recounts the stock counters of every article from the five movement tables, each
// read once in the order of its first tag, then the articles once, with the labels and meter
// positions of the recount in the caller's label and meter.
//   Without a date: every movement row counts; the results go into ARTICOLI, opened shared,
//     each record held with R_LOCK, written and released in turn.
//   With a date: opening-stock rows and the rows whose DATAREG is on or before it (an empty
//     date counts as earliest); the results go into dateCopy, the caller's opening of T_ARTICO
//     (held exclusive by the inventory). Requires: dateCopy when date is given.
// Returns what could not be recounted, one short Italian text per item naming the table; empty
// when every article was recounted. When a movement table cannot be opened no article is
// written at all (counting without it would zero a whole group of counters).
QStringList VER_MAG(gui::MeterLabel &label, gui::Meter &meter, const xbase::Date &date = {},
                    table::WorkArea *dateCopy = nullptr);

} // namespace warehouse
