#include "TvPdfViewer/document/UIWorkQueue.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/Vec.h"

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
    if (item->win && item->win->hwndCanvas)
        PostMessageW(item->win->hwndCanvas, WM_NULL, 0, 0);
}

void ExecuteQueuedWorkItems() {
    WorkQueue& queue = Queue();
    while (queue.count != 0) {
        // The items are taken out and run without the lock: an item may wait
        // for a thread that is queueing (closing a document waits for the
        // render thread, which queues repaints).
        UIThreadWorkItem** batch;
        UIThreadWorkItem* single = nullptr;
        size_t n;
        {
            ScopedLock lock(&queue.lock);
            n = queue.items.Count();
            if (n == 0)
                return;
            batch = queue.items.StealData();
            if (!batch) {
                // No memory for the block: the oldest alone.
                single = queue.items[0];
                queue.items.RemoveAt(0);
                batch = &single;
                n = 1;
            }
            queue.count = queue.items.Count();
        }
        for (size_t i = 0; i < n; i++) {
            batch[i]->Execute();
            delete batch[i];
        }
        if (batch != &single)
            free(batch);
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
