#pragma once

#include "documents/markup_pricing.h"

#include <QString>

#include <functional>

class QWidget;

namespace xbase {
class Value;
}

// The controls of the documents priced from cost with a mark-up (job cards, quotes) on the
// engine's entry dialog: the green mark-up label, "RICALCOLO" with its mark-up dialog, F5 that
// re-prices and Backspace that edits the unit cost of a line.
namespace documents {

class DocumentDialog;

struct MarkupControls
{
    RepriceScope scope = RepriceScope::CostedLines;
    // Job cards re-price before and after every grid key; quotes only on F5 and on a new
    // mark-up.
    bool repriceAroundKeys = true;
    // Backspace opens the unit-cost dialog of the line (job cards); quotes show no cost.
    bool costDialog = true;
    QString markupTitle; // "Rincaro Mureno"
    // Whether the mark-up label is shown (read when it is set); null: always.
    std::function<bool()> showLabel;
};

// Adds the controls to a dialog being built (from its layout's finish), and re-prices once
// when the dialog is editable; in modes 3 and 4 the stored lines and totals are shown as they
// are, the label computed from them.
void attachMarkup(DocumentDialog &dialog, const MarkupControls &controls);

// `*_RIX`: re-prices the rows from ARICPER (modes 1 and 2 only), then the totals, the mark-up
// label and the grid.
void repriceDocument(DocumentDialog &dialog, const MarkupControls &controls);

// A small modal dialog asking one value: the label, the field in picture, "&CONFERMA" (default)
// and "&ANNULLA". accept, when given, checks the value before the dialog closes. True when
// confirmed; value then holds what was typed.
bool askValue(const QString &title, const QString &label, const QString &picture,
              xbase::Value &value, const QString &bitmap, QWidget *parent,
              const std::function<bool(const xbase::Value &, QWidget *dialog)> &accept = {});

} // namespace documents
