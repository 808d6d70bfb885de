#pragma once

#include <QString>

namespace framework {
struct WindowRecord;
}

// The job agenda ("Agenda Mureno"): the list window of the job cards, for every customer or
// for one, with its list print, the card print, the open / completed switch, the totals
// message and the site filter.
namespace jobs {

// The agenda's customer and site filter, kept in its window record.
struct AgendaFilter
{
    int customer = -1; // -1: every customer
    QString name;
    QString site; // the site prefix; empty: every site
};
AgendaFilter agendaFilter(const framework::WindowRecord &record);

// The agenda's title for its filter: "AGENDA MURENO", with ": [code] name" for one customer and
// " - Filtro: " and the site prefix when filtered.
QString agendaTitle(const AgendaFilter &filter);

// `MUR_BRW`: the agenda from the menu and the bar: for every customer, or after the customer
// pre-selection when the configuration asks for it (or is missing). True.
bool MUR_BRW();
// `MUR2_BRW`: the agenda window for a customer (code -1: every customer).
bool MUR2_BRW(int customer, const QString &name);

// `MUR_STA`: the list print of the agenda's rows. False when no report started.
bool MUR_STA(framework::WindowRecord &record, bool preview);
// `MUR_SRC`: a number other than 0 on the number order, any other text on the name order.
bool MUR_SRC(framework::WindowRecord &record, int key);
// `MUR_SPU`: the open / completed switch of the current card. True.
bool MUR_SPU(framework::WindowRecord &record);
// `MUR_TGN`: the totals of the completed and open cards the agenda shows. True.
bool MUR_TGN(framework::WindowRecord &record);
// `MUR_FIL`: the site filter. True.
bool MUR_FIL(framework::WindowRecord &record);

// Declares the agenda's functions under "MUR_".
void declareAgenda();

} // namespace jobs
