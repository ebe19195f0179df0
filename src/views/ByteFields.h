// Fields of binary picture headers read from bytes; the caller checks that a
// field lies inside the bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ByteOrder.h"

namespace views {

using base::Be32;
using base::Le16;
using base::Le32;

// The width and height a PNG's header chunk (IHDR) gives; false when the
// bytes are no PNG or end before it.
inline bool PngHeaderSize(const unsigned char* p, size_t size, uint32_t* width, uint32_t* height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!p || size < 24)
        return false;
    for (size_t i = 0; i < sizeof(signature); ++i) {
        if (p[i] != signature[i])
            return false;
    }
    *width = Be32(p + 16);
    *height = Be32(p + 20);
    return true;
}

}  // namespace views
