// Fields of binary records in a fixed byte order, read from bytes or from a
// string holding them. The caller checks that the field lies inside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace base {

inline uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

inline uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }

inline uint32_t Be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

inline uint32_t Le16(const std::string& bytes, size_t at) {
    return Le16(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

inline uint32_t Le32(const std::string& bytes, size_t at) {
    return Le32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

}  // namespace base
