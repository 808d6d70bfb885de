#pragma once

#include "framework/line_grid.h"
#include "framework/program.h"
#include "masterdata/articoli.h"
#include "platform/gui/grid.h"
#include "stock_fixture.h"
#include "support/cell_script.h"
#include "support/grid_shown.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

// The warehouse entry dialogs over a data folder with articles: "A1" (last cost 2,5),
// "B12" (12 per package, last cost 0,8), "M" (a material, cost 5 on 10 opening) and "P".
class EntryTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        auto &program = framework::program();
        program.PRG_TIT = QStringLiteral("Mureno");
        program.PC_COL = QStringLiteral("@E 999,999");
        program.PZ_COL = QStringLiteral("@ZE 999,999");
        program.PC_QTA = QStringLiteral("@E 999,999.99");
        program.PZ_QTA = QStringLiteral("@ZE 999,999.99");
        program.PC_COS = QStringLiteral("@E 99999.9999");
        program.PZ_COS = QStringLiteral("@ZE 99999.9999");
        program.PC_IMP = QStringLiteral("@E 999,999,999.99");
        program.PZ_IMP = QStringLiteral("@ZE 999,999,999.99");
        masterdata::declareArticles();
        addArticle(QStringLiteral("A1"), {.PRCOS = 2.5});
        addArticle(QStringLiteral("B12"), {.PRCOS = 0.8});
        setField(QStringLiteral("B12"), QStringLiteral("QTCF"), 12.0);
        addArticle(QStringLiteral("M"), {.PRCOS = 5, .MEDCOS = 5, .IMPCOS = 50, .INIQT = 10});
        addArticle(QStringLiteral("P"));
    }

    void setField(const QString &code, const QString &field, const xbase::Value &value)
    {
        table::WorkArea area;
        ASSERT_EQ(area.open(QStringLiteral("ARTICOLI"), false), table::OpenResult::Opened);
        for (area.goTop(); !area.eof(); area.skip(1)) {
            if (area.value(u"CODART").text().trimmed() == code) {
                ASSERT_TRUE(area.lockRecord());
                area.setValue(field, value);
                area.commit();
                return;
            }
        }
        FAIL() << "no article " << code.toStdString();
    }

    // Shows a dialog as the user sees it, its grid ready for keys.
    void present(QWidget &dialog, gui::Grid &grid)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        grid.view()->setFocus();
        ASSERT_TRUE(waitUntilGridShown(grid));
    }

    // Puts the grid on row, column.
    static void place(framework::LineGrid &grid, int row, int column)
    {
        grid.grid().goTop();
        grid.grid().skip(row);
        grid.grid().setCurrentColumn(column);
    }

    // The live rows of a movement table, in record order, as field maps.
    std::vector<std::map<QString, xbase::Value>> liveRows(const QString &table)
    {
        std::vector<std::map<QString, xbase::Value>> rows;
        table::WorkArea area;
        EXPECT_EQ(area.open(table, false), table::OpenResult::Opened);
        area.setOrder(0);
        for (area.goTop(); !area.eof(); area.skip(1)) {
            std::map<QString, xbase::Value> row;
            for (int i = 0; i < area.fieldCount(); ++i)
                row[area.field(i).name()] = area.value(i);
            rows.push_back(std::move(row));
        }
        return rows;
    }
};
