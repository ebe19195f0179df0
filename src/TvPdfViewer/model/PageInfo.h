// What the display model knows about one page.
#pragma once
#include "base/BaseUtil.h"

// One record per page, in one zero-filled array made when the document is
// shown; plain data, so that re-layout never allocates.
struct PageInfo {
    // The page box in page units (the default paper size when the engine
    // gives none).
    RectD mediaBox;
    // What the page draws, in page units; fetched from the engine on first
    // use (measuring it means interpreting the page), empty until then.
    RectD contentBox;
    // The page's own rotation from the engine (0, 90, 180, 270), kept so that
    // the layout can size pages without asking the engine.
    int pageRotation;
    // The page takes part in the layout: every page in continuous modes, the
    // pages of the current row otherwise.
    bool shown;
    // The page's rectangle in document pixels, valid while shown: 64-bit,
    // since thousands of pages at a large zoom pass the int range.
    RectL pos;
    // Fraction of the page's area inside the viewport; 0 when not shown.
    float visibleRatio;
    // pos in viewport pixels (may lie partly or wholly outside the viewport;
    // a page far outside it is held at a distance that int still counts).
    RectI pageOnScreen;
};
