// The texts of the properties dialog's fields.
#pragma once
#include <cstdint>
#include <string>

namespace app {

// "3 MB (3145728 字节)", "2 KB (2048 字节)", "1024 字节 (1024 字节)"; empty for 0.
// (A tab would show as nothing in the dialog's one-line edit box.)
std::wstring SizeText(uint32_t size);
// Seconds since 2000-01-01 00:00:00 as "2000年1月1日, 00:00:00" (no time-zone conversion).
std::wstring CreationTimeText(int32_t seconds);
// "creator (email)", the creator alone without an address, else empty.
std::wstring CreatorText(const std::wstring& creator, const std::wstring& email);

}  // namespace app
