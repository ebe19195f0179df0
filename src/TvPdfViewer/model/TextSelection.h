// The text of a document's pages as the engine gives it, with one box per
// character, kept per page once fetched: what the mouse is over, and which
// characters a selection from one glyph to another covers.
//
// Threads: owned by one thread (the UI thread for the model's object), which
// alone calls everything not marked otherwise. Page texts are fetched on
// demand, only for the pages asked about: the owner never has to wait for
// the engine (which may be busy rendering under its document lock) because
// RequestPage and the point and range operations that say so fetch in the
// background on a helper thread and report the pages that arrive. Those
// marked "any thread" may also be used by another thread at the same time
// (a copy of the selection being made); a page's slot is written once, by
// whichever thread fetches it, and published last (`state`). The destructor
// waits for the helper's current page.
#pragma once
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "TvPdfViewer/engine/BaseEngine.h"
#include "base/BaseUtil.h"

// The selection as line rectangles: entry i is rects[i] (page space) on page
// pages[i]. No arrays while nothing was ever selected.
struct TextSelectionResult {
    int len = 0;
    int* pages = nullptr;
    RectI* rects = nullptr;
    int cap = 0;
};

// A run of text from (fromPage, fromGlyph) up to (toPage, toGlyph), the
// first end not after the second.
struct TextRange {
    int fromPage = 0, fromGlyph = 0;
    int toPage = 0, toGlyph = 0;
};

// Where a selection starts (anchor) and ends (focus), as the owner set them:
// an end given by a point on a page whose text had not arrived yet has no
// glyph but the point (page space).
struct TextSelectionEnds {
    int anchorPage = -1, anchorGlyph = -1;
    int focusPage = -1, focusGlyph = -1;
    bool anchorPending = false, focusPending = false;
    PointD anchorPoint, focusPoint;
};

class TextSelection {
public:
    // The engine must outlive this object.
    explicit TextSelection(BaseEngine* engine);
    ~TextSelection();
    TextSelection(const TextSelection&) = delete;
    TextSelection& operator=(const TextSelection&) = delete;

    // Any thread: fetches the page's text now if that has not been done
    // (waits for a fetch in progress elsewhere).
    void LoadPage(int pageNo);
    // Any thread: whether the page's text is at hand without waiting.
    bool PageLoaded(int pageNo) const;
    // Any thread: the page's text and its length once it is at hand, else
    // none (and 0).
    const WCHAR* LoadedText(int pageNo, int* len = nullptr) const;
    // Whether the page's text is at hand; when not, it is fetched on the
    // helper thread. Hovering (queue false) asks for one page at a time and
    // drops what it asks while the helper is busy; a selection (queue true)
    // queues every page it needs.
    bool RequestPage(int pageNo, bool queue = false);
    // Called on the helper thread after a page arrived that an unfinished
    // selection waits for (see Incomplete). One listener; none to stop.
    void NotifyWhenLoaded(void (*loaded)(void* user), void* user);
    // Any thread: the page texts being extracted now are given up at once
    // (their pages stay without text, to be fetched when asked again).
    void AbortFetches();
    // Any thread: AbortFetches, and no text is extracted any more (the
    // document is going); a wait for a page then ends without it.
    void StopFetching();

    // The position (before glyph g; lens = end of page) nearest to a point
    // in page space; 0 for a page without glyphs. Any thread; loads the page.
    int ClosestGlyph(int pageNo, double x, double y);
    // Whether the point lies inside the box of the glyph ClosestGlyph gives
    // (or of the one before it).
    bool PointOnGlyph(int pageNo, double x, double y);

    // ---- Selecting from one glyph to another ----

    // Anchors the selection; a negative glyph counts from the end of the
    // page (-1: the end), which loads the page.
    void StartAt(int pageNo, int glyph);
    // Anchors it at the glyph nearest a point (page space) without waiting:
    // while the page's text is still coming, the anchor waits for it.
    void StartAtPoint(int pageNo, double x, double y);
    // Moves the other end and rebuilds `result`. Nothing without an anchor.
    // Without waitForText, pages whose text is not at hand are requested and
    // left out until they arrive (Incomplete).
    void ExtendTo(int pageNo, int glyph, bool waitForText = true);
    // ExtendTo the glyph nearest a point, never waiting.
    void ExtendToPoint(int pageNo, double x, double y);
    // Rebuilds an incomplete `result` with the pages that arrived since.
    void Refresh();
    // Whether `result` still misses pages (or an end) whose text is coming.
    bool Incomplete() const { return incomplete.load(std::memory_order_acquire); }
    // Empties `result`; the anchor and focus stay.
    void Reset();
    // The selected range; false when there is none or an end still waits
    // for its page's text.
    bool Range(TextRange* range) const;
    TextSelectionEnds Ends() const { return ends; }
    // Any thread: whether the text of every page of the range is at hand.
    bool RangeLoaded(const TextRange& range) const;
    // Any thread: the range between the ends, loading the pages of ends
    // given by points; false when there is none.
    bool RangeOf(const TextSelectionEnds& given, TextRange* range);
    // New string with the text between anchor and focus, runs of one line
    // joined with lineSeparator; none when nothing is selected. Loads pages.
    WCHAR* SelectedText(const WCHAR* lineSeparator);
    // Any thread: the text of a range as SelectedText gives it, loading its
    // pages; stops early (none) once *abort is set.
    WCHAR* TextOfRange(const TextRange& range, const WCHAR* lineSeparator,
                       const std::atomic<bool>* abort = nullptr);

    TextSelectionResult result;

protected:
    // The engine's text of the page, extracted under a cookie that
    // AbortFetches aborts; none when it was aborted (*aborted set) or failed.
    WCHAR* ExtractPageText(int pageNo, RectI** boxes, bool* aborted);

private:
    enum PageState { NotLoaded = 0, Loading = 1, Loaded = 2 };
    bool ValidPage(int pageNo) const { return 1 <= pageNo && pageNo <= pageCount; }
    // Fills the page's slot (any thread; the caller set it Loading).
    void FetchPage(int pageNo);
    void HelperLoop();
    void JoinHelper();
    // The position a negative glyph stands for (loads the page).
    int FromEnd(int pageNo, int glyph);
    // An end given by a point whose page has arrived gets its glyph.
    void ResolvePendingEnds();
    void Rebuild(bool waitForText);
    bool AppendLine(int pageNo, RectI line);
    // Calls line(first, last, rect) for every run of boxed glyphs of the
    // page's glyphs first .. first + count - 1 that ends up with a non-empty
    // line rectangle. The page must be loaded.
    template <typename Visit>
    void ForEachLine(int pageNo, int first, int count, Visit line) const;

    BaseEngine* engine;
    int pageCount = 0;
    WCHAR** pageTexts = nullptr;
    RectI** glyphBoxes = nullptr;
    int* lens = nullptr;
    std::atomic<int>* state = nullptr;

    TextSelectionEnds ends;
    std::atomic<bool> incomplete{false};

    // Guards the helper's queue and listener, and wakes the threads that
    // wait for a page; never held while the engine works.
    std::mutex lock;
    std::condition_variable pageArrived;
    std::vector<int> queued;
    bool helperRunning = false;
    bool stopping = false;
    // The cookies of the extractions under way.
    std::vector<RenderCookie*> fetches;
    void (*loadedListener)(void* user) = nullptr;
    void* listenerUser = nullptr;
    std::thread helper;
};
