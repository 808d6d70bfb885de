#pragma once

#include "framework/list_column.h"
#include "platform/gui/grid_column.h"

#include <QStringList>

#include <vector>

namespace gui {
class EditField;
}
namespace table {
class WorkArea;
}
namespace framework {
class EditBuffers;
struct WindowRecord;
} // namespace framework

namespace masterdata {

// The article register: table ARTICOLI, prefix "ART_".

// The type colour of an article: labour navy, material green, consumables maroon, the first
// set flag in that order; no type black.
QColor typeColour(bool labour, bool material, bool consumables);
gui::RowColours typeColours(const table::WorkArea &area);

// The grid columns of the list window (percent widths) and of the picker list (pixels).
std::vector<framework::ListColumn> articleListColumns();
std::vector<framework::ListColumn> articlePickerColumns();

// The fields the edit dialog writes into the record: the type flags, code, description, unit,
// quantity per package, VAT code, prices and the two dates. Never a counter, MEDCOS or IMPCOS.
QStringList articleEditedFields();
// The buffers the picker fills from the chosen article.
QStringList articlePickerBuffers();

// Quantity on hand of the current record of an article table, as the list shows it.
double ESI_QT(const table::WorkArea &area);

bool ART_BRW();
// "ARCHIVIO ARTICOLI - [ n Articoli ]", n the articles not marked deleted.
bool ART_INF(framework::WindowRecord &record);
// Writes the edited fields of the record's buffers into the current record of alias.
bool ART_REPL(const QString &alias, framework::WindowRecord &record);
// The search: a code, else (more than four characters) a description. True.
bool ART_SRC(framework::WindowRecord &record, int key);
// The list print with the stock total; false when no report could be started.
bool ART_STA(framework::WindowRecord &record, bool preview);
// True when the field's code is not empty and no article carries it.
bool ART_CHK(gui::EditField &code);
// The article picker. Without required an empty code passes at once; with it the list opens.
// True when an article was chosen or the empty code passed.
bool ART_SEL(framework::EditBuffers &buffers, gui::EditField *code = nullptr,
             gui::EditField *description = nullptr, bool required = false);

// Declares the register's functions; edit is the edit dialog by mode.
void declareArticles();

} // namespace masterdata
