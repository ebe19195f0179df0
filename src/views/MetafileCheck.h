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
// least 8 bytes, a multiple of 4 and inside the bytes, and EMR_EOF comes;
// curved shapes hold their whole fixed part and span at most 2^21 units.
// Any other bytes pass (other formats are not this check's business).
bool EnhancedMetafileFramingSound(const void* bytes, size_t size);

// For a placeable Windows metafile (the kind GDI+ reads): every record from
// the header to META_EOF is at least 3 words and inside the bytes, and
// META_EOF comes; a record claiming two billion words kept the player busy
// for most of a minute. Any other bytes pass.
bool WindowsMetafileFramingSound(const void* bytes, size_t size);

}  // namespace views
