/*
 * Formats a document's size, creation time and creator as display text, without keeping any state.
 */
#include "app/PropertyText.h"

#include <windows.h>

#include <cwchar>

namespace app {

namespace {
constexpr uint32_t KIB = 1024;
constexpr uint32_t MIB = 1024 * 1024;

std::wstring Printf(const wchar_t* format, unsigned long a, unsigned long b) {
    wchar_t text[64];
    swprintf(text, 64, format, a, b);
    return text;
}
}  // namespace

std::wstring SizeText(uint32_t size) {
    // Unsigned: sizes of 2 GiB and more must not print as negative numbers.
    if (size > MIB)
        return Printf(L"%lu MB (%lu 字节)", size / MIB, size);
    // The limits are exclusive and the division rounds down: 1024 still shows as bytes, 1536 as 1
    // KB, and exactly 1 MiB as 1024 KB.
    if (size > KIB)
        return Printf(L"%lu KB (%lu 字节)", size / KIB, size);
    if (size > 0)
        return Printf(L"%lu 字节 (%lu 字节)", size, size);
    return std::wstring();
}

std::wstring CreationTimeText(int32_t seconds) {
    // The third field is the day of the week, which the conversion ignores; the day of the month
    // is the fourth.
    SYSTEMTIME base = {2000, 1, 0, 1, 0, 0, 0, 0};
    FILETIME baseTime;
    SystemTimeToFileTime(&base, &baseTime);
    ULARGE_INTEGER t;
    t.LowPart = baseTime.dwLowDateTime;
    t.HighPart = baseTime.dwHighDateTime;
    // FILETIME counts units of 100 ns. Negative seconds wrap around in the unsigned sum and so
    // count back: -1 gives 1999-12-31, 23:59:59.
    t.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL);
    FILETIME when = {t.LowPart, t.HighPart};
    SYSTEMTIME st = {};
    FileTimeToSystemTime(&when, &st);
    wchar_t text[64];
    swprintf(text, 64, L"%d年%d月%d日, %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
             st.wMinute, st.wSecond);
    return text;
}

std::wstring CreatorText(const std::wstring& creator, const std::wstring& email) {
    if (creator.empty() || email.empty())
        return creator;
    return creator + L" (" + email + L")";
}

}  // namespace app
