// A small OLE document server standing in for the Office applications in the
// tests. "/RegServer" registers it as the local server of every served class
// (run by the test set-up inside the test Wine prefix only), "/UnregServer"
// removes that; started by COM ("-Embedding") it serves one document and ends
// when the document is released.
#include <windows.h>
#include <ole2.h>

#include <cwchar>
#include <string>
#include <vector>

#include "officeserver/FakeDocument.h"
#include "officeserver/FakeLog.h"
#include "officeserver/FakeServerProtocol.h"

using namespace fakeoffice;

namespace {

constexpr UINT kRevokeMessage = WM_APP + 1;
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleLimitMs = 60000;  // no document within this time: end
DWORD gMainThread = 0;

class ClassFactory : public IClassFactory {
public:
    ClassFactory(const CLSID& clsid, const wchar_t* application) : clsid_(clsid), application_(application) {}
    virtual ~ClassFactory() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        wchar_t text[64];
        StringFromGUID2(clsid_, text, 64);
        LogLine(std::wstring(L"create ") + text + L" " + application_);
        // One document per process: no other client may reach this one.
        PostThreadMessageW(gMainThread, kRevokeMessage, 0, 0);
        auto* document = new FakeDocument(clsid_, application_);
        HRESULT hr = document->QueryInterface(iid, out);
        document->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            CoAddRefServerProcess();
        else if (CoReleaseServerProcess() == 0)
            PostQuitMessage(0);
        return S_OK;
    }

private:
    CLSID clsid_;
    const wchar_t* application_;
};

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
        constexpr WORD kDoVerb = 11;  // IOleObject's slot
        if (left_ > 0 && info && info->iid == IID_IOleObject && info->wMethod == kDoVerb) {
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

std::wstring ClassKey(const wchar_t* clsid) { return std::wstring(L"CLSID\\") + clsid; }

int Register() {
    wchar_t exe[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe, length) + L"\"";
    for (const ServedClass& served : kServedClasses) {
        HKEY key = nullptr;
        std::wstring path = ClassKey(served.clsid) + L"\\LocalServer32";
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return 1;
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        std::wstring name = L"Tavrel test stand-in for " + std::wstring(served.application);
        RegSetKeyValueW(HKEY_CLASSES_ROOT, ClassKey(served.clsid).c_str(), nullptr, REG_SZ, name.c_str(),
                        static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    }
    return 0;
}

int Unregister() {
    for (const ServedClass& served : kServedClasses)
        RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(served.clsid).c_str());
    return 0;
}

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FakeDocument::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
}

int Serve(HINSTANCE instance) {
    gMainThread = GetCurrentThreadId();
    if (FAILED(OleInitialize(nullptr)))
        return 2;
    RegisterWindowClass(instance);
    LogLine(L"start pid=" + std::to_wstring(GetCurrentProcessId()));
    RejectingFilter filter(OptionNumber(L"reject"));
    if (OptionNumber(L"reject") > 0)
        CoRegisterMessageFilter(&filter, nullptr);
    std::vector<ClassFactory*> factories;
    std::vector<DWORD> cookies;
    for (const ServedClass& served : kServedClasses) {
        CLSID clsid;
        CLSIDFromString(served.clsid, &clsid);
        auto* factory = new ClassFactory(clsid, served.application);
        DWORD cookie = 0;
        if (SUCCEEDED(CoRegisterClassObject(clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie)))
            cookies.push_back(cookie);
        factories.push_back(factory);
    }
    SetTimer(nullptr, kIdleTimer, kIdleLimitMs, nullptr);
    bool served = false;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kRevokeMessage) {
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

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    std::wstring arguments = commandLine ? commandLine : L"";
    auto has = [&](const wchar_t* word) {
        return arguments.find(word) != std::wstring::npos;
    };
    if (has(L"/RegServer") || has(L"-RegServer"))
        return Register();
    if (has(L"/UnregServer") || has(L"-UnregServer"))
        return Unregister();
    return Serve(instance);
}
