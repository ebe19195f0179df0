// The size of a raster picture's first frame, read from its headers through
// the imaging component before anything decodes its pixels.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <cstddef>

namespace views {

// Pictures larger than this many pixels (8192 x 8192, 256 MiB as a 32-bit
// DIB) are refused: GDI+ decodes a raster picture whole on loading, so a
// damaged header of a few bytes claiming hundreds of millions of pixels took
// gigabytes and over a minute before any check of ours could run (a run-length
// bitmap of 134 million pixels still took over 15 seconds).
constexpr unsigned long long MAX_RASTER_PIXELS = 1ull << 26;

// Whether the bytes are a bitmap, TIFF or JPEG: the formats whose decoders
// read only headers when a file is opened and decode pixels when they are
// copied out. The PNG, GIF and icon decoders under Wine decode the pixels as
// soon as the file is opened, so asking them for the size would decode such
// a picture twice (and protect nothing).
bool SizeReadableFromHeaders(const void* bytes, size_t size);

// Reads the first frame's size in pixels; false when no installed decoder
// knows the format (metafiles among them) or the headers cannot be read.
// The stream is left at its start.
bool ReadFirstFrameSize(IStream* stream, UINT* width, UINT* height);

}  // namespace views
