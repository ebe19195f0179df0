#include "TvOfficeFrame/BoundedCall.h"

#include <new>

namespace office {

namespace {

DWORD gLimitMs = 60000;

// Shared by the waiting thread and the worker; the last one to let go frees it.
struct PendingCall {
    LONG refs = 2;
    IStream* marshalled = nullptr;
    IID iid;
    HRESULT (*call)(IUnknown*, void*) = nullptr;
    void* context = nullptr;
    HRESULT result = E_FAIL;

    void Release() {
        if (InterlockedDecrement(&refs) == 0)
            delete this;
    }
};

DWORD WINAPI Worker(void* param) {
    auto* pending = static_cast<PendingCall*>(param);
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr)) {
        IUnknown* proxy = nullptr;
        hr = CoGetInterfaceAndReleaseStream(pending->marshalled, pending->iid, reinterpret_cast<void**>(&proxy));
        pending->marshalled = nullptr;
        if (SUCCEEDED(hr)) {
            hr = pending->call(proxy, pending->context);
            proxy->Release();
        }
        CoUninitialize();
    }
    pending->result = hr;
    pending->Release();
    return 0;
}

}  // namespace

void SetServerCallLimit(DWORD limitMs) { gLimitMs = limitMs; }
DWORD ServerCallLimit() { return gLimitMs; }

HRESULT CallBounded(IUnknown* object, REFIID iid, HRESULT (*call)(IUnknown*, void*), void* context) {
    if (!object || !call)
        return E_POINTER;
    auto* pending = new (std::nothrow) PendingCall;
    if (!pending)
        return E_OUTOFMEMORY;
    pending->iid = iid;
    pending->call = call;
    pending->context = context;
    HRESULT hr = CoMarshalInterThreadInterfaceInStream(iid, object, &pending->marshalled);
    if (FAILED(hr)) {
        delete pending;
        return hr;
    }
    HANDLE worker = CreateThread(nullptr, 0, Worker, pending, 0, nullptr);
    if (!worker) {
        // The stream's reference to the object goes with the stream.
        CoReleaseMarshalData(pending->marshalled);
        pending->marshalled->Release();
        delete pending;
        return HRESULT_FROM_WIN32(GetLastError());
    }
    DWORD index = 0;
    hr = CoWaitForMultipleHandles(0, gLimitMs, 1, &worker, &index);
    CloseHandle(worker);
    if (hr == S_OK)
        hr = pending->result;
    else if (hr == RPC_S_CALLPENDING)
        hr = kServerTimeout;
    pending->Release();
    return hr;
}

}  // namespace office
