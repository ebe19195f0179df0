/*
 * Keeps a text slot per page, filled from the engine on demand, and turns an anchor and a focus
 * into line rectangles or a string. A thread claims a slot by switching its state from NotLoaded
 * to Loading, writes text, boxes and length, then publishes Loaded; a reader that sees Loaded may
 * use the slot without the lock. Setting an end leads to Rebuild, which leaves out pages still
 * being fetched and marks the result incomplete, so that Refresh can complete it later. The lock
 * covers the queue, the cookies and the stop flag, and is not held while the engine extracts.
 */
#include "TvPdfViewer/model/TextSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>

namespace {

// Line separators have no box.
bool HasBox(const RectI& box) { return box.x != 0 || box.dx != 0; }

}  // namespace

TextSelection::TextSelection(BaseEngine* engine) : engine(engine) {
    int count = engine ? engine->PageCount() : 0;
    // The arrays get at least one element, zeroed, which makes every state NotLoaded.
    pageTexts = new (std::nothrow) WCHAR*[count > 0 ? count : 1]();
    glyphBoxes = new (std::nothrow) RectI*[count > 0 ? count : 1]();
    lens = new (std::nothrow) int[count > 0 ? count : 1]();
    state = new (std::nothrow) std::atomic<int>[count > 0 ? count : 1]();
    // If one allocation fails, pageCount stays 0 and ValidPage then refuses every page, so the
    // other methods need no null checks on these arrays.
    if (pageTexts && glyphBoxes && lens && state)
        pageCount = count;
}

TextSelection::~TextSelection() {
    // The order matters: stopping aborts the helper's current extraction and makes it drop its
    // queue, so the join is short. The slots may be freed only after the join, because the helper
    // writes to them.
    StopFetching();
    JoinHelper();
    for (int i = 0; i < pageCount; i++) {
        free(pageTexts[i]);
        free(glyphBoxes[i]);
    }
    delete[] pageTexts;
    delete[] glyphBoxes;
    delete[] lens;
    delete[] state;
    free(result.pages);
    free(result.rects);
}

// ---- Page texts ----

void TextSelection::JoinHelper() {
    // A thread that has returned from its loop is still joinable until it is joined; one that was
    // never started is not.
    if (helper.joinable())
        helper.join();
}

void TextSelection::AbortFetches() {
    std::lock_guard<std::mutex> guard(lock);
    // The cookies live on the stacks of running ExtractPageText calls. Each call removes its own
    // under this lock before it returns, so the pointers in the list are valid here.
    for (RenderCookie* cookie : fetches)
        cookie->abort = 1;
}

void TextSelection::StopFetching() {
    std::lock_guard<std::mutex> guard(lock);
    // Nothing resets this flag, so extractions that begin later start out aborted.
    stopping = true;
    for (RenderCookie* cookie : fetches)
        cookie->abort = 1;
}

WCHAR* TextSelection::ExtractPageText(int pageNo, RectI** boxes, bool* aborted) {
    RenderCookie cookie;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Reading the flag and registering the cookie under one lock leaves no gap: StopFetching
        // either finds the cookie in the list or has set the flag before it is read here.
        cookie.abort = stopping ? 1 : 0;
        fetches.push_back(&cookie);
    }
    WCHAR* text = engine->PageText(pageNo, L"\n", boxes, RenderPurpose::View, &cookie);
    std::lock_guard<std::mutex> guard(lock);
    fetches.erase(std::find(fetches.begin(), fetches.end(), &cookie));
    *aborted = cookie.abort != 0;
    // An abort may arrive when the engine is already done. The text is dropped all the same, since
    // nothing here tells whether it is complete.
    if (*aborted) {
        free(text);
        text = nullptr;
        if (boxes) {
            free(*boxes);
            *boxes = nullptr;
        }
    }
    return text;
}

void TextSelection::FetchPage(int pageNo) {
    RectI* boxes = nullptr;
    bool aborted = false;
    WCHAR* text = ExtractPageText(pageNo, &boxes, &aborted);
    if (aborted) {
        // Fetched again when asked again; waiters look again.
        state[pageNo - 1].store(NotLoaded, std::memory_order_release);
        { std::lock_guard<std::mutex> guard(lock); }
        // Threads waiting in LoadPage wake, find NotLoaded and compete to fetch the page
        // themselves.
        pageArrived.notify_all();
        return;
    }
    if (!text) {
        // A page whose text cannot be read is a page without text.
        free(boxes);
        boxes = nullptr;
        // An empty string in place of none lets the page count as Loaded with length 0, so the
        // engine is not asked for it again and again.
        text = static_cast<WCHAR*>(calloc(1, sizeof(WCHAR)));
    }
    pageTexts[pageNo - 1] = text;
    glyphBoxes[pageNo - 1] = boxes;
    lens[pageNo - 1] = text ? static_cast<int>(wcslen(text)) : 0;
    state[pageNo - 1].store(Loaded, std::memory_order_release);
    // Taking the lock orders the store before a waiter's check.
    { std::lock_guard<std::mutex> guard(lock); }
    pageArrived.notify_all();
}

bool TextSelection::PageLoaded(int pageNo) const {
    return ValidPage(pageNo) && state[pageNo - 1].load(std::memory_order_acquire) == Loaded;
}

const WCHAR* TextSelection::LoadedText(int pageNo, int* len) const {
    // The state is read once, so that the length and the pointer agree even if the page arrives
    // during this call.
    bool loaded = PageLoaded(pageNo);
    if (len)
        *len = loaded ? lens[pageNo - 1] : 0;
    return loaded ? pageTexts[pageNo - 1] : nullptr;
}

// Returns with the page loaded, or without it after a stop or an aborted fetch, so callers that
// need the text check PageLoaded afterwards.
void TextSelection::LoadPage(int pageNo) {
    if (!ValidPage(pageNo))
        return;
    for (;;) {
        int current = state[pageNo - 1].load(std::memory_order_acquire);
        if (current == Loaded)
            return;
        if (current == NotLoaded) {
            {
                // The document is going: no page comes any more.
                std::lock_guard<std::mutex> guard(lock);
                if (stopping)
                    return;
            }
            // Only one thread wins the exchange and extracts; a loser goes round again and finds
            // Loading or a later state.
            if (state[pageNo - 1].compare_exchange_strong(current, Loading)) {
                FetchPage(pageNo);
                return;
            }
            continue;
        }
        // Another thread fetches it (or the helper has it queued).
        std::unique_lock<std::mutex> guard(lock);
        // Waking does not mean the page is there: after an abort the state is NotLoaded, and the
        // loop then fetches here or returns because of the stop.
        pageArrived.wait(guard, [&] { return state[pageNo - 1].load(std::memory_order_acquire) != Loading; });
    }
}

bool TextSelection::RequestPage(int pageNo, bool queue) {
    if (!ValidPage(pageNo))
        return false;
    int current = state[pageNo - 1].load(std::memory_order_acquire);
    // Loading counts as not at hand: the page is already queued or being fetched, so it is not
    // queued a second time.
    if (current != NotLoaded)
        return current == Loaded;
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Hovering asks again with the next mouse move.
        if (stopping || (helperRunning && !queue))
            return false;
        // A failed exchange puts the actual state into current, so a page that another thread
        // finished in the meantime is still reported as loaded.
        if (!state[pageNo - 1].compare_exchange_strong(current, Loading))
            return current == Loaded;
        queued.push_back(pageNo);
        // The page is queued and the flag tested under the same lock under which the helper finds
        // its queue empty and clears the flag. So either the running helper takes this page or a
        // new one is started.
        if (!helperRunning)
            helperRunning = start = true;
    }
    if (start) {
        // A helper that emptied its queue before has left its loop already.
        JoinHelper();
        // Assigning to a thread object that is still joinable would terminate the program, hence
        // the join first.
        try {
            helper = std::thread([this] { HelperLoop(); });
        } catch (...) {
            std::lock_guard<std::mutex> guard(lock);
            // No thread could be started. The queued pages must leave Loading, or a thread waiting
            // for one in LoadPage would sleep forever.
            for (int n : queued)
                state[n - 1].store(NotLoaded, std::memory_order_release);
            queued.clear();
            helperRunning = false;
            pageArrived.notify_all();
        }
    }
    return false;
}

void TextSelection::HelperLoop() {
    for (;;) {
        int pageNo;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopping || queued.empty()) {
                // Pages not fetched go back to whoever wants them next.
                for (int n : queued)
                    state[n - 1].store(NotLoaded, std::memory_order_release);
                queued.clear();
                helperRunning = false;
                pageArrived.notify_all();
                return;
            }
            pageNo = queued.front();
            queued.erase(queued.begin());
        }
        FetchPage(pageNo);
        void (*listener)(void*) = nullptr;
        void* user = nullptr;
        {
            // The listener is copied under the lock and called without it, so it may itself call
            // methods that take the lock.
            std::lock_guard<std::mutex> guard(lock);
            listener = loadedListener;
            user = listenerUser;
        }
        // A page fetched merely for hovering is not reported unless a selection is waiting.
        if (listener && Incomplete())
            listener(user);
    }
}

void TextSelection::NotifyWhenLoaded(void (*loaded)(void* user), void* user) {
    std::lock_guard<std::mutex> guard(lock);
    loadedListener = loaded;
    listenerUser = user;
}

// ---- Glyphs under a point ----

int TextSelection::ClosestGlyph(int pageNo, double x, double y) {
    LoadPage(pageNo);
    if (!PageLoaded(pageNo) || lens[pageNo - 1] == 0 || !glyphBoxes[pageNo - 1])
        return 0;
    const RectI* boxes = glyphBoxes[pageNo - 1];
    int len = lens[pageNo - 1];
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < len; i++) {
        if (!HasBox(boxes[i]))
            continue;
        double dx = x - (boxes[i].x + boxes[i].dx * 0.5);
        double dy = y - (boxes[i].y + boxes[i].dy * 0.5);
        double distance = std::sqrt(dx * dx + dy * dy);
        // Distances run to the box centres; on a tie the earlier glyph stays.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0)
        return 0;
    // The position after the glyph when the point lies right of its middle
    // (as the page is shown unrotated).
    RectD box = engine->TransformRect(boxes[best].Convert<double>(), pageNo, 1.0f, 0);
    PointD pt = engine->TransformPoint(PointD(x, y), pageNo, 1.0f, 0);
    // With glyph 4 at x 100 and width 10, the middle is 105: a point at 107 gives position 5,
    // points at 103 or exactly 105 give 4.
    return box.x + box.dx * 0.5 < pt.x ? best + 1 : best;
}

bool TextSelection::PointOnGlyph(int pageNo, double x, double y) {
    int g = ClosestGlyph(pageNo, x, y);
    if (!PageLoaded(pageNo) || !glyphBoxes[pageNo - 1])
        return false;
    // Rounds to the nearest integer, also below zero, where a plain cast would cut towards zero.
    PointI p(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
    const RectI* boxes = glyphBoxes[pageNo - 1];
    // ClosestGlyph gives the position after a glyph for a point in its right half, so the glyph
    // before is tried as well. The test against the length comes first because the end of the page
    // has no box.
    if (g == lens[pageNo - 1] || !boxes[g].Contains(p))
        g--;
    return g >= 0 && boxes[g].Contains(p);
}

// ---- Anchor and focus ----

int TextSelection::FromEnd(int pageNo, int glyph) {
    LoadPage(pageNo);
    // On a page of 20 characters, -1 gives 20 (the end) and -3 gives 18.
    return ValidPage(pageNo) ? lens[pageNo - 1] + glyph + 1 : 0;
}

void TextSelection::StartAt(int pageNo, int glyph) {
    // Otherwise a point left from an earlier StartAtPoint would later replace this glyph. The
    // focus and result stay as they are until the selection is extended.
    ends.anchorPending = false;
    ends.anchorPage = pageNo;
    ends.anchorGlyph = glyph < 0 ? FromEnd(pageNo, glyph) : glyph;
}

void TextSelection::StartAtPoint(int pageNo, double x, double y) {
    if (RequestPage(pageNo, true)) {
        StartAt(pageNo, ClosestGlyph(pageNo, x, y));
        return;
    }
    ends.anchorPage = pageNo;
    ends.anchorGlyph = -1;
    ends.anchorPending = true;
    ends.anchorPoint = PointD(x, y);
    incomplete.store(true, std::memory_order_release);
}

void TextSelection::ExtendTo(int pageNo, int glyph, bool waitForText) {
    if (ends.anchorPage == -1 || (ends.anchorGlyph == -1 && !ends.anchorPending))
        return;
    ends.focusPending = false;
    ends.focusPage = pageNo;
    // A negative glyph loads its page even without waitForText, since its position depends on the
    // page's length.
    ends.focusGlyph = glyph < 0 ? FromEnd(pageNo, glyph) : glyph;
    Rebuild(waitForText);
}

void TextSelection::ExtendToPoint(int pageNo, double x, double y) {
    if (ends.anchorPage == -1 || (ends.anchorGlyph == -1 && !ends.anchorPending))
        return;
    ends.focusPage = pageNo;
    if (RequestPage(pageNo, true)) {
        ends.focusPending = false;
        ends.focusGlyph = ClosestGlyph(pageNo, x, y);
    } else {
        ends.focusPending = true;
        ends.focusGlyph = -1;
        ends.focusPoint = PointD(x, y);
    }
    Rebuild(false);
}

void TextSelection::Refresh() {
    if (Incomplete())
        Rebuild(false);
}

void TextSelection::ResolvePendingEnds() {
    // Only loaded pages are resolved, so ClosestGlyph does not wait here; the other ends keep
    // their point.
    if (ends.anchorPending && PageLoaded(ends.anchorPage)) {
        ends.anchorGlyph = ClosestGlyph(ends.anchorPage, ends.anchorPoint.x, ends.anchorPoint.y);
        ends.anchorPending = false;
    }
    if (ends.focusPending && PageLoaded(ends.focusPage)) {
        ends.focusGlyph = ClosestGlyph(ends.focusPage, ends.focusPoint.x, ends.focusPoint.y);
        ends.focusPending = false;
    }
}

void TextSelection::Reset() {
    // The arrays keep their capacity for the next selection.
    result.len = 0;
    incomplete.store(false, std::memory_order_release);
}

namespace {

// The focus's glyph counts first when both ends lie on one page.
TextRange Ordered(int anchorPage, int anchorGlyph, int focusPage, int focusGlyph) {
    TextRange r;
    r.fromPage = std::min(anchorPage, focusPage);
    r.toPage = std::max(anchorPage, focusPage);
    // From page 3 glyph 12 to page 1 glyph 40 becomes (1, 40) to (3, 12). On one page the focus
    // comes first, so anchor 5 and focus 9 give 9 to 5, which the swap below puts right.
    bool focusFirst = focusPage == r.fromPage;
    r.fromGlyph = focusFirst ? focusGlyph : anchorGlyph;
    r.toGlyph = focusFirst ? anchorGlyph : focusGlyph;
    if (r.fromPage == r.toPage && r.fromGlyph > r.toGlyph)
        std::swap(r.fromGlyph, r.toGlyph);
    return r;
}

}  // namespace

bool TextSelection::Range(TextRange* range) const {
    if (ends.anchorPending || ends.focusPending || ends.anchorGlyph < 0 || ends.focusGlyph < 0 ||
        !ValidPage(ends.anchorPage) || !ValidPage(ends.focusPage))
        return false;
    *range = Ordered(ends.anchorPage, ends.anchorGlyph, ends.focusPage, ends.focusGlyph);
    return true;
}

bool TextSelection::RangeLoaded(const TextRange& range) const {
    for (int p = range.fromPage; p <= range.toPage; p++) {
        if (!PageLoaded(p))
            return false;
    }
    return true;
}

bool TextSelection::RangeOf(const TextSelectionEnds& given, TextRange* range) {
    if (!ValidPage(given.anchorPage) || !ValidPage(given.focusPage))
        return false;
    // Works on the ends passed in, not on the member, so that another thread can resolve a copy
    // while the owner goes on selecting. ClosestGlyph may wait for the page here.
    int anchor = given.anchorPending ? ClosestGlyph(given.anchorPage, given.anchorPoint.x, given.anchorPoint.y)
                                     : given.anchorGlyph;
    int focus = given.focusPending ? ClosestGlyph(given.focusPage, given.focusPoint.x, given.focusPoint.y)
                                   : given.focusGlyph;
    if (anchor < 0 || focus < 0)
        return false;
    *range = Ordered(given.anchorPage, anchor, given.focusPage, focus);
    return true;
}

// ---- Line rectangles and text ----

template <typename Visit>
void TextSelection::ForEachLine(int pageNo, int first, int count, Visit line) const {
    const RectI* boxes = glyphBoxes[pageNo - 1];
    int len = lens[pageNo - 1];
    if (!boxes || first < 0 || count <= 0)
        return;
    // The end is exclusive and cut to the page's length.
    int end = std::min(first + count, len);
    RectI bbox = engine->PageBounds(pageNo).Enclosing();
    for (int i = first; i < end; i++) {
        if (!HasBox(boxes[i]))
            continue;
        int runStart = i;
        // For "ab", a separator and "cd", the runs are 0 to 1 and 3 to 4.
        while (i + 1 < end && HasBox(boxes[i + 1]))
            i++;
        // Spans the first and last glyph only, cut to the page. A run wholly outside the page is
        // skipped, and so is missing from copied text too.
        RectI rect = boxes[runStart].Union(boxes[i]).Intersect(bbox);
        if (rect.IsEmpty())
            continue;
        // A selection ending inside a line stops at the next glyph's left
        // edge instead of reaching into its box. Only the glyph right after
        // the run counts: it is the range's end or a line separator (no box),
        // so that whole lines before the last one keep their full width.
        int next = i + 1;
        // A line from 100 to 150 whose next glyph starts at 146 gets the width 46.
        if (next < len && HasBox(boxes[next]) && rect.x < boxes[next].x && boxes[next].x < rect.x + rect.dx)
            rect.dx = boxes[next].x - rect.x;
        line(runStart, i, rect);
    }
}

bool TextSelection::AppendLine(int pageNo, RectI line) {
    if (result.len == result.cap) {
        int cap = result.cap ? result.cap * 2 : 16;
        // Each new pointer is stored at once because realloc has released the old block. If only
        // one array grows, cap stays as it was and both still hold at least that many entries.
        int* pages = static_cast<int*>(realloc(result.pages, cap * sizeof(int)));
        if (pages)
            result.pages = pages;
        RectI* rects = static_cast<RectI*>(realloc(result.rects, cap * sizeof(RectI)));
        if (rects)
            result.rects = rects;
        if (!pages || !rects)
            return false;
        result.cap = cap;
    }
    result.pages[result.len] = pageNo;
    result.rects[result.len] = line;
    result.len++;
    return true;
}

void TextSelection::Rebuild(bool waitForText) {
    result.len = 0;
    ResolvePendingEnds();
    TextRange r;
    if (!Range(&r)) {
        // Without a range there is more to come only if an end still waits for its page.
        incomplete.store(ends.anchorPending || ends.focusPending, std::memory_order_release);
        return;
    }
    bool missing = false;
    for (int p = r.fromPage; p <= r.toPage; p++) {
        if (waitForText)
            LoadPage(p);
        else if (!RequestPage(p, true)) {
            // The loop goes on, so that one pass requests all the missing pages.
            missing = true;
            continue;
        }
        int start = p == r.fromPage ? r.fromGlyph : 0;
        // For a range over pages 2 to 4, page 2 runs from fromGlyph to its end, page 3 is taken
        // whole and page 4 stops before toGlyph.
        int end = p == r.toPage ? r.toGlyph : lens[p - 1];
        if (end - start > 0)
            ForEachLine(p, start, end - start, [&](int, int, RectI line) { AppendLine(p, line); });
    }
    incomplete.store(missing, std::memory_order_release);
}

WCHAR* TextSelection::SelectedText(const WCHAR* lineSeparator) {
    TextRange r;
    return Range(&r) ? TextOfRange(r, lineSeparator) : nullptr;
}

WCHAR* TextSelection::TextOfRange(const TextRange& r, const WCHAR* lineSeparator, const std::atomic<bool>* abort) {
    std::wstring text;
    bool firstLine = true;
    try {
        for (int p = r.fromPage; p <= r.toPage && ValidPage(p); p++) {
            // Checked once per page, so an abort takes effect before the next page is loaded.
            if (abort && abort->load(std::memory_order_acquire))
                return nullptr;
            LoadPage(p);
            int start = p == r.fromPage ? r.fromGlyph : 0;
            int end = p == r.toPage ? r.toGlyph : lens[p - 1];
            if (end - start <= 0)
                continue;
            const WCHAR* pageText = pageTexts[p - 1];
            ForEachLine(p, start, end - start, [&](int runStart, int runEnd, RectI) {
                // The separator goes before each line but the first, also across pages, so none
                // trails at the end.
                if (!firstLine && lineSeparator)
                    text += lineSeparator;
                // runEnd is inclusive, hence the extra one.
                text.append(pageText + runStart, runEnd - runStart + 1);
                firstLine = false;
            });
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The caller releases the copy with free. A range without lines gives an empty string, not
    // none.
    WCHAR* copy = static_cast<WCHAR*>(malloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy)
        memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return copy;
}
