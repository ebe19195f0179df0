/*
 * Keeps recordings packed from slot 0, so the first empty slot ends the list and slot 0 is the
 * next to evict. Get looks the page up, records it with pageLock released, then looks again before
 * inserting. What Get returns must go back through Release, which frees a recording once its last
 * reference is gone.
 */
#include "TvPdfViewer/engine/PageRunCache.h"

#include <atomic>
#include <cassert>
#include <new>

#include "TvPdfViewer/engine/EngineLock.h"

namespace {

std::atomic<int> gLiveRecordings{0};

}  // namespace

int PageRunCache::LiveRecordings() { return gLiveRecordings; }

PageRun* PageRunCache::TakeCached(const void* page) {
    int used = Used();
    for (int i = 0; i < used; i++) {
        PageRun* run = runs[i];
        if (run->page != page)
            continue;
        // Moves the later entries down one slot, so the hit can take the last used slot: A B C
        // with a hit on A becomes B C A.
        for (int j = i; j + 1 < used; j++)
            runs[j] = runs[j + 1];
        runs[used - 1] = run;
        run->refs++;
        return run;
    }
    return nullptr;
}

int PageRunCache::Used() const {
    int used = 0;
    while (used < MAX_RUNS && runs[used])
        used++;
    return used;
}

PageRun* PageRunCache::Get(fz_context* ctx, const void* page, bool tryOnly, const Recorder& record) {
    {
        ScopedLock lock(pageLock);
        if (PageRun* run = TakeCached(page))
            return run;
        if (tryOnly)
            return nullptr;
    }
    // Recording interprets the whole page, which may take minutes: it runs
    // without pageLock, so that pages can be loaded and other recordings
    // replayed meanwhile.
    fz_display_list* list;
    {
        ScopedLock docs(docLock);
        list = record();
    }
    if (!list)
        return nullptr;
    ScopedLock lock(pageLock);
    // Another thread recorded the page meanwhile: its recording is kept.
    PageRun* run = TakeCached(page);
    if (!run) {
        // Two references from the start: one for the slot, one for the caller.
        run = new (std::nothrow) PageRun{page, list, 2};
        if (run) {
            list = nullptr;
            gLiveRecordings++;
            int used = Used();
            if (used == MAX_RUNS) {
                // Gives up the slot's reference. With a user still replaying, refs goes from 2 to
                // 1 and the recording lives on outside the array. That user's Release then reaches
                // 0, finds no slot and frees it.
                Release(ctx, runs[0], true);
                used--;
            }
            runs[used] = run;
        }
    }
    // Still set when another thread's recording won or the entry could not be allocated; in the
    // latter case the caller gets none.
    if (list) {
        ScopedLock docs(docLock);
        fz_drop_display_list(ctx, list);
    }
    return run;
}

void PageRunCache::Release(fz_context* ctx, PageRun* run, bool force) {
    ScopedLock lock(pageLock);
    if (--run->refs == 0 || force) {
        for (int i = 0; i < MAX_RUNS; i++) {
            if (runs[i] != run)
                continue;
            for (int j = i; j + 1 < MAX_RUNS; j++)
                runs[j] = runs[j + 1];
            runs[MAX_RUNS - 1] = nullptr;
            break;
        }
    }
    if (run->refs > 0)
        return;
    ScopedLock docs(docLock);
    fz_drop_display_list(ctx, run->list);
    delete run;
    gLiveRecordings--;
}

bool PageRunCache::Has(const void* page) {
    ScopedLock lock(pageLock);
    for (PageRun* run : runs) {
        if (run && run->page == page)
            return true;
    }
    return false;
}

void PageRunCache::Clear(fz_context* ctx) {
    ScopedLock lock(pageLock);
    while (runs[0]) {
        // Only the slot's own reference may remain, otherwise a user would be left holding an
        // entry that Clear no longer tracks.
        assert(runs[0]->refs == 1);
        Release(ctx, runs[0], true);
    }
}
