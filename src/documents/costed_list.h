#pragma once

#include "framework/list_window.h"
#include "framework/register_names.h"

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

namespace framework {
struct WindowRecord;
}

namespace documents {

// The list window of the documents with an accepted flag (quotes, supplier orders, and job
// cards, whose flag says completed): party name, number, date, reference and total; header
// clicks on the first four columns (name and number, number, total, name and date: the header
// tags 1 to 4); accepted documents in green; the document list's buttons, then "Status   "
// (the accepted switch) and "Totali   " (the totals message).
struct CostedListSpec
{
    framework::RegisterNames names; // table, prefix, singular and plural, caption, icon
    QString partyHeader;            // "Cliente"
    QString partyField;             // "DESCLI"
    QString numberHeader;           // "Prev. N."
    QString numberField;            // "PRVNUM"
    QString dateHeader;             // "Prev. del"
    QString dateField;              // "PRVDEL"
    QString referenceHeader = QStringLiteral("Riferimento");
    QString referenceField;         // "PRVDES"
    QString totalHeader;            // "Totale Prev."
    QString acceptedField = QStringLiteral("FATTO");
    QColor pendingColour; // the other documents' text; invalid: the grid's own
    QString printBitmap;            // "PRV_BAR"
    QString statusTip;              // "Preventivo Accettato"
    QString totalsTip;              // "Totale dei Preventivi"
    std::function<bool(framework::WindowRecord &)> printDocument; // `*_GUI`
    // The accepted switch's questions: to an accepted document, to any other.
    QString toPendingQuestion;  // "Preventivo da confermare ?"
    QString toAcceptedQuestion; // "Preventivo confermato ?"
    // The totals message's two lines, each followed by "€ " and its sum.
    QString acceptedTotalText; // "TOTALE PREVENTIVI CONFERMATI"
    QString pendingTotalText;  // "TOTALE PREVENTIVI DA CONFERMARE"
    // "Totali   " of a list with its own totals; empty: showAcceptedTotals.
    std::function<void(framework::WindowRecord &)> showTotals;
    // The list print's reference and total column titles, and the total's width.
    QString reportReferenceHeader; // "Rif."
    QString reportTotalHeader;     // "Totale Prev."
    int reportTotalWidth = 11;
};

// Declares the list's register functions (prefix + GET, INF, STA, SRC) with edit as its GET.
void declareCostedList(const CostedListSpec &spec,
                       std::function<bool(int mode, framework::WindowRecord &)> edit);
// The list window, for a kind that adds to it before opening.
framework::ListWindowSpec costedListWindow(const CostedListSpec &spec);
// `*_BRW`: opens the list window. True.
bool openCostedList(const CostedListSpec &spec);
// `*_STA`: the grid's rows through the report builder, titled with the window's own caption
// when it has one, else the list's. False when no report started.
bool printCostedList(const CostedListSpec &spec, framework::WindowRecord &record, bool preview);
// `*_SRC`: searchList with a number other than 0 on order 2, other text on order 1. True.
bool searchCostedList(framework::WindowRecord &record, int key);
// `*_SPU`: asks, then locks the current record, flips the accepted flag, writes and releases
// it, and redraws the grid. False when nothing changed (no record, No, lock refused).
bool switchAccepted(const CostedListSpec &spec, framework::WindowRecord &record);

// The sums of the total field over the whole table, accepted and not.
struct AcceptedSums
{
    double accepted = 0;
    double pending = 0;
    bool opened = false;
};
AcceptedSums acceptedSums(const CostedListSpec &spec);
// `*_TGN`: the totals message text of these sums.
QString acceptedTotalsText(const CostedListSpec &spec, const AcceptedSums &sums);
// `*_TGN`: the table opened by itself, its two sums shown. True.
bool showAcceptedTotals(const CostedListSpec &spec, QWidget *parent = nullptr);

} // namespace documents
