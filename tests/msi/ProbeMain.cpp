#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "Probe.h"
#include "base/StrUtil.h"

namespace msiprobe {

std::string Utf8(const std::wstring& text) {
    char* utf8 = str::ToCodePage(text.c_str(), CP_UTF8);
    std::string result = utf8 ? utf8 : "";
    free(utf8);
    return result;
}

}  // namespace msiprobe

int wmain(int argc, wchar_t** argv) {
    std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"registration" && argc == 4)
        return msiprobe::CheckRegistration(argv[2], argv[3]);
    if (command == L"defaults" && argc == 2)
        return msiprobe::PrintDefaults();
    if (command == L"shortcut" && argc == 4)
        return msiprobe::CheckShortcut(argv[2], argv[3]);
    if (command == L"open" && (argc == 3 || argc == 4))
        return msiprobe::OpenThroughShell(argv[2], argc == 4 ? argv[3] : L"");
    if (command == L"products" && argc == 3)
        return msiprobe::PrintProducts(argv[2]);
    std::fputs("usage: tv_msi_probe registration HKCU|HKLM DIR | defaults | shortcut LNK EXE | open DOC [CLASS] | products CODE\n",
               stderr);
    return 2;
}
