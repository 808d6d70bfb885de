/*
 * Test fixture that declares a register under the "VOC_" prefix and opens a list window over the
 * register's table, for tests to drive by key. SetUp runs the base fixture and then declares the
 * register functions. openWindow must run before record(), area(), grid() and the helpers that use
 * them, because they all dereference the window. GET, STA and SRC append to `calls`. onEdit lets a
 * test act inside GET, and frameworkSearch and frameworkPrint make SRC and STA hand over to
 * BRW_SRC and BRW_REPORT.
 */
#pragma once

#include "register_fixture.h"

#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/window_record.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The test register's list window: prefix "VOC_", search "VOC_SRC", list print "VOC_STA",
// captions "Voce"/"Voci". The register's functions record their calls; the search and list
// print run the framework's own when asked to.
class ListWindowFixture : public RegisterFixture
{
protected:
    // One recorded call: the function's name and its single int argument. The defaulted equality
    // lets tests compare whole call vectors at once.
    struct Call
    {
        QString function;
        int argument; // mode, preview flag, key code
        friend bool operator==(const Call &, const Call &) = default;
    };

    void SetUp() override
    {
        RegisterFixture::SetUp();
        // When the base setup failed fatally there is no environment to declare into, so the
        // declaration is skipped.
        if (HasFatalFailure())
            return;
        declare();
    }

    void TearDown() override
    {
        // Empties the report runner so that a runner installed by one test does not carry over
        // into the next.
        framework::setListReportRunner({});
        // Deleting through the QPointer does nothing when the window is already gone, because the
        // pointer then reads null. It runs before the base teardown.
        delete window.data();
        RegisterFixture::TearDown();
    }

    void declare()
    {
        framework::RegisterDeclaration declaration;
        declaration.prefix = QStringLiteral("VOC_");
        // GET logs its mode, lets the test's onEdit act on the record when one is set, and always
        // reports success.
        declaration.GET = [this](int mode, framework::WindowRecord &record) {
            calls.push_back({QStringLiteral("GET"), mode});
            if (onEdit)
                onEdit(mode, record);
            return true;
        };
        declaration.REPL = [](const QString &alias, framework::WindowRecord &record) {
            // REPL stores the record's edit buffers into the work area of the given alias, and
            // fails when the record holds no buffers.
            return record.buffers && record.buffers->storeTo(*framework::aliasArea(alias));
        };
        declaration.INF = [](framework::WindowRecord &record) {
            // INF only retitles the record's window and always succeeds.
            record.window->setWindowTitle(QStringLiteral("ARCHIVIO VOCI"));
            return true;
        };
        declaration.STA = [this](framework::WindowRecord &record, bool preview) {
            // STA logs the preview flag as 1 or 0. It runs the framework print only when
            // frameworkPrint is set, and otherwise just succeeds.
            calls.push_back({QStringLiteral("STA"), preview ? 1 : 0});
            if (frameworkPrint)
                return framework::BRW_REPORT(record, preview, {1, 2, 3});
            return true;
        };
        declaration.SRC = [this](framework::WindowRecord &record, int key) {
            // SRC logs the key it was given: a typed key such as 'R', or 0 when it is reached from
            // the popup menu.
            calls.push_back({QStringLiteral("SRC"), key});
            if (frameworkSearch)
                return framework::BRW_SRC(record, key);
            return true;
        };
        framework::RegisterFunctions::instance().declare(declaration);
    }

    // Column set shared by the list window and the picker, in display order. Each entry holds a
    // caption, a reader that renders the current row of the work area, a width, a flag and a
    // number. The Codice column comes second, which is the cell gridCode and the picker tests read
    // with cellText(1).
    static std::vector<framework::ListColumn> columns()
    {
        auto text = [](const char *field) {
            // The field name is captured once per column. The reader trims the value, so the
            // padding of fixed-width fields never reaches the grid.
            return [name = QString::fromLatin1(field)](const table::WorkArea &area) {
                return area.value(name).text().trimmed();
            };
        };
        return {
            {QStringLiteral("Nome"), text("NOME"), 200, false, 2},
            {QStringLiteral("Codice"),
             [](const table::WorkArea &area) {
                 // The numeric code is truncated to int and printed without decimals, so 12 shows
                 // as "12".
                 return QString::number(int(area.value(u"CODICE").number()));
             },
             80, true, 1},
            {QStringLiteral("Citta'"), text("CITTA"), 150, false, 3},
            {QStringLiteral("Data"),
             [](const table::WorkArea &area) { return xbase::dtoc(area.value(u"DATA").date()); },
             100, false, 4},
            {QStringLiteral("Note"), text("NOTE"), 100, false, 0}};
    }

    // Builds the window spec from the standard names for table VOCI. Passing false empties the
    // search name, which gives a window without the register's search.
    framework::ListWindowSpec spec(bool withSearch = true) const
    {
        framework::ListWindowSpec s;
        s.names = framework::RegisterNames::standard(QStringLiteral("VOCI"), QStringLiteral("VOC_"),
                                                 QStringLiteral("Voce"), QStringLiteral("Voci"));
        if (!withSearch)
            s.names.search.clear();
        // The window opens in index order 2. Order 1 is the one goToCode uses to seek codes.
        s.order = 2;
        s.columns = columns();
        return s;
    }

    void openWindow(bool withSearch = true)
    {
        window = framework::ListWindow::open(spec(withSearch));
        // A fatal assertion here only returns from this helper. The test then continues with a
        // null window.
        ASSERT_TRUE(window);
        // Activating the window and focusing the grid lets the key clicks sent by press reach the
        // grid's view.
        QApplication::setActiveWindow(window);
        window->grid()->setFocus();
        QApplication::processEvents();
    }

    framework::WindowRecord &record() { return window->record(); }
    table::WorkArea &area() { return *record().area(); }
    gui::Grid &grid() { return *window->grid(); }
    int currentCode() { return int(area().value(u"CODICE").number()); }
    QString gridCode() { return grid().cellText(1); }

    // Sends one key to the grid's view, then processes events so the key's effects have settled
    // before the test checks them.
    void press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid().view(), Qt::Key(qtKey), modifiers);
        QApplication::processEvents();
    }

    // Moves the window's table to the record with this code, keeping its order.
    void goToCode(int code)
    {
        // The current order is saved and restored around the seek, so the grid keeps its sort.
        // Only the table's position changes, and the refresh then shows that position.
        const int order = area().order();
        area().setOrder(1);
        area().seek(xbase::Value(code));
        ASSERT_TRUE(area().found());
        area().setOrder(order);
        grid().refresh();
    }

    // Answers the search prompt: types more after what it holds, then "&CERCA" or "&ANNULLA".
    void answerPrompt(const QString &more, bool confirm, QString *caption = nullptr,
                      QString *prefilled = nullptr)
    {
        // The handler is queued for the next modal to appear, so it must be queued before the call
        // that opens the prompt. The caption and prefilled pointers are copied into the handler,
        // so their targets must outlive the modal. A modal without an EditField is simply closed.
        // If no button carries the wanted caption, the modal stays open.
        modals().then([=](QWidget &modal) {
            auto *field = modal.findChild<gui::EditField *>();
            if (!field) {
                modal.close();
                return;
            }
            if (caption)
                *caption = modal.windowTitle();
            if (prefilled)
                *prefilled = field->value().text();
            QTest::keyClicks(field, more);
            for (QPushButton *button : modal.findChildren<QPushButton *>()) {
                if (button->text() == (confirm ? "&CERCA" : "&ANNULLA")) {
                    button->click();
                    return;
                }
            }
        });
    }

    // Becomes null on its own when the window is destroyed, which TearDown relies on.
    QPointer<framework::ListWindow> window;
    std::vector<Call> calls;
    // When empty, GET only records its call.
    std::function<void(int, framework::WindowRecord &)> onEdit;
    bool frameworkSearch = false;
    bool frameworkPrint = false;
};
