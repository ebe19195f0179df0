// Work that other threads hand to the UI thread. Items run on the UI thread,
// one after the other in the order they were queued, when the canvas of
// their viewer processes a message (an item that names a viewer posts one).
#pragma once

class WindowInfo;

class UIThreadWorkItem {
public:
    explicit UIThreadWorkItem(WindowInfo* win) : win(win) {}
    virtual ~UIThreadWorkItem() = default;
    UIThreadWorkItem(const UIThreadWorkItem&) = delete;
    UIThreadWorkItem& operator=(const UIThreadWorkItem&) = delete;

    virtual void Execute() = 0;

    // The viewer the item belongs to, or none.
    WindowInfo* win;
};

// Any thread. The queue takes the item over. An item with a viewer wakes
// that viewer's canvas.
void QueueWorkItem(UIThreadWorkItem* item);
// UI thread: runs and deletes every queued item, oldest first, also those
// queued while it runs. Returns at once when there is nothing to run. Items
// run outside the queue's lock, so other threads can queue meanwhile.
void ExecuteQueuedWorkItems();
// UI thread: deletes, without running them, the queued items of a viewer
// that is going away.
void DiscardWorkItemsFor(WindowInfo* win);
// Process exit: deletes every queued item without running it.
void DiscardQueuedWorkItems();
