// The size of a raster picture's first frame, read from its headers through
// the imaging component before anything decodes its pixels.
#pragma once
#include <windows.h>
#include <objidl.h>

namespace views {

// Pictures larger than this many pixels are refused: GDI+ decodes a raster
// picture whole on loading, so a damaged header claiming billions of pixels
// would take gigabytes and minutes before any check of ours could run.
constexpr unsigned long long MAX_RASTER_PIXELS = 1ull << 28;

// Reads the first frame's size in pixels; false when no installed decoder
// knows the format (metafiles among them) or the headers cannot be read.
// The stream is left at its start.
bool ReadFirstFrameSize(IStream* stream, UINT* width, UINT* height);

}  // namespace views
