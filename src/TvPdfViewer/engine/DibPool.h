// Page bitmaps kept after use, for the next render of about the same size.
//
// Why: a DIB section is fresh memory, and under our runtime every page of
// fresh memory faults in on first touch (so does every new view of a
// section); a 2x zoom page then costs more to allocate than to draw. A
// viewer renders tiles and pages of few sizes, so a bitmap freed by the
// render cache is handed to the next render that fits in it. A view render
// may get a larger bitmap and use its top-left part (PageBitmap::size says
// how much); renders for export or printing get one of their exact size.
// Bounded by DIB_POOL_LIMIT bytes and DIB_POOL_BITMAPS bitmaps; thread-safe.
#pragma once
#include <windows.h>

#include <cstddef>

#include "base/BaseUtil.h"

constexpr size_t DIB_POOL_LIMIT = (sizeof(void*) > 4 ? 96u : 32u) * 1024 * 1024;
constexpr int DIB_POOL_BITMAPS = 8;

struct PooledDib {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    SizeI size;  // the whole bitmap's
};

// A kept top-down 24-bit DIB section for a render of `size`: exactly that
// size, or (unless `exact`) at least that wide and high and at most half as
// large again; none when no kept one fits. Its bits hold an earlier page.
PooledDib TakePooledDib(SizeI size, bool exact);
// Keeps a top-down 24-bit DIB section for reuse, or deletes it when it is
// too large (the oldest kept ones make room for it).
void RecycleDib(HBITMAP bitmap);
// Deletes every kept bitmap (low memory, tests).
void ReleaseDibPool();
// Bytes of the kept bitmaps, for tests.
size_t DibPoolBytes();
