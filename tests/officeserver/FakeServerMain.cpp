// A small OLE document server standing in for the Office applications in the
// tests, as a local server. "/RegServer" registers it as the local server of
// every served class (run by the test set-up inside the test Wine prefix only),
// "/UnregServer" removes that; started by COM ("-Embedding") it serves one
// document and ends when the document is released.
#include <windows.h>
#include <ole2.h>

#include <cwchar>
#include <string>
#include <vector>

#include "officeserver/FakeClassFactory.h"
#include "officeserver/FakeDocument.h"
#include "officeserver/FakeLog.h"
#include "officeserver/FakeRegistration.h"
#include "officeserver/FakeServerModule.h"
#include "officeserver/FakeServerProtocol.h"

using namespace fakeoffice;

namespace {

constexpr UINT REVOKE_MESSAGE = WM_APP + 1;
constexpr UINT_PTR IDLE_TIMER = 1;
constexpr UINT IDLE_LIMIT_MS = 60000;  // no document within this time: end
DWORD gMainThread = 0;

// As a busy application does: incoming calls are turned away by the message
// filter, here the first `count` calls of DoVerb.
class RejectingFilter : public IMessageFilter {
public:
    explicit RejectingFilter(int count) : left_(count) {}
    virtual ~RejectingFilter() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMessageFilter) {
            *out = static_cast<IMessageFilter*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO info) override {
        constexpr WORD DO_VERB = 11;  // IOleObject's slot
        if (left_ > 0 && info && info->iid == IID_IOleObject && info->wMethod == DO_VERB) {
            --left_;
            LogLine(L"doverb rejected");
            return SERVERCALL_REJECTED;
        }
        return SERVERCALL_ISHANDLED;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return static_cast<DWORD>(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

private:
    int left_;
};

int Serve() {
    gMainThread = GetCurrentThreadId();
    if (FAILED(OleInitialize(nullptr)))
        return 2;
    FakeDocument::RegisterWindowClass();
    LogLine(L"start pid=" + std::to_wstring(GetCurrentProcessId()));
    RejectingFilter filter(OptionNumber(L"reject"));
    if (OptionNumber(L"reject") > 0)
        CoRegisterMessageFilter(&filter, nullptr);
    std::vector<ClassFactory*> factories;
    std::vector<DWORD> cookies;
    for (const ServedClass& served : SERVED_CLASSES) {
        CLSID clsid;
        CLSIDFromString(served.clsid, &clsid);
        auto* factory = new ClassFactory(clsid, served.application);
        DWORD cookie = 0;
        if (SUCCEEDED(CoRegisterClassObject(clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie)))
            cookies.push_back(cookie);
        factories.push_back(factory);
    }
    SetTimer(nullptr, IDLE_TIMER, IDLE_LIMIT_MS, nullptr);
    bool served = false;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == REVOKE_MESSAGE) {
            served = true;
            for (DWORD cookie : cookies)
                CoRevokeClassObject(cookie);
            cookies.clear();
            continue;
        }
        if (msg.hwnd == nullptr && msg.message == WM_TIMER && !served)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    for (DWORD cookie : cookies)
        CoRevokeClassObject(cookie);
    LogLine(L"exit pid=" + std::to_wstring(GetCurrentProcessId()));
    CoRegisterMessageFilter(nullptr, nullptr);
    OleUninitialize();
    for (ClassFactory* factory : factories)
        delete factory;
    return 0;
}

}  // namespace

namespace fakeoffice {

void ModuleLock() { CoAddRefServerProcess(); }

void ModuleUnlock() {
    if (CoReleaseServerProcess() == 0)
        PostQuitMessage(0);
}

// One document per process: no other client may reach this one.
void DocumentCreated() { PostThreadMessageW(gMainThread, REVOKE_MESSAGE, 0, 0); }

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

}  // namespace fakeoffice

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    std::wstring arguments = commandLine ? commandLine : L"";
    auto has = [&](const wchar_t* word) {
        return arguments.find(word) != std::wstring::npos;
    };
    if (has(L"/RegServer") || has(L"-RegServer")) {
        wchar_t exe[MAX_PATH];
        DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
        return RegisterServedClasses(L"LocalServer32", L"\"" + std::wstring(exe, length) + L"\"", nullptr) ? 0 : 1;
    }
    if (has(L"/UnregServer") || has(L"-UnregServer")) {
        UnregisterServedClasses();
        return 0;
    }
    return Serve();
}
