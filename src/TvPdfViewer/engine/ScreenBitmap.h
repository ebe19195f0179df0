// Renders that would need too large a pixmap are drawn through GDI+ into a
// bitmap compatible with the screen instead. Shared by the engines.
#pragma once
#include <windows.h>

#include <functional>

#include "TvPdfViewer/engine/PageBitmap.h"

// A new bitmap of `size` drawn by `draw` (given a memory DC with the bitmap
// selected). A bitmap without a handle when no bitmap of that size can be
// made (smaller parts may still work); none when `draw` fails.
PageBitmap* DrawIntoScreenBitmap(SizeI size, const std::function<bool(HDC)>& draw);
