/*
 * Carries one COM call to a worker thread while the calling thread waits for a limited time. The
 * setup methods fill a PendingCall with marshalled streams and copied input; Run then starts the
 * worker, which unmarshals, calls the function, marshals a result back and records the outcome. A
 * setup failure sticks: later marshalling is skipped and Run returns the error without starting a
 * thread. If the wait runs out, the caller drops its reference and the worker's own keeps the
 * PendingCall alive.
 */
#include "TvOfficeFrame/BoundedCall.h"

#include <new>

namespace office {

namespace {

DWORD gLimitMs = 60000;

// Takes the interface out of a marshalling stream (the stream goes with it).
HRESULT Unmarshal(IStream*& stream, REFIID iid, IUnknown** out) {
    *out = nullptr;
    // No stream means a null interface was passed, so null comes out and it counts as success.
    if (!stream)
        return S_OK;
    HRESULT hr = CoGetInterfaceAndReleaseStream(stream, iid, reinterpret_cast<void**>(out));
    // The stream has been released by now; clearing the pointer keeps ~PendingCall from discarding
    // it a second time.
    stream = nullptr;
    return hr;
}

// A stream nobody unmarshalled: its reference goes with it.
void Discard(IStream*& stream) {
    if (!stream)
        return;
    // The marshalled data holds a reference to the object, which releasing the stream alone would
    // leak.
    CoReleaseMarshalData(stream);
    stream->Release();
    stream = nullptr;
}

void ReleaseAndClear(IUnknown*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

}  // namespace

// Shared by the waiting thread and the worker; the last one to let go frees
// it, on a thread where COM is still initialised.
struct PendingCall {
    // The first reference belongs to the BoundedCall; Run adds the worker's.
    LONG refs = 1;
    ServerCallFunction function = nullptr;
    IStream* target = nullptr;
    IID targetIid = IID_NULL;
    IStream* arguments[MAX_CALL_ARGUMENTS] = {};
    IID argumentIids[MAX_CALL_ARGUMENTS] = {};
    alignas(8) unsigned char input[MAX_CALL_INPUT] = {};
    bool wantsResult = false;
    IID resultIid = IID_NULL;
    IStream* result = nullptr;  // marshalled back by the worker
    LONG value = 0;
    HRESULT hr = E_FAIL;

    ~PendingCall() {
        Discard(target);
        for (IStream*& argument : arguments)
            Discard(argument);
        Discard(result);
    }
    void Release() {
        if (InterlockedDecrement(&refs) == 0)
            delete this;
    }
};

namespace {

// Unmarshalling stops at the first failure, and the function runs only when the target and the
// arguments have arrived. Streams left over are discarded by ~PendingCall, while the interfaces
// already taken out are released here on success and failure alike.
HRESULT RunOnWorker(PendingCall* pending) {
    ServerCall call;
    call.input = pending->input;
    HRESULT hr = Unmarshal(pending->target, pending->targetIid, &call.target);
    for (int i = 0; SUCCEEDED(hr) && i < MAX_CALL_ARGUMENTS; ++i)
        hr = Unmarshal(pending->arguments[i], pending->argumentIids[i], &call.arguments[i]);
    if (SUCCEEDED(hr))
        hr = pending->function(call);
    // The stream takes its own reference, so the worker's can be released below.
    if (SUCCEEDED(hr) && pending->wantsResult && call.result)
        hr = CoMarshalInterThreadInterfaceInStream(pending->resultIid, call.result, &pending->result);
    pending->value = call.value;
    ReleaseAndClear(call.result);
    for (IUnknown*& argument : call.arguments)
        ReleaseAndClear(argument);
    ReleaseAndClear(call.target);
    return hr;
}

DWORD WINAPI Worker(void* param) {
    auto* pending = static_cast<PendingCall*>(param);
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) {
        pending->hr = hr;
        pending->Release();
        return 0;
    }
    pending->hr = RunOnWorker(pending);
    // This may be the last reference, and the destructor then calls COM to discard streams, so it
    // has to come before CoUninitialize.
    pending->Release();
    CoUninitialize();
    return 0;
}

}  // namespace

BoundedCall::BoundedCall(IUnknown* target, REFIID iid, ServerCallFunction function) {
    if (!target || !function) {
        m_setupResult = E_POINTER;
        return;
    }
    m_pending = new (std::nothrow) PendingCall;
    if (!m_pending) {
        m_setupResult = E_OUTOFMEMORY;
        return;
    }
    m_pending->function = function;
    m_pending->targetIid = iid;
    // Marshalling happens in the constructor, on the caller's thread, because the pointer belongs
    // to that thread's apartment.
    m_setupResult = CoMarshalInterThreadInterfaceInStream(iid, target, &m_pending->target);
}

BoundedCall::~BoundedCall() {
    if (m_pending)
        m_pending->Release();
}

BoundedCall& BoundedCall::Pass(IUnknown* argument, REFIID iid) {
    if (FAILED(m_setupResult))
        return *this;
    if (m_argumentCount >= MAX_CALL_ARGUMENTS) {
        m_setupResult = E_INVALIDARG;
        return *this;
    }
    int index = m_argumentCount++;
    m_pending->argumentIids[index] = iid;
    // A null argument still uses up its index, so the ones after it keep their positions.
    if (argument)
        m_setupResult = CoMarshalInterThreadInterfaceInStream(iid, argument, &m_pending->arguments[index]);
    return *this;
}

BoundedCall& BoundedCall::SetInput(const void* data, size_t size) {
    // The size is not checked here; Input's static_assert keeps it within MAX_CALL_INPUT.
    if (SUCCEEDED(m_setupResult))
        std::memcpy(m_pending->input, data, size);
    return *this;
}

BoundedCall& BoundedCall::Returning(REFIID iid, void** result) {
    // Cleared even when setup has failed, so the caller does not read a stale pointer.
    if (result)
        *result = nullptr;
    if (SUCCEEDED(m_setupResult)) {
        m_pending->wantsResult = true;
        m_pending->resultIid = iid;
        m_result = result;
    }
    return *this;
}

BoundedCall& BoundedCall::ReturningValue(LONG* value) {
    m_value = value;
    return *this;
}

HRESULT BoundedCall::Run() {
    if (FAILED(m_setupResult))
        return m_setupResult;
    // Raised before the thread starts, since the worker may finish and release its share before
    // CreateThread returns.
    m_pending->refs = 2;
    HANDLE worker = CreateThread(nullptr, 0, Worker, m_pending, 0, nullptr);
    if (!worker) {
        m_pending->refs = 1;
        return HRESULT_FROM_WIN32(GetLastError());
    }
    DWORD index = 0;
    HRESULT hr = CoWaitForMultipleHandles(0, gLimitMs, 1, &worker, &index);
    // Whatever ended the wait, a worker still inside the server is a hung call.
    bool finished = WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
    // Closing the handle does not stop the thread; a hung worker runs on with its own reference.
    CloseHandle(worker);
    if (!finished)
        return SERVER_TIMEOUT;
    // The worker has exited, so its writes to hr, value and result are complete.
    hr = m_pending->hr;
    if (FAILED(hr))
        return hr;
    if (m_value)
        *m_value = m_pending->value;
    if (m_result && m_pending->result) {
        IUnknown* result = nullptr;
        HRESULT unmarshalled = Unmarshal(m_pending->result, m_pending->resultIid, &result);
        if (FAILED(unmarshalled))
            return unmarshalled;
        *m_result = result;
    }
    return hr;
}

void SetServerCallLimit(DWORD limitMs) { gLimitMs = limitMs; }
DWORD ServerCallLimit() { return gLimitMs; }

void WaitServingCalls(DWORD ms) {
    // Nothing signals this event, so the wait lasts the full time while COM calls are served. The
    // Sleep fallback keeps the delay but serves none.
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!never) {
        Sleep(ms);
        return;
    }
    DWORD index = 0;
    CoWaitForMultipleHandles(0, ms, 1, &never, &index);
    CloseHandle(never);
}

}  // namespace office
