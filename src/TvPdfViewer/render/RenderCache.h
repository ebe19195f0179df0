// Page bitmaps rendered off the UI thread, cached and painted.
//
// Pages are cut into square grids of tiles (RenderTiles.h). One render
// thread takes the newest queued request, has the model's engine render the
// tile and keeps the bitmap in a cache of at most MAX_BITMAPS_CACHED entries;
// the viewer paints from the cache, stretching a tile of another zoom into
// place while the right one is rendered.
//
// Threads and locks: the UI thread requests, paints, cancels and evicts; the
// render thread serves requests, stores bitmaps and drops those that left the
// view. The request lock guards the queue and the request being rendered; the
// cache lock guards the cached entries and their reference counts. Where both
// are held the request lock is taken first. Rendering itself holds neither.
// The render thread reports a stored tile only through the RepaintCanvas of
// the callback the tile was requested with. When no request waits after a
// tile, it has the engine complete that page (CompletePage) before it waits;
// a new request stops that work.
#pragma once
#include <windows.h>

#include <vector>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/render/RenderTiles.h"

constexpr int MAX_BITMAPS_CACHED = 64;
constexpr int MAX_PAGE_REQUESTS = 8;

// Results of PaintPage besides 0 (painted) and a delay in milliseconds since
// the missing tile was queued. Both compare greater than every real delay.
constexpr UINT DelayNotQueued = static_cast<UINT>(-1);  // neither cached nor queued
constexpr UINT DelayFailed = static_cast<UINT>(-2);     // rendering gave no bitmap

struct RenderRequest {
    DisplayModel* dm;
    // Told when the tile is stored.
    DisplayModelCallback* notify;
    int pageNo;
    // The model's rotation (normalised) and PageScale when queued.
    int rotation;
    float zoom;
    TileKey tile;
    // The tile in page units, snapped to whole pixels (TileRect).
    RectD pageRect;
    // Set by other threads while the request is being rendered: the result
    // is thrown away.
    bool abort;
    DWORD timestamp;
    // Stops the engine's render (or the page completion after it) early; set
    // together with abort, and when a new request arrives during completion.
    RenderCookie cookie;
    bool completing;
};

struct CacheEntry {
    DisplayModel* dm;
    int pageNo;
    int rotation;
    float zoom;
    TileKey tile;
    // None (or without a bitmap handle) when rendering failed.
    PageBitmap* bitmap;
    // One held by the cache, one per painter using the entry.
    int refs;
};

class RenderCache {
public:
    // tileLimit: the largest tile in pixels; empty = the primary screen's
    // size. Starts the render thread.
    explicit RenderCache(SizeI tileLimit = SizeI());
    // Stops the render thread; every model must have been released before.
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    // ---- UI thread ----

    // Queues the tiles of a page about to be shown. notify: the model's
    // callback (the display model keeps its own to itself).
    void RequestPage(DisplayModel* dm, int pageNo, DisplayModelCallback* notify);
    // Paints the part `bounds` (viewport pixels) of a shown, visible page and
    // queues the tiles it misses. Returns 0 when painted, DelayFailed when the
    // page cannot be rendered, else the delay of the missing tiles (see
    // above).
    UINT PaintPage(HDC hdc, RectI bounds, DisplayModel* dm, int pageNo, const PageInfo* pageInfo,
                   DisplayModelCallback* notify);
    // Drops dm's queued requests and waits until the render thread no longer
    // renders for it. Afterwards nothing is rendered for dm.
    void CancelFor(DisplayModel* dm);
    // Drops dm's queued requests and stops the render (or page completion)
    // under way for it, without waiting: a model about to go (closing) lets
    // go of the engine at once, also while other waits come first.
    void AbortFor(DisplayModel* dm);
    // dm none: entries no longer near the view. dm and pageNo -1: all of dm.
    // dm and pageNo: that page's entries, of one tile when given (a tile with
    // row ANY_TILE_ROW also drops the page's levels other than 0 and its own).
    // True when any entry was dropped.
    bool Evict(DisplayModel* dm, int pageNo = -1, const TileKey* tile = nullptr);

    // ---- State, for diagnostics and tests ----

    SizeI TileLimit();
    int CachedCount();
    // Nothing queued and nothing being rendered.
    bool Idle();
    std::vector<RenderRequest> QueuedRequests();
    // Copies of the entries, oldest first (bitmap pointers only for comparison).
    std::vector<CacheEntry> CachedEntries();

private:
    static DWORD WINAPI RenderThreadMain(void* param);
    void RenderLoop();
    void CompleteWhenIdle(RenderRequest& req);

    // Request lock.
    void QueueTile(DisplayModel* dm, int pageNo, TileKey tile, bool clearQueue, DisplayModelCallback* notify);
    bool Enqueue(DisplayModel* dm, int pageNo, int rotation, float zoom, TileKey tile, DisplayModelCallback* notify);
    // Marks the current request aborted and stops its engine work.
    void AbortCurrent();
    bool NextRequest(RenderRequest* out);
    void ClearQueue(DisplayModel* dm, int pageNo, const TileKey* tile);
    UINT RenderDelay(DisplayModel* dm, int pageNo, TileKey tile);
    int RequestCount();
    // Halves the tile size after a render ran out of memory and starts over;
    // false when tiles are already below 200 pixels.
    bool ShrinkTiles();
    // Both locks held: drops every entry and request, aborts the current one.
    void DropEverything();

    // Cache lock.
    CacheEntry* Lookup(DisplayModel* dm, int pageNo, int rotation, float zoom, const TileKey* tile);
    void Release(CacheEntry* entry);
    void Store(const RenderRequest& req, PageBitmap* bitmap);
    void RemoveEntryAt(int index);

    UINT PaintLevel(HDC hdc, RectI bounds, DisplayModel* dm, int pageNo, RectI pageOnScreen, int level,
                    bool renderMissing, bool* replaced, DisplayModelCallback* notify);
    UINT PaintTile(HDC hdc, RectI b, DisplayModel* dm, int pageNo, TileKey tile, RectI t, bool renderMissing,
                   bool* replaced, DisplayModelCallback* notify);

    CacheEntry* cache[MAX_BITMAPS_CACHED] = {};
    int cacheCount = 0;
    CRITICAL_SECTION cacheLock;

    RenderRequest requests[MAX_PAGE_REQUESTS] = {};
    int requestCount = 0;
    // The render thread's own copy of the request it renders, or none.
    RenderRequest* curReq = nullptr;
    CRITICAL_SECTION requestLock;

    SizeI tileLimit;
    HANDLE renderThread = nullptr;
    HANDLE workEvent = nullptr;
    bool stopping = false;
};

// The process's render cache: started at start-up before any viewer window,
// stopped at exit after the last one (StartRenderCache may be called again;
// it keeps the running one).
RenderCache* StartRenderCache();
void StopRenderCache();
// None before StartRenderCache and after StopRenderCache.
RenderCache* TheRenderCache();
