#pragma once

#include "costs/entries.h"
#include "costs/ledger_side.h"
#include "costs/schemas.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "platform/table/work_area.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/dates.h"
#include "framework/archives.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_functions.h"
#include "support/data_folder.h"
#include "support/modal_answerer.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

inline xbase::Date day(const char *text)
{
    return xbase::ctod(QString::fromLatin1(text));
}

// A data folder with the four tables of costs and revenues and their tags, the program's
// pictures and month names, the subsystem's functions declared.
class CostsTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const table::TableSchema *schema :
             {&costs::COSTI, &costs::RICAVI, &costs::MOVCOS, &costs::MOVRIC})
            makeTable(*schema);
        framework::Program &state = framework::program();
        state.PRG_TIT = QStringLiteral("Mureno");
        state.PC_IMP = QStringLiteral("@E 999,999,999.99");
        state.PZ_IMP = QStringLiteral("@ZE 999,999,999.99");
        state.PC_COD = QStringLiteral("@E 999,999");
        m_startDate = state.PRG_DATA;
        costs::registerEntries();
        framework::setListReportRunner({});
    }

    void TearDown() override
    {
        modals().stop();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<framework::ListWindow *>(widget))
                delete widget;
        table::workAreas().closeAll();
        framework::setListReportRunner({});
        framework::program().PRG_DATA = m_startDate;
        DataFolderTest::TearDown();
    }

    static void makeTable(const table::TableSchema &schema)
    {
        const QString name = QString::fromLatin1(schema.name);
        table::WorkArea::create(name, framework::fieldSpecs(schema));
        table::WorkArea area;
        ASSERT_EQ(area.open(name, true), table::OpenResult::Opened);
        for (const table::TagSchema &tag : schema.tags)
            area.createTag(QString::fromLatin1(tag.name), QString::fromLatin1(tag.key));
    }

    static const costs::LedgerSide &costSide() { return costs::costSide(); }
    static const costs::LedgerSide &revenueSide() { return costs::revenueSide(); }

    static void addHeading(const costs::LedgerSide &side, int code, const QString &name)
    {
        addRecord(side.headings.table, {{side.codeField, code}, {side.nameField, name}});
    }

    static void addMovement(const costs::LedgerSide &side, const char *date, int code,
                            const QString &heading, double amount,
                            const QString &description = {})
    {
        addRecord(side.movements.table, {{"DATAREG", day(date)},
                                         {side.codeField, code},
                                         {side.nameField, heading},
                                         {"IMPORTO", amount},
                                         {"DES1", description}});
    }

    // The visible records of a table.
    static int liveCount(const QString &table)
    {
        table::WorkArea area;
        EXPECT_EQ(area.open(table, false), table::OpenResult::Opened);
        int count = 0;
        for (area.goTop(); !area.eof(); area.skip())
            ++count;
        return count;
    }

    static framework::ListWindow *activate(framework::ListWindow *window)
    {
        if (!window)
            return nullptr;
        QApplication::setActiveWindow(window);
        window->grid()->setFocus();
        QApplication::processEvents();
        return window;
    }

    static void press(framework::ListWindow *window, int key)
    {
        QTest::keyClick(window->grid()->view(), Qt::Key(key));
        QApplication::processEvents();
    }

    static QPushButton *button(QWidget &dialog, const QString &caption)
    {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }

    static gui::EditField *field(QWidget &dialog, const QString &buffer)
    {
        return dialog.findChild<gui::EditField *>(buffer);
    }

    // Types text into a field from its start, then leaves it with Tab.
    static void type(gui::EditField *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The message boxes answered since mark (a count of modals().seen).
    static std::vector<SeenBox> boxesSince(std::size_t mark)
    {
        const std::vector<SeenBox> &seen = modals().seen;
        return {seen.begin() + std::ptrdiff_t(std::min(mark, seen.size())), seen.end()};
    }

    static framework::ListWindow *openListWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<framework::ListWindow *>(widget))
                return window;
        return nullptr;
    }

private:
    xbase::Date m_startDate;
};
