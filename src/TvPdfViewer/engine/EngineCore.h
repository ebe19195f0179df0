// What each engine over MuPDF owns for working on several threads at once:
// two MuPDF contexts and three locks.
//
// `pageLock` guards the engine's loaded pages and its run cache; `docLock`
// every call into the parser (`ctx` is used under it only); `renderLock` the
// replay of recorded pages (`renderCtx` is used under it only), so that a
// replay never waits for the parser and the parser never waits for a replay.
// Order: pageLock before docLock, pageLock before renderLock; docLock and
// renderLock are never held together. All are re-entrant.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

#include "TvPdfViewer/engine/PageRunning.h"

class EngineCore {
public:
    // Without contexts (MuPDF could not be set up) ctx is none.
    EngineCore();
    ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    EngineContexts Contexts() { return EngineContexts{ctx, &docLock, renderCtx, &renderLock}; }

    fz_context* ctx = nullptr;
    CRITICAL_SECTION docLock;
    CRITICAL_SECTION pageLock;
    fz_context* renderCtx = nullptr;
    CRITICAL_SECTION renderLock;
};
