// Running a page's drawing through MuPDF devices, the way both engines do it:
// recording it, replaying a recording or running the parser, and the three
// destinations of a run (a bitmap, a device context, the page's text).
//
// Locks are the engine's (see EngineCore.h): the parser's context under
// docLock, the replay context under renderLock, never both at once.
#pragma once
#include <windows.h>

#include <functional>

#include <mupdf/fitz.h>

#include "TvPdfViewer/engine/PageBitmap.h"

struct EngineContexts {
    fz_context* ctx;  // the parser's, under docLock
    CRITICAL_SECTION* docLock;
    fz_context* renderCtx;  // replays', under renderLock
    CRITICAL_SECTION* renderLock;
};

// Runs the page through the parser into dev with ctm (page space to the
// device). May throw.
using ParserRun = std::function<void(fz_context* ctx, fz_device* dev, fz_matrix ctm, fz_cookie* cookie)>;

// A new recording of the page in page space; none when MuPDF fails or the
// cookie aborts. The caller holds docLock.
fz_display_list* RecordDrawing(fz_context* ctx, const ParserRun& run, fz_cookie* cookie);

// Draws into dev, then closes and drops it: replays `list` when there is one,
// otherwise runs the parser. False when MuPDF failed or the cookie aborted.
bool DrawInto(const EngineContexts& c, fz_display_list* list, fz_device* dev, fz_matrix ctm, fz_rect clip,
              fz_cookie* cookie, const ParserRun& run);

// Draws the page into a bitmap covering `pixels` (unless exactSize, the
// top-left part of a larger kept one may serve): `play` receives a draw
// device over it (and must close and drop it). A bitmap without a handle when
// memory runs out, none when `play` fails.
PageBitmap* RenderIntoDib(fz_context* ctx, CRITICAL_SECTION* docLock, fz_irect pixels, bool exactSize,
                          const std::function<bool(fz_device*)>& play);

// Fills screenRect of the DC white and lets `play` draw through a GDI+ device
// clipped to it (which `play` must close and drop).
bool DrawOntoDC(fz_context* ctx, CRITICAL_SECTION* docLock, HDC hdc, RectI screenRect,
                const std::function<bool(fz_device*, fz_rect clip)>& play);

// The text `play` runs into a text device (which it must close and drop), as
// StextPageText gives it; none on failure.
WCHAR* ExtractDrawnText(fz_context* ctx, CRITICAL_SECTION* docLock, const WCHAR* lineSep, fz_matrix toPage,
                        RectI** coordsOut, const std::function<bool(fz_device*)>& play);

// The bounds of what `play` draws into a bounding-box device (which it must
// close and drop); empty when nothing could be measured.
fz_rect MeasureDrawing(fz_context* ctx, CRITICAL_SECTION* docLock, const std::function<bool(fz_device*)>& play);
