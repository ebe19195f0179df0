// Waiting in tests: the thread's messages are dispatched until a condition
// holds or a deadline passes, never for a fixed time.
#pragma once
#include <windows.h>

namespace testsupport {

// Long enough for any wait of a passing test under a loaded machine; a test
// that meets it has failed.
constexpr DWORD PUMP_DEADLINE_MS = 20000;

// Which messages a pump dispatches.
enum class PumpedMessages {
    All,
    // Timer messages stay in the queue: a test shows that something happens
    // without waiting for a timer.
    AllButTimers,
    // Nothing is dispatched: the condition is state that other threads
    // change, and this thread's messages must wait.
    None,
};

// Dispatches the messages waiting in this thread's queue, then waits up to
// `waitMs` for another to arrive (with None, only waits). A quit message is
// put back and ends the pass.
void PumpOnePass(PumpedMessages which, DWORD waitMs);

// Dispatches this thread's messages until `condition` holds or `deadlineMs`
// has passed; returns whether it holds.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD deadlineMs = PUMP_DEADLINE_MS,
               PumpedMessages which = PumpedMessages::All) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > deadlineMs)
            return condition();
        PumpOnePass(which, 10);
    }
    return true;
}

// Dispatches everything posted to this thread so far: a marker posted now
// comes out of the queue after it. Each further round also runs what the
// previous round's messages posted in turn. Sent, input, paint and timer
// messages are not ordered with posted ones; wait for those by a condition.
// False when a marker did not arrive before the deadline.
bool PumpPostedMessages(int rounds = 1, DWORD deadlineMs = PUMP_DEADLINE_MS);

// Sets a timer of `periodMs` and dispatches until it has fired: a timer of
// that period or less that was still running when this began has fired by
// then too (due timers are handed out in the order they fall due). A test
// shows this way that a timer of the code under test was stopped.
bool PumpPastTimer(UINT periodMs, DWORD deadlineMs = PUMP_DEADLINE_MS);

}  // namespace testsupport
