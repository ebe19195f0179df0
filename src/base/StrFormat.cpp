// Formatting into strings of the needed size. The runtime's _vsn(w)printf is
// used for its Windows conventions ("%s" in a wide format is a wide string);
// it reports a result that does not fit with a negative count.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/StrUtil.h"

namespace str {

namespace {

constexpr size_t INITIAL_FORMAT_SIZE = 256;

size_t NextFormatBufferSize(size_t size) { return size < 4096 ? size * 2 : size + 1024; }

int FormatInto(WCHAR* buf, size_t size, const WCHAR* fmt, va_list args) {
    return _vsnwprintf(buf, size, fmt, args);
}

int FormatInto(char* buf, size_t size, const char* fmt, va_list args) {
    return _vsnprintf(buf, size, fmt, args);
}

// A result the formatter can never produce (a failure other than "too small")
// would grow the buffer forever; past this size the attempt is abandoned.
constexpr size_t MAX_FORMAT_SIZE = 64 * 1024 * 1024;

template <typename Char>
Char* DupStack(const Char* text) {
    size_t len = 0;
    while (text[len])
        len++;
    Char* result = static_cast<Char*>(malloc((len + 1) * sizeof(Char)));
    if (result)
        memcpy(result, text, (len + 1) * sizeof(Char));
    return result;
}

template <typename Char>
Char* FormatGrowing(const Char* fmt, va_list args, size_t* bufferSize) {
    if (!fmt)
        return nullptr;
    Char stackBuf[INITIAL_FORMAT_SIZE];
    Char* heapBuf = nullptr;  // owned once the stack buffer is too small
    size_t size = INITIAL_FORMAT_SIZE;
    for (;;) {
        Char* buf = heapBuf ? heapBuf : stackBuf;
        va_list argsCopy;
        va_copy(argsCopy, args);
        errno = 0;
        int count = FormatInto(buf, size, fmt, argsCopy);
        bool unencodable = count < 0 && errno == EILSEQ;
        va_end(argsCopy);
        if (count >= 0 && static_cast<size_t>(count) < size) {
            buf[count] = 0;
            break;
        }
        free(heapBuf);
        heapBuf = nullptr;
        // A string argument the code page cannot represent fails at any size.
        if (unencodable)
            return nullptr;
        size = NextFormatBufferSize(size);
        if (size > MAX_FORMAT_SIZE)
            return nullptr;
        heapBuf = static_cast<Char*>(malloc(size * sizeof(Char)));
        if (!heapBuf)
            return nullptr;
    }
    if (bufferSize)
        *bufferSize = size;
    return heapBuf ? heapBuf : DupStack(stackBuf);
}

}  // namespace

WCHAR* FormatV(const WCHAR* fmt, va_list args, size_t* bufferSize) {
    return FormatGrowing(fmt, args, bufferSize);
}

char* FormatNarrowV(const char* fmt, va_list args, size_t* bufferSize) {
    return FormatGrowing(fmt, args, bufferSize);
}

WCHAR* Format(const WCHAR* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    WCHAR* s = FormatV(fmt, args);
    va_end(args);
    return s;
}

char* FormatNarrow(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    char* s = FormatNarrowV(fmt, args);
    va_end(args);
    return s;
}

}  // namespace str
