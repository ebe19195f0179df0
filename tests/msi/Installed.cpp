// The installed product as Windows Installer and the Start menu know it.
#include <windows.h>
#include <msi.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "Probe.h"

namespace msiprobe {

int CheckShortcut(const std::wstring& lnk, const std::wstring& exe) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t target[MAX_PATH] = L"";
    bool loaded = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                             reinterpret_cast<void**>(&link))) &&
                  SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                  SUCCEEDED(file->Load(lnk.c_str(), STGM_READ)) &&
                  SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0));
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    if (!loaded) {
        std::printf("cannot read the shortcut %s\n", Utf8(lnk).c_str());
        return 1;
    }
    std::printf("shortcut -> %s\n", Utf8(target).c_str());
    return lstrcmpiW(target, exe.c_str()) == 0 ? 0 : 1;
}

int PrintProducts(const std::wstring& upgradeCode) {
    wchar_t product[39];
    for (DWORD i = 0; MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, i, product) == ERROR_SUCCESS; ++i) {
        wchar_t version[64] = L"";
        DWORD size = 64;
        MsiGetProductInfoW(product, INSTALLPROPERTY_VERSIONSTRING, version, &size);
        wchar_t name[256] = L"";
        size = 256;
        MsiGetProductInfoW(product, INSTALLPROPERTY_INSTALLEDPRODUCTNAME, name, &size);
        wchar_t publisher[256] = L"";
        size = 256;
        MsiGetProductInfoW(product, INSTALLPROPERTY_PUBLISHER, publisher, &size);
        std::printf("%s %s %s / %s\n", Utf8(product).c_str(), Utf8(version).c_str(), Utf8(name).c_str(),
                    Utf8(publisher).c_str());
    }
    return 0;
}

}  // namespace msiprobe
