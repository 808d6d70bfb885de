/*
 * Builds the fixed description of the job-card summary and runs it. jobSummary() fills one
 * CostedSummarySpec with the MURENO table's field names, headings, column widths and four amount
 * columns. MUR_RIEP hands that spec to documents::runSummary. The customer list is not stored in
 * the spec as data but as a callable, so jobCustomers() is read again each time the summary calls
 * it.
 */
#include "jobs/job_summary.h"

#include "jobs/job_customers.h"
#include "documents/costed_summary.h"

namespace jobs {

const documents::CostedSummarySpec &jobSummary()
{
    // The lambda runs only on the first call, because a function-local static is initialised once;
    // every later call returns the same spec by reference.
    static const documents::CostedSummarySpec spec = [] {
        documents::CostedSummarySpec s;
        s.caption = QStringLiteral("Riepilogo Mureno");
        s.icon = QStringLiteral("MUR_ICO");
        s.bitmap = QStringLiteral("MUR_GET");
        s.table = QStringLiteral("MURENO");
        s.typeGroup = QStringLiteral("Tipo di Mureno");
        s.typeChoices = {QStringLiteral("Mureno in corso"), QStringLiteral("Mureno completati")};
        s.generalTitle = QStringLiteral("Riepilogo Generale Mureno");
        s.titleEnds = {QStringLiteral(" - Mureno in corso"), QStringLiteral(" - Mureno completati")};
        s.dateField = QStringLiteral("MURDEL");
        s.numberField = QStringLiteral("MURNUM");
        s.nameField = QStringLiteral("DESCLI");
        s.referenceField = QStringLiteral("MURDES");
        s.referenceHeader = QStringLiteral("Cantiere");
        s.dateHeader = QStringLiteral("Data Mur.");
        s.nameWidth = 35;
        s.referenceWidth = 20;
        s.numberHeader = QStringLiteral("Scheda N.");
        // Each entry pairs a column heading with the MURENO field it sums, at a width of 10.
        s.amounts = {{QStringLiteral("Importo"), QStringLiteral("TOTIMP"), 10},
                     {QStringLiteral("Manodopera"), QStringLiteral("TOTMAN"), 10},
                     {QStringLiteral("Imposta"), QStringLiteral("TOTIVA"), 10},
                     {QStringLiteral("Totale Mureno"), QStringLiteral("TOTFAT"), 10}};
        // When jobCustomers() gives nothing because the header table could not be opened, value_or
        // yields an empty vector and the summary offers no customers. Otherwise each customer's
        // code and name are copied in the order jobCustomers() returns them.
        s.customers = [] {
            std::vector<documents::SummaryCustomer> offered;
            for (const JobCustomer &customer : jobCustomers().value_or(std::vector<JobCustomer>{}))
                offered.push_back({customer.code, customer.name});
            return offered;
        };
        return s;
    }();
    return spec;
}

// The result is whatever runSummary returns for the spec.
bool MUR_RIEP()
{
    return documents::runSummary(jobSummary());
}

} // namespace jobs
