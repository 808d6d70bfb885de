#pragma once

#include "framework/edit_buffers.h"
#include "platform/gui/dialog.h"
#include "platform/xbase/date.h"
#include "warehouse/movement_grid.h"

#include <vector>

namespace framework {
class LineGrid;
}
namespace gui {
class EditField;
}

namespace warehouse {

// `PRO_REG`: appends one PRODUZIO row per materials row ("S") and then per products row ("C")
// with a code and a quantity, then moves the stock (`AGG_PRO`). With no such row: the alert
// "Nessuna Produzione inserita !" and nothing written. Tells the user; true when written.
bool PRO_REG(const std::vector<MovementRow> &materials, const std::vector<MovementRow> &products,
             const xbase::Date &date, const QString &note, QWidget *parent = nullptr);

// The production dialog "PRODUZIONE": materials used and articles obtained, each in its line
// grid (`MAT_KEY`, `PRO_KEY`) with its total, the date and the note.
class ProMagDialog final : public gui::Dialog
{
    Q_OBJECT
public:
    explicit ProMagDialog(QWidget *parent = nullptr);

    framework::LineGrid &materialsGrid() const { return *m_materialsGrid; }
    framework::LineGrid &productsGrid() const { return *m_productsGrid; }
    std::vector<MovementRow> &materials() { return m_materials; }
    std::vector<MovementRow> &products() { return m_products; }
    double materialsTotal() const { return m_materialsTotal.number(); }
    double productsTotal() const { return m_productsTotal.number(); }
    framework::EditBuffers &buffers() { return m_buffers; }

    // "REGISTRA PRODUZIONE".
    void save();

private:
    gui::EditField *addTotal(xbase::Value &total, const QString &label, const QColor &colour,
                             double row);
    void showTotals();

    framework::EditBuffers m_buffers;
    framework::EditBuffers m_articleBuffers;
    std::vector<MovementRow> m_materials;
    std::vector<MovementRow> m_products;
    framework::LineGrid *m_materialsGrid = nullptr;
    framework::LineGrid *m_productsGrid = nullptr;
    xbase::Value m_materialsTotal{0.0};
    xbase::Value m_productsTotal{0.0};
    gui::EditField *m_materialsField = nullptr;
    gui::EditField *m_productsField = nullptr;
    bool m_saved = false;
};

// `PRO_MAG`: the production dialog. True.
bool PRO_MAG();

} // namespace warehouse
