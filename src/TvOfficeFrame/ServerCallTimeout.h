// Bounds the UI thread's calls to an Office server. COM waits for a reply
// without limit; a server that hangs would freeze the reader. While a document
// is hosted this message filter is registered on the UI thread: a call that
// has waited longer than the limit is cancelled (RPC_E_CALL_CANCELED), and once
// that happened the server counts as unresponsive and every later call to it
// is cancelled at once, so that closing it cannot hang either. COM consults
// the filter only when a message arrives during the wait, so a timer thread
// sends the filter's own window a message now and then while it is registered.
// Rejected calls are not retried (as without a filter). UI thread only.
#pragma once
#include <windows.h>
#include <ole2.h>

namespace office {

class ServerCallTimeout : public IMessageFilter {
public:
    ServerCallTimeout() = default;
    virtual ~ServerCallTimeout();
    ServerCallTimeout(const ServerCallTimeout&) = delete;
    ServerCallTimeout& operator=(const ServerCallTimeout&) = delete;

    // Registers the filter on this thread (keeping the one it replaces).
    HRESULT Register(DWORD limitMs);
    // Puts the previous filter back.
    void Revoke();
    bool ServerUnresponsive() const { return m_unresponsive; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }  // owned by its creator

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD type, HTASK caller, DWORD tickCount,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) override;

    // The limit for documents opened from now on (tests shorten it).
    static void SetDefaultLimit(DWORD limitMs);
    static DWORD DefaultLimit();

private:
    static void CALLBACK OnTick(void* self, BOOLEAN);

    ULONG m_refs = 1;
    DWORD m_limitMs = 0;
    bool m_registered = false;
    bool m_unresponsive = false;
    IMessageFilter* m_previous = nullptr;
    HWND m_wakeWnd = nullptr;
    HANDLE m_timer = nullptr;
};

}  // namespace office
