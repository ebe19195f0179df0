// Conversions between wide strings and the system's code pages.
#include <cstdlib>

#include "base/StrUtil.h"

namespace str {

// The caller frees the result with free; null stands for a null input or any failure.
WCHAR* FromCodePage(const char* s, UINT codePage) {
    if (!s)
        return nullptr;
    // A length of -1 makes the count include the terminating zero: "abc" gives 4, so 8 bytes are
    // allocated and the result arrives terminated.
    int count = MultiByteToWideChar(codePage, 0, s, -1, nullptr, 0);
    if (count <= 0)
        return nullptr;
    WCHAR* result = static_cast<WCHAR*>(malloc(static_cast<size_t>(count) * sizeof(WCHAR)));
    if (!result)
        return nullptr;
    if (MultiByteToWideChar(codePage, 0, s, -1, result, count) != count) {
        free(result);
        return nullptr;
    }
    return result;
}

WCHAR* FromUtf8(const char* s) { return FromCodePage(s, CP_UTF8); }

char* ToCodePage(const WCHAR* s, UINT codePage) {
    if (!s)
        return nullptr;
    // The count is in bytes, not characters, as one wide character may need several. The
    // default-character arguments stay null because CP_UTF8 does not accept them.
    int count = WideCharToMultiByte(codePage, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        return nullptr;
    char* result = static_cast<char*>(malloc(static_cast<size_t>(count)));
    if (!result)
        return nullptr;
    if (WideCharToMultiByte(codePage, 0, s, -1, result, count, nullptr, nullptr) != count) {
        free(result);
        return nullptr;
    }
    return result;
}

}  // namespace str
