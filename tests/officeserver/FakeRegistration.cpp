/*
 * Writes and removes the registry entries that lead COM from each served class to its server.
 */
#include "officeserver/FakeRegistration.h"

#include <windows.h>

#include "officeserver/FakeServerProtocol.h"

namespace fakeoffice {

namespace {

std::wstring ClassKey(const wchar_t* clsid) { return std::wstring(L"CLSID\\") + clsid; }

LSTATUS SetString(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes and includes the terminator: "Apartment" takes 20 bytes with two-byte
    // characters. A null name sets the key's default value.
    return RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

bool RegisterServedClasses(const wchar_t* serverKey, const std::wstring& server, const wchar_t* threadingModel) {
    for (const ServedClass& served : SERVED_CLASSES) {
        std::wstring path = ClassKey(served.clsid) + L"\\" + serverKey;
        // The first failure ends the loop, and entries already written stay.
        if (SetString(path, nullptr, server) != ERROR_SUCCESS)
            return false;
        if (threadingModel && SetString(path, L"ThreadingModel", threadingModel) != ERROR_SUCCESS)
            return false;
        // Only a description, so its failure does not fail the registration.
        SetString(ClassKey(served.clsid), nullptr, L"Tavrel test stand-in for " + std::wstring(served.application));
    }
    return true;
}

void UnregisterServedClasses() {
    for (const ServedClass& served : SERVED_CLASSES)
        RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(served.clsid).c_str());
}

}  // namespace fakeoffice
