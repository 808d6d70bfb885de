#include "jobs/mur_reg.h"

#include "jobs/mureno.h"
#include "documents/document_store.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "warehouse/magazzino.h"
#include "framework/open_table.h"
#include "framework/program.h"
#include "framework/zefofw.h"

namespace jobs {

namespace {

constexpr int kUnloadKeyOrder = 6; // SCAMUR6: job date, number, customer
constexpr int kChargeKeyOrder = 3; // CONDOC3: link, type, date, number, customer
const QString kChargeType = QStringLiteral("L");

// A job's key as the unload and charge tags hold it.
struct JobKey
{
    xbase::Date date;
    int number = 0;
    int customer = 0;
};

JobKey keyOf(const framework::EditBuffers &buffers, const QString &prefix)
{
    return {buffers.value(prefix + QStringLiteral("MURDEL")).date(),
            int(buffers.value(prefix + QStringLiteral("MURNUM")).number()),
            int(buffers.value(prefix + QStringLiteral("CODCLI")).number())};
}

class JobSaveEffects final : public documents::SaveEffects
{
public:
    explicit JobSaveEffects(const documents::DocumentState &state)
        : m_old(keyOf(state.buffers, QStringLiteral("O")))
    {
    }

    QString hold(int mode) override
    {
        m_unloads = framework::APRI_DB(QStringLiteral("SCARICO"));
        if (!m_unloads)
            return documents::busyTable(QStringLiteral("SCARICO"));
        m_charges = framework::APRI_DB(QStringLiteral("CONTAMUR"));
        if (!m_charges)
            return documents::busyTable(QStringLiteral("CONTAMUR"));
        if (mode != 2 && mode != 3)
            return {};
        table::WorkArea &unloads = m_unloads.area();
        m_oldUnloads = documents::recordsWithKey(unloads, kUnloadKeyOrder,
                                                 {{QStringLiteral("MURDEL"), m_old.date},
                                                  {QStringLiteral("MURNUM"), m_old.number},
                                                  {QStringLiteral("CODCLI"), m_old.customer}});
        if (!documents::lockAll(unloads, m_oldUnloads))
            return documents::lockedRecord(QStringLiteral("SCARICO"));
        // Only the card's own generated charge: receipts entered by hand carry no link.
        table::WorkArea &charges = m_charges.area();
        const std::vector<std::uint32_t> found = documents::recordsWithKey(
            charges, kChargeKeyOrder,
            {{QStringLiteral("LINK"), QStringLiteral("X")},
             {QStringLiteral("DOCTIPO"), kChargeType},
             {QStringLiteral("DOCDEL"), m_old.date},
             {QStringLiteral("DOCNUM"), m_old.number},
             {QStringLiteral("CODCLI"), m_old.customer}});
        if (!found.empty()) {
            m_oldCharge = found.front();
            if (!documents::lockAll(charges, {m_oldCharge}))
                return documents::lockedRecord(QStringLiteral("CONTAMUR"));
        }
        return {};
    }

    void release() override
    {
        if (m_unloads)
            m_unloads.area().unlockAll();
        if (m_charges)
            m_charges.area().unlockAll();
        m_unloads.close();
        m_charges.close();
    }

    documents::EffectsOutcome apply(int mode, const documents::DocumentState &state) override
    {
        documents::EffectsOutcome outcome;
        AGG_MUR(mode, state, outcome);
        AGG_CMUR(mode, state, outcome);
        release();
        return outcome;
    }

private:
    struct Moved
    {
        QString code;
        double quantity = 0;
    };

    // `AGG_MUR`: the old unload rows go and are taken off the stock; every line with an article
    // code and a quantity is unloaded anew and added to it.
    void AGG_MUR(int mode, const documents::DocumentState &state,
                 documents::EffectsOutcome &outcome)
    {
        table::WorkArea &unloads = m_unloads.area();
        std::vector<Moved> removed;
        for (std::uint32_t record : m_oldUnloads) {
            unloads.goTo(record);
            removed.push_back({unloads.value(u"CODART").text(), unloads.value(u"QT").number()});
            unloads.markDeleted();
            unloads.commit();
        }
        unloads.unlockAll();

        const framework::EditBuffers &buffers = state.buffers;
        const JobKey key = keyOf(buffers, QStringLiteral("A"));
        std::vector<Moved> added;
        if (mode == 1 || mode == 2) {
            for (const documents::LineRow &row : state.rows) {
                if (row.code.trimmed().isEmpty() || row.quantity == 0)
                    continue;
                if (!unloads.append()) {
                    outcome.failure = QStringLiteral("Lo scarico di magazzino non è stato "
                                                     "registrato del tutto.");
                    break;
                }
                unloads.setValue(u"DATAREG", key.date);
                unloads.setValue(u"CODART", row.code);
                unloads.setValue(u"DESART", row.description);
                unloads.setValue(u"QT", row.quantity);
                unloads.setValue(u"PU", row.price);
                unloads.setValue(u"IMP", row.amount);
                unloads.setValue(u"MANODOP", row.labour);
                unloads.setValue(u"CONSUMO", row.material);
                unloads.setValue(u"DESCLI", buffers.value(QStringLiteral("ADESCLI")));
                unloads.setValue(u"MURDEL", key.date);
                unloads.setValue(u"MURNUM", key.number);
                unloads.setValue(u"CODCLI", key.customer);
                unloads.commit();
                unloads.unlockAll();
                added.push_back({row.code, row.quantity});
            }
        }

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
        for (const Moved &moved : removed)
            update(moved, QStringLiteral("S-"), {});
        for (const Moved &moved : added)
            update(moved, QStringLiteral("S+"), key.date);
        if (!notUpdated.isEmpty())
            outcome.warning = warehouse::stockNotUpdatedMessage(notUpdated);
    }

    // `AGG_CMUR`: the card's one charge in job accounting, replaced by the current total.
    void AGG_CMUR(int mode, const documents::DocumentState &state,
                  documents::EffectsOutcome &outcome)
    {
        table::WorkArea &charges = m_charges.area();
        if (m_oldCharge != 0) {
            charges.goTo(m_oldCharge);
            charges.markDeleted();
            charges.commit();
        }
        charges.unlockAll();
        if (mode != 1 && mode != 2)
            return;
        const framework::EditBuffers &buffers = state.buffers;
        const JobKey key = keyOf(buffers, QStringLiteral("A"));
        if (!charges.append()) {
            if (outcome.failure.isEmpty())
                outcome.failure = QStringLiteral("L'addebito nella Contabilità Mureno non è "
                                                 "stato registrato.");
            return;
        }
        const QString site = buffers.value(QStringLiteral("AMURDES")).text();
        charges.setValue(u"LINK", QStringLiteral("X"));
        charges.setValue(u"DATAREG", key.date);
        charges.setValue(u"CODCLI", key.customer);
        charges.setValue(u"DESCLI", buffers.value(QStringLiteral("ADESCLI")));
        charges.setValue(u"DOCTIPO", kChargeType);
        charges.setValue(u"DOCDEL", key.date);
        charges.setValue(u"DOCNUM", key.number);
        // Receipts pair with the charge by this letter: the site's first two characters.
        charges.setValue(u"DOCLET", site.left(2));
        charges.setValue(u"MURDES", site);
        charges.setValue(u"TOTDOC", buffers.value(QStringLiteral("ATOTFAT")));
        charges.commit();
        charges.unlockAll();
    }

    JobKey m_old;
    framework::OpenTable m_unloads;
    framework::OpenTable m_charges;
    std::vector<std::uint32_t> m_oldUnloads;
    std::uint32_t m_oldCharge = 0;
};

} // namespace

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
