#include "views/MetafileCheck.h"

#include <cstdint>
#include <cstring>

namespace views {

namespace {

constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_EOF = 14;
constexpr size_t SIGNATURE_OFFSET = 40;  // ENHMETAHEADER.dSignature
constexpr uint32_t ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool LooksLikeEnhancedMetafile(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return p && size >= SIGNATURE_OFFSET + 4 && Le32(p) == EMR_HEADER &&
           Le32(p + SIGNATURE_OFFSET) == ENHMETA_SIGNATURE;
}

bool EnhancedMetafileFramingSound(const void* bytes, size_t size) {
    if (!LooksLikeEnhancedMetafile(bytes, size))
        return true;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t at = 0; size - at >= 8;) {
        uint32_t type = Le32(p + at), recordSize = Le32(p + at + 4);
        if (recordSize < 8 || recordSize % 4 != 0 || recordSize > size - at)
            return false;
        if (type == EMR_EOF)
            return true;
        at += recordSize;
    }
    return false;
}

}  // namespace views
