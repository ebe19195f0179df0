// The fake server built as an in-process server: the same classes and
// documents as the local server, in the container's own process and thread
// (so its window is a window of the container's process). "regsvr32" registers
// it as the in-process server of every served class, with no local server:
// meant for a Wine prefix of its own (tools/office-inproc-prefix.sh).
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <string>
#include <vector>

#include "officeserver/FakeClassFactory.h"
#include "officeserver/FakeDocument.h"
#include "officeserver/FakeRegistration.h"
#include "officeserver/FakeServerModule.h"
#include "officeserver/FakeServerProtocol.h"

using namespace fakeoffice;

namespace {

HINSTANCE gInstance = nullptr;
std::atomic<long> gLocks{0};

// One class object per served class, alive as long as the module.
std::vector<ClassFactory>& Factories() {
    static std::vector<ClassFactory> factories = [] {
        std::vector<ClassFactory> made;
        for (const ServedClass& served : kServedClasses) {
            CLSID clsid;
            CLSIDFromString(served.clsid, &clsid);
            made.emplace_back(clsid, served.application);
        }
        return made;
    }();
    return factories;
}

}  // namespace

namespace fakeoffice {

void ModuleLock() { ++gLocks; }
void ModuleUnlock() { --gLocks; }
void DocumentCreated() {}
HINSTANCE ModuleInstance() { return gInstance; }

}  // namespace fakeoffice

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        DisableThreadLibraryCalls(instance);
        FakeDocument::RegisterWindowClass();
    } else if (reason == DLL_PROCESS_DETACH) {
        UnregisterClassW(kWindowClass, instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    for (ClassFactory& factory : Factories()) {
        if (IsEqualCLSID(factory.Clsid(), clsid))
            return factory.QueryInterface(iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() { return gLocks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(gInstance, path, MAX_PATH);
    return RegisterServedClasses(L"InprocServer32", std::wstring(path, length), L"Apartment") ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer() {
    UnregisterServedClasses();
    return S_OK;
}
