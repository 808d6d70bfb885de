#pragma once

namespace documents {
struct CostedSummarySpec;
}

namespace jobs {

// "Riepilogo Mureno": the job cards of a period, open or completed, of one customer or all.
const documents::CostedSummarySpec &jobSummary();

// `MUR_RIEP`: the summary's dialog, then on "&CONFERMA" its report (`MUR2_RIEP`) into the
// preview. True.
bool MUR_RIEP();

} // namespace jobs
