#pragma once

// The document kinds of the engine, named, for tests run over several of them.

#include "documents/costed_documents.h"
#include "documents/document_dialog.h"
#include "documents/ordfor.h"
#include "documents/prevent.h"

struct Kind
{
    const char *name;
    const documents::DocumentKind &(*kind)();
    const documents::DocumentLayout &(*layout)();
};

inline const documents::DocumentKind &quoteKind()
{
    return documents::quote().kind;
}
inline const documents::DocumentLayout &quoteLayout()
{
    return documents::quote().layout;
}
inline const documents::DocumentKind &orderKind()
{
    return documents::supplierOrder().kind;
}
inline const documents::DocumentLayout &orderLayout()
{
    return documents::supplierOrder().layout;
}
