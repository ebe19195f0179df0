/*
 * Holds work that one thread leaves for another to run later. A single process-wide list, guarded
 * by a critical section, owns each item from queueing until it is executed or discarded. The
 * atomic count follows the list's length, so that a caller who finds nothing to do need not wait
 * for the lock. Items run in the order they were queued.
 */
#include "TvPdfViewer/UIWorkQueue.h"

#include <windows.h>

#include <atomic>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/Vec.h"

namespace {

class WorkQueue {
public:
    WorkQueue() { InitializeCriticalSection(&lock); }
    // The process is ending; a thread still queueing then finds the lock.
    ~WorkQueue() = default;

    CRITICAL_SECTION lock;
    Vec<UIThreadWorkItem*> items;
    // Read without the lock to skip the common empty case.
    std::atomic<size_t> count{0};
};

WorkQueue& Queue() {
    static WorkQueue queue;
    return queue;
}

}  // namespace

// Takes the item over, even on failure: when the list cannot grow, the item is deleted without
// being run.
void QueueWorkItem(UIThreadWorkItem* item) {
    if (!item)
        return;
    WorkQueue& queue = Queue();
    ScopedLock lock(&queue.lock);
    if (!queue.items.Append(item)) {
        delete item;
        return;
    }
    queue.count = queue.items.Count();
    // WM_NULL asks for nothing; it only wakes the message loop of the canvas's thread.
    if (item->win && item->win->hwndCanvas)
        PostMessageW(item->win->hwndCanvas, WM_NULL, 0, 0);
}

void ExecuteQueuedWorkItems() {
    WorkQueue& queue = Queue();
    if (queue.count == 0)
        return;
    ScopedLock lock(&queue.lock);
    while (queue.items.Count() > 0) {
        UIThreadWorkItem* item = queue.items[0];
        // Off the list before it runs: if Execute leads back here on the same thread, which a
        // critical section lets in again, the nested loop starts at the next item.
        queue.items.RemoveAt(0);
        queue.count = queue.items.Count();
        item->Execute();
        delete item;
    }
}

void DiscardWorkItemsFor(WindowInfo* win) {
    WorkQueue& queue = Queue();
    ScopedLock lock(&queue.lock);
    for (size_t i = 0; i < queue.items.Count();) {
        UIThreadWorkItem* item = queue.items[i];
        if (item->win == win) {
            queue.items.RemoveAt(i);
            delete item;
        } else {
            // Moves on only past an item that stays; a removal brings the next item to index i.
            i++;
        }
    }
    queue.count = queue.items.Count();
}

void DiscardQueuedWorkItems() {
    WorkQueue& queue = Queue();
    ScopedLock lock(&queue.lock);
    for (UIThreadWorkItem* item : queue.items)
        delete item;
    queue.items.Reset();
    queue.count = 0;
}
