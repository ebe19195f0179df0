// The render thread: serves the newest request, stores the result and has
// the canvas repainted.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "base/StartTrace.h"
#include "winkit/WinUtil.h"

DWORD WINAPI RenderCache::RenderThreadMain(void* param) {
    static_cast<RenderCache*>(param)->RenderLoop();
    return 0;
}

void RenderCache::RenderLoop() {
    RenderRequest req;
    for (;;) {
        bool empty;
        {
            ScopedLock lock(&requestLock);
            curReq = nullptr;
            if (stopping)
                return;
            empty = requestCount == 0;
        }
        if (empty && WaitForSingleObject(workEvent, INFINITE) != WAIT_OBJECT_0)
            continue;
        if (!NextRequest(&req))
            continue;
        // Scrolled away, or closing: dropped unrendered. curReq stays set
        // until the loop starts again, so the model stays alive meanwhile.
        if (!req.dm->PageVisibleNearby(req.pageNo) || req.dm->IsClosing())
            continue;

        // The long part, with no lock of the cache held.
        PageBitmap* bitmap = req.dm->Engine()->RenderPageBitmap(req.pageNo, req.zoom, req.rotation, &req.pageRect,
                                                                RenderPurpose::View, &req.cookie);

        {
            // Stored under the request lock too, so that nothing can drop
            // everything (smaller tiles) between the abort check and the
            // store and have an outdated bitmap kept.
            ScopedLock lock(&requestLock);
            if (req.abort) {
                delete bitmap;
                continue;
            }
            // Also without a bitmap: the failure is remembered.
            Store(req, bitmap);
        }
        starttrace::Mark(starttrace::Milestone::FirstPageRendered);
        Evict(nullptr);
        req.dm->Engine()->TrimMemory();
        if (req.notify)
            req.notify->RepaintCanvas();
        CompleteWhenIdle(req);
    }
}

// With nothing else to render, the page just rendered is completed (so that
// its other tiles replay a recording and hovering finds its links at once).
// curReq still names the request: CancelFor waits for this too, and a new
// request or an abort stops it through the cookie.
void RenderCache::CompleteWhenIdle(RenderRequest& req) {
    {
        ScopedLock lock(&requestLock);
        if (requestCount > 0 || req.abort || req.dm->IsClosing())
            return;
        req.completing = true;
        req.cookie = RenderCookie();
    }
    req.dm->Engine()->CompletePage(req.pageNo, &req.cookie);
}
