/*
 * Keeps a job card's warehouse unload rows (SCARICO) and its one generated accounting charge
 * (CONTAMUR) in step with the card's save. makeJobSaveEffects builds a JobSaveEffects, which
 * captures the card's old key from the "O" buffers when it is constructed. hold opens both tables
 * and locks the old unload rows and charge. plan queues their removal and the new appends. finish
 * moves the article stock counters. release unlocks and closes the tables. plan reads the records
 * that hold found, and finish reads the lists that plan filled, so the three depend on running in
 * that order.
 */
#include "jobs/mur_reg.h"

#include "jobs/mureno.h"
#include "documents/document_store.h"
#include "documents/save_journal.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "warehouse/magazzino.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/zefofw.h"

namespace jobs {

namespace {

// The three values hold passes under this order are the job date, number and customer, in that
// sequence.
constexpr int kUnloadKeyOrder = 6; // SCAMUR6: job date, number, customer
constexpr int kChargeKeyOrder = 3; // CONDOC3: link, type, date, number, customer
// Used both to find the old charge and to write the new one, so the two always agree.
const QString kChargeType = QStringLiteral("L");

// A job's key as the unload and charge tags hold it.
struct JobKey
{
    xbase::Date date;
    int number = 0;
    int customer = 0;
};

// Number and customer are truncated to int. The constructor reads the "O" buffers to get the key
// the stored rows carry, and plan reads the "A" buffers to get the key the new rows are written
// under.
JobKey keyOf(const framework::EditBuffers &buffers, const QString &prefix)
{
    return {buffers.value(prefix + QStringLiteral("MURDEL")).date(),
            int(buffers.value(prefix + QStringLiteral("MURNUM")).number()),
            int(buffers.value(prefix + QStringLiteral("CODCLI")).number())};
}

class JobSaveEffects final : public documents::SaveEffects
{
public:
    // Because the old key is taken before any save step, rows stored under a key the user has
    // since changed are still found and removed. For example, a card renumbered from 7 to 8 loses
    // its rows under 7 and gets them again under 8.
    explicit JobSaveEffects(const documents::DocumentState &state)
        : m_old(keyOf(state.buffers, QStringLiteral("O")))
    {
    }

    // A table that fails to open stops hold with that table's busy message; any table already
    // opened is left for release to close. Only modes 2 and 3 look for old rows. Every unload row
    // under the old key is locked first, then the generated charge. A non-empty return is the
    // refusal text, and empty lets the save go on.
    QString hold(int mode) override
    {
        m_unloads = framework::APRI_DB(kUnloads);
        if (!m_unloads)
            return documents::busyTable(kUnloads);
        m_charges = framework::APRI_DB(kCharges);
        if (!m_charges)
            return documents::busyTable(kCharges);
        if (mode != 2 && mode != 3)
            return {};
        table::WorkArea &unloads = m_unloads.area();
        m_oldUnloads = documents::recordsWithKey(unloads, kUnloadKeyOrder,
                                                 {{QStringLiteral("MURDEL"), m_old.date},
                                                  {QStringLiteral("MURNUM"), m_old.number},
                                                  {QStringLiteral("CODCLI"), m_old.customer}});
        if (!documents::lockAll(unloads, m_oldUnloads))
            return documents::lockedRecord(kUnloads);
        // Only the card's own generated charge: receipts entered by hand carry no link.
        table::WorkArea &charges = m_charges.area();
        const std::vector<std::uint32_t> found = documents::recordsWithKey(
            charges, kChargeKeyOrder,
            {{QStringLiteral("LINK"), QStringLiteral("X")},
             {QStringLiteral("DOCTIPO"), kChargeType},
             {QStringLiteral("DOCDEL"), m_old.date},
             {QStringLiteral("DOCNUM"), m_old.number},
             {QStringLiteral("CODCLI"), m_old.customer}});
        // When several charges match, only the first record found is locked and later removed.
        if (!found.empty()) {
            m_oldCharge = found.front();
            if (!documents::lockAll(charges, {m_oldCharge}))
                return documents::lockedRecord(kCharges);
        }
        return {};
    }

    // Runs over both tables even after a failed open: unlocking happens only for an open table,
    // while close is called for each one.
    void release() override
    {
        for (framework::OpenTable *table : {&m_unloads, &m_charges}) {
            if (*table) {
                table->area().unlockAll();
                table->area().unlockAppend();
            }
            table->close();
        }
    }

    // `AGG_MUR` and `AGG_CMUR` as records: the old unload rows and the card's one charge go;
    // every line with an article code and a quantity is unloaded anew, and the charge carries
    // the current total.
    void plan(int mode, const documents::DocumentState &state, documents::SavePlan &plan) override
    {
        // Every mode removes the rows and charge that hold found, and each removal carries the
        // record's stored fields. Each removed row's code and quantity are kept so that finish can
        // move its stock back.
        table::WorkArea &unloads = m_unloads.area();
        for (std::uint32_t record : m_oldUnloads) {
            unloads.goTo(record);
            m_removed.push_back({unloads.value(u"CODART").text(), unloads.value(u"QT").number()});
            plan.removals.push_back({kUnloads, record, documents::storedFields(unloads), {}});
        }
        // 0 stands for "no charge found" (see hold), so nothing is removed from CONTAMUR in that
        // case.
        if (m_oldCharge != 0) {
            table::WorkArea &charges = m_charges.area();
            charges.goTo(m_oldCharge);
            plan.removals.push_back({kCharges, m_oldCharge, documents::storedFields(charges), {}});
        }
        // Mode 3 stops after the removals: a deleted card gets no new unload rows and no charge.
        if (mode != 1 && mode != 2)
            return;
        const framework::EditBuffers &buffers = state.buffers;
        const JobKey key = keyOf(buffers, QStringLiteral("A"));
        const QStringList jobKey = {QStringLiteral("MURDEL"), QStringLiteral("MURNUM"),
                                    QStringLiteral("CODCLI")};
        for (const documents::LineRow &row : state.rows) {
            // Lines with a blank code or zero quantity are neither written nor added to m_added,
            // so stock moves only for rows that were actually unloaded.
            if (row.code.trimmed().isEmpty() || row.quantity == 0)
                continue;
            plan.appends.push_back(
                {kUnloads,
                 0,
                 {{QStringLiteral("DATAREG"), key.date},
                  {QStringLiteral("CODART"), row.code},
                  {QStringLiteral("DESART"), row.description},
                  {QStringLiteral("QT"), row.quantity},
                  {QStringLiteral("PU"), row.price},
                  {QStringLiteral("IMP"), row.amount},
                  {QStringLiteral("MANODOP"), row.labour},
                  {QStringLiteral("CONSUMO"), row.material},
                  {QStringLiteral("DESCLI"), buffers.value(QStringLiteral("ADESCLI"))},
                  {QStringLiteral("MURDEL"), key.date},
                  {QStringLiteral("MURNUM"), key.number},
                  {QStringLiteral("CODCLI"), key.customer}},
                 jobKey});
            m_added.push_back({row.code, row.quantity});
        }
        // The charge is appended in modes 1 and 2 even when no line qualified for an unload, and
        // it carries ATOTFAT as the card total.
        const QString site = buffers.value(QStringLiteral("AMURDES")).text();
        // DOCLET example: a site "VIA ROMA" gives "VI", a one-character site gives that character,
        // and an empty site gives an empty letter.
        plan.appends.push_back(
            {kCharges,
             0,
             {{QStringLiteral("LINK"), QStringLiteral("X")},
              {QStringLiteral("DATAREG"), key.date},
              {QStringLiteral("CODCLI"), key.customer},
              {QStringLiteral("DESCLI"), buffers.value(QStringLiteral("ADESCLI"))},
              {QStringLiteral("DOCTIPO"), kChargeType},
              {QStringLiteral("DOCDEL"), key.date},
              {QStringLiteral("DOCNUM"), key.number},
              // Receipts pair with the charge by this letter: the site's first two characters.
              {QStringLiteral("DOCLET"), site.left(2)},
              {QStringLiteral("MURDES"), site},
              {QStringLiteral("TOTDOC"), buffers.value(QStringLiteral("ATOTFAT"))}},
             {QStringLiteral("LINK"), QStringLiteral("DOCTIPO"), QStringLiteral("DOCDEL"),
              QStringLiteral("DOCNUM"), QStringLiteral("CODCLI")}});
        // finish dates the stock additions with this value; the removals pass an empty date.
        m_newDate = key.date;
    }

    // Returns null for any other table name, or when the named table did not open.
    table::WorkArea *area(const QString &table) override
    {
        if (table == kUnloads && m_unloads)
            return &m_unloads.area();
        if (table == kCharges && m_charges)
            return &m_charges.area();
        return nullptr;
    }

    // The stock counters follow the unload rows: the removed ones taken off, the new ones
    // added. A save cut short before this has its counters recounted by the rebuild that
    // finishes it.
    documents::EffectsOutcome finish(int, const documents::DocumentState &) override
    {
        // Opens ARTICOLI itself; when that fails, every moved code counts as not updated. All
        // removals go first with "S-", then all additions with "S+". An article present in both
        // lists gets one call for each, not a single net change. A failed update does not stop the
        // others: it only lists the trimmed code once and becomes a warning in the outcome, not a
        // refusal.
        QStringList notUpdated;
        const framework::OpenTable articles = framework::APRI_DB(QStringLiteral("ARTICOLI"));
        auto update = [&](const Moved &moved, const QString &operation, const xbase::Date &day) {
            if (moved.code.trimmed().isEmpty() || moved.quantity == 0)
                return;
            if (!articles || !warehouse::AGG_ART(articles.alias(), operation, moved.code,
                                                 moved.quantity, 0, 0, 0, {}, day))
                if (!notUpdated.contains(moved.code.trimmed()))
                    notUpdated.push_back(moved.code.trimmed());
        };
        for (const Moved &moved : m_removed)
            update(moved, QStringLiteral("S-"), {});
        for (const Moved &moved : m_added)
            update(moved, QStringLiteral("S+"), m_newDate);
        documents::EffectsOutcome outcome;
        if (!notUpdated.isEmpty())
            outcome.warning = warehouse::stockNotUpdatedMessage(notUpdated);
        return outcome;
    }

private:
    // The code and quantity of one unload row, carried from plan to finish.
    struct Moved
    {
        QString code;
        double quantity = 0;
    };

    inline static const QString kUnloads = QStringLiteral("SCARICO");
    inline static const QString kCharges = QStringLiteral("CONTAMUR");
    JobKey m_old;
    framework::OpenTable m_unloads;
    framework::OpenTable m_charges;
    std::vector<std::uint32_t> m_oldUnloads;
    // Record number of the old generated charge, or 0 when none was found.
    std::uint32_t m_oldCharge = 0;
    std::vector<Moved> m_removed;
    std::vector<Moved> m_added;
    xbase::Date m_newDate;
};

} // namespace

// Only mode 3 asks. Answering No returns null, so no effects object runs and the unload rows and
// charge stay as they are.
std::unique_ptr<documents::SaveEffects> makeJobSaveEffects(int mode,
                                                           const documents::DocumentState &state,
                                                           QWidget *parent)
{
    if (mode == 3 &&
        !gui::msgYesNo(QStringLiteral("ELIMINARE GLI ARTICOLI SCARICATI DAL MAGAZZINO ED I "
                                      "MOVIMENTI DALLA CONTABILITA' MURENO ?"),
                       framework::program().PRG_TIT, parent))
        return nullptr;
    return std::make_unique<JobSaveEffects>(state);
}

} // namespace jobs
