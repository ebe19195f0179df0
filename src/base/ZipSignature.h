// Whether bytes begin as a ZIP archive (XPS, Office Open XML and other
// packages are ZIP archives).
#pragma once
#include <cstddef>
#include <cstring>

namespace base {

// True when the bytes start with a ZIP local file header, or, with
// `orEmptyArchive`, with the end record that an archive without entries
// consists of.
inline bool HasZipSignature(const void* data, size_t size, bool orEmptyArchive = false) {
    if (!data || size < 4)
        return false;
    return std::memcmp(data, "PK\x03\x04", 4) == 0 || (orEmptyArchive && std::memcmp(data, "PK\x05\x06", 4) == 0);
}

}  // namespace base
