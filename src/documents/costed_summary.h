#pragma once

#include "platform/xbase/date.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class QWidget;

namespace framework {
struct ListReport;
}
namespace table {
class WorkArea;
}

namespace documents {

// A customer the summary may be narrowed to.
struct SummaryCustomer
{
    double code = 0;
    QString name;
};

// The summary of the documents with an accepted flag (quotes, supplier orders, job cards): a
// dialog with the period ("Complessivo" or "Periodo dal" a date "al" a date), the type (not
// accepted or accepted) and, where offered, one customer, then a report over the header table
// in order 1.
struct CostedSummarySpec
{
    QString caption; // "Riepilogo Preventivi"
    QString icon;    // "PRV_ICO"
    QString bitmap;  // "PRV_GET"
    QString table;   // "PREVENT"
    QString typeGroup;                 // "Tipo Preventivo"
    std::array<QString, 2> typeChoices; // "Preventivi da confermare", "Preventivi confermati"
    QString generalTitle;              // "Riepilogo Generale Preventivi"
    std::array<QString, 2> titleEnds;  // " - Preventivi da confermare", " - Preventivi confermati"
    QString dateField;   // "PRVDEL"
    QString numberField; // "PRVNUM"
    QString nameField;   // "DESCLI"
    QString referenceField;
    QString referenceHeader = QStringLiteral("Descrizione");
    QString dateHeader;   // "Data Prev."
    int nameWidth = 35;
    int referenceWidth = 20;
    QString numberHeader; // "Prev. N."
    struct Amount
    {
        QString header;
        QString field;
        int width = 10;
    };
    std::vector<Amount> amounts;
    // When set, the group "Seleziona Cliente" offers these customers, none preselected.
    std::function<std::vector<SummaryCustomer>()> customers;
};

// What the dialog asks.
struct SummaryChoice
{
    bool period = false; // "Periodo dal": from and to, both included
    xbase::Date from;
    xbase::Date to;
    bool accepted = false; // the second type
    double customer = 0;   // 0: every customer
    QString customerName;
};

// The report's title: the general one or "Riepilogo dal " from " al " to, then the type's end,
// then " - " and the customer's name when one is chosen.
QString summaryTitle(const CostedSummarySpec &spec, const SummaryChoice &choice);
// Whether the header at area's current record is taken: it has a date, within the period when
// one is chosen, its accepted flag is the type's, and it is the chosen customer's.
bool summaryTakes(const SummaryChoice &choice, const table::WorkArea &area,
                  const CostedSummarySpec &spec);

// The dialog; true on "&CONFERMA" with choice filled (both dates start today).
bool askSummary(const CostedSummarySpec &spec, SummaryChoice &choice, QWidget *parent = nullptr);
// The report of the choice into the preview (through the list-report runner). False when no
// report started.
bool printSummary(const CostedSummarySpec &spec, const SummaryChoice &choice);
// `*_RIEP`: the dialog, then on "&CONFERMA" the report. True.
bool runSummary(const CostedSummarySpec &spec);

} // namespace documents
