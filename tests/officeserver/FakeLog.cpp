/*
 * Writes the call log and answers questions about the options, both set through environment
 * variables. Each variable is read once, on first use, and kept for the life of the process, so it
 * must be set before then.
 */
#include "officeserver/FakeLog.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "officeserver/FakeServerProtocol.h"

namespace fakeoffice {

namespace {

std::wstring Variable(const wchar_t* name) {
    // 32768 characters hold the longest value Windows allows. A missing, empty or oversized
    // variable gives an empty string.
    std::vector<wchar_t> value(32768);
    DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 || length >= value.size())
        return std::wstring();
    return std::wstring(value.data(), length);
}

}  // namespace

void LogLine(const std::wstring& line) {
    static const std::wstring path = Variable(LOG_VARIABLE);
    if (path.empty())
        return;
    std::wstring text = line + L"\n";
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // or written.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], size, nullptr,
                        nullptr);
    // Append access puts each write at the end of the file, and sharing lets others read or write
    // meanwhile.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

namespace {

const std::wstring& Options() {
    // The added commas let HasOption match whole entries, first and last included.
    static const std::wstring options = L"," + Variable(OPTIONS_VARIABLE) + L",";
    return options;
}

}  // namespace

bool HasOption(const wchar_t* option) {
    return Options().find(L"," + std::wstring(option) + L",") != std::wstring::npos;
}

int OptionNumber(const wchar_t* name) {
    size_t at = Options().find(L"," + std::wstring(name) + L"=");
    if (at == std::wstring::npos)
        return 0;
    // Skips the comma, the name and the equals sign; in ",slow-resize=200," _wtoi then stops at
    // the next comma and gives 200.
    return _wtoi(Options().c_str() + at + wcslen(name) + 2);
}

void Linger(const wchar_t* option, const std::wstring& where) {
    int ms = OptionNumber(option);
    if (ms <= 0)
        return;
    LogLine(where + L" slow");
    Sleep(static_cast<DWORD>(ms));
    LogLine(where + L" slow done");
}

void HangHere(const std::wstring& where) {
    LogLine(where + L" hanging");
    for (;;)
        Sleep(INFINITE);
}

}  // namespace fakeoffice
