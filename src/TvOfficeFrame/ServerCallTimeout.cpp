/*
 * Puts a time limit on outgoing COM calls. While it is registered as the thread's message filter,
 * COM consults it about messages that arrive during a call, and it cancels the call once the limit
 * has passed. A timer sends an empty message to a hidden window so that this happens even without
 * user input. Register and Revoke belong on the same thread, to which the filter and the window
 * are tied.
 */
#include "TvOfficeFrame/ServerCallTimeout.h"

namespace office {

namespace {

constexpr DWORD kTickMs = 250;
// Long enough for an Office application to load a large document.
DWORD gDefaultLimitMs = 60000;

}  // namespace

void ServerCallTimeout::SetDefaultLimit(DWORD limitMs) { gDefaultLimitMs = limitMs; }
DWORD ServerCallTimeout::DefaultLimit() { return gDefaultLimitMs; }

ServerCallTimeout::~ServerCallTimeout() { Revoke(); }

HRESULT ServerCallTimeout::Register(DWORD limitMs) {
    if (m_registered)
        return S_OK;
    m_limitMs = limitMs;
    m_unresponsive = false;
    m_wakeWnd = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HRESULT hr = CoRegisterMessageFilter(this, &m_previous);
    if (FAILED(hr)) {
        if (m_wakeWnd)
            DestroyWindow(m_wakeWnd);
        m_wakeWnd = nullptr;
        return hr;
    }
    m_registered = true;
    if (m_wakeWnd)
        CreateTimerQueueTimer(&m_timer, nullptr, OnTick, m_wakeWnd, kTickMs, kTickMs, WT_EXECUTEDEFAULT);
    return S_OK;
}

void ServerCallTimeout::Revoke() {
    if (!m_registered)
        return;
    m_registered = false;
    // The timer goes before the window, because its callback still sends to that window.
    if (m_timer) {
        // Waits for a running callback: it only sends a notification.
        DeleteTimerQueueTimer(nullptr, m_timer, INVALID_HANDLE_VALUE);
        m_timer = nullptr;
    }
    IMessageFilter* mine = nullptr;
    // Puts the earlier filter back; the reference COM held on this one comes out in mine and is
    // released below.
    CoRegisterMessageFilter(m_previous, &mine);
    if (m_previous)
        m_previous->Release();
    m_previous = nullptr;
    if (mine)
        mine->Release();
    if (m_wakeWnd)
        DestroyWindow(m_wakeWnd);
    m_wakeWnd = nullptr;
    m_unresponsive = false;
}

void CALLBACK ServerCallTimeout::OnTick(void* wakeWnd, BOOLEAN) {
    // A sent message is taken even inside COM's wait; the window does nothing with it.
    SendNotifyMessageW(static_cast<HWND>(wakeWnd), WM_NULL, 0, 0);
}

HRESULT ServerCallTimeout::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMessageFilter) {
        *out = static_cast<IMessageFilter*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

DWORD ServerCallTimeout::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) { return SERVERCALL_ISHANDLED; }

// -1 tells COM to give up a rejected call at once instead of retrying it.
DWORD ServerCallTimeout::RetryRejectedCall(HTASK, DWORD, DWORD) { return static_cast<DWORD>(-1); }

DWORD ServerCallTimeout::MessagePending(HTASK, DWORD tickCount, DWORD) {
    if (m_unresponsive || tickCount >= m_limitMs) {
        // The flag stays set until Revoke: after one overrun, a later call is cancelled at its
        // first pending message, however small its tickCount.
        m_unresponsive = true;
        return PENDINGMSG_CANCELCALL;
    }
    return PENDINGMSG_WAITDEFPROCESS;
}

}  // namespace office
