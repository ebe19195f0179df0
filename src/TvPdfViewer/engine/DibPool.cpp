/*
 * Keeps released page bitmaps in a small array ordered by age and hands them to later renders.
 * RecycleDib vets a bitmap, evicts from the front until it fits, then appends it. TakePooledDib
 * removes the one it returns, so the pool no longer refers to it. The array, its count and its
 * byte total change together under one lock.
 */
#include "TvPdfViewer/engine/DibPool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TvPdfViewer/engine/PageDib.h"

namespace {

struct Entry {
    HBITMAP bitmap;
    void* bits;
    SizeI size;
    size_t bytes;
};

SRWLOCK gPoolLock = SRWLOCK_INIT;
// Oldest first.
Entry gPool[DIB_POOL_BITMAPS];
int gPoolCount = 0;
size_t gPoolBytes = 0;

// Pool lock held.
Entry TakeAt(int i) {
    Entry e = gPool[i];
    // Closes the gap without disturbing the age order; for the last entry the length is 0.
    memmove(&gPool[i], &gPool[i + 1], sizeof(gPool[0]) * static_cast<size_t>(gPoolCount - i - 1));
    gPoolCount--;
    gPoolBytes -= e.bytes;
    return e;
}

}  // namespace

PooledDib TakePooledDib(SizeI size, bool exact) {
    uint64_t area = uint64_t(size.dx) * uint64_t(size.dy);
    PooledDib dib;
    AcquireSRWLockExclusive(&gPoolLock);
    int best = -1;
    uint64_t bestArea = 0;
    // The smallest that fits; among equals the newest (its pages are the
    // likeliest to be resident).
    for (int i = gPoolCount - 1; i >= 0; i--) {
        SizeI have = gPool[i].size;
        uint64_t haveArea = uint64_t(have.dx) * uint64_t(have.dy);
        // A request for 1000 x 1000 accepts up to 1,500,000 pixels: a kept 1200 x 1200 (1,440,000)
        // fits, 1300 x 1200 (1,560,000) does not.
        bool fits = exact ? have == size : have.dx >= size.dx && have.dy >= size.dy && haveArea <= area + area / 2;
        if (fits && (best < 0 || haveArea < bestArea)) {
            best = i;
            bestArea = haveArea;
        }
    }
    if (best >= 0) {
        Entry e = TakeAt(best);
        dib = PooledDib{e.bitmap, e.bits, e.size};
    }
    ReleaseSRWLockExclusive(&gPoolLock);
    return dib;
}

void RecycleDib(HBITMAP bitmap) {
    if (!bitmap)
        return;
    DIBSECTION section;
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
    // smaller size.
    if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits ||
        section.dsBmih.biBitCount != 24) {
        DeleteObject(bitmap);
        return;
    }
    SizeI size(section.dsBm.bmWidth, abs(section.dsBmih.biHeight));
    size_t bytes = PageDibBytes(size);
    if (bytes > DIB_POOL_LIMIT) {
        DeleteObject(bitmap);
        return;
    }
    HBITMAP dropped[DIB_POOL_BITMAPS];
    int droppedCount = 0;
    AcquireSRWLockExclusive(&gPoolLock);
    // An empty pool ends the loop with room to spare, as `bytes` alone is within the limit by now.
    while (gPoolCount > 0 && (gPoolCount == DIB_POOL_BITMAPS || gPoolBytes + bytes > DIB_POOL_LIMIT))
        dropped[droppedCount++] = TakeAt(0).bitmap;
    gPool[gPoolCount++] = Entry{bitmap, section.dsBm.bmBits, size, bytes};
    gPoolBytes += bytes;
    ReleaseSRWLockExclusive(&gPoolLock);
    // Deleted outside the lock: returning memory to the system takes a while.
    for (int i = 0; i < droppedCount; i++)
        DeleteObject(dropped[i]);
}

void ReleaseDibPool() {
    for (;;) {
        AcquireSRWLockExclusive(&gPoolLock);
        // Taking the newest means no entries have to move.
        HBITMAP bitmap = gPoolCount > 0 ? TakeAt(gPoolCount - 1).bitmap : nullptr;
        ReleaseSRWLockExclusive(&gPoolLock);
        if (!bitmap)
            return;
        DeleteObject(bitmap);
    }
}

size_t DibPoolBytes() {
    AcquireSRWLockShared(&gPoolLock);
    size_t bytes = gPoolBytes;
    ReleaseSRWLockShared(&gPoolLock);
    return bytes;
}
