#include "views/GifCheck.h"

#include <algorithm>
#include <cstring>

#include "views/ByteFields.h"
#include "views/ImageFrameSize.h"

namespace views {

namespace {

constexpr size_t HEADER_SIZE = 13;      // signature, version, logical screen
constexpr size_t DESCRIPTOR_SIZE = 10;  // image separator and descriptor
constexpr unsigned char EXTENSION = 0x21;
constexpr unsigned char IMAGE = 0x2C;
constexpr unsigned char TRAILER = 0x3B;
constexpr unsigned MIN_CODE_SIZE = 1;
constexpr unsigned MAX_CODE_SIZE = 11;  // codes have at most 12 bits

bool IsGif(const unsigned char* p, size_t size) {
    return p && size >= HEADER_SIZE && (memcmp(p, "GIF87a", 6) == 0 || memcmp(p, "GIF89a", 6) == 0);
}

unsigned long long ScreenPixels(const unsigned char* p) {
    return static_cast<unsigned long long>(Le16(p + 6)) * Le16(p + 8);
}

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

struct GifImage {
    unsigned long long pixels;  // as its descriptor claims
    unsigned codeSize;
    size_t end;  // the position after its data
};

// Calls `visit` with each image that can be reached, in order, until it
// returns false. The walk ends at the trailer, a truncation or damage.
template <class Visit>
void ForEachImage(const unsigned char* p, size_t size, Visit visit) {
    size_t at = HEADER_SIZE + ColourTableSize(p[10]);
    while (at < size && p[at] != TRAILER) {
        if (p[at] == EXTENSION) {
            at = SkipSubBlocks(p, size, at + 2);  // past the introducer and the label
        } else if (p[at] == IMAGE) {
            if (size - at < DESCRIPTOR_SIZE + 1)
                return;
            GifImage image = {};
            image.pixels = static_cast<unsigned long long>(Le16(p + at + 5)) * Le16(p + at + 7);
            at += DESCRIPTOR_SIZE + ColourTableSize(p[at + 9]);
            if (at >= size)
                return;
            image.codeSize = p[at];
            at = SkipSubBlocks(p, size, at + 1);
            image.end = at;
            if (!visit(image))
                return;
        } else {
            return;  // damaged beyond this point: the decoder's business
        }
    }
}

}  // namespace

bool GifImagesSound(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!IsGif(p, size))
        return true;
    if (ScreenPixels(p) > MAX_RASTER_PIXELS)
        return false;
    bool sound = true;
    ForEachImage(p, size, [&](const GifImage& image) {
        sound = image.codeSize >= MIN_CODE_SIZE && image.codeSize <= MAX_CODE_SIZE &&
                image.pixels <= MAX_RASTER_PIXELS;
        return sound;
    });
    return sound;
}

size_t GifLengthWithinFrames(const void* bytes, size_t size, size_t maxFrames,
                             unsigned long long maxPixels) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!IsGif(p, size))
        return size;
    unsigned long long screen = ScreenPixels(p), pixels = 0;
    size_t frames = 0, kept = 0;
    bool cut = false;
    ForEachImage(p, size, [&](const GifImage& image) {
        pixels += std::max(screen, image.pixels);
        cut = frames > 0 && (frames == maxFrames || pixels > maxPixels);
        if (cut)
            return false;
        ++frames;
        kept = image.end;
        return true;
    });
    return cut ? kept : size;
}

}  // namespace views
