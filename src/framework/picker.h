#pragma once

#include "framework/list_column.h"
#include "framework/window_record.h"

#include <QDialog>
#include <QFont>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gui {
class Grid;
class WorkAreaSource;
} // namespace gui

namespace framework {

class EditBuffers;

// What a register's picker gives the common shape.
struct PickerSpec
{
    // The table, the code an exact hit is taken on (names.codeField; sought as typed on order
    // 1 when names.textCodes), the captions and the functions.
    RegisterNames names;
    // The exact hit on another order than the code's: the order sought and the field whose
    // trimmed value must equal the trimmed text (the town lookup hits on the name).
    struct ExactHit
    {
        int order;
        QString field;
    };
    std::optional<ExactHit> exactHit;
    std::vector<ListColumn> columns;
    QString prompt;       // the search prompt's label when no code field is given
    QSize size{740, 400};
    std::optional<QFont> font; // Arial 20 when none
    int lineStyle = 6;
    // The colours of a row, read with the table on it (articles: their type colour).
    std::function<gui::RowColours(const table::WorkArea &area)> colours;
};

// One call of a picker.
struct PickerCall
{
    // The calling code field's text; none: the search prompt asks for it.
    std::optional<QString> typed;
    // The register's empty-field rule holds now (the customer field left downwards, or an
    // empty code allowed): an empty text is accepted at once without choosing.
    bool acceptEmpty = false;
    // The caller's edit buffers: the chosen record goes into those of the same names.
    EditBuffers *buffers = nullptr;
    // Runs on the chosen record before the table closes (the register refreshes its fields).
    std::function<void(const table::WorkArea &area)> chosen;
    // The caller keeps a text the register does not know (a town): a list closed without a
    // choice refuses nothing, so a button pressed over such a text is not told it did nothing.
    bool typedTextStays = false;
};

// The common shape of a picker: exact code hit, or the modal list positioned near the typed
// text, where records can also be created, changed, deleted and shown. True when a record was
// chosen (or the empty-field rule applied).
bool runPicker(const PickerSpec &spec, const PickerCall &call);

// The picker's modal list over an opened table, positioned where the table is.
class PickerDialog final : public QDialog
{
    Q_OBJECT
public:
    PickerDialog(const PickerSpec &spec, const QString &alias, QWidget *parent = nullptr);
    ~PickerDialog() override;

    WindowRecord &record() { return m_record; }
    gui::Grid *grid() const { return m_grid; }

private:
    WindowRecord m_record;
    std::unique_ptr<gui::WorkAreaSource> m_source;
    gui::Grid *m_grid = nullptr; // child
};

} // namespace framework
