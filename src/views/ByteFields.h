// Fields of binary picture headers read from bytes; the caller checks that a
// field lies inside the bytes.
#pragma once
#include <cstdint>

namespace views {

inline uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

inline uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }

inline uint32_t Be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace views
