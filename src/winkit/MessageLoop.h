// The thread's message loop with message filters and idle handlers.
#pragma once
#include <windows.h>

#include <vector>

namespace winkit {

// Offered every message of the thread before it is dispatched.
class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    // True when the message was consumed and must not be dispatched.
    virtual bool PreTranslateMessage(MSG* msg) = 0;
};

// Called once each time the thread's queue runs empty.
class IdleHandler {
public:
    virtual ~IdleHandler() = default;
    virtual void OnIdle() = 0;
};

class MessageLoop {
public:
    void AddMessageFilter(MessageFilter* filter);
    void RemoveMessageFilter(MessageFilter* filter);
    void AddIdleHandler(IdleHandler* handler);
    void RemoveIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT; returns its wParam as the exit code.
    int Run();

    // Filters newest first; true when one of them consumed the message.
    bool PreTranslateMessage(MSG* msg);
    // Calls every idle handler in the order they were added.
    void RunIdleHandlers();

    // Messages that do not start a new idle period (they come in streams).
    static bool IsIdleMessage(const MSG& msg);

private:
    std::vector<MessageFilter*> filters_;
    std::vector<IdleHandler*> idleHandlers_;
};

// Dispatches every message already waiting, with translation but without the
// message filters (so no accelerators). Stops when the queue is empty or at a
// quit message, which is left for the real loop. Used to let the screen update
// in the middle of a long step.
void PumpPendingMessages();

}  // namespace winkit
