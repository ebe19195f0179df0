// What the package writes under HKCU\Software (for one user) or
// HKLM\Software (for all users).
#include <windows.h>

#include <cstdio>
#include <string>

#include "Probe.h"
#include "app/DocumentKinds.h"
#include "app/DocumentSource.h"
#include "app/source/FileFamilies.h"

namespace msiprobe {

namespace {

const wchar_t CLASS_TABLE[] = L"Software\\Classes\\";


// The string value NAME (nullptr: the default) of ROOT\KEY; false when absent.
bool ReadString(HKEY root, const std::wstring& key, const wchar_t* name, std::wstring& value) {
    wchar_t buffer[2048];
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

struct Checker {
    HKEY root;
    std::wstring rootName;
    int failures = 0;

    void Expect(const std::wstring& key, const wchar_t* name, const std::wstring& expected) {
        std::wstring value;
        std::wstring where = rootName + L"\\" + key + L" [" + (name ? name : L"@") + L"]";
        if (!ReadString(root, key, name, value)) {
            std::printf("MISSING %s\n", Utf8(where).c_str());
            ++failures;
        } else if (value != expected) {
            std::printf("WRONG %s = \"%s\", expected \"%s\"\n", Utf8(where).c_str(), Utf8(value).c_str(),
                        Utf8(expected).c_str());
            ++failures;
        } else {
            std::printf("ok %s\n", Utf8(where).c_str());
        }
    }
};

// The document type of an extension, as the dialog's families group them.
std::wstring DocumentTypeOf(const std::wstring& extension) {
    if (extension == L".xps" || extension == L".oxps")
        return L"TavrelReader.XPS";
    int kind = app::source::KindForExtension(extension);
    if (kind == app::KindPdf)
        return L"TavrelReader.PDF";
    if (kind == app::KindText)
        return L"TavrelReader.Text";
    if (kind == app::KindImage)
        return L"TavrelReader.Image";
    if (app::IsOfficeKind(kind))
        return L"TavrelReader.Office";
    return L"";
}

}  // namespace

std::vector<std::wstring> DialogExtensions() {
    // The filter is pairs of label and "*.a;*.b" patterns; the first pair's
    // patterns are every supported one.
    std::wstring filter = app::OpenDialogFilter();
    std::wstring all(filter.c_str() + wcslen(filter.c_str()) + 1);
    std::vector<std::wstring> extensions;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(L';', start);
        if (end == std::wstring::npos)
            end = all.size();
        extensions.push_back(all.substr(start + 1, end - start - 1));  // "*.pdf" -> ".pdf"
        start = end + 1;
    }
    return extensions;
}

int CheckRegistration(const std::wstring& root, const std::wstring& installDir) {
    Checker check{root == L"HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, root};
    const std::wstring exe = installDir + L"\\TavrelReader.exe";
    const std::wstring open = L"\"" + exe + L"\" \"%1\"";
    const std::wstring icon = exe + L",0";
    const std::wstring classes = CLASS_TABLE;
    const std::wstring app = classes + L"Applications\\TavrelReader.exe";
    const std::wstring capabilities = L"Software\\TavrelReader\\Capabilities";

    for (const wchar_t* type : {L"TavrelReader.PDF", L"TavrelReader.XPS", L"TavrelReader.Text",
                                L"TavrelReader.Image", L"TavrelReader.Office"}) {
        std::wstring value;
        if (!ReadString(check.root, classes + type, nullptr, value) || value.empty()) {
            std::printf("MISSING description of %s\n", Utf8(type).c_str());
            ++check.failures;
        }
        check.Expect(classes + type + L"\\DefaultIcon", nullptr, icon);
        check.Expect(classes + type + L"\\shell\\open\\command", nullptr, open);
    }
    check.Expect(app + L"\\shell\\open\\command", nullptr, open);
    check.Expect(app + L"\\DefaultIcon", nullptr, icon);
    check.Expect(app, L"FriendlyAppName", L"Tavrel Reader");
    check.Expect(L"Software\\RegisteredApplications", L"Tavrel Reader", capabilities);
    check.Expect(capabilities, L"ApplicationName", L"Tavrel Reader");
    check.Expect(capabilities, L"ApplicationIcon", icon);

    std::vector<std::wstring> extensions = DialogExtensions();
    for (const std::wstring& extension : extensions) {
        std::wstring type = DocumentTypeOf(extension);
        if (type.empty()) {
            std::printf("NO FAMILY for %s\n", Utf8(extension).c_str());
            ++check.failures;
            continue;
        }
        check.Expect(classes + extension + L"\\OpenWithProgids", type.c_str(), L"");
        check.Expect(app + L"\\SupportedTypes", extension.c_str(), L"");
        check.Expect(capabilities + L"\\FileAssociations", extension.c_str(), type);
    }
    std::printf("%zu extensions, %d failures\n", extensions.size(), check.failures);
    return check.failures == 0 && extensions.size() >= 10 ? 0 : 1;
}

int PrintDefaults() {
    // The user's classes and the machine's, each on its own: Wine's
    // HKEY_CLASSES_ROOT shows only the machine's.
    for (const std::wstring& extension : DialogExtensions()) {
        std::wstring user, machine;
        if (!ReadString(HKEY_CURRENT_USER, CLASS_TABLE + extension, nullptr, user))
            user = L"-";
        if (!ReadString(HKEY_LOCAL_MACHINE, CLASS_TABLE + extension, nullptr, machine))
            machine = L"-";
        std::printf("%s user=%s machine=%s\n", Utf8(extension).c_str(), Utf8(user).c_str(), Utf8(machine).c_str());
    }
    return 0;
}

}  // namespace msiprobe
