// String functions of the viewer core. Strings are wide (UTF-16) unless a
// function says narrow. Every string handed out is a heap block the caller
// releases with free(); a missing (null) input gives a missing result, and so
// does running out of memory. Nothing here throws.
#pragma once
#include <windows.h>

#include <cstdarg>
#include <cstddef>

#include "base/FileUtil.h"
#include "base/StrVec.h"

namespace str {

// Comparisons: the same pointer is equal, a missing operand is unequal. The
// I-variants fold case with the runtime library.
bool Eq(const WCHAR* s1, const WCHAR* s2);
bool Eq(const char* s1, const char* s2);
bool EqI(const WCHAR* s1, const WCHAR* s2);
bool EqI(const char* s1, const char* s2);
bool StartsWith(const WCHAR* s, const WCHAR* prefix);
// Narrow prefix test over exactly `prefixLen` characters of `prefix`.
bool StartsWithN(const char* s, const char* prefix, size_t prefixLen);
bool StartsWithI(const char* s, const char* prefix);
// False when `s` is shorter than `suffix`.
bool EndsWith(const WCHAR* s, const WCHAR* suffix);
bool EndsWith(const char* s, const char* suffix);
bool EndsWithI(const WCHAR* s, const WCHAR* suffix);
bool EndsWithI(const char* s, const char* suffix);

WCHAR* Dup(const WCHAR* s);
char* Dup(const char* s);
// Copy of the first n characters (fewer when s is shorter), NUL-terminated.
WCHAR* DupN(const WCHAR* s, size_t n);
char* DupN(const char* s, size_t n);
// Concatenation; a missing part counts as empty.
WCHAR* Join3(const WCHAR* s1, const WCHAR* s2, const WCHAR* s3 = nullptr);

void ToLowerInPlace(WCHAR* s);

// printf-style formatting into a new string, with the runtime's Windows
// conventions: in Format, "%s" takes a wide string and "%hs" a narrow one.
// Formatting starts in a 256-character buffer and grows (doubling below 4096
// characters, then 1024 at a time) until the result fits.
WCHAR* Format(const WCHAR* fmt, ...);
char* FormatNarrow(const char* fmt, ...) __attribute__((format(ms_printf, 1, 2)));
// As above; `bufferSize`, when given, receives the size (in characters) of
// the buffer the result was finally formatted in.
WCHAR* FormatV(const WCHAR* fmt, va_list args, size_t* bufferSize = nullptr);
char* FormatNarrowV(const char* fmt, va_list args, size_t* bufferSize = nullptr);

// Copies at most dstSize - 1 characters and terminates dst; returns the number
// of characters copied.
size_t CopyTruncated(WCHAR* dst, size_t dstSize, const WCHAR* src);
// Every character of `s` found in the set `from` becomes the character at the
// same position of the set `to`; returns the number of replacements.
size_t ReplaceChars(WCHAR* s, const WCHAR* from, const WCHAR* to);
// In place: runs of whitespace become one space, leading and trailing
// whitespace goes; returns how many characters the string lost.
size_t CollapseWhitespace(WCHAR* s);

// Conversions through the system's code pages (CP_UTF8, CP_ACP, ...).
WCHAR* FromCodePage(const char* s, UINT codePage);
WCHAR* FromUtf8(const char* s);
char* ToCodePage(const WCHAR* s, UINT codePage);

// Upper-case Roman numeral of n >= 1; none for n <= 0.
WCHAR* RomanNumeral(int n);

// Matches `input` against `format` and stores what the conversions read into
// the outputs that follow (pointers, in order):
//   %d %u %x   a signed decimal, unsigned decimal or hexadecimal number (int*)
//   %f         a floating-point number (float*)
//   %c         one character (WCHAR*)
//   %s         the input up to the format character that follows (WCHAR**,
//              a new string); %S frees the string the output held first
//   %%         a literal '%';  %$ the end of the input
//   %?c        the character c, optional
//   %4d ...    exactly 4 input characters read as the number (u, d or x)
// Every other format character must equal the input character. Returns the
// input position just after the match, or none. When the match fails, the
// strings stored by this call are freed and their outputs set to none.
const WCHAR* Parse(const WCHAR* input, const WCHAR* format, ...);

}  // namespace str
