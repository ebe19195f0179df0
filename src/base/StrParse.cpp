// A small pattern matcher for fixed text formats (scheme prefixes, object
// references appended to paths).
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "base/StrUtil.h"

namespace str {

namespace {

// Reads a number with the runtime's conversion for `conv` ('d', 'u' or 'x')
// from the start of `s`; returns the end of what was read, `s` when nothing was.
const WCHAR* ReadNumber(const WCHAR* s, WCHAR conv, int* out) {
    WCHAR* end = nullptr;
    if (conv == L'd')
        *out = static_cast<int>(wcstol(s, &end, 10));
    else
        *out = static_cast<int>(wcstoul(s, &end, conv == L'x' ? 16 : 10));
    return end ? end : s;
}

bool IsNumberConversion(WCHAR c) { return c == L'd' || c == L'u' || c == L'x'; }

// Exactly `width` characters of `s` read as a number; none when fewer remain
// or the number does not fill the field.
const WCHAR* ReadFixedWidthNumber(const WCHAR* s, size_t width, WCHAR conv, int* out) {
    WCHAR* field = DupN(s, width);
    if (!field)
        return nullptr;
    const WCHAR* end = nullptr;
    if (wcslen(field) == width)
        end = ReadNumber(field, conv, out);
    bool filled = end && static_cast<size_t>(end - field) == width;
    free(field);
    return filled ? s + width : nullptr;
}

// Where a "%s" ends: at the format character that follows the conversion
// (the end of the input when the conversion ends the format or "%$" follows).
const WCHAR* StringEnd(const WCHAR* input, const WCHAR* afterConversion) {
    WCHAR stopAt = afterConversion[0];
    if (stopAt == 0 || (stopAt == L'%' && afterConversion[1] == L'$'))
        return input + wcslen(input);
    return wcschr(input, stopAt);
}

class Parser {
public:
    explicit Parser(va_list args) { va_copy(this->args, args); }
    ~Parser() { va_end(args); }

    const WCHAR* Run(const WCHAR* input, const WCHAR* format) {
        const WCHAR* end = Match(input, format);
        if (!end)
            FreeStoredStrings();
        return end;
    }

private:
    const WCHAR* Match(const WCHAR* in, const WCHAR* f) {
        for (; *f; f++) {
            if (*f != L'%') {
                if (*in != *f)
                    return nullptr;
                in++;
                continue;
            }
            f++;
            if (*f == L'%') {
                if (*in != L'%')
                    return nullptr;
                in++;
            } else if (*f == L'$') {
                if (*in)
                    return nullptr;
            } else if (*f == L'?') {
                f++;
                if (!*f)
                    return nullptr;
                if (*in == *f)
                    in++;
            } else if (iswdigit(*f)) {
                WCHAR* convAt = nullptr;
                unsigned long width = wcstoul(f, &convAt, 10);
                f = convAt;
                if (!IsNumberConversion(*f))
                    return nullptr;
                in = ReadFixedWidthNumber(in, width, *f, va_arg(args, int*));
                if (!in)
                    return nullptr;
            } else {
                in = MatchConversion(in, f);
                if (!in)
                    return nullptr;
            }
        }
        return in;
    }

    // One of %d %u %x %f %c %s %S; every one must consume input.
    const WCHAR* MatchConversion(const WCHAR* in, const WCHAR* f) {
        if (IsNumberConversion(*f)) {
            const WCHAR* end = ReadNumber(in, *f, va_arg(args, int*));
            return end > in ? end : nullptr;
        }
        if (*f == L'f') {
            WCHAR* end = nullptr;
            *va_arg(args, float*) = static_cast<float>(wcstod(in, &end));
            return end && end > in ? end : nullptr;
        }
        if (*f == L'c') {
            WCHAR* out = va_arg(args, WCHAR*);
            if (!*in)
                return nullptr;
            *out = *in;
            return in + 1;
        }
        if (*f == L's' || *f == L'S') {
            WCHAR** out = va_arg(args, WCHAR**);
            const WCHAR* end = StringEnd(in, f + 1);
            if (!end || end == in)
                return nullptr;
            WCHAR* value = DupN(in, static_cast<size_t>(end - in));
            if (!value)
                return nullptr;
            if (*f == L'S')
                free(*out);
            *out = value;
            if (!stored.Append(out)) {
                free(value);
                *out = nullptr;
                return nullptr;
            }
            return end;
        }
        return nullptr;
    }

    void FreeStoredStrings() {
        for (WCHAR** out : stored) {
            free(*out);
            *out = nullptr;
        }
    }

    va_list args;
    Vec<WCHAR**> stored;
};

}  // namespace

const WCHAR* Parse(const WCHAR* input, const WCHAR* format, ...) {
    if (!input || !format)
        return nullptr;
    va_list args;
    va_start(args, format);
    const WCHAR* end = Parser(args).Run(input, format);
    va_end(args);
    return end;
}

}  // namespace str
