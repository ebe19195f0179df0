// Page bitmaps kept after use, for the next render of the same size.
//
// Why: a DIB section is fresh memory, and under our runtime every page of
// fresh memory faults in on first touch; a 2x zoom page then costs more to
// allocate than to draw. A viewer renders tiles and pages of few sizes, so a
// bitmap freed by the render cache is handed to the next render of its size
// (the renderer clears it). Bounded by kDibPoolLimit bytes and
// kDibPoolBitmaps bitmaps; thread-safe.
#pragma once
#include <windows.h>

#include <cstddef>

#include "TvPdfViewer/utils/BaseUtil.h"

constexpr size_t kDibPoolLimit = (sizeof(void*) > 4 ? 96u : 32u) * 1024 * 1024;
constexpr int kDibPoolBitmaps = 8;

struct PooledDib {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
};

// A kept top-down 24-bit DIB section of exactly `size` (its bits hold an
// earlier page), or none.
PooledDib TakePooledDib(SizeI size);
// Keeps a top-down 24-bit DIB section made by PageDib for reuse, or deletes
// it when the pool is full (the oldest ones make room) or it is too large.
void RecycleDib(HBITMAP bitmap, SizeI size);
// Deletes every kept bitmap (low memory, tests).
void ReleaseDibPool();
// Bytes of the kept bitmaps, for tests.
size_t DibPoolBytes();
