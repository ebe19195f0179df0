#include "views/MetafileCheck.h"

#include <cstdint>
#include <cstring>

#include "views/ByteFields.h"

namespace views {

namespace {

constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_EOF = 14;
constexpr size_t SIGNATURE_OFFSET = 40;  // ENHMETAHEADER.dSignature
constexpr uint32_t ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

constexpr uint32_t PLACEABLE_KEY = 0x9AC6CDD7;  // a placeable Windows metafile's key
constexpr size_t PLACEABLE_SIZE = 22;
constexpr uint32_t METAHEADER_WORDS = 9;
constexpr uint32_t META_EOF = 0;

// Curved shapes: their record types and the size of their fixed part.
constexpr uint32_t EMR_ANGLEARC = 41;
constexpr uint32_t EMR_ELLIPSE = 42;
constexpr uint32_t EMR_ROUNDRECT = 44;
constexpr uint32_t EMR_ARC = 45;
constexpr uint32_t EMR_CHORD = 46;
constexpr uint32_t EMR_PIE = 47;
constexpr uint32_t EMR_ARCTO = 55;

// The system's shape drawing crashes or runs for minutes on a curve millions
// of units across (a pie 4 million units tall and 262,000 wide); no drawing
// needs one that large.
constexpr int64_t MAX_SHAPE_SPAN = 1 << 21;

int64_t Span(uint32_t from, uint32_t to) {
    int64_t span = static_cast<int64_t>(static_cast<int32_t>(to)) - static_cast<int32_t>(from);
    return span < 0 ? -span : span;
}

// A curved shape's record holds its fixed part and spans no more than
// MAX_SHAPE_SPAN; other records pass.
bool ShapeRecordSound(uint32_t type, const unsigned char* record, uint32_t size) {
    const unsigned char* data = record + 8;
    switch (type) {
        case EMR_ANGLEARC:  // centre, radius, two angles
            return size >= 28 && Le32(data + 8) <= MAX_SHAPE_SPAN / 2;
        case EMR_ELLIPSE:
        case EMR_ROUNDRECT:
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE:
        case EMR_ARCTO: {
            uint32_t fixed = type == EMR_ELLIPSE ? 24 : type == EMR_ROUNDRECT ? 32 : 40;
            return size >= fixed && Span(Le32(data), Le32(data + 8)) <= MAX_SHAPE_SPAN &&
                   Span(Le32(data + 4), Le32(data + 12)) <= MAX_SHAPE_SPAN;
        }
        default:
            return true;
    }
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
        if (recordSize < 8 || recordSize % 4 != 0 || recordSize > size - at ||
            !ShapeRecordSound(type, p + at, recordSize))
            return false;
        if (type == EMR_EOF)
            return true;
        at += recordSize;
    }
    return false;
}

bool WindowsMetafileFramingSound(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!p || size < 4 || Le32(p) != PLACEABLE_KEY)
        return true;
    size_t at = PLACEABLE_SIZE;
    if (size < at + 2 * METAHEADER_WORDS || Le16(p + at + 2) != METAHEADER_WORDS)
        return false;
    // Record sizes count 16-bit words, the size and function included.
    for (at += 2 * METAHEADER_WORDS; size - at >= 6;) {
        uint32_t words = Le32(p + at), function = Le16(p + at + 4);
        if (words < 3 || words > (size - at) / 2)
            return false;
        if (function == META_EOF)
            return true;
        at += 2 * static_cast<size_t>(words);
    }
    return false;
}

}  // namespace views
