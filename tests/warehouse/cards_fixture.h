#pragma once

#include "stock_fixture.h"

#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/program.h"
#include "framework/register_dialog.h"
#include "framework/register_functions.h"
#include "framework/startup_steps.h"
#include "framework/window_record.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "support/list_report_capture.h"
#include "warehouse/magazzino.h"
#include "warehouse/rimanenz.h"
#include "warehouse/schede.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

// The single-row movement windows over a data folder with articles A1 and B2: their list
// windows, row dialogs played from a timer, the messages answered, the articles read back.
class CardsTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        framework::program().PRG_TIT = QStringLiteral("Mureno");
        gui::MeterLabel label;
        gui::Meter meter;
        setup::createArchive("FOR");
        setup::rebuildArchive("FOR", label, meter);
        warehouse::declareOpeningStock();
        warehouse::declareCards();
        addArticle("A1");
        addArticle("B2");
    }

    void TearDown() override
    {
        framework::setListReportRunner({});
        framework::passwordPrompt() = {};
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<framework::ListWindow *>(widget))
                delete widget;
        StockTest::TearDown();
    }

    // The list window opened last (null when none opened since the last call).
    framework::ListWindow *lastWindow()
    {
        framework::ListWindow *found = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<framework::ListWindow *>(widget);
            // A window deleted meanwhile is no longer known: a new one may take its address.
            const bool known = std::any_of(m_known.begin(), m_known.end(),
                                           [window](const QPointer<QWidget> &seen) {
                                               return seen && seen.data() == window;
                                           });
            if (window && window->isVisible() && !known) {
                found = window;
                m_known.push_back(window);
            }
        }
        return found;
    }
    std::vector<QPointer<QWidget>> m_known;

    // Runs the row dialog of window in mode: changes written into its buffers, then its action
    // button (or, when press is false, nothing: the dialog is looked at and left). before runs
    // with the dialog up, before anything is changed.
    struct Seen
    {
        QString title;
        bool hasAction = false;
        std::map<QString, xbase::Value> values; // the buffers as the dialog opened
    };
    Seen play(framework::ListWindow &window, int mode, std::map<QString, xbase::Value> changes,
              bool press = true, std::function<void()> before = {})
    {
        Seen seen;
        modals().then<framework::RegisterDialog>([&](framework::RegisterDialog &dialog) {
            seen.title = dialog.windowTitle();
            seen.hasAction = dialog.actionButton() != nullptr;
            for (const QString &name : dialog.buffers().names())
                seen.values[name] = dialog.buffers().value(name);
            if (before)
                before();
            // Each value shown in its field too, as typing or a picker leaves it.
            for (const auto &[name, value] : changes) {
                dialog.buffers().set(name, value);
                if (gui::EditField *field = dialog.field(name))
                    field->refresh();
            }
            if (press && dialog.actionButton())
                dialog.actionButton()->click();
            else
                dialog.closeAccepted();
        });
        framework::callEdit(window.record(), mode);
        return seen;
    }

    // Moves the window's table to its first row whose field holds text (trimmed).
    static void goToRow(framework::ListWindow &window, const char *field, const QString &text)
    {
        table::WorkArea &area = *window.record().area();
        for (area.goTop(); !area.eof(); area.skip())
            if (area.value(QString::fromLatin1(field)).text().trimmed() == text)
                break;
        ASSERT_FALSE(area.eof()) << text.toStdString();
        window.grid()->refresh();
    }

    static void goToRecord(framework::ListWindow &window, std::uint32_t record)
    {
        window.record().area()->goTo(record);
        window.grid()->refresh();
    }

    static int rowCount(const QString &table)
    {
        table::WorkArea area;
        if (area.open(table, false) != table::OpenResult::Opened)
            return -1;
        return int(area.visibleCount());
    }
};
