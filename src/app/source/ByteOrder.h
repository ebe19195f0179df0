// Little-endian fields of binary records held in strings. The caller checks
// that the field lies inside the string.
#pragma once
#include <cstdint>
#include <string>

namespace app::source {

inline uint32_t Le16(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline uint32_t Le32(const std::string& bytes, size_t at) {
    return Le16(bytes, at) | (Le16(bytes, at + 2) << 16);
}

inline uint64_t Le64(const std::string& bytes, size_t at) {
    return Le32(bytes, at) | (static_cast<uint64_t>(Le32(bytes, at + 4)) << 32);
}

}  // namespace app::source
