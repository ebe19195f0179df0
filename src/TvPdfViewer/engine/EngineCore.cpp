/*
 * Sets up and tears down the two MuPDF contexts and three locks of an engine.
 */
#include "TvPdfViewer/engine/EngineCore.h"

#include "TvPdfViewer/engine/MuPdfContext.h"

EngineCore::EngineCore() {
    InitializeCriticalSection(&docLock);
    InitializeCriticalSection(&pageLock);
    InitializeCriticalSection(&renderLock);
    ctx = NewEngineContext();
    renderCtx = NewEngineContext();
    // Both contexts or neither, so checking `ctx` alone is enough.
    if (!renderCtx) {
        DropEngineContext(ctx);
        ctx = nullptr;
    }
}

EngineCore::~EngineCore() {
    DropEngineContext(ctx);
    DropEngineContext(renderCtx);
    DeleteCriticalSection(&renderLock);
    DeleteCriticalSection(&pageLock);
    DeleteCriticalSection(&docLock);
}
