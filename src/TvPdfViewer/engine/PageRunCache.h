// Recorded page drawings, for the engines over MuPDF: a page is recorded once
// into a display list and the recording replayed for every zoom, scroll and
// tile. The MAX_RUNS most recently used recordings are kept, least recently
// used first.
//
// Locks (the engine's): `pageLock` guards the entries and their reference
// counts; `docLock` is held while a recording is made or freed. Order:
// pageLock before docLock; a recording is made without pageLock (it may take
// long). A recording evicted while another thread replays it is freed by
// that thread's Release.
#pragma once
#include <windows.h>

#include <functional>

#include <mupdf/fitz.h>

struct PageRun {
    const void* page;  // the parser's page it records
    fz_display_list* list;
    int refs;  // one for the cache's slot, one per user
};

class PageRunCache {
public:
    static constexpr int MAX_RUNS = 8;

    PageRunCache(CRITICAL_SECTION* pageLock, CRITICAL_SECTION* docLock) : pageLock(pageLock), docLock(docLock) {}
    PageRunCache(const PageRunCache&) = delete;
    PageRunCache& operator=(const PageRunCache&) = delete;

    // Makes a recording under docLock; none on failure. Never throws.
    using Recorder = std::function<fz_display_list*()>;

    // The page's recording with a reference for the caller: a cached one, or
    // (unless tryOnly) one made now, evicting the least recently used.
    PageRun* Get(fz_context* ctx, const void* page, bool tryOnly, const Recorder& record);
    // Drops the caller's reference; force also takes the entry out of the cache.
    void Release(fz_context* ctx, PageRun* run, bool force = false);
    bool Has(const void* page);
    // Drops every entry (none may be in use any more).
    void Clear(fz_context* ctx);
    // Recordings alive in the process (tests: none may outlive its engine).
    static int LiveRecordings();

private:
    // pageLock held: the page's entry made the most recently used, with a
    // reference for the caller; none when it is not cached.
    PageRun* TakeCached(const void* page);
    int Used() const;

    CRITICAL_SECTION* pageLock;
    CRITICAL_SECTION* docLock;
    PageRun* runs[MAX_RUNS] = {};
};
