// The record framing of an enhanced metafile, checked before GDI+ plays it:
// the system's player trusts each record's size, and a record of size zero
// or one reaching past the end makes it loop forever or read out of bounds.
#pragma once
#include <cstddef>

namespace views {

// Whether the bytes start like an enhanced metafile (EMR_HEADER with the
// " EMF" signature).
bool LooksLikeEnhancedMetafile(const void* bytes, size_t size);

// For an enhanced metafile: every record from the header to EMR_EOF is at
// least 8 bytes, a multiple of 4 and inside the bytes, and EMR_EOF comes.
// Any other bytes pass (other formats are not this check's business).
bool EnhancedMetafileFramingSound(const void* bytes, size_t size);

}  // namespace views
