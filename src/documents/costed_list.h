#pragma once

#include "framework/register_names.h"

#include <QString>

#include <functional>

class QWidget;

namespace framework {
struct WindowRecord;
}

namespace documents {

// The list window of the documents priced from cost (quotes, supplier orders): party name,
// number, date, reference and total; header clicks on the first four columns (name and number,
// number, total, name and date: the header tags 1 to 4); accepted documents in green; the
// standard five buttons, "Stampa   " (the current document over its form), "Status   " (the
// accepted switch) and "Totali   " (the totals message).
struct CostedListSpec
{
    framework::RegisterNames names; // table, prefix, singular and plural, caption, icon
    QString partyHeader;            // "Cliente"
    QString partyField;             // "DESCLI"
    QString numberHeader;           // "Prev. N."
    QString numberField;            // "PRVNUM"
    QString dateHeader;             // "Prev. del"
    QString dateField;              // "PRVDEL"
    QString referenceField;         // "PRVDES"
    QString totalHeader;            // "Totale Prev."
    QString acceptedField = QStringLiteral("FATTO");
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
    // The list print's reference and total column titles, and the total's width.
    QString reportReferenceHeader; // "Rif."
    QString reportTotalHeader;     // "Totale Prev."
    int reportTotalWidth = 11;
};

// Declares the list's register functions (prefix + GET, INF, STA, SRC) with edit as its GET.
void declareCostedList(const CostedListSpec &spec,
                       std::function<bool(int mode, framework::WindowRecord &)> edit);
// `*_BRW`: opens the list window. True.
bool openCostedList(const CostedListSpec &spec);
// `*_STA`: the grid's rows through the report builder. False when no report started.
bool printCostedList(const CostedListSpec &spec, framework::WindowRecord &record, bool preview);
// `*_SRC`: a number other than 0 on order 2, other text upper-cased on order 1. True.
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
