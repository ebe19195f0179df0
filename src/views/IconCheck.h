// The frame sizes of an icon or cursor file, checked before anything decodes
// it: the system's icon decoder decodes a frame whole as soon as the frame is
// asked for (even for its size), and its buffer size is a 32-bit product, so
// a header claiming a frame of hundreds of millions of pixels costs
// gigabytes and seconds, or overflows.
#pragma once
#include <cstddef>

namespace views {

// No frame of an icon is larger than this many pixels (4096 x 4096).
constexpr unsigned long long MAX_ICON_FRAME_PIXELS = 1ull << 24;

// For an icon or cursor file: every frame whose header can be read is within
// MAX_ICON_FRAME_PIXELS. Any other bytes pass (other formats are not this
// check's business); frames the decoder cannot read are left to it.
bool IconFramesWithinSize(const void* bytes, size_t size);

}  // namespace views
