// The render cache's life, its cached entries and the process's instance.
#include "TvPdfViewer/render/RenderCache.h"

#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

// Keeps finished page bitmaps in a fixed array, oldest first, and starts and stops the render
// thread that fills it. An entry leaves Store with one reference, the cache's own; Lookup adds one
// for its caller, and Release frees the entry and its bitmap when the last is given back. Eviction
// therefore only takes an entry out of the array, and a painter still using it keeps it alive.
// Nested calls re-enter the cache lock, as when Evict reaches Release through RemoveEntryAt.
constexpr char SOURCE_UNIT[] = "TvPdfViewer/RenderCache";

RenderCache* gRenderCache = nullptr;

bool SameZoom(float entryZoom, float zoom) { return zoom == ZoomInvalid || entryZoom == zoom; }

}  // namespace

RenderCache::RenderCache(SizeI limit) : tileLimit(limit) {
    if (tileLimit.IsEmpty())
        tileLimit = SizeI(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    InitializeCriticalSection(&cacheLock);
    InitializeCriticalSection(&requestLock);
    // Auto-reset and unsignalled at first: a signal sent while the thread is busy stays pending
    // for its next wait. The event and both locks must exist before the thread, which uses them at
    // once.
    workEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    renderThread = CreateThread(nullptr, 0, RenderThreadMain, this, 0, nullptr);
    TV_INVARIANT(SOURCE_UNIT, nullptr != renderThread);
}

RenderCache::~RenderCache() {
    {
        ScopedLock lock(&requestLock);
        TV_INVARIANT(SOURCE_UNIT, !curReq && 0 == requestCount);
        requestCount = 0;
        // Set before the event is signalled: the woken thread finds no request, returns to the top
        // of its loop and sees this flag there.
        stopping = true;
    }
    if (renderThread) {
        SetEvent(workEvent);
        WaitForSingleObject(renderThread, INFINITE);
        CloseHandle(renderThread);
    }
    if (workEvent)
        CloseHandle(workEvent);
    TV_INVARIANT(SOURCE_UNIT, 0 == cacheCount);
    // Must come before the locks are deleted, because RemoveEntryAt enters the cache lock through
    // Release.
    while (cacheCount > 0)
        RemoveEntryAt(cacheCount - 1);
    DeleteCriticalSection(&requestLock);
    DeleteCriticalSection(&cacheLock);
}

CacheEntry* RenderCache::Lookup(DisplayModel* dm, int pageNo, int rotation, float zoom, const TileKey* tile) {
    ScopedLock lock(&cacheLock);
    rotation = NormalizeRotation(rotation);
    for (int i = 0; i < cacheCount; i++) {
        CacheEntry* e = cache[i];
        if (e->dm == dm && e->pageNo == pageNo && e->rotation == rotation && SameZoom(e->zoom, zoom) &&
            (!tile || e->tile == *tile)) {
            // Counted under the same lock that found the entry, so an eviction right afterwards
            // cannot free it. The caller owes one Release.
            e->refs++;
            return e;
        }
    }
    return nullptr;
}

void RenderCache::Release(CacheEntry* entry) {
    if (!TV_INVARIANT(SOURCE_UNIT, entry))
        return;
    ScopedLock lock(&cacheLock);
    if (--entry->refs == 0) {
        delete entry->bitmap;
        delete entry;
    }
}

// Cache lock held. Releases the entry and closes the gap.
void RenderCache::RemoveEntryAt(int index) {
    CacheEntry* entry = cache[index];
    for (int i = index; i < cacheCount - 1; i++)
        cache[i] = cache[i + 1];
    cacheCount--;
    cache[cacheCount] = nullptr;
    Release(entry);
}

// The render thread then has the engine trim its memory, outside the locks.
void RenderCache::Store(const RenderRequest& req, PageBitmap* bitmap) {
    ScopedLock lock(&cacheLock);
    // The tile's earlier bitmap goes whatever its zoom or rotation, so a tile has at most one
    // entry and a replacement takes no other page's place.
    Evict(req.dm, req.pageNo, &req.tile);
    TV_INVARIANT(SOURCE_UNIT, cacheCount <= MAX_BITMAPS_CACHED);
    if (cacheCount >= MAX_BITMAPS_CACHED) {
        // An off-screen bitmap of the same document goes first.
        for (int i = 0; i < cacheCount; i++) {
            if (cache[i]->dm == req.dm && !req.dm->PageVisibleNearby(cache[i]->pageNo)) {
                RemoveEntryAt(i);
                break;
            }
        }
        if (cacheCount >= MAX_BITMAPS_CACHED)
            RemoveEntryAt(0);
    }
    CacheEntry* entry = new (std::nothrow) CacheEntry();
    // Store owns the bitmap from the call on, so it is freed here when no entry can hold it.
    if (!entry) {
        delete bitmap;
        return;
    }
    *entry = CacheEntry{req.dm, req.pageNo, req.rotation, req.zoom, req.tile, bitmap, 1};
    cache[cacheCount++] = entry;
}

bool RenderCache::Evict(DisplayModel* dm, int pageNo, const TileKey* tile) {
    ScopedLock lock(&cacheLock);
    bool dropped = false;
    for (int i = 0; i < cacheCount;) {
        CacheEntry* e = cache[i];
        bool drop;
        if (!dm) {
            // Near the view, levels 0 and 1 stay; finer tiles must also be visible themselves.
            drop = !e->dm->PageVisibleNearby(e->pageNo) ||
                   (e->tile.level > 1 && !TileVisible(e->dm, e->pageNo, e->rotation, e->zoom, e->tile, 2.0f));
        } else if (e->dm != dm) {
            drop = false;
        } else if (pageNo == -1) {
            drop = true;
        } else if (e->pageNo != pageNo) {
            drop = false;
        } else if (!tile) {
            drop = true;
        } else {
            // For a tile of level 2 with ANY_TILE_ROW, a page cached at levels 0, 1 and 2 loses
            // only level 1.
            drop = e->tile == *tile ||
                   (tile->row == ANY_TILE_ROW && e->tile.level != 0 && e->tile.level != tile->level);
        }
        if (drop) {
            // The index stays put, since the next entry has moved into this slot.
            RemoveEntryAt(i);
            dropped = true;
        } else {
            i++;
        }
    }
    return dropped;
}

SizeI RenderCache::TileLimit() {
    ScopedLock lock(&requestLock);
    return tileLimit;
}

int RenderCache::CachedCount() {
    ScopedLock lock(&cacheLock);
    return cacheCount;
}

std::vector<CacheEntry> RenderCache::CachedEntries() {
    ScopedLock lock(&cacheLock);
    std::vector<CacheEntry> entries;
    for (int i = 0; i < cacheCount; i++)
        entries.push_back(*cache[i]);
    return entries;
}

RenderCache* StartRenderCache() {
    if (!gRenderCache)
        gRenderCache = new RenderCache();
    return gRenderCache;
}

void StopRenderCache() {
    delete gRenderCache;
    gRenderCache = nullptr;
}

RenderCache* TheRenderCache() { return gRenderCache; }
