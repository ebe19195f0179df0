/*
 * Checks the pixel count that each reachable frame of an icon or cursor file claims in its own
 * header. IconFramesWithinSize walks the directory, follows each entry's offset and lets
 * FramePixels read the PNG or bitmap header found there. One frame above the limit fails the file,
 * while bytes that are no icon pass.
 */
#include "views/IconCheck.h"

#include <cstdint>
#include <cstdlib>

#include "views/ByteFields.h"

namespace views {

namespace {

constexpr size_t DIR_HEADER_SIZE = 6;   // ICONDIR: reserved, type, count
constexpr size_t DIR_ENTRY_SIZE = 16;   // ICONDIRENTRY
constexpr size_t ENTRY_OFFSET_AT = 12;  // ICONDIRENTRY.dwImageOffset
constexpr size_t CORE_HEADER_SIZE = 12; // BITMAPCOREHEADER

bool LooksLikeIcon(const unsigned char* p, size_t size) {
    uint32_t type = size >= DIR_HEADER_SIZE ? Le16(p + 2) : 0;
    return size >= DIR_HEADER_SIZE && Le16(p) == 0 && (type == 1 || type == 2) && Le16(p + 4) > 0;
}

// The pixels a frame's own header claims; 0 when it cannot be read.
unsigned long long FramePixels(const unsigned char* frame, size_t available) {
    uint32_t pngWidth = 0, pngHeight = 0;
    if (PngHeaderSize(frame, available, &pngWidth, &pngHeight))
        return static_cast<unsigned long long>(pngWidth) * pngHeight;
    // The reads below go up to byte 11, so 12 bytes are enough for both bitmap header forms.
    if (available < CORE_HEADER_SIZE)
        return 0;
    uint32_t headerSize = Le32(frame);
    if (headerSize == CORE_HEADER_SIZE)
        return static_cast<unsigned long long>(Le16(frame + 4)) * Le16(frame + 6) / 2;
    if (headerSize < 16)
        return 0;
    // The height counts the colour rows and the mask rows.
    auto width = static_cast<unsigned long long>(std::llabs(static_cast<int32_t>(Le32(frame + 4))));
    // Heights can be negative, so the sign is dropped after widening, where even the lowest 32-bit
    // value has a positive counterpart. A 32 by 32 icon states height 64: 32 * 64 / 2 = 1024
    // pixels.
    auto height = static_cast<unsigned long long>(std::llabs(static_cast<int32_t>(Le32(frame + 8))));
    return width * height / 2;
}

}  // namespace

bool IconFramesWithinSize(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!p || !LooksLikeIcon(p, size))
        return true;
    uint32_t count = Le16(p + 4);
    for (uint32_t i = 0; i < count; i++) {
        size_t entry = DIR_HEADER_SIZE + DIR_ENTRY_SIZE * i;
        // Entries lie in ascending order, so once one is cut off the later ones are as well.
        if (entry + DIR_ENTRY_SIZE > size)
            break;
        uint32_t offset = Le32(p + entry + ENTRY_OFFSET_AT);
        // An offset past the end rules out this entry only; later ones may still point inside the
        // file.
        if (offset >= size)
            continue;
        if (FramePixels(p + offset, size - offset) > MAX_ICON_FRAME_PIXELS)
            return false;
    }
    return true;
}

}  // namespace views
