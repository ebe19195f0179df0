/*
 * Drives a thread's message queue: Run fetches a message, offers it to the filters and, if none
 * consumes it, translates and dispatches it. When the queue is empty the idle handlers run once,
 * and then the loop blocks until something arrives. Filters and handlers are held as bare
 * pointers, so they must be removed before they are destroyed.
 */
#include "winkit/MessageLoop.h"

#include <algorithm>

namespace winkit {

namespace {
template <typename T>
void RemoveFrom(std::vector<T*>& items, T* item) {
    // Removes each occurrence, so an item added twice is gone after one call; an unknown item
    // changes nothing.
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}
}  // namespace

void MessageLoop::AddMessageFilter(MessageFilter* filter) { filters_.push_back(filter); }
void MessageLoop::RemoveMessageFilter(MessageFilter* filter) { RemoveFrom(filters_, filter); }
void MessageLoop::AddIdleHandler(IdleHandler* handler) { idleHandlers_.push_back(handler); }
void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { RemoveFrom(idleHandlers_, handler); }

bool MessageLoop::PreTranslateMessage(MSG* msg) {
    // A filter may remove itself while being called: iterate over a copy.
    std::vector<MessageFilter*> filters(filters_.rbegin(), filters_.rend());
    for (MessageFilter* filter : filters) {
        if (filter->PreTranslateMessage(msg))
            return true;
    }
    return false;
}

void MessageLoop::RunIdleHandlers() {
    // The copy lets a handler remove itself from the list while it runs.
    std::vector<IdleHandler*> handlers = idleHandlers_;
    for (IdleHandler* handler : handlers)
        handler->OnIdle();
}

bool MessageLoop::IsIdleMessage(const MSG& msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118:  // WM_SYSTIMER: the caret blink timer
        return false;
    default:
        return true;
    }
}

int MessageLoop::Run() {
    bool idle = true;
    MSG msg = {};
    for (;;) {
        // Clearing the flag ends this inner loop, so the handlers run once and GetMessageW can
        // then wait without using the processor.
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            RunIdleHandlers();
            idle = false;
        }
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1)
            continue;  // a retrieval error is not fatal
        if (!got)
            break;  // WM_QUIT
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Checked for consumed messages too. After a mouse move the flag stays as it was, so a
        // stream of moves does not rerun the handlers at each pause.
        if (IsIdleMessage(msg))
            idle = true;
    }
    return static_cast<int>(msg.wParam);
}

void PumpPendingMessages() {
    MSG msg;
    // Looking without removing lets WM_QUIT stay queued for Run, which would otherwise never see
    // it.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            return;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace winkit
