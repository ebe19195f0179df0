#include "views/GifCheck.h"

#include <cstring>

namespace views {

namespace {

constexpr size_t HEADER_SIZE = 13;      // signature, version, logical screen
constexpr size_t DESCRIPTOR_SIZE = 10;  // image separator and descriptor
constexpr unsigned char EXTENSION = 0x21;
constexpr unsigned char IMAGE = 0x2C;
constexpr unsigned char TRAILER = 0x3B;
constexpr unsigned MAX_CODE_SIZE = 11;  // codes have at most 12 bits

// The size of the colour table a packed-fields byte announces.
size_t ColourTableSize(unsigned char packed) {
    return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
}

// Skips data sub-blocks from `at`; the position after their terminator, or
// `size` when they run past the end.
size_t SkipSubBlocks(const unsigned char* p, size_t size, size_t at) {
    while (at < size && p[at] != 0)
        at += 1 + static_cast<size_t>(p[at]);
    return at < size ? at + 1 : size;
}

}  // namespace

bool GifCodeSizesSound(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!p || size < HEADER_SIZE || (memcmp(p, "GIF87a", 6) != 0 && memcmp(p, "GIF89a", 6) != 0))
        return true;
    size_t at = HEADER_SIZE + ColourTableSize(p[10]);
    while (at < size && p[at] != TRAILER) {
        if (p[at] == EXTENSION) {
            at = SkipSubBlocks(p, size, at + 2);  // past the introducer and the label
        } else if (p[at] == IMAGE) {
            if (size - at < DESCRIPTOR_SIZE + 1)
                return true;
            at += DESCRIPTOR_SIZE + ColourTableSize(p[at + 9]);
            if (at >= size)
                return true;
            unsigned codeSize = p[at];
            if (codeSize < 1 || codeSize > MAX_CODE_SIZE)
                return false;
            at = SkipSubBlocks(p, size, at + 1);
        } else {
            return true;  // damaged beyond this point: the decoder's business
        }
    }
    return true;
}

}  // namespace views
