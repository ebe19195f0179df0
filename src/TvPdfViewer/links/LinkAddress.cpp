/*
 * Filters an address in stages: forbidden characters reject it outright, the shell's parser then
 * finds the scheme, and the scheme decides what else is required or removed. An empty string means
 * refusal; otherwise the address comes back unchanged, except for mail addresses, which may lose
 * fields.
 */
#include "TvPdfViewer/links/LinkAddress.h"

#include <windows.h>
#include <shlwapi.h>

#include "base/StrAscii.h"

namespace {

// Host names are at most 253 characters; more is no host.
constexpr DWORD MAX_HOST_LENGTH = 256;

bool IsRefusedCharacter(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == L'"' || c == L'\'' || c == L'\\';
}

bool HasHost(const std::wstring& url) {
    // The shell's URL parser, so that the host checked is the one it sees.
    WCHAR host[MAX_HOST_LENGTH + 1] = {};
    DWORD length = ARRAYSIZE(host);
    if (UrlGetPartW(url.c_str(), host, &length, URL_PART_HOSTNAME, 0) != S_OK)
        return false;
    return host[0] != 0;
}

bool NameIs(const std::wstring& field, const wchar_t* name) {
    size_t n = wcslen(name);
    // The equals sign must follow the name directly: "Subject=Hi" matches "subject", but
    // "subjects=Hi" and a bare "subject" do not. The size test comes first so that the index stays
    // inside the field.
    return field.size() > n && field[n] == L'=' && str::EqIAscii(field.substr(0, n), std::wstring(name));
}

// "mailto:to?subject=..&cc=..&body=.." -> "mailto:to?subject=..&body=..".
std::wstring KeepSubjectAndBody(const std::wstring& url, size_t suffixStart) {
    size_t question = url.find(L'?', suffixStart);
    if (question == std::wstring::npos)
        return url;
    std::wstring kept = url.substr(0, question);
    // The first field kept gets the question mark, whatever stood before it: "?cc=a&subject=b"
    // becomes "?subject=b". If no field is kept, the question mark goes too.
    wchar_t separator = L'?';
    size_t start = question + 1;
    while (start <= url.size()) {
        size_t end = url.find(L'&', start);
        if (end == std::wstring::npos)
            end = url.size();
        std::wstring field = url.substr(start, end - start);
        if (NameIs(field, L"subject") || NameIs(field, L"body")) {
            kept += separator;
            kept += field;
            separator = L'&';
        }
        // After the last field this is one past the size, which ends the loop.
        start = end + 1;
    }
    return kept;
}

}  // namespace

std::wstring SafeLinkAddress(const std::wstring& url) {
    for (wchar_t c : url) {
        if (IsRefusedCharacter(c))
            return std::wstring();
    }
    PARSEDURLW parsed = {};
    parsed.cbSize = sizeof(parsed);
    if (ParseURLW(url.c_str(), &parsed) != S_OK)
        return std::wstring();
    size_t suffixStart = static_cast<size_t>(parsed.pszSuffix - url.c_str());
    switch (parsed.nScheme) {
    case URL_SCHEME_HTTP:
    case URL_SCHEME_HTTPS:
        // "http:host" or "http:///path" name no server.
        if (url.compare(suffixStart, 2, L"//") != 0 || !HasHost(url))
            return std::wstring();
        return url;
    case URL_SCHEME_MAILTO:
        return KeepSubjectAndBody(url, suffixStart);
    // Other schemes pass with only the character check; LaunchBrowser tests the scheme before
    // calling.
    default:
        return url;
    }
}
