// Conversions of byte strings of known encodings to wide strings. Invalid
// sequences become replacement characters; nothing fails.
#pragma once
#include <string>

namespace app::source {

std::wstring Utf8ToWide(const std::string& bytes);
// Code page 0 is the system's ANSI code page.
std::wstring CodePageToWide(const std::string& bytes, unsigned codePage);
// UTF-16 code units from bytes; an odd last byte is dropped.
std::wstring Utf16ToWide(const std::string& bytes, bool bigEndian);

}  // namespace app::source
