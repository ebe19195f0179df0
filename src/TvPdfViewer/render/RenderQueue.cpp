// The render cache's request queue: what is rendered next, what is dropped,
// and cancelling everything for a model.
#include <algorithm>
#include <cstring>
#include <utility>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

// Decides which tile the render thread works on next, using a fixed array as a stack: Enqueue adds
// at the end, NextRequest takes from the end, and a full queue loses its first element.
// NextRequest also publishes the render thread's copy through curReq, and other threads reach the
// running work by setting flags in that copy. QueueTile looks at the render under way, the queue
// and then the cache before it adds a request. The request lock guards all of this and is
// re-entered by nested calls.
constexpr char SOURCE_UNIT[] = "TvPdfViewer/RenderCache";

// How often CancelFor looks whether the render thread has let go of a model.
constexpr DWORD CANCEL_POLL_MS = 50;

// Below this many pixels on a side tiles are not made any smaller.
constexpr int SMALLEST_TILE_LIMIT = 200;

bool SameTile(const RenderRequest& r, const DisplayModel* dm, int pageNo, TileKey tile) {
    return r.dm == dm && r.pageNo == pageNo && r.tile == tile;
}

}  // namespace

void RenderCache::RequestPage(DisplayModel* dm, int pageNo, DisplayModelCallback* notify) {
    if (!dm || !dm->Engine() || !dm->ValidPageNo(pageNo))
        return;
    int level = TileLevel(dm, pageNo, TileLimit());
    QueueTile(dm, pageNo, TileKey(level, 0, 0), true, notify);
    // The other tiles are asked for by painting.
    if (level == 1 && RequestCount() != MAX_PAGE_REQUESTS)
        QueueTile(dm, pageNo, TileKey(1, 0, 1), false, notify);
}

void RenderCache::QueueTile(DisplayModel* dm, int pageNo, TileKey tile, bool clearQueue,
                            DisplayModelCallback* notify) {
    ScopedLock lock(&requestLock);
    if (!dm || dm->IsClosing())
        return;
    int rotation = NormalizeRotation(dm->Rotation());
    float zoom = dm->PageScale(pageNo);

    // A tile being completed is already stored, so it is not aborted here; the cache lookup below
    // settles whether it is needed again.
    if (curReq && SameTile(*curReq, dm, pageNo, tile) && !curReq->completing) {
        if (curReq->zoom == zoom && curReq->rotation == rotation)
            return;
        AbortCurrent();
    }
    if (clearQueue)
        ClearQueue(dm, pageNo, &tile);
    for (int i = 0; i < requestCount; i++) {
        RenderRequest& req = requests[i];
        if (!SameTile(req, dm, pageNo, tile))
            continue;
        if (req.zoom == zoom && req.rotation == rotation) {
            // Served next.
            std::swap(req, requests[requestCount - 1]);
        } else {
            req.zoom = zoom;
            req.rotation = rotation;
        }
        return;
    }
    // An entry without a bitmap counts as well, so a tile that failed is not rendered again at
    // this zoom and rotation while its entry stays cached.
    if (CacheEntry* entry = Lookup(dm, pageNo, rotation, zoom, &tile)) {
        Release(entry);
        return;
    }
    Enqueue(dm, pageNo, rotation, zoom, tile, notify);
}

bool RenderCache::Enqueue(DisplayModel* dm, int pageNo, int rotation, float zoom, TileKey tile,
                          DisplayModelCallback* notify) {
    ScopedLock lock(&requestLock);
    if (!TV_INVARIANT(SOURCE_UNIT, dm && dm->Engine()) || dm->IsClosing())
        return false;
    TV_INVARIANT(SOURCE_UNIT, requestCount <= MAX_PAGE_REQUESTS);
    // With 8 requests queued, those at 1 to 7 move down one place and the new one lands at index
    // 7.
    if (requestCount >= MAX_PAGE_REQUESTS) {
        // The oldest request gives way.
        memmove(static_cast<void*>(&requests[0]), &requests[1], sizeof(requests[0]) * (MAX_PAGE_REQUESTS - 1));
        requestCount = MAX_PAGE_REQUESTS - 1;
    }
    RectD pageRect = TileRect(dm->Engine(), pageNo, rotation, zoom, tile);
    requests[requestCount++] =
        RenderRequest{dm, notify, pageNo, rotation, zoom, tile, pageRect, false, GetTickCount(), RenderCookie(), false};
    // A page being completed waits: rendering comes first.
    if (curReq && curReq->completing)
        curReq->cookie.abort = 1;
    // Signals sent before the thread waits merge into one. That loses nothing, as the thread waits
    // only after finding the queue empty.
    SetEvent(workEvent);
    return true;
}

void RenderCache::AbortCurrent() {
    ScopedLock lock(&requestLock);
    if (!curReq)
        return;
    // This flag makes the render thread discard the bitmap even if the engine finishes; the cookie
    // only lets the engine stop sooner.
    curReq->abort = true;
    curReq->cookie.abort = 1;
}

bool RenderCache::NextRequest(RenderRequest* out) {
    ScopedLock lock(&requestLock);
    if (requestCount == 0)
        return false;
    TV_INVARIANT(SOURCE_UNIT, requestCount > 0);
    // The newest first: the page the user has just moved to.
    *out = requests[--requestCount];
    TV_INVARIANT(SOURCE_UNIT, requestCount >= 0);
    // Set under the same lock as the removal, so CancelFor finds the request either in the queue
    // or here, with no gap in between.
    curReq = out;
    TV_INVARIANT(SOURCE_UNIT, !out->abort);
    return true;
}

void RenderCache::ClearQueue(DisplayModel* dm, int pageNo, const TileKey* tile) {
    ScopedLock lock(&requestLock);
    int kept = 0;
    for (int i = 0; i < requestCount; i++) {
        const RenderRequest& req = requests[i];
        // Without a tile, every request of the page goes, or of the whole model for page -1. With
        // one, a request of the page survives only if it has the same level and its own tile is
        // still visible.
        bool drop = req.dm == dm && (pageNo == -1 || req.pageNo == pageNo) &&
                    (!tile || req.tile.level != tile->level ||
                     !TileVisible(req.dm, req.pageNo, req.rotation, req.zoom, req.tile, 0.5f));
        if (!drop)
            requests[kept++] = req;
    }
    requestCount = kept;
}

void RenderCache::CancelFor(DisplayModel* dm) {
    // Entered by hand because the lock must be free during the sleep: the render thread needs it
    // to clear curReq. A caller already holding it would wait forever.
    EnterCriticalSection(&requestLock);
    ClearQueue(dm, -1, nullptr);
    // The model must outlive the render it is part of.
    while (curReq && curReq->dm == dm) {
        AbortCurrent();
        LeaveCriticalSection(&requestLock);
        Sleep(CANCEL_POLL_MS);
        EnterCriticalSection(&requestLock);
    }
    // Requests may have been queued while the lock was free between polls.
    ClearQueue(dm, -1, nullptr);
    LeaveCriticalSection(&requestLock);
}

void RenderCache::AbortFor(DisplayModel* dm) {
    ScopedLock lock(&requestLock);
    ClearQueue(dm, -1, nullptr);
    if (curReq && curReq->dm == dm)
        AbortCurrent();
}

UINT RenderCache::RenderDelay(DisplayModel* dm, int pageNo, TileKey tile) {
    ScopedLock lock(&requestLock);
    const RenderRequest* match = nullptr;
    // A request being completed is already stored.
    if (curReq && SameTile(*curReq, dm, pageNo, tile) && !curReq->completing)
        match = curReq;
    for (int i = 0; !match && i < requestCount; i++) {
        if (SameTile(requests[i], dm, pageNo, tile))
            match = &requests[i];
    }
    if (!match)
        return DelayNotQueued;
    // Unsigned subtraction stays right when the tick count wraps around to 0.
    DWORD elapsed = GetTickCount() - match->timestamp;
    // A request queued within the same tick reports 1, because 0 means painted; the upper bound
    // stays clear of DelayFailed and DelayNotQueued.
    return std::clamp<DWORD>(elapsed, 1, DelayFailed - 1);
}

int RenderCache::RequestCount() {
    ScopedLock lock(&requestLock);
    return requestCount;
}

bool RenderCache::Idle() {
    ScopedLock lock(&requestLock);
    return requestCount == 0 && !curReq;
}

std::vector<RenderRequest> RenderCache::QueuedRequests() {
    ScopedLock lock(&requestLock);
    return std::vector<RenderRequest>(requests, requests + requestCount);
}

bool RenderCache::ShrinkTiles() {
    ScopedLock requestsHeld(&requestLock);
    if (tileLimit.dx < SMALLEST_TILE_LIMIT || tileLimit.dy < SMALLEST_TILE_LIMIT)
        return false;
    ScopedLock cacheHeld(&cacheLock);
    // The longer side is halved, the height when both are equal: 1920 by 1080 becomes 960 by 1080,
    // then 960 by 540. At 240 by 135 the check above refuses.
    if (tileLimit.dx > tileLimit.dy)
        tileLimit.dx /= 2;
    else
        tileLimit.dy /= 2;
    DropEverything();
    return true;
}

void RenderCache::DropEverything() {
    // PaintTile still holds its own reference to the failed entry while it calls ShrinkTiles, so
    // that entry outlives this loop until it is released there.
    while (cacheCount > 0)
        RemoveEntryAt(cacheCount - 1);
    requestCount = 0;
    // A render still under way used the old tile size; aborted, its bitmap is not stored.
    AbortCurrent();
}
