#pragma once

#include "documents/document_kind.h"

#include <memory>

class QWidget;

namespace jobs {

// The customer's next job number held for a new card's save (taken by the save once nothing can
// refuse it): refused, with the reason, when the customer is gone or its record stays locked by
// another workstation.
documents::HeldNumber holdJobNumber(int customer);

// What a job card's save keeps in step with the card: its warehouse unload rows (`AGG_MUR`,
// with the articles' stock counters) and its charge in job accounting (`AGG_CMUR`). Mode 3
// asks first whether they go with the card; No keeps them (null is returned).
std::unique_ptr<documents::SaveEffects> makeJobSaveEffects(int mode,
                                                           const documents::DocumentState &state,
                                                           QWidget *parent);

} // namespace jobs
