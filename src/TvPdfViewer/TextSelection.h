// The text of a document's pages as the engine gives it, with one box per
// character, kept per page once fetched: what the mouse is over, and (with
// the selection) which characters a drag covers.
//
// Threads: owned and used by the UI thread. A page's text can be fetched on a
// helper thread (RequestPage) so that hovering over a page never waits for
// the engine; the helper writes only that page's slot, which it publishes
// last (`state`), and the destructor waits for it.
#pragma once
#include <windows.h>

#include <atomic>
#include <thread>

#include "TvPdfViewer/PdfEngine/BaseEngine.h"
#include "TvPdfViewer/utils/BaseUtil.h"

class TextSelection {
public:
    // The engine must outlive this object.
    explicit TextSelection(BaseEngine* engine);
    ~TextSelection();
    TextSelection(const TextSelection&) = delete;
    TextSelection& operator=(const TextSelection&) = delete;

    // Fetches the page's text now if that has not been done (waits for a
    // fetch in progress on the helper thread).
    void LoadPage(int pageNo);
    // Whether the page's text is at hand without waiting.
    bool PageLoaded(int pageNo) const;
    // Starts fetching the page's text on the helper thread unless it is at
    // hand or a fetch is running; false when it is not at hand yet.
    bool RequestPage(int pageNo);

    // The position (before glyph g; lens = end of page) nearest to a point
    // in page space; 0 for a page without glyphs.
    int ClosestGlyph(int pageNo, double x, double y);
    // Whether the point lies inside the box of the glyph ClosestGlyph gives
    // (or of the one before it).
    bool PointOnGlyph(int pageNo, double x, double y);

private:
    enum PageState { NotLoaded = 0, Loading = 1, Loaded = 2 };
    bool ValidPage(int pageNo) const { return 1 <= pageNo && pageNo <= pageCount; }
    // Fills the page's slot (any thread; the slot must not be Loaded).
    void FetchPage(int pageNo);
    void JoinHelper();

    BaseEngine* engine;
    int pageCount = 0;
    WCHAR** pageTexts = nullptr;
    RectI** glyphBoxes = nullptr;
    int* lens = nullptr;
    std::atomic<int>* state = nullptr;
    std::thread helper;
    std::atomic<int> helperPage{0};  // the page the helper fetches; 0: none
};
