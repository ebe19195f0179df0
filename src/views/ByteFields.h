// Fields of binary picture headers read from bytes; the caller checks that a
// field lies inside the bytes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace views {

inline uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

inline uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }

inline uint32_t Be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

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
