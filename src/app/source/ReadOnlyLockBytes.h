// Lock bytes over a document's bytes in memory, for the system's structured
// storage to read a compound file without a copy of it. Writing is refused.
#pragma once
#include <objidl.h>

#include "app/source/SourceBytes.h"

namespace app::source {

// A new object with one reference; the bytes must outlive it. Null when
// there is no memory for it.
ILockBytes* NewReadOnlyLockBytes(const SourceBytes& bytes);

}  // namespace app::source
