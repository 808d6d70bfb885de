#pragma once

#include "framework/edit_buffers.h"
#include "platform/gui/dialog.h"
#include "platform/gui/end_key.h"
#include "warehouse/carico.h"
#include "warehouse/movement_grid.h"

#include <map>
#include <vector>

namespace framework {
class LineGrid;
}
namespace gui {
class EditField;
}

namespace warehouse {

// The goods-received dialog "CARICO MAGAZZINO": the load's header, its line grid (`CAR_KEY`)
// and total. A stored load is called up by its document number and date (`CHK_CAR`) or from the
// supplier's list (`RCH_CAR`); the dialog then replaces it when saved (`CAR_REG`).
class CarMagDialog final : public gui::Dialog
{
    Q_OBJECT
public:
    explicit CarMagDialog(QWidget *parent = nullptr);

    framework::LineGrid &lineGrid() const { return *m_grid; }
    std::vector<MovementRow> &rows() { return m_rows; }
    bool replacing() const { return m_replacing; }
    double total() const { return m_total.number(); }
    // The header as it stands in the fields.
    LoadHeader header() const;
    // The field of a header buffer ("ACARNUM").
    gui::EditField *field(const QString &buffer) const;

    // `CHK_CAR`: the lookup on leaving the document number (fromNumber) or the document date,
    // left by the key leaving; after a dated lookup the grid takes the keyboard when the date
    // was left forwards (a click or a key back keeps it where the user sent it).
    bool CHK_CAR(bool fromNumber, gui::EndKey leaving = gui::EndKey::Enter);
    // `RCH_CAR`: the supplier's loads; false when it has none.
    bool RCH_CAR();
    // "&REGISTRA CARICO".
    void CAR_REG();

private:
    gui::EditField *makeField(const QString &buffer, const QString &picture);
    void callUp(const StoredLoad &load);
    void showTotal();
    void refreshHeader();

    framework::EditBuffers m_buffers;
    framework::EditBuffers m_articleBuffers;
    std::map<QString, gui::EditField *> m_fields;
    std::vector<MovementRow> m_rows;
    framework::LineGrid *m_grid = nullptr;
    gui::EditField *m_totalField = nullptr;
    xbase::Value m_total{0.0};
    bool m_replacing = false;
    bool m_saved = false;
};

} // namespace warehouse
