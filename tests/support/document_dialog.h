#pragma once

#include "documents/document_dialog.h"
#include "documents/document_store.h"
#include "framework/line_grid.h"
#include "platform/gui/edit_field.h"
#include "platform/gui/grid.h"
#include "support/grid_shown.h"

#include <QApplication>
#include <QString>
#include <QTableView>
#include <QTest>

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
