// Bounds a call to an Office server that may hang. COM waits for a server's
// reply without limit, and Wine does not end that wait when a message filter
// cancels the call; so the call is made from a worker thread of the
// multithreaded apartment while the UI thread waits for it, up to a limit,
// still serving the calls COM brings it (the server calls the container back
// while it activates). When the limit passes the worker is left behind,
// blocked in the hung server until the process ends, and the caller treats
// the server as gone: it makes no further call to it (not even Release, which
// would block as well).
//
// Everything the worker needs travels with the call: the target and the
// interfaces passed to the server are marshalled to the worker (so that the
// server's calls back still reach this apartment), plain input is copied, and
// an interface the server hands back is marshalled back. Nothing on the
// caller's stack is touched by the worker, which may outlive the wait.
// Created and run on the UI thread.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <type_traits>

namespace office {

// What a call that outlived the limit gives.
constexpr HRESULT SERVER_TIMEOUT = RPC_E_TIMEOUT;

constexpr int MAX_CALL_ARGUMENTS = 3;
constexpr size_t MAX_CALL_INPUT = 64;

// What the function run on the worker is given and hands back.
struct ServerCall {
    IUnknown* target = nullptr;                          // the target, usable on the worker
    IUnknown* arguments[MAX_CALL_ARGUMENTS] = {};         // the interfaces passed, in order
    const void* input = nullptr;                         // the call's own copy of the input
    IUnknown* result = nullptr;                          // an interface handed back (the call's reference)
    LONG value = 0;                                      // a number handed back

    template <class T>
    const T& Input() const {
        return *static_cast<const T*>(input);
    }
    template <class T>
    T* Argument(int index) const {
        return static_cast<T*>(arguments[index]);
    }
};
using ServerCallFunction = HRESULT (*)(ServerCall& call);

struct PendingCall;

class BoundedCall {
public:
    // `function` will run on the worker with `target`'s `iid` interface.
    BoundedCall(IUnknown* target, REFIID iid, ServerCallFunction function);
    ~BoundedCall();
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    // An interface the call passes to the server (null passes null).
    BoundedCall& Pass(IUnknown* argument, REFIID iid);
    // Plain data the call reads.
    template <class T>
    BoundedCall& Input(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= MAX_CALL_INPUT, "plain, small input");
        return SetInput(&value, sizeof(T));
    }
    // Where the interface the call hands back arrives, as `iid`.
    BoundedCall& Returning(REFIID iid, void** result);
    // Where the number the call hands back arrives.
    BoundedCall& ReturningValue(LONG* value);

    // The call's result, or SERVER_TIMEOUT; a failure to start the worker or
    // to marshal gives its own error. Outputs are set only when the call
    // returned in time and succeeded.
    HRESULT Run();

private:
    BoundedCall& SetInput(const void* data, size_t size);

    PendingCall* m_pending = nullptr;
    HRESULT m_setupResult = S_OK;
    int m_argumentCount = 0;
    void** m_result = nullptr;
    LONG* m_value = nullptr;
};

// The limit for calls from now on: long enough for an Office application to
// load a large document; tests shorten it.
void SetServerCallLimit(DWORD limitMs);
DWORD ServerCallLimit();

// Waits `ms` on the UI thread while serving the calls COM brings it.
void WaitServingCalls(DWORD ms);

}  // namespace office
