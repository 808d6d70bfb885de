#pragma once

#include "documents/document_dialog.h"
#include "documents/document_store.h"
#include "framework/line_grid.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "support/cell_script.h"
#include "support/grid_shown.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

// A document's entry dialog over state in mode, shown, active and its line grid focused: ready
// for keys.
inline std::unique_ptr<documents::DocumentDialog>
showDocumentDialog(const documents::DocumentKind &kind, const documents::DocumentLayout &layout,
                   int mode, documents::DocumentState &state, const QString &title)
{
    auto dialog = std::make_unique<documents::DocumentDialog>(kind, layout, mode, state, title);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->lineGrid().grid().view()->setFocus();
    EXPECT_TRUE(waitUntilGridShown(dialog->lineGrid().grid()));
    return dialog;
}

// Runs dialog modally, as the program does, from Enter in its grid: types steps into the edits
// as they open and, once they are typed and an edit they did not type into is open, clicks the
// save button. The dialog's result; leftOpen tells whether an edit stayed open after the save
// (the script then closed it with Esc so that the run could end).
inline int saveWhileAnEditIsOpen(documents::DocumentDialog &dialog,
                                 std::vector<CellScript::Step> steps, bool &leftOpen)
{
    gui::Grid &grid = dialog.lineGrid().grid();
    const size_t stepCount = steps.size();
    CellScript script(grid, std::move(steps));
    bool clicked = false;
    int pollsSinceClick = 0;
    leftOpen = false;
    QTimer clicker;
    clicker.setInterval(5);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (clicked) {
            // An edit still there once the dialog is gone: closed here, or the run never ends.
            const auto edits = grid.view()->viewport()->findChildren<gui::EditField *>();
            if (!edits.isEmpty() && ++pollsSinceClick > 40) {
                leftOpen = true;
                QTest::keyClick(edits.front(), Qt::Key_Escape);
            }
            return;
        }
        gui::EditField *open = CellScript::openEdit(grid);
        if (script.stepsTyped() < stepCount || !open || open == script.lastFed())
            return;
        clicked = true;
        dialog.actionButton()->click();
    });
    clicker.start();
    QTimer::singleShot(0, &dialog, [&grid] { QTest::keyClick(grid.view(), Qt::Key_Return); });
    const int result = dialog.exec();
    clicker.stop();
    leftOpen = leftOpen || !clicked || script.overran();
    return result;
}

// A fixture's document being entered: its state and its dialog once shown.
struct DocumentEntry
{
    void showDialog(const documents::DocumentKind &kind, const documents::DocumentLayout &layout,
                    int mode, const QString &title)
    {
        dialog = showDocumentDialog(kind, layout, mode, state, title);
    }

    gui::Grid &grid() { return dialog->lineGrid().grid(); }

    // The text the dialog's field of this buffer shows, trimmed.
    QString shown(const char *buffer)
    {
        return dialog->findChild<gui::EditField *>(QString::fromLatin1(buffer))->text().trimmed();
    }

    documents::DocumentState state;
    std::unique_ptr<documents::DocumentDialog> dialog;
};
