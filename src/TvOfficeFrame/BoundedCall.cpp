/*
 * Runs one server call on a worker thread and waits for it up to a limit. The builder methods
 * marshal interfaces into streams and copy plain input into a heap block; Run starts the worker,
 * which unmarshals them in its own apartment, calls the function and marshals a result back. The
 * block is reference counted between the two threads, so a worker that outlives the wait still has
 * valid memory. A failure during setup is kept, and Run returns it without starting a thread.
 */
#include "TvOfficeFrame/BoundedCall.h"

#include <new>

namespace office {

namespace {

DWORD gLimitMs = 60000;

// Takes the interface out of a marshalling stream (the stream goes with it).
HRESULT Unmarshal(IStream*& stream, REFIID iid, IUnknown** out) {
    *out = nullptr;
    // An empty slot stands for a null interface, so it succeeds and leaves the output null.
    if (!stream)
        return S_OK;
    HRESULT hr = CoGetInterfaceAndReleaseStream(stream, iid, reinterpret_cast<void**>(out));
    // The stream is released even when unmarshalling fails; clearing the pointer keeps
    // ~PendingCall from releasing it a second time.
    stream = nullptr;
    return hr;
}

// A stream nobody unmarshalled: its reference goes with it.
void Discard(IStream*& stream) {
    if (!stream)
        return;
    // The packet in the stream holds a reference to the object; releasing the stream alone would
    // leave that reference behind.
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
    LONG refs = 1;
    ServerCallFunction function = nullptr;
    IStream* target = nullptr;
    IID targetIid = IID_NULL;
    IStream* arguments[kMaxCallArguments] = {};
    IID argumentIids[kMaxCallArguments] = {};
    // Aligned because ServerCall::Input reads the bytes in place as the caller's type.
    alignas(8) unsigned char input[kMaxCallInput] = {};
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

HRESULT RunOnWorker(PendingCall* pending) {
    ServerCall call;
    call.input = pending->input;
    HRESULT hr = Unmarshal(pending->target, pending->targetIid, &call.target);
    // Stops at the first failure; streams not yet unmarshalled stay in the block for its
    // destructor to discard.
    for (int i = 0; SUCCEEDED(hr) && i < kMaxCallArguments; ++i)
        hr = Unmarshal(pending->arguments[i], pending->argumentIids[i], &call.arguments[i]);
    if (SUCCEEDED(hr))
        hr = pending->function(call);
    // Done before the release below: the stream takes its own reference, which keeps the object
    // alive until the waiting thread unmarshals it.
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
    // Comes before CoUninitialize, since this may be the last reference and the destructor then
    // releases marshalled data, which needs COM.
    pending->Release();
    CoUninitialize();
    return 0;
}

}  // namespace

BoundedCall::BoundedCall(IUnknown* target, REFIID iid, ServerCallFunction function) {
    if (!target || !function) {
        setupResult_ = E_POINTER;
        return;
    }
    pending_ = new (std::nothrow) PendingCall;
    if (!pending_) {
        setupResult_ = E_OUTOFMEMORY;
        return;
    }
    pending_->function = function;
    pending_->targetIid = iid;
    setupResult_ = CoMarshalInterThreadInterfaceInStream(iid, target, &pending_->target);
}

BoundedCall::~BoundedCall() {
    if (pending_)
        pending_->Release();
}

BoundedCall& BoundedCall::Pass(IUnknown* argument, REFIID iid) {
    if (FAILED(setupResult_))
        return *this;
    if (argumentCount_ >= kMaxCallArguments) {
        setupResult_ = E_INVALIDARG;
        return *this;
    }
    // A null argument takes a slot too, so that the arguments after it keep their index.
    int index = argumentCount_++;
    pending_->argumentIids[index] = iid;
    if (argument)
        setupResult_ = CoMarshalInterThreadInterfaceInStream(iid, argument, &pending_->arguments[index]);
    return *this;
}

BoundedCall& BoundedCall::SetInput(const void* data, size_t size) {
    if (SUCCEEDED(setupResult_))
        std::memcpy(pending_->input, data, size);
    return *this;
}

BoundedCall& BoundedCall::Returning(REFIID iid, void** result) {
    if (result)
        *result = nullptr;
    if (SUCCEEDED(setupResult_)) {
        pending_->wantsResult = true;
        pending_->resultIid = iid;
        result_ = result;
    }
    return *this;
}

BoundedCall& BoundedCall::ReturningValue(LONG* value) {
    value_ = value;
    return *this;
}

HRESULT BoundedCall::Run() {
    if (FAILED(setupResult_))
        return setupResult_;
    // The worker's reference is counted before the thread starts, because it may finish and let go
    // at once. Without a thread the count goes back to 1, the caller's own.
    pending_->refs = 2;
    HANDLE worker = CreateThread(nullptr, 0, Worker, pending_, 0, nullptr);
    if (!worker) {
        pending_->refs = 1;
        return HRESULT_FROM_WIN32(GetLastError());
    }
    DWORD index = 0;
    HRESULT hr = CoWaitForMultipleHandles(0, gLimitMs, 1, &worker, &index);
    // Whatever ended the wait, a worker still inside the server is a hung call.
    bool finished = WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
    CloseHandle(worker);
    // The outputs stay as they were, and the worker's reference keeps the block alive after this
    // object is gone.
    if (!finished)
        return kServerTimeout;
    // Read only after the thread has ended, so the worker's writes to the block are complete.
    hr = pending_->hr;
    if (FAILED(hr))
        return hr;
    if (value_)
        *value_ = pending_->value;
    if (result_ && pending_->result) {
        IUnknown* result = nullptr;
        // Unmarshalled on the calling thread, so the pointer handed out is usable in this
        // apartment.
        HRESULT unmarshalled = Unmarshal(pending_->result, pending_->resultIid, &result);
        if (FAILED(unmarshalled))
            return unmarshalled;
        *result_ = result;
    }
    return hr;
}

void SetServerCallLimit(DWORD limitMs) { gLimitMs = limitMs; }
DWORD ServerCallLimit() { return gLimitMs; }

void WaitServingCalls(DWORD ms) {
    // Nothing signals this event, so only the time limit ends the wait. The fallback to Sleep
    // keeps the delay but serves no calls meanwhile.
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
